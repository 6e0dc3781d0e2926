// The stage controller in a small stage: the start time (saved time at boss clips, presets), won when
// the timeline ends, lost only after the player's death delay, never both, and the revive.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/templates/CharacterTemplates.h"
#include "content/templates/PlayerTemplate.h"
#include "game/flow/GameController.h"
#include "game/flow/PresetData.h"
#include "game/stage/StageController.h"
#include "game/vocabulary/StageScreen.h"
#include "game/flow/StagesDatabase.h"
#include "game/player/PlayerBehavior.h"
#include "game/save/SaveService.h"
#include "game/flow/StageSave.h"
#include "game/shell/BrawnManager.h"
#include "game/timeline/StageTimeline.h"
#include "platform/core/CoreFixture.h"
#include "platform/core/Pause.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/timeline/PlayableDirector.h"

using namespace engine;
using namespace nf;

namespace {

// Two seconds of stage with two boss clips further on (only reached by a saved time or a preset).
constexpr const char* kShortStage = R"({ "duration": 40, "tracks": [
  { "kind": "BossTrack", "clips": [
    { "kind": "Boss", "start": 10, "duration": 10 },
    { "kind": "Boss", "start": 30, "duration": 5, "data": {"bossType": "Crab"} } ] } ] })";

// The in-stage screen as the controller sees it: shown or hidden, and how often each was asked.
class FakeScreen final : public IStageScreen {
public:
    void Show(std::function<void()> onFinish) override {
        shown = true;
        ++shows;
        if (onFinish) onFinish();
    }
    void Hide(std::function<void()> onFinish) override {
        shown = false;
        ++hides;
        if (onFinish) onFinish();
    }
    bool IsShown() const override { return shown; }
    bool shown = true;
    int shows = 0, hides = 0;
};

class StageControllerTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        dataDir = std::filesystem::temp_directory_path() /
                  (std::string("nf_stage_controller_test_") + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        Paths::SetPersistentDataPath(dataDir.string());
        RegisterStageTimelineKinds();
        ASSERT_TRUE(RegisterCharacterTemplates());
        ASSERT_TRUE(RegisterPlayerTemplate());
        saves = std::make_unique<SaveService>(SaveSettings{true, false, 30});
        saves->Start();
        GameController::RegisterSaveManager(saves.get());
        record = saves->GetSave<StageSave>("Stage");
        StageController::SetRequestedLevel(1);
        ended.clear();
        endedId = StageController::onStageEnded.Subscribe([this](StageOutcome o) { ended.push_back(o); });
    }
    void TearDown() override {
        StageController::onStageEnded.Unsubscribe(endedId);
        StageController::SetRequestedLevel(0);
        BrawnManager::Instance().tempLevelId = 1;
        CoreTest::TearDown();
        GameController::ClearRegistry();
        saves.reset();
        Paths::SetPersistentDataPath("");
        std::filesystem::remove_all(dataDir);
    }

    // Stage list of `count` stages sharing one timeline of `duration` seconds (or the boss stage).
    void Build(double duration, int count = 3, std::shared_ptr<const PresetData> preset = nullptr) {
        auto db = std::make_shared<StagesDatabase>();
        const std::string json =
            duration > 0 ? "{\"duration\": " + std::to_string(duration) + ", \"tracks\": []}" : kShortStage;
        for (int i = 0; i < count; ++i) {
            auto s = std::make_shared<StageData>();
            s->timeline = TimelineAsset::Parse(json, "stage.json");
            s->stageFieldDataName = "graveyard";
            db->stages.push_back(s);
        }
        player = Instantiate(*Resources::Load<Template>("Player"))->GetComponent<PlayerBehavior>();
        director = GameObject::Create("Timeline")->AddComponent<PlayableDirector>();
        GameObject* o = GameObject::Create("Stage Controller", nullptr, false);
        controller = o->AddComponent<StageController>();
        controller->database = db;
        controller->director = director;
        controller->testingPreset = std::move(preset);
        controller->screen = &screen;
        o->SetActive(true);
        coretest::RunFrames(1);  // start steps
    }
    void RunSeconds(float s) { coretest::RunFrames(static_cast<int>(s * 60.f + 0.5f)); }

    std::filesystem::path dataDir;
    std::unique_ptr<SaveService> saves;
    std::shared_ptr<StageSave> record;
    PlayerBehavior* player = nullptr;
    PlayableDirector* director = nullptr;
    StageController* controller = nullptr;
    std::vector<StageOutcome> ended;
    SubscriptionId endedId = 0;
    FakeScreen screen;
};

