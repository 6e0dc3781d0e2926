// Stamina regeneration with a fake clock, the first-run grant, the stamina cost and the level unlock rules.
#include <gtest/gtest.h>

#include "game/flow/StageSave.h"
#include "game/shell/BrawnManager.h"
#include "game/shell/ShellFixture.h"
#include "game/shell/panels/ShellRules.h"
#include "platform/core/Prefs.h"

namespace {

using nf::BrawnManager;
using nf::ShellRules;

class ShellRulesTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        BrawnManager::SetClock([this] { return now; });
    }
    void TearDown() override {
        BrawnManager::SetClock(nullptr);
        ShellRules::SetLevelCountOverride(0);
        ShellTest::TearDown();
    }
    int64_t now = 1'700'000'000;
};

TEST_F(ShellRulesTest, RegenerationAddsAllDuePointsOrNoneAndRestartsTheTimer) {
    struct Case {
        int stamina;
        int64_t away;
        int expected;
        bool reset;
        const char* label;
    };
    const Case cases[] = {
        {8, 16 * 60, 8, true, "0:00"},   // 3 due, 11 > 10: nothing, and the time is lost
        {6, 16 * 60, 9, true, "0:00"},   // 3 due
        {9, 300, 9, false, "5:00"},      // exactly 300 s is not yet past the step
        {9, 301, 10, true, "0:00"},
        {3, 299, 3, false, "4:59"},
        {3, 244, 3, false, "4:04"},      // seconds always take two digits
        {3, 9, 3, false, "0:09"},
        {10, 3600, 10, true, "0:00"},    // at the cap: 12 due, nothing added, timer restarts
    };
    for (const Case& c : cases) {
        BrawnManager& b = BrawnManager::Instance();
        b.SetBrawns(c.stamina);
        b.SetGetBrawnsTime(now - c.away);
        const nf::StaminaTick t = ShellRules::RegenerateStamina();
        EXPECT_EQ(b.Brawns(), c.expected) << c.stamina << " after " << c.away;
        EXPECT_EQ(t.timerReset, c.reset) << c.stamina << " after " << c.away;
        EXPECT_EQ(ShellRules::ElapsedLabel(t.elapsed), c.label);
        if (c.reset) {
            EXPECT_EQ(b.GetBrawnsTime(), now);
        }
    }
}

TEST_F(ShellRulesTest, AClockSetBackCountsAsNoTimeAndRestartsFromNow) {
    BrawnManager& b = BrawnManager::Instance();
    b.SetBrawns(4);
    b.SetGetBrawnsTime(now + 7200);  // stored in the future: the clock went back two hours
    const nf::StaminaTick t = ShellRules::RegenerateStamina();
    EXPECT_EQ(t.elapsed, 0);
    EXPECT_EQ(b.Brawns(), 4);
    EXPECT_EQ(b.GetBrawnsTime(), now);
    now += 301;  // from then on time counts normally again
    ShellRules::RegenerateStamina();
    EXPECT_EQ(b.Brawns(), 5);
}

TEST_F(ShellRulesTest, FirstRunGrantsOnceAndStartsCostOneStamina) {
    EXPECT_TRUE(ShellRules::FirstRunGrant());
    BrawnManager& b = BrawnManager::Instance();
    EXPECT_EQ(b.Brawns(), 10);
    EXPECT_EQ(b.Levels(), 1);
    EXPECT_EQ(b.Coins(), 0);
    EXPECT_EQ(b.GetBrawnsTime(), now);
    EXPECT_EQ(engine::Prefs::GetInt(ShellRules::kFirstRunKey, 0), 1);
    b.SetBrawns(3);
    EXPECT_FALSE(ShellRules::FirstRunGrant());  // never again
    EXPECT_EQ(b.Brawns(), 3);

    b.SetBrawns(1);
    EXPECT_TRUE(ShellRules::PayStageStart());
    EXPECT_EQ(b.Brawns(), 0);
    EXPECT_FALSE(ShellRules::PayStageStart());
    EXPECT_EQ(b.Brawns(), 0);
}

TEST_F(ShellRulesTest, UnlockingStopsAtTheLastLevel) {
    BrawnManager& b = BrawnManager::Instance();
    b.SetLevels(1);
    EXPECT_EQ(ShellRules::LevelCount(), 8);
    for (int i = 0; i < 10; ++i) ShellRules::UnlockNextLevel();
    EXPECT_EQ(b.Levels(), 8);
    EXPECT_EQ(ShellRules::UnlockedLevels(), 8);
    b.SetLevels(12);  // a store from elsewhere: shown as the levels that exist
    EXPECT_EQ(ShellRules::UnlockedLevels(), 8);
    b.SetLevels(0);
    EXPECT_EQ(ShellRules::UnlockedLevels(), 1);
}

}  // namespace
