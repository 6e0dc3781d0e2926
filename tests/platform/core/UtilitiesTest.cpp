/*
 * Checks the small engine helpers: text hashes, random numbers, curves, preferences, resource
 * lookup, atomic file writes and number formatting. Several of them keep state for the whole
 * process, so the tests seed, clear or redirect it before relying on it. In the preferences tests
 * data goes from the store to a file through Save, SaveIfChanged, or TakeUnsaved followed by
 * WriteTaken. Reload drops what is in memory, so values read after it come from disk. Log counts
 * are compared with a count taken just before, not with zero.
 */
#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/Curve.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/TextHash.h"

// The numbers are written out because stored keys depend on them: with a different result, data
// saved under the old hash would no longer be found. The hash is a signed 32-bit value, so
// negative results are normal.
TEST(TextHash, KeysStoredInTheSaveFile) {
    struct Case { const char* text; int32_t hash; };
    const Case cases[] = {
        {"Stage", -1745385472}, {"gold", -151839020}, {"Characters", 751597202},
        {"Upgrades Save", -575314976}, {"Abilities Save", 24626193}, {"Audio", 1527921004},
        {"Vibration", -1279818192}, {"Input", 748212478},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::TextHash(c.text), c.hash) << c.text;
    // Hashing runs over UTF-16 units, so a CJK name hashes the same as its UTF-16 form.
    EXPECT_EQ(engine::TextHash("金币"), engine::TextHash(std::u16string_view(u"金币")));
    // The sample mixes characters of one, three and four UTF-8 bytes. The last one needs a
    // surrogate pair in UTF-16, so the conversion has to join two units again.
    EXPECT_EQ(engine::Utf16ToUtf8(engine::Utf8ToUtf16("a金😀")), "a金😀");
}

TEST(Random, RangesAndRepeatability) {
    // A fixed seed makes the 2000 rounds the same on every run, so a failure can be repeated.
    engine::Random::InitState(42);
    std::set<int> ints;
    for (int i = 0; i < 2000; ++i) {
        int v = engine::Random::Range(3, 7);
        ASSERT_GE(v, 3);
        // The integer range leaves out its upper bound, while the float range below may return it.
        ASSERT_LT(v, 7);
        ints.insert(v);
        float f = engine::Random::Range(-2.0f, 5.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 5.0f);
        glm::vec2 d = engine::Random::InsideUnitCircle();
        ASSERT_LE(d.x * d.x + d.y * d.y, 1.0f + 1e-5f);
        glm::vec3 s = engine::Random::OnUnitSphere();
        ASSERT_NEAR(s.x * s.x + s.y * s.y + s.z * s.z, 1.0f, 1e-4f);
    }
    // Every value from 3 to 6 has to turn up, which catches a range that stays in bounds but never
    // reaches one end.
    EXPECT_EQ(ints, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
    // An empty or reversed range gives the first argument back, so callers need no check of their
    // own.
    EXPECT_EQ(engine::Random::Range(5, 2), 5);

    engine::Random::InitState(7);
    const float a = engine::Random::Value();
    // Taken after a was drawn, so restoring it replays the sequence from b, whereas seeding again
    // replays it from a.
    const auto state = engine::Random::GetState();
    const float b = engine::Random::Value();
    engine::Random::InitState(7);
    EXPECT_EQ(engine::Random::Value(), a);
    engine::Random::SetState(state);
    EXPECT_EQ(engine::Random::Value(), b);
}

TEST(Curve, HermiteInsideAndClampedOutside) {
    auto lin = engine::AnimationCurve::Linear(0, 0, 1, 2);
    EXPECT_FLOAT_EQ(lin.Evaluate(0.5f), 1.0f);
    // Outside the keys the curve holds the nearest end value instead of extending the line: time
    // -3 gives 0 and time 1.1 gives 2, not 2.2.
    EXPECT_FLOAT_EQ(lin.Evaluate(-3.0f), 0.0f);
    EXPECT_FLOAT_EQ(lin.Evaluate(1.1f), 2.0f);
    auto ease = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // The curve starts slowly. With flat ends a Hermite segment is 3tt - 2ttt, which is 0.028 at
    // 0.1 and exactly 0.5 in the middle.
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
    // A curve without keys evaluates to 0.
    EXPECT_FLOAT_EQ(engine::AnimationCurve().Evaluate(0.3f), 0.0f);

    engine::AnimationCurve parsed;
    std::string err;
    // Each entry is a time and a value. Time 1 is halfway between the keys at 0 and 2, so the
    // result is halfway between 1 and 3.
    ASSERT_TRUE(engine::AnimationCurve::FromJson(nlohmann::json::parse("[[0,1],[2,3]]"), parsed, err)) << err;
    EXPECT_FLOAT_EQ(parsed.Evaluate(1.0f), 2.0f);
    EXPECT_FALSE(engine::AnimationCurve::FromJson(nlohmann::json::parse("[[0,\"x\"]]"), parsed, err));
    // The message has to name the index of the bad entry, so that a mistake in a data file can be
    // found.
    EXPECT_NE(err.find("[0]"), std::string::npos);
}

// Gives every preferences test its own folder and a freshly loaded store, since Prefs and Paths
// are shared by the whole process.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::path(NIGHTFIELD_TEST_TMP) / ("prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder name can repeat between runs, so files left by an earlier run are removed
        // first.
        std::filesystem::remove_all(dir);
        engine::Paths::SetPersistentDataPath(dir.string());
        // The path has to be set before the reload, or the store could still hold values from the
        // previous location.
        engine::Prefs::Reload();
    }
    void TearDown() override {
        engine::Paths::SetPersistentDataPath("");
        // Drops this test's values, so that later tests do not see them.
        engine::Prefs::Reload();
    }
    std::filesystem::path dir;
};