TEST_F(StageControllerTest, ASavedTimeInsideABossClipRestartsThatFight) {
    Build(0);
    struct Case {
        double saved, start;
    };
    // Clip ends count as inside; a time between clips is used as it stands.
    for (Case c : {Case{0, 0}, Case{5, 5}, Case{10, 10}, Case{15, 10}, Case{20, 10}, Case{25, 25}, Case{30, 30},
                   Case{34.5, 30}, Case{35, 30}, Case{36, 36}})
        EXPECT_DOUBLE_EQ(StageController::StartTimeFor(*director, c.saved), c.start) << c.saved;
}

TEST_F(StageControllerTest, StartUpPlaysFromTheSavedTimeOrThePreset) {
    record->SetTime(15);
    Build(0);
    EXPECT_DOUBLE_EQ(controller->StartTime(), 10);
    EXPECT_EQ(director->State(), PlayState::Playing);
    EXPECT_NEAR(director->GetTime(), 10, 0.1);
    EXPECT_EQ(StageController::Stage()->Timeline(), director->GetAsset());
    EXPECT_EQ(record->SelectedStageId(), 0);  // the played stage is kept for "continue"
}

TEST_F(StageControllerTest, TheShellsLevelIsPlayedAndAnOutOfRangeLevelIsClamped) {
    struct Case {
        int tempLevelId, played;
    };
    for (Case c : {Case{2, 1}, Case{3, 2}, Case{9, 2}}) {
        SCOPED_TRACE(c.tempLevelId);
        CoreTest::TearDown();
        CoreTest::SetUp();
        StageController::SetRequestedLevel(0);
        BrawnManager::Instance().tempLevelId = c.tempLevelId;
        Build(5, 3);
        EXPECT_EQ(controller->PlayedStageIndex(), c.played);
        EXPECT_EQ(record->SelectedStageId(), c.played);
    }
}

TEST_F(StageControllerTest, APresetStartTimeIgnoresTheSavedTimeAndTheBossClips) {
    record->SetTime(33);
    auto preset = std::make_shared<PresetData>();
    preset->startTime = 15;
    Build(0, 3, preset);
    EXPECT_DOUBLE_EQ(controller->StartTime(), 15);
}

