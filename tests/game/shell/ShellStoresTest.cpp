// The stamina store, the language choice and the panel registry.
#include "game/shell/AdShow.h"
#include "game/shell/BrawnManager.h"
#include "game/shell/ShellFixture.h"
#include "platform/core/Template.h"
#include "platform/host/SystemLocale.h"

#include <fstream>
#include <string>
#include <vector>

using namespace nf;
using shelltest::ShellTest;

namespace {

// Checks state that outlives a single call: counts and times kept in the preferences, the chosen
// language, and panels registered by type. The store is driven through its singleton against a
// fixed clock, and reloading the preferences stands in for a restart. The language tests set the
// system locale or the override before creating a manager, because the choice is made when the
// manager is added. The panel tests build on the same fixture, register a template for the panel
// and follow the order of its calls in a shared trace.
class StoresTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The lambda reads the fixture's time through this, so TearDown has to take the clock away
        // before the fixture goes.
        BrawnManager::SetClock([this] { return now; });
    }
    void TearDown() override {
        BrawnManager::SetClock(nullptr);
        engine::SetSystemLocale("");
        ShellTest::TearDown();
    }
    int64_t now = 1'700'000'000;
};

}  // namespace

TEST_F(StoresTest, StaminaByTimeAddsNothingPastTheCapAndRewardsHaveNoCap) {
    BrawnManager& b = BrawnManager::Instance();
    struct Case {
        int start, add, expect;
    };
    // An addition by time is taken whole or not at all: 7+3 reaches 10 and is kept, while 8+3
    // would make 11 and leaves 8, not a trimmed 10.
    for (Case c : {Case{8, 3, 8}, Case{6, 3, 9}, Case{7, 3, 10}, Case{0, 1, 1}}) {
        b.SetBrawns(c.start);
        b.AddBrawnByTime(c.add);
        EXPECT_EQ(b.Brawns(), c.expect) << c.start << "+" << c.add;
    }
    b.SetBrawns(10);
    // Starts at the 10 that stops additions by time, and still gets the full reward.
    b.AddBrawns(10);
    EXPECT_EQ(b.Brawns(), 20);
    engine::Prefs::Reload();  // as after a restart: every write was saved
    EXPECT_EQ(b.Brawns(), 20);
}

// A damaged or hand-edited file can hold negative counts; the shell would show "-50" coins and let
// the player spend below nothing. They read as 0, with an error naming the key, once.
TEST_F(StoresTest, NegativeCountsInThePreferencesReadAsZeroWithAnError) {
    BrawnManager& b = BrawnManager::Instance();
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Reload reads it.
        std::ofstream(dataDir + "/prefs.json") << "{\"TestCoins\": -50, \"TestBrawns\": -3, \"TestLevels\": -1}";
    }
    engine::Prefs::Reload();
    std::vector<std::string> errors;
    const int sink = engine::Log::AddSink([&](engine::LogLevel l, std::string_view t) {
        if (l == engine::LogLevel::Error) errors.emplace_back(t);
    });
    EXPECT_EQ(b.Coins(), 0);
    EXPECT_EQ(b.Brawns(), 0);
    EXPECT_EQ(b.Levels(), 0);
    // A second read of the same key: four reads in all, but still three errors.
    EXPECT_EQ(b.Coins(), 0);
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(errors.size(), 3u) << "one error per key, not per read";
    EXPECT_NE(errors[0].find("TestCoins holds -50"), std::string::npos) << errors[0];
    // Gives 20, not -50 + 20 = -30: the stored negative is not carried into the sum.
    b.AddCoins(20);
    EXPECT_EQ(b.Coins(), 20) << "counting goes on from 0";
}

