/*
 * Checks how experience targets are built from an authored table and how the manager turns gained
 * XP into level-ups. The table tests parse JSON and compare targets or the path named in the
 * error. The manager tests share a fixture that records raised levels, progress and labels, so
 * each can check the order of events as well as the final state. A level-up that is due comes
 * inside AddXP itself; further ones wait until the offer window is closed and frames have run.
 * Level and XP are also written to the stage record, from which a continued stage resumes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ProgressionFixture.h"
#include "game/flow/PresetData.h"
#include "game/progression/ExperienceData.h"
#include "game/progression/ExperienceManager.h"
#include "platform/core/DataFile.h"
#include "platform/core/Paths.h"

using nf::ExperienceData;
using nf::ExperienceDataLevel;
using nf::ExperienceManager;

// [SECTION] the table

TEST(ExperienceDataTest, AuthoringRuleFillsTargetsFromTheFirstAndTheLastPositiveMultiplier) {
    auto data = ExperienceData::Parse(R"({"levels": [
        {"multiplier": 2, "xp": 10}, {"multiplier": 0}, {"multiplier": 1.5}, {"multiplier": -1}, {"multiplier": 0.5}
    ]})", "table.json");
    // Each target is the previous one times the level's own multiplier, or times the last positive
    // one when its own is zero or negative: 10, 10 x 2 = 20, 20 x 1.5 = 30, 30 x 1.5 = 45, 45 x
    // 0.5 = 22.5.
    const float expected[] = {10, 20, 30, 45, 22.5f};
    ASSERT_EQ(data->LevelsCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(data->GetXP(i), expected[i]) << "level " << i;
    EXPECT_FLOAT_EQ(data->GetXP(5), 22.5f) << "the last target repeats beyond the table";
    EXPECT_FLOAT_EQ(data->GetXP(500), 22.5f);
    EXPECT_FLOAT_EQ(data->GetXP(-3), 10) << "a damaged negative level reads the first target";
}

TEST(ExperienceDataTest, BadTablesAreRejectedWithTheMember) {
    struct Case { const char* json; const char* where; };
    // The first level needs both a positive xp and a positive multiplier, since later targets are
    // derived from them. A later xp may be stated only if it matches the derived value: 5 x 2 =
    // 10, so 12 is refused. An unknown member such as "mult" is refused too, which catches
    // misspellings.
    const Case cases[] = {
        {R"({"levels": []})", "/levels"},
        {R"({"levels": [{"multiplier": 1}]})", "/levels/0"},
        {R"({"levels": [{"multiplier": 1, "xp": 0}]})", "/levels/0/xp"},
        {R"({"levels": [{"multiplier": 0, "xp": 5}]})", "/levels/0/multiplier"},
        {R"({"levels": [{"multiplier": 2, "xp": 5}, {"multiplier": 0, "xp": 12}]})", "/levels/1/xp"},
        {R"({"levels": [{"multiplier": 2, "xp": 5, "mult": 3}]})", "/levels/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            ExperienceData::Parse(c.json, "table.json");
            // Reached only when Parse does not throw, so a table that is wrongly accepted fails
            // here.
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            // The path is searched for inside the message, so the wording around it may change
            // freely.
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
    // A stated later target that agrees with the rule is fine.
    EXPECT_FLOAT_EQ(ExperienceData::Parse(R"({"levels": [{"multiplier": 2, "xp": 5}, {"multiplier": 0, "xp": 10}]})",
                                          "t")->GetXP(1), 10);
}

TEST(ExperienceDataTest, TheAuthoredTableLoadsAndGrows) {
    auto data = ExperienceData::Load(engine::Paths::Asset("data/experience.json"));
    ASSERT_GT(data->LevelsCount(), 10);
    // Strict growth: two equal neighbouring targets in the shipped data would fail.
    for (int i = 1; i < data->LevelsCount(); ++i) EXPECT_GT(data->GetXP(i), data->GetXP(i - 1)) << i;
}

// [SECTION] the manager

namespace {

class ExperienceManagerTest : public nftest::ProgressionTest {
protected:
    // Builds a manager on finished targets, so a test need not work through the authoring rule. It
    // subscribes before the caller runs Init, so what Init raises is recorded as well. The game
    // object owns the returned component.
    ExperienceManager* MakeManager(std::vector<float> targets = {10, 20, 40}) {
        std::vector<ExperienceDataLevel> levels;
        for (float t : targets) levels.push_back({1, t});
        auto* m = engine::GameObject::Create("Experience")
                      ->AddComponent<ExperienceManager>(std::make_shared<ExperienceData>(levels));
        m->stage = &progression;
        m->onXpLevelChanged.Subscribe([this](int level) { raised.push_back(level); });
        m->onProgressChanged.Subscribe([this](float p) { progress.push_back(p); });
        m->onLevelTextChanged.Subscribe([this](int n) { labels.push_back(n); });
        return m;
    }
    std::vector<int> raised;
    std::vector<float> progress;
    std::vector<int> labels;
};

}  // namespace

TEST_F(ExperienceManagerTest, OneBigGemGivesSeveralLevelsOneOfferAtATime) {
    stage->SetResetStageData(true);
    ExperienceManager* m = MakeManager();
    m->Init();
    offers.open = true;  // the offer window opens with each level-up and stays until the player chooses
    // 35 passes the first target of 10 and leaves 25, which also covers the second target of 20,
    // so one more level-up is pending. Taking that one later leaves 5 towards 40.
    m->AddXP(35);
    EXPECT_EQ(m->Level(), 1) << "the first level-up comes at once";
    EXPECT_EQ(raised, std::vector<int>{1});
    EXPECT_FLOAT_EQ(m->XP(), 25);
    EXPECT_EQ(m->PendingLevelUps(), 1);
    // Unclamped, the bar would read 25 / 20 = 1.25.
    EXPECT_FLOAT_EQ(m->Progress(), 1) << "the bar is clamped while level-ups are pending";
    EXPECT_EQ(CountOf(PlayingSounds(), "LevelUp"), 1);

    // Thirty frames show that the wait ends with the player's choice and not after some time.
    Frames(30);
    EXPECT_EQ(m->Level(), 1) << "nothing more while the window is open";
    offers.open = false;
    Frames(2);
    EXPECT_EQ(m->Level(), 2);
    EXPECT_EQ(raised, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(m->XP(), 5);
    EXPECT_FLOAT_EQ(m->TargetXP(), 40);
    Frames(3);
    EXPECT_FALSE(m->IsLevelingUp());
    EXPECT_EQ(raised.size(), 2u);
    EXPECT_FLOAT_EQ(progress.back(), 5.0f / 40);
    EXPECT_EQ(labels.back(), 3);
    // The record must follow level-ups taken by the routine, not just those taken inside AddXP.
    EXPECT_EQ(stage->XPLEVEL(), 2);
    EXPECT_FLOAT_EQ(stage->XP(), 5);
}

TEST_F(ExperienceManagerTest, GemsArrivingDuringALevelUpQueueInsteadOfStartingASecondRoutine) {
    ExperienceManager* m = MakeManager({10, 10, 10, 10, 10});
    m->Init();
    // The offer window opens with each level-up (as the ability manager's handler does) until chosen.
    m->onXpLevelChanged.Subscribe([this](int) { offers.open = true; });
    // The first 10 is used up by level 1. The next two calls add 10 and 15, and 25 against targets
    // of 10 makes two pending level-ups with 5 left over.
    m->AddXP(10);  // level 1, the window opens
    m->AddXP(10);  // two gems in the same frame
    m->AddXP(15);  // and another while the routine waits
    EXPECT_EQ(raised, std::vector<int>{1}) << "one offer at a time";
    EXPECT_TRUE(m->IsLevelingUp());
    EXPECT_EQ(m->PendingLevelUps(), 2);
    // Each round first shows that an open window holds the level, then closes it and expects
    // exactly one more level. The handler opens the window again on that level-up, so the next
    // round starts in the same state.
    for (int expected = 2; expected <= 3; ++expected) {
        Frames(5);
        EXPECT_EQ(m->Level(), expected - 1);
        offers.open = false;  // chosen
        Frames(2);
        EXPECT_EQ(m->Level(), expected);
    }
    offers.open = false;
    Frames(5);
    EXPECT_EQ(raised, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(m->XP(), 5);
    EXPECT_FALSE(m->IsLevelingUp());

    // The handler of a level-up gaining XP itself (an ability granting XP) does not start a second routine.
    int reentered = 0;
    // Runs after the handler that opens the window. The counter limits the extra gain to the first
    // call; otherwise each level-up would pay for further ones without end.
    m->onXpLevelChanged.Subscribe([&](int) {
        if (reentered++ == 0) m->AddXP(100);
    });
    // The 5 left over plus 5 reaches the target of 10, so level 4 comes at once and its handler
    // adds 100 while the level-up is still being raised.
    m->AddXP(5);
    EXPECT_EQ(m->Level(), 4);
    Frames(3);
    EXPECT_EQ(m->Level(), 4) << "the extra XP waits for the window like any other";
    offers.open = false;
    Frames(3);
    EXPECT_EQ(m->Level(), 5) << "taken by the same routine, a level at a time";
    offers.open = false;
    Frames(3);
    // Levels start at 0 and rise by one, so the number of raised events equals the level unless
    // one was skipped or raised twice.
    const int levelsRaised = static_cast<int>(raised.size());
    EXPECT_EQ(levelsRaised, m->Level()) << "each level raised exactly once";
}

TEST_F(ExperienceManagerTest, ExactTargetLevelsUpToZeroAndTheMultiplierApplies) {
    ExperienceManager* m = MakeManager();
    m->Init();
    m->AddXP(10);
    EXPECT_EQ(m->Level(), 1);
    EXPECT_FLOAT_EQ(m->XP(), 0);
    // Gives the level-up routine time to finish, so the next gain is a plain one.
    Frames(3);
    player.xpMultiplier = 1.5f;
    // 4 x 1.5 = 6, measured against the second target of 20.
    m->AddXP(4);
    EXPECT_FLOAT_EQ(m->XP(), 6);
    EXPECT_FLOAT_EQ(stage->XP(), 6) << "written at once";
    EXPECT_FLOAT_EQ(m->Progress(), 6.0f / 20);
}

TEST_F(ExperienceManagerTest, AFreshStageClearsTheRecordAndAContinuedStageResumes) {
    stage->SetXPLEVEL(3);
    stage->SetXP(7);
    stage->SetResetStageData(false);
    {
        ExperienceManager* m = MakeManager();
        m->Init();
        EXPECT_EQ(m->Level(), 3);
        EXPECT_FLOAT_EQ(m->XP(), 7);
        // Three targets cover levels 0 to 2, so level 3 already reads the repeated 40.
        EXPECT_FLOAT_EQ(m->TargetXP(), 40) << "beyond the table: the last target";
        EXPECT_EQ(labels.back(), 4) << "the label shows level + 1";
        Frames(1);
        EXPECT_FLOAT_EQ(progress.back(), 7.0f / 40) << "the bar is set on the next frame";
        // 7 + 33 hits 40 exactly, so the record is left at level 4 with 0 XP for the second
        // manager to resume.
        m->AddXP(33);
        EXPECT_EQ(m->Level(), 4);
        engine::Destroy(&m->GetGameObject());
        // Lets the destruction take effect before a second manager shares the same stage record.
        Frames(2);
    }
    // Continued again: what the last run wrote comes back.
    labels.clear();
    ExperienceManager* again = MakeManager();
    again->Init();
    EXPECT_EQ(again->Level(), 4);
    EXPECT_FLOAT_EQ(again->XP(), 0);
    EXPECT_EQ(labels.back(), 5);

    // A preset level wins over the record; a fresh stage clears it.
    again->Init(std::make_shared<nf::PresetData>(nf::PresetData{0, 6, {}}).get());
    EXPECT_EQ(again->Level(), 6);
    stage->SetResetStageData(true);
    again->Init();
    EXPECT_EQ(again->Level(), 0);
    EXPECT_EQ(stage->XPLEVEL(), 0);
    EXPECT_FLOAT_EQ(stage->XP(), 0);

    // A damaged record does not start below level 0 or with negative XP.
    stage->SetResetStageData(false);
    stage->SetXPLEVEL(-2);
    stage->SetXP(-9);
    again->Init();
    EXPECT_EQ(again->Level(), 0);
    EXPECT_FLOAT_EQ(again->XP(), 0);
}

TEST(ExperienceManagerText, LevelLabelInBothLanguages) {
    EXPECT_EQ(ExperienceManager::LevelText(3, true), "等级 3");
    EXPECT_EQ(ExperienceManager::LevelText(12, false), "LVL 12");
}