TEST_F(StageControllerTest, TheStageIsWonWhenTheTimelineEnds) {
    struct Case {
        int played, reachedBefore, stages, reachedAfter;
    };
    // The next stage unlocks, clamped to the list; a stage reached earlier is never locked again.
    for (Case c : {Case{0, 0, 3, 1}, Case{1, 0, 3, 2}, Case{2, 1, 3, 2}, Case{0, 2, 3, 2}, Case{0, 0, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << "played " << c.played << " of " << c.stages);
        CoreTest::TearDown();
        CoreTest::SetUp();
        ended.clear();
        record->SetMaxReachedStageId(c.reachedBefore);
        record->SetIsPlaying(true);
        StageController::SetRequestedLevel(c.played + 1);
        Build(2, c.stages);
        RunSeconds(1.9f);
        EXPECT_EQ(controller->Outcome(), StageOutcome::None);
        RunSeconds(0.2f);
        EXPECT_EQ(controller->Outcome(), StageOutcome::Won);
        EXPECT_FALSE(record->IsPlaying());
        EXPECT_EQ(record->MaxReachedStageId(), c.reachedAfter);
        EXPECT_TRUE(PauseService::IsPaused());
        EXPECT_EQ(ended, std::vector<StageOutcome>{StageOutcome::Won});
        // A death afterwards does not turn the win into a loss.
        player->TakeDamage(10000);
        RunSeconds(1);
        EXPECT_EQ(controller->Outcome(), StageOutcome::Won);
        EXPECT_EQ(ended.size(), 1u);
    }
}

TEST_F(StageControllerTest, TheStageIsLostOnlyAfterTheDeathDelayAndStaysLost) {
    Build(20);
    RunSeconds(1);
    player->TakeDamage(10000);
    RunSeconds(0.45f);
    EXPECT_EQ(controller->Outcome(), StageOutcome::None);  // the loss waits for the player's death event
    RunSeconds(0.1f);
    EXPECT_EQ(controller->Outcome(), StageOutcome::Lost);
    EXPECT_TRUE(PauseService::IsPaused());
    EXPECT_FALSE(record->IsPlaying());
    const double at = director->GetTime();
    RunSeconds(2);
    EXPECT_DOUBLE_EQ(director->GetTime(), at);  // the paused stage's timeline stands
    director->Stop();                           // a stop now (tear-down, anything) cannot also win it
    EXPECT_EQ(controller->Outcome(), StageOutcome::Lost);
    EXPECT_EQ(ended, std::vector<StageOutcome>{StageOutcome::Lost});
}

TEST_F(StageControllerTest, ReviveResumesTheStageAndAWinWhileDyingWaitsForIt) {
    Build(2);
    RunSeconds(1.8f);
    player->TakeDamage(10000);
    RunSeconds(0.4f);  // the timeline ends while the player is dying: no win over the coming loss
    EXPECT_EQ(director->State(), PlayState::Stopped);
    EXPECT_EQ(controller->Outcome(), StageOutcome::None);
    RunSeconds(0.2f);
    EXPECT_EQ(controller->Outcome(), StageOutcome::Lost);
    StageController::ResurrectPlayer();
    // The player survived to the end of the timeline: the stage is won once revived.
    EXPECT_EQ(controller->Outcome(), StageOutcome::Won);
    EXPECT_EQ((ended), (std::vector<StageOutcome>{StageOutcome::Lost, StageOutcome::Won}));
}

TEST_F(StageControllerTest, ReviveReleasesThePauseAndHealsThePlayer) {
    Build(20);
    StageController::ResurrectPlayer();  // nothing to revive while running
    EXPECT_EQ(controller->Outcome(), StageOutcome::None);
    player->TakeDamage(10000);
    RunSeconds(0.6f);
    ASSERT_EQ(controller->Outcome(), StageOutcome::Lost);
    StageController::ResurrectPlayer();
    EXPECT_EQ(controller->Outcome(), StageOutcome::None);
    EXPECT_FALSE(PauseService::IsPaused());
    EXPECT_TRUE(record->IsPlaying());
    const double at = director->GetTime();
    RunSeconds(1.5f);
    EXPECT_GT(director->GetTime(), at);
    EXPECT_FLOAT_EQ(player->HP(), player->MaxHP());
}

TEST_F(StageControllerTest, TheInStageScreenHidesAtEachEndAndTheReviveShowsIt) {
    Build(2);
    RunSeconds(1.8f);
    player->TakeDamage(10000);
    RunSeconds(0.7f);
    ASSERT_EQ(controller->Outcome(), StageOutcome::Lost);
    EXPECT_FALSE(screen.IsShown());
    EXPECT_EQ(screen.hides, 1);
    // The revive shows the screen before the player's revive sequence; the timeline had run out, so the
    // stage is won at once and the screen goes again for the win panel.
    StageController::ResurrectPlayer();
    EXPECT_EQ(screen.shows, 1);
    EXPECT_EQ(controller->Outcome(), StageOutcome::Won);
    EXPECT_FALSE(screen.IsShown());
    EXPECT_EQ(screen.hides, 2);
}

}  // namespace

// The stage hands its parts the one context they ask (no global slots): the player gets it at the
// creation step, and its answers follow the controller's references - the played stage's multipliers once
// it is picked, the field's rule (every position without a field), no target, no bomb victims and no
// damage numbers without a spawner and a damage-number layer. The player lets go of it when the stage goes.
TEST_F(StageControllerTest, HandsItsPartsOneContextThatFollowsItsReferences) {
    Build(5);
    StageContext& context = controller->Context();
    EXPECT_EQ(player->GivenStage(), static_cast<IPlayerStage*>(&context));
    ASSERT_NE(controller->PlayedStage(), nullptr);
    // The test's own stage record: its numbers changed after the start are read at the next call.
    auto* played = const_cast<StageData*>(controller->PlayedStage());
    played->enemyHP = 2.5f;
    played->enemyDamage = 4;
    const IEnemyStage::Multipliers m = context.StageMultipliers();
    EXPECT_EQ(m.enemyHP, 2.5f);
    EXPECT_EQ(m.enemyDamage, 4.0f);
    EXPECT_TRUE(context.ValidatePosition({1000, 1000}, {0, 0}, true)) << "no field: every position";
    EXPECT_EQ(context.GetClosestEnemy({0, 0}), nullptr) << "no spawner: no target";
    context.SpawnDamageText({0, 0, 0}, 3);  // no damage-number layer: nothing, and no crash
    // Progression: no spawner, no bomb victims; no ability manager, no offer window and the run's chest
    // (grants nothing); the coins always go somewhere.
    EXPECT_EQ(context.Enemies(), nullptr);
    EXPECT_EQ(context.Offers(), nullptr);
    EXPECT_NE(context.Chest(), nullptr);
    EXPECT_NE(context.Coins(), nullptr);
    EXPECT_EQ(context.Player() != nullptr, PlayerBehavior::Player() != nullptr);

    engine::Destroy(&controller->GetGameObject());
    coretest::RunFrames(1);
    EXPECT_EQ(player->GivenStage(), nullptr);
}