TEST_F(StoresTest, RegenerationTimeIsStoredAsUtcSecondsAndOldTextIsReadOnce) {
    BrawnManager& b = BrawnManager::Instance();
    // Stored as plain decimal text, here 1699999040, and the elapsed time is the clock less that
    // value.
    b.SetGetBrawnsTime(now - 960);
    EXPECT_EQ(engine::Prefs::GetString(BrawnManager::BrawnsTimePPName), std::to_string(now - 960));
    EXPECT_EQ(b.ElapsedSinceBrawnsTime(), 960);
    // A clock set back counts as no time passed.
    b.SetGetBrawnsTime(now + 500);
    // The plain difference would be -500; it is held at 0.
    EXPECT_EQ(b.ElapsedSinceBrawnsTime(), 0);
    // The old text form, once, then our form.
    engine::Prefs::SetString(BrawnManager::BrawnsTimePPName, "3/15/2024 2:05:07 PM");
    const auto legacy = BrawnManager::ParseLegacyDateTime("3/15/2024 2:05:07 PM");
    ASSERT_TRUE(legacy);
    // This getter also writes: reading the old text replaces it with the seconds, which the next
    // check finds in the preferences.
    EXPECT_EQ(b.GetBrawnsTime(), *legacy);
    EXPECT_EQ(engine::Prefs::GetString(BrawnManager::BrawnsTimePPName), std::to_string(*legacy));
    // The same moment in the 24-hour form, year first: 2 PM is hour 14.
    EXPECT_EQ(BrawnManager::ParseLegacyDateTime("2024/3/15 14:05:07"), legacy);
    // Unreadable means now.
    for (const char* junk : {"yesterday", "13/45/2024 1:00:00 PM", "2024/3/15 25:00:00"}) {
        // The junk covers text that is no date, a month and day out of range (13/45) and an hour
        // out of range (25).
        engine::Prefs::SetString(BrawnManager::BrawnsTimePPName, junk);
        EXPECT_EQ(b.GetBrawnsTime(), now) << junk;
    }
}

TEST_F(StoresTest, DefaultsOfAFreshStore) {
    // The singleton is shared between tests, but the fixture has pointed the preferences at an
    // empty folder and reloaded them, so the defaults show here.
    BrawnManager& b = BrawnManager::Instance();
    EXPECT_EQ(b.Coins(), 0);
    EXPECT_EQ(b.Levels(), 0);
    EXPECT_FLOAT_EQ(b.MusicValue(), 1.f);
    EXPECT_FALSE(b.IsGetPack());
    b.NextLevel();
    b.AddCoins(2000);
    b.GetPack();
    EXPECT_EQ(b.Levels(), 1);
    EXPECT_EQ(b.Coins(), 2000);
    EXPECT_TRUE(b.IsGetPack());
}

TEST_F(StoresTest, LanguageFollowsTheLocaleUnlessTheFlagSaysOtherwise) {
    struct Case {
        const char* locale;
        Language expect;
    };
    // The language part must be exactly "zh", ending there or at a separator: "zh", "zh_CN" and
    // "zh-Hant-HK" match, while "zhx" does not.
    for (Case c : {Case{"zh_TW.UTF-8", Language::Chinese}, Case{"zh_CN", Language::Chinese}, Case{"zh-Hant-HK", Language::Chinese},
                   Case{"zh", Language::Chinese}, Case{"ja_JP.UTF-8", Language::English}, Case{"en_US", Language::English},
                   Case{"C", Language::English}, Case{"zhx", Language::English}}) {
        EXPECT_EQ(LanguageForLocale(c.locale), c.expect) << c.locale;
    }
    engine::SetSystemLocale("zh_TW.UTF-8");
    auto* go = engine::GameObject::Create("Language");
    go->AddComponent<LanguageManager>();
    EXPECT_EQ(LanguageManager::mLanguage(), Language::Chinese);
    EXPECT_EQ(AdShow::AdFanYi("中", "en"), "中");
    // A second manager removes itself and changes nothing.
    LanguageManager::SetOverride(Language::English);
    auto* second = engine::GameObject::Create("Language2");
    second->AddComponent<LanguageManager>();
    // No frame has run since the component was added, so the second manager must ask for its
    // removal while it is being added.
    EXPECT_TRUE(second->IsDestroyed());
    // The override set above asked for English, so Chinese here shows that the second manager
    // never applied it.
    EXPECT_EQ(LanguageManager::mLanguage(), Language::Chinese);
}

TEST_F(StoresTest, LanguageOverrideAndTextSwaps) {
    engine::SetSystemLocale("zh_CN.UTF-8");
    // Set before the manager exists, so that it wins over the Chinese locale when the language is
    // chosen.
    LanguageManager::SetOverride(Language::English);
    engine::GameObject::Create("Language")->AddComponent<LanguageManager>();
    EXPECT_EQ(LanguageManager::mLanguage(), Language::English);
    std::string shown = "old";
    // Created inactive so that the text and its setter are in place before enabling triggers the
    // swap.
    auto* go = engine::GameObject::Create("Text", nullptr, false);
    auto* t = go->AddComponent<LanguageTextComponent>();
    // Holds two marks for a line break, an asterisk and a backslash followed by the letter n; both
    // are shown as real line breaks.
    t->EnglishText = "Two*lines\\nthree";
    t->setText = [&](std::string_view s) { shown = std::string(s); };
    go->SetActive(true);  // enabled after the scene load: still the current language
    EXPECT_EQ(shown, "Two\nlines\nthree");
    t->EnglishText.clear();
    t->ChangLanguage(Language::English);  // unset: unchanged
    EXPECT_EQ(shown, "Two\nlines\nthree");
}

