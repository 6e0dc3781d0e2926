// Damaged files kept aside without losing an earlier one (and within a bound), the preferences' damaged
// file kept aside and told, a data folder that takes no writes told, each notice once per run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/DataNotices.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"

namespace {

using engine::DataNotice;
using engine::DataNotices;

// Paths, Prefs and DataNotices hold state for the whole process, so each test starts from its own
// empty folder and leaves that state reset for the next one.
class DataNoticesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::path(NIGHTFIELD_TEST_TMP) /
              ("notices-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // TearDown leaves the folder on disk, so a run that gets the same process id could find
        // old files here.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The path must be set before the reload, so that preferences are read from the new
        // folder. Notices are reset last, which also clears one raised by these two calls.
        engine::Paths::SetPersistentDataPath(dir.string());
        engine::Prefs::Reload();
        DataNotices::ResetForTests();
    }
    void TearDown() override {
        engine::Paths::SetPersistentDataPath("");
        engine::Prefs::Reload();
        DataNotices::ResetForTests();
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next call reads it.
    static void Write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::filesystem::path dir;
};

TEST_F(DataNoticesTest, KeptAsideFilesAreNumberedAndTheEarliestAlwaysStay) {
    const std::string file = (dir / "game_save").string();
    // Three rounds more than there are places: round 0 takes the plain name, rounds 1 to 9 take .1
    // to .9, and rounds 10 to 12 all land on .9 again.
    for (int i = 0; i < engine::kKeptAsideLimit + 3; ++i) {
        Write(file, "damaged " + std::to_string(i));
        const std::string kept = engine::KeepAside(file);
        const std::string expected =
            i == 0 ? "game_save.unreadable"
                   : "game_save.unreadable." + std::to_string(std::min(i, engine::kKeptAsideLimit - 1));
        EXPECT_EQ(kept, expected) << i;
        // The file is moved, not copied, so its old name is free for the next write.
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    EXPECT_EQ(Read(dir / "game_save.unreadable"), "damaged 0");
    // Stops before the last place, the only one that is overwritten.
    for (int i = 1; i < engine::kKeptAsideLimit - 1; ++i)
        EXPECT_EQ(Read(dir / ("game_save.unreadable." + std::to_string(i))), "damaged " + std::to_string(i));
    // The last place holds the newest; nothing beyond the bound was made.
    EXPECT_EQ(Read(dir / "game_save.unreadable.9"), "damaged 12");
    int kept = 0;
    // rfind with position 0 is a prefix test, and its true result adds 1 to the count.
    for (const auto& e : std::filesystem::directory_iterator(dir)) kept += e.path().filename().string().rfind("game_save.", 0) == 0;
    EXPECT_EQ(kept, engine::kKeptAsideLimit);

    std::string why;
    // With no file to move, the returned name is empty and the reason comes through the second
    // argument.
    EXPECT_EQ(engine::KeepAside((dir / "missing").string(), &why), "");
    EXPECT_FALSE(why.empty());
}

TEST_F(DataNoticesTest, DamagedPreferencesAreKeptAsideEachTimeAndThePlayerIsTold) {
    Write(dir / "prefs.json", "{\"TestCoins\": 500, \"TestLevels\": 4");  // cut off mid-write
    const auto errors = engine::Log::ErrorCount();
    // SetUp reloaded before the damaged file existed, so it is this first read that loads it. The
    // result is the default 0, not the 500 that stands before the cut.
    EXPECT_EQ(engine::Prefs::GetInt("TestCoins", 0), 0);
    EXPECT_EQ(engine::Log::ErrorCount(), errors + 1);
    ASSERT_EQ(DataNotices::Pending().size(), 1u);
    EXPECT_EQ(DataNotices::Pending()[0].kind, DataNotice::PrefsKeptAside);
    EXPECT_EQ(DataNotices::Pending()[0].where, "prefs.json.unreadable");

    // The store starts afresh and is written; the next start finds it damaged again: both are kept.
    engine::Prefs::SetInt("TestCoins", 3);
    ASSERT_TRUE(engine::Prefs::Save());
    // This is valid JSON, but an array rather than an object of members, and it counts as damaged
    // too.
    Write(dir / "prefs.json", "[1, 2]");
    // Drops the values in memory; without it the 3 set above would still be returned.
    engine::Prefs::Reload();
    EXPECT_EQ(engine::Prefs::GetInt("TestCoins", 0), 0);
    EXPECT_EQ(Read(dir / "prefs.json.unreadable"), "{\"TestCoins\": 500, \"TestLevels\": 4");
    EXPECT_EQ(Read(dir / "prefs.json.unreadable.1"), "[1, 2]");
    EXPECT_EQ(DataNotices::Pending().size(), 1u) << "one notice of a kind per run";
}

TEST_F(DataNoticesTest, AFolderThatTakesNoWritesIsToldOnceAndTheWriteFails) {
    // A folder below a plain file can never be made, whoever runs the test (root included).
    Write(dir / "plain", "x");
    const std::string folder = (dir / "plain" / "data").string();
    engine::Paths::SetPersistentDataPath(folder);
    engine::Prefs::Reload();
    // Taken before the path is asked for, so the later comparison shows that raising the notice
    // changed the number.
    const auto generation = DataNotices::Generation();
    EXPECT_EQ(engine::Paths::PersistentDataPath(), folder + "/");
    ASSERT_EQ(DataNotices::Pending().size(), 1u);
    EXPECT_EQ(DataNotices::Pending()[0].kind, DataNotice::CannotWrite);
    EXPECT_EQ(DataNotices::Pending()[0].where, folder + "/");
    EXPECT_NE(DataNotices::Generation(), generation);

    engine::Prefs::SetInt("TestCoins", 8);
    EXPECT_FALSE(engine::Prefs::Save());
    EXPECT_FALSE(engine::Prefs::Save());
    EXPECT_EQ(DataNotices::Pending().size(), 1u) << "every failed write is not a new notice";

    DataNotices::DismissAll();
    EXPECT_TRUE(DataNotices::Pending().empty());
    // Dismissing does not rearm the notice: another failed save leaves the list empty.
    EXPECT_FALSE(engine::Prefs::Save());
    EXPECT_TRUE(DataNotices::Pending().empty()) << "dismissed for the run";
}

TEST_F(DataNoticesTest, AWritableFolderRaisesNothing) {
    EXPECT_TRUE(DataNotices::CheckFolderWritable(dir.string()));
    engine::Prefs::SetInt("TestCoins", 8);
    EXPECT_TRUE(engine::Prefs::Save());
    EXPECT_TRUE(DataNotices::Pending().empty());
    // The writability check must not leave its probe file in the player's folder.
    EXPECT_FALSE(std::filesystem::exists(dir / ".write-check"));
}

}  // namespace