TEST_F(PrefsTest, RoundTripWithDefaultsAndTypes) {
    EXPECT_EQ(engine::Prefs::GetInt("TestCoins", 7), 7);
    engine::Prefs::SetInt("TestCoins", 120);
    engine::Prefs::SetFloat("GameSoundValue", 0.3f);
    engine::Prefs::SetString("Agree to the privacy policy", "Agreed");
    ASSERT_TRUE(engine::Prefs::Save());
    // Without this the checks below would only read back what is in memory and prove nothing about
    // the file.
    engine::Prefs::Reload();
    // The defaults passed here differ from the stored values, so a missing key cannot pass for a
    // good read.
    EXPECT_EQ(engine::Prefs::GetInt("TestCoins", 0), 120);
    EXPECT_EQ(engine::Prefs::GetFloat("GameSoundValue", 1), 0.3f);
    EXPECT_EQ(engine::Prefs::GetString("Agree to the privacy policy"), "Agreed");
    // A key stored with another type reads as the default.
    EXPECT_EQ(engine::Prefs::GetFloat("TestCoins", -1), -1);
    EXPECT_EQ(engine::Prefs::GetInt("GameSoundValue", -1), -1);
}

// Values changed often (coins) are written at the game's save points through SaveIfChanged: it must
// write whenever something changed since the last successful write, and only then.
TEST_F(PrefsTest, SaveIfChangedWritesOnlyWhatTheLastWriteDidNotStore) {
    const auto file = dir / "prefs.json";
    // True means that nothing is left unsaved, not that a file was written.
    EXPECT_TRUE(engine::Prefs::SaveIfChanged());
    EXPECT_FALSE(std::filesystem::exists(file));  // nothing changed: nothing written
    engine::Prefs::SetInt("TestCoins", 5);
    EXPECT_TRUE(engine::Prefs::HasUnsavedChanges());
    EXPECT_FALSE(std::filesystem::exists(file));  // a change alone writes nothing
    EXPECT_TRUE(engine::Prefs::SaveIfChanged());
    EXPECT_FALSE(engine::Prefs::HasUnsavedChanges());
    // With the file removed, its presence after the next step tells whether that step wrote. The
    // loop below does the same after each case.
    std::filesystem::remove(file);
    struct Case {
        const char* what;
        std::function<void()> change;
        bool changed;
    };
    // Each case is judged against the value left by the one before it. Going from int 6 to float 6
    // counts as a change although the numbers are equal, because the stored type differs.
    const std::vector<Case> cases = {
        {"the same int", [] { engine::Prefs::SetInt("TestCoins", 5); }, false},
        {"another int", [] { engine::Prefs::SetInt("TestCoins", 6); }, true},
        {"a float where the int was", [] { engine::Prefs::SetFloat("TestCoins", 6); }, true},
        {"the same float", [] { engine::Prefs::SetFloat("TestCoins", 6); }, false},
        {"a new key", [] { engine::Prefs::SetString("Agree to the privacy policy", "Agreed"); }, true},
        {"the same text", [] { engine::Prefs::SetString("Agree to the privacy policy", "Agreed"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(c.changed, engine::Prefs::HasUnsavedChanges());
        EXPECT_TRUE(engine::Prefs::SaveIfChanged());
        EXPECT_EQ(c.changed, std::filesystem::exists(file));
        std::filesystem::remove(file);
    }
    // A failed write keeps the change for the next save point.
    engine::Prefs::SetInt("TestCoins", 7);
    // A directory occupies the name the save needs for its temporary file, so the write fails
    // before prefs.json is touched.
    std::filesystem::create_directory(dir / "prefs.json.tmp");  // the temporary file cannot be made
    EXPECT_FALSE(engine::Prefs::SaveIfChanged());
    EXPECT_TRUE(engine::Prefs::HasUnsavedChanges());
    std::filesystem::remove(dir / "prefs.json.tmp");
    EXPECT_TRUE(engine::Prefs::SaveIfChanged());
    engine::Prefs::Reload();
    EXPECT_EQ(engine::Prefs::GetInt("TestCoins", 0), 7);
}

// The text is built in a buffer kept between writes: each write holds exactly the store as the JSON
// library writes it (tab-indented), nothing of a longer text written before.
// A text taken for the save writer thread and written late never replaces a newer write; a taken text
// counts as saved until its write fails and the store is marked unsaved again.
TEST_F(PrefsTest, TakenTextWrittenLateNeverReplacesANewerWrite) {
    engine::Prefs::SetInt("TestCoins", 1);
    std::string text, path;
    uint64_t older = 0;
    // Hands out the text, its target path and a number that orders the writes, and marks the store
    // as saved.
    ASSERT_TRUE(engine::Prefs::TakeUnsaved(text, path, older));
    EXPECT_FALSE(engine::Prefs::HasUnsavedChanges());
    std::string again, againPath;
    uint64_t none = 0;
    EXPECT_FALSE(engine::Prefs::TakeUnsaved(again, againPath, none));  // nothing new to take
    engine::Prefs::SetInt("TestCoins", 2);
    ASSERT_TRUE(engine::Prefs::Save());
    // The late text still holds 1. Dropping it reports success, because newer data is already on
    // disk and the caller has nothing to repeat.
    ASSERT_TRUE(engine::Prefs::WriteTaken(text, path, older));  // the late one: dropped
    engine::Prefs::Reload();
    EXPECT_EQ(engine::Prefs::GetInt("TestCoins", 0), 2);

    engine::Prefs::SetInt("TestCoins", 3);
    uint64_t newer = 0;
    ASSERT_TRUE(engine::Prefs::TakeUnsaved(text, path, newer));
    // The numbers grow with each take; that is how a late write is told from a current one.
    EXPECT_GT(newer, older);
    std::string error;
    // The folder does not exist, so the write fails. The failure must not count as the newest
    // write, or the retry with the same number further down would be dropped as late.
    EXPECT_FALSE(engine::Prefs::WriteTaken(text, (dir / "missing" / "prefs.json").string(), newer, &error));
    EXPECT_FALSE(error.empty());
    engine::Prefs::MarkUnsaved();  // what the save service does on the main thread after that
    EXPECT_TRUE(engine::Prefs::HasUnsavedChanges());
    ASSERT_TRUE(engine::Prefs::WriteTaken(text, path, newer));
    engine::Prefs::Reload();
    EXPECT_EQ(engine::Prefs::GetInt("TestCoins", 0), 3);
}

TEST_F(PrefsTest, EveryWriteHoldsExactlyTheStoreInTheLibrarysLayout) {
    const auto readFile = [&] {
        // Read in binary mode so that line ends are compared exactly as they were written.
        std::ifstream in(dir / "prefs.json", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The longest value comes first, so anything left in the kept buffer would show up behind the
    // two shorter texts.
    for (const std::string& value : {std::string(300, 'x'), std::string("短"), std::string()}) {
        engine::Prefs::SetString("Agree to the privacy policy", value);
        // The size is in bytes: 300, then 3 for the single CJK character, then 0.
        engine::Prefs::SetInt("TestCoins", static_cast<int>(value.size()));
        ASSERT_TRUE(engine::Prefs::Save());
        const std::string text = readFile();
        // The ordered type keeps the keys as they stand in the file. The plain json type sorts
        // them, and the dump could then differ in order alone.
        const auto parsed = nlohmann::ordered_json::parse(text);
        EXPECT_EQ(text, parsed.dump(1, '\t'));
        EXPECT_EQ(parsed["Agree to the privacy policy"], value);
    }
}

TEST_F(PrefsTest, UnreadableFileIsKeptAsideAndStoreStartsEmpty) {
    std::filesystem::create_directories(dir);
    { std::ofstream(dir / "prefs.json") << "{not json"; }
    const auto errors = engine::Log::ErrorCount();
    // SetUp reloaded before the bad file existed, so the file is first read by this call. It
    // yields the default and logs exactly one error.
    EXPECT_EQ(engine::Prefs::GetInt("TestCoins", 3), 3);
    EXPECT_EQ(engine::Log::ErrorCount(), errors + 1);
    // The unreadable content is kept under another name, so the save below cannot overwrite the
    // only copy.
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json.unreadable"));
    engine::Prefs::SetInt("TestCoins", 9);
    EXPECT_TRUE(engine::Prefs::Save());
    engine::Prefs::Reload();
    EXPECT_EQ(engine::Prefs::GetInt("TestCoins", 0), 9);
}

TEST(Resources, MissingPathsAndTypeMismatchGiveNothing) {
    engine::Resources::Clear();
    int loads = 0;
    engine::Resources::Register<int>("Data/Answer", [&] { ++loads; return std::make_shared<int>(42); });
    // A prefix loader gets the whole path, prefix included, and returns null for a name it does
    // not have.
    engine::Resources::RegisterPrefix<std::string>("Sounds/", [](std::string_view p) {
        return p == "Sounds/Hit" ? std::make_shared<std::string>("hit") : nullptr;
    });
    const auto warnings = engine::Log::WarningCount();
    EXPECT_EQ(*engine::Resources::Load<int>("Data/Answer"), 42);
    EXPECT_EQ(*engine::Resources::Load<int>("Data/Answer"), 42);
    // The second load is answered from the cache; the loader ran once.
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(*engine::Resources::Load<std::string>("Sounds/Hit"), "hit");
    EXPECT_EQ(engine::Resources::Load<std::string>("Sounds/Nope"), nullptr);
    EXPECT_EQ(engine::Resources::Load<std::string>("Data/Answer"), nullptr);
    EXPECT_EQ(engine::Resources::Load<int>("UI/Missing"), nullptr);
    // The three warnings come from a loader that returned null, a path registered with another
    // type, and a path nobody registered.
    EXPECT_EQ(engine::Log::WarningCount(), warnings + 3);
    // The registered loader refers to the local counter, so it must be gone before the test
    // returns.
    engine::Resources::Clear();
}

TEST(Paths, AtomicWriteReplacesWholeFile) {
    const auto dir = std::filesystem::path(NIGHTFIELD_TEST_TMP) / "atomic";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "f.bin").string();
    ASSERT_TRUE(engine::WriteFileAtomic(file, "first version"));
    // The second text is shorter on purpose: writing over the old bytes in place would leave
    // "2ndst version".
    ASSERT_TRUE(engine::WriteFileAtomic(file, "2nd"));
    std::string back;
    ASSERT_TRUE(engine::ReadFile(file, back));
    EXPECT_EQ(back, "2nd");
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
    std::string err;
    // Missing parent folders are not created; the call fails and fills in the error text.
    EXPECT_FALSE(engine::WriteFileAtomic((dir / "no/such/dir/f").string(), "x", &err));
    EXPECT_FALSE(err.empty());
}

#include "platform/core/Format.h"

TEST(Format, RoundingAndTimes) {
    // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. A value too large for an
    // int is held at the largest one.
    const std::pair<float, int> rounds[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {0.49f, 0}, {1.51f, 2}, {1e20f, INT32_MAX}};
    for (auto [in, out] : rounds) EXPECT_EQ(engine::RoundToInt(in), out) << in;
    EXPECT_EQ(engine::FormatMinutesSeconds(0), "00:00");
    // Fractions of a second are cut off, not rounded: 65.9 counts as 65, one minute and five
    // seconds.
    EXPECT_EQ(engine::FormatMinutesSeconds(65.9), "01:05");
    EXPECT_EQ(engine::FormatMinutesSeconds(3661), "01:01");  // minutes wrap at 60
    EXPECT_EQ(engine::FormatMinutesSeconds(-3), "00:00");
    // 247 is 4 * 60 + 7; this form does not pad with zeros.
    EXPECT_EQ(engine::FormatPlainMinutesSeconds(247), "4:7");
    // The text is the short form of the float. Printed with a double's full precision, 12.3f would
    // show digits beyond the 3.
    EXPECT_EQ(engine::FormatFloat(12.3f), "12.3");
    EXPECT_EQ(engine::FormatFloat(0.1f), "0.1");
    EXPECT_EQ(engine::FormatFloat(3.0f), "3");
}