// [SECTION] panel registry

namespace {

// One list for every TestPanel instance, kept between tests, so it must be cleared before a test
// compares it.
std::vector<std::string>& PanelTrace() {
    static std::vector<std::string> t;
    return t;
}

// Writes down the order in which the registry calls it. ShowPanel records itself before passing on
// to the base, so "Show" marks the start of showing.
class TestPanel final : public BasePanel {
public:
    static constexpr const char* kPanelName = "TestPanel";
    void Init() override { PanelTrace().push_back("Init"); }
    void ShowPanel() override {
        PanelTrace().push_back("Show");
        BasePanel::ShowPanel();
    }
};

class RegistryTest : public StoresTest {
protected:
    void SetUp() override {
        StoresTest::SetUp();
        PanelTrace().clear();
        // ShowPanel and GetPanel take only the type, so the panel is found through this key, which
        // ends in its kPanelName.
        engine::Resources::Put<engine::Template>("UI/TestPanel", std::make_shared<engine::Template>(
            "TestPanel", [](engine::GameObject& root) { root.AddComponent<TestPanel>(); }));
    }
    void TearDown() override {
        engine::Resources::Unregister("UI/TestPanel");
        StoresTest::TearDown();
    }
};

}  // namespace

TEST_F(RegistryTest, ShowCreatesAndRunsShowBeforeInitHideDestroys) {
    UIManager& ui = UIManager::Instance();
    TestPanel* p = ui.ShowPanel<TestPanel>();
    ASSERT_TRUE(p);
    // Showing happens inside the call, while Init waits for the next frame, so code run straight
    // after ShowPanel meets a panel not yet initialised.
    EXPECT_EQ(PanelTrace(), std::vector<std::string>{"Show"});
    Frames(1);
    EXPECT_EQ(PanelTrace(), (std::vector<std::string>{"Show", "Init"}));
    EXPECT_EQ(ui.ShowPanel<TestPanel>(), p);  // registered: the same panel, brought to the front
    // A weak reference can be asked about the panel after its destruction, when the raw pointer
    // must no longer be used.
    engine::WeakRef<TestPanel> old(p);
    ui.HidePanel<TestPanel>();
    Frames(40);  // the 0.5 s hide runs on real time, then the panel is destroyed
    EXPECT_FALSE(old.Get());
    EXPECT_FALSE(ui.IsRegistered<TestPanel>());
    PanelTrace().clear();
    TestPanel* fresh = ui.ShowPanel<TestPanel>();
    Frames(1);
    // Compares weak references because a new panel may be given the old one's address, which would
    // make raw pointers look equal.
    EXPECT_NE(engine::WeakRef<TestPanel>(fresh), old);
    EXPECT_EQ(PanelTrace(), (std::vector<std::string>{"Show", "Init"}));
}

TEST_F(RegistryTest, GetPanelCreatesItHiddenAndShowUsesThatObject) {
    UIManager& ui = UIManager::Instance();
    TestPanel* p = ui.GetPanel<TestPanel>();
    ASSERT_TRUE(p);
    Frames(2);
    EXPECT_FALSE(p->GetGameObject().ActiveSelf());
    // Two frames have passed without Init: it waits until the panel is active, not merely created.
    EXPECT_FALSE(p->InitDone());
    EXPECT_EQ(ui.ShowPanel<TestPanel>(), p);
    EXPECT_TRUE(p->GetGameObject().ActiveSelf());
    Frames(1);
    EXPECT_EQ(PanelTrace(), (std::vector<std::string>{"Show", "Init"}));
}

namespace {
// Names a panel for which no template is registered.
struct Missing final : BasePanel {
    static constexpr const char* kPanelName = "NoSuchPanel";
};
}  // namespace

TEST_F(RegistryTest, MissingPanelResourceWarnsAndGivesNone) {
    const auto warnings = engine::Log::WarningCount();
    EXPECT_EQ(UIManager::Instance().ShowPanel<Missing>(), nullptr);
    EXPECT_EQ(UIManager::Instance().GetPanel<Missing>(), nullptr);
    EXPECT_GT(engine::Log::WarningCount(), warnings);
}
