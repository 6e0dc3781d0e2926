// The whole application driven headless by injected input, as a player would: the privacy screen
// (agree), the start screen, home, the level choice, loading, the stage with its opening message, a
// defeat, and home again - with no error logged. A second pass restarts from the lost panel instead.
#include <gtest/gtest.h>

#include "content/GameContent.h"
#include "game/stage/StageController.h"
#include "game/flow/StageSave.h"
#include "game/player/PlayerBehavior.h"
#include "game/shell/panels/PausePanel.h"
#include "game/ui/AbilitiesWindow.h"
#include "game/ui/AbilityCard.h"
#include "game/ui/GamePanel.h"
#include "game/ui/GameScreenBehavior.h"
#include "game/ui/PauseWindow.h"
#include "platform/input/InputSystem.h"
#include "platform/timeline/PlayableDirector.h"
#include "game/abilities/AbilityManager.h"
#include "game/enemy/EnemiesSpawner.h"
#include "game/shell/panels/ContinuePanel.h"
#include "game/shell/panels/HomePanels.h"
#include "game/shell/panels/ResultPanels.h"
#include "game/shell/panels/ShellScenes.h"
#include "game/shell/panels/SmallPanels.h"
#include "game/shell/panels/PanelFixture.h"
#include "platform/core/Format.h"
#include "platform/core/Pause.h"
#include "platform/render/Atlas.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace {

using namespace nf;

class ShellRoundTripTest : public paneltest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        RegisterGameContent();
    }
    static std::string Scene() {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s ? s->GetName() : "";
    }
    // Runs frames until `done` holds (at most `seconds`); false when it never did.
    static bool Until(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    template <class P>
    P* Shown() {
        UIManager& ui = UIManager::Instance();
        if (!ui.IsRegistered<P>()) return nullptr;
        P* p = ui.GetPanel<P>();
        return p && p->GetGameObject().ActiveInHierarchy() && p->InitDone() && !p->Hiding() ? p : nullptr;
    }
    static bool GamePauseOpen() {
        for (PauseWindowBehavior* w : engine::FindObjectsOfType<PauseWindowBehavior>(true))
            if (w->IsOpen()) return true;
        return UIManager::Instance().IsRegistered<PausePanel>();
    }
    static void TapEscape() {
        engine::InputSystem::Get().InjectKeyTap(engine::Key::Escape);
        Frames(3);
    }
    // Into a stage from the home panel: play, the first level, the loading screen, the opening message;
    // then a defeat unless asked not to.
    void HomeToStage(bool defeat = true) {
        ASSERT_TRUE(Until([this] { return Shown<MainPanel>() != nullptr; }, 5)) << Scene();
        Seconds(1.1f);
        Click(*Shown<MainPanel>()->playBtn);
        ASSERT_TRUE(Until([this] { return Shown<LevelPanel>() != nullptr; }, 3));
        Seconds(1.1f);
        Click(*Shown<LevelPanel>()->levelButtons[0]);
        ASSERT_TRUE(Until([] { return Scene() == kLoadSceneName; }, 2));
        ASSERT_TRUE(Until([] { return Scene() == kStageSceneName && StageController::Instance(); }, 6)) << Scene();
        ASSERT_TRUE(Until([this] { return Shown<MsgPanel>() != nullptr; }, 3));
        Seconds(1.1f);
        Click(*Shown<MsgPanel>()->okBtm);
        Seconds(1.f);
        ASSERT_NE(PlayerBehavior::Player(), nullptr);
        if (!defeat) return;
        // A defeat: the player falls, the stage stops and the lost panel opens.
        PlayerBehavior::Player()->TakeDamage(1e9f);
        ASSERT_TRUE(Until([this] { return Shown<LostPanel>() != nullptr; }, 5));
        Seconds(1.1f);
        EXPECT_EQ(engine::Time::GetTimeScale(), 0.f);
    }
};

TEST_F(ShellRoundTripTest, PrivacyToStageToHomeByClicks) {
    ASSERT_TRUE(engine::SceneManager::LoadScene(kPrivacyStartSceneName));
    Seconds(0.5f);
    engine::Button* agree = nullptr;
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
        if (b->GetGameObject().GetName() == "AgreeBtn") agree = b;
    ASSERT_NE(agree, nullptr);
    Click(*agree);
    ASSERT_TRUE(Until([] { return Scene() == kStartSceneName; }, 3)) << Scene();
    ASSERT_TRUE(Until([] { return Scene() == kMainSceneName; }, 4)) << Scene();
    ASSERT_TRUE(Until([this] { return Shown<MainPanel>() != nullptr; }, 3));
    EXPECT_EQ(BrawnManager::Instance().Brawns(), 10) << "first run";

    HomeToStage();
    EXPECT_EQ(BrawnManager::Instance().Brawns(), 9);
    {
        // The lost panel shows the run of the stage that ended: the character played and the time reached.
        const StageRunSummary run = StageController::Instance()->Summary();
        const RunSummaryParts& shown = Shown<LostPanel>()->run;
        ASSERT_FALSE(run.portrait.empty());
        EXPECT_TRUE(shown.hero->GetGameObject().ActiveSelf());
        EXPECT_EQ(shown.hero->GetSprite(), engine::Atlas::Find(run.portrait));
        EXPECT_TRUE(shown.heroName->GetText() == run.nameEn || shown.heroName->GetText() == run.nameZh);
        EXPECT_FALSE(shown.heroName->GetText().empty());
        EXPECT_EQ(shown.timeText->GetText(), engine::FormatMinutesSeconds(run.seconds));
        EXPECT_GT(run.seconds, 1.0);
    }
    Click(*Shown<LostPanel>()->homeBtn);
    ASSERT_TRUE(Until([] { return Scene() == kLoadHomeSceneName; }, 2));
    ASSERT_TRUE(Until([] { return Scene() == kMainSceneName; }, 5)) << Scene();
    ASSERT_TRUE(Until([this] { return Shown<MainPanel>() != nullptr; }, 3));
    EXPECT_EQ(engine::Time::GetTimeScale(), 1.f);
    for (const std::string& r : engine::PauseService::Reasons()) ADD_FAILURE() << "pause held: " << r;
    EXPECT_FALSE(ShellRules::StageRecord()->IsPlaying());
}

TEST_F(ShellRoundTripTest, RestartFromTheLostPanelPlaysAFreshRunOfTheSameLevel) {
    ASSERT_TRUE(engine::SceneManager::LoadScene(kMainSceneName));
    HomeToStage();
    Click(*Shown<LostPanel>()->restartBtn);
    EXPECT_EQ(BrawnManager::Instance().Brawns(), 8);
    ASSERT_TRUE(Until([] { return Scene() == kLoadSceneName; }, 2));
    Frames(2);
    EXPECT_TRUE(ShellRules::StageRecord()->IsPlaying());
    EXPECT_EQ(ShellRules::StageRecord()->Time(), 0.f);
    ASSERT_TRUE(Until([] { return Scene() == kStageSceneName && StageController::Instance(); }, 8)) << Scene();
    Seconds(0.5f);
    ASSERT_NE(StageController::Instance(), nullptr);
    EXPECT_EQ(StageController::Instance()->StartTime(), 0.0);
    EXPECT_EQ(StageController::Instance()->Outcome(), StageOutcome::None);
}

TEST_F(ShellRoundTripTest, NoPauseOpensOverTheDefeatedOrTheVictoryPanel) {
    ASSERT_TRUE(engine::SceneManager::LoadScene(kMainSceneName));
    HomeToStage(false);
    // In play, Escape pauses (the settings action) and the pause closes again on Escape.
    TapEscape();
    ASSERT_TRUE(GamePauseOpen()) << "Escape pauses a running stage";
    Seconds(0.5f);
    TapEscape();
    Seconds(0.5f);
    ASSERT_FALSE(GamePauseOpen());

    // Falling (the lost panel comes half a second after the killing blow): no pause either, or the
    // defeat would open under it.
    PlayerBehavior::Player()->TakeDamage(1e9f);
    Frames(2);
    TapEscape();
    EXPECT_FALSE(GamePauseOpen()) << "a pause opened while the player fell";
    // Defeated: Escape leaves the lost panel on top and the pause shut, however often.
    ASSERT_TRUE(Until([this] { return Shown<LostPanel>() != nullptr; }, 5));
    Seconds(1.1f);
    for (int i = 0; i < 3; ++i) TapEscape();
    EXPECT_FALSE(GamePauseOpen()) << "a pause opened over the defeated panel";
    EXPECT_NE(Shown<LostPanel>(), nullptr);
    // The pause button of the game panel (under the panel) cannot open one either.
    GameScreenBehavior::Panel()->PauseButtonPressed();
    EXPECT_FALSE(GamePauseOpen());

    // While the revive video runs the game stays held: no pause either. (Escape there closes the video
    // early, so the revive fails and the panel stays.)
    host->Settings().videoSeconds = 2;
    Shown<LostPanel>()->Revive();
    Frames(2);
    ASSERT_TRUE(host->OverlayShown());
    GameScreenBehavior::Panel()->PauseButtonPressed();
    EXPECT_FALSE(GamePauseOpen()) << "a pause opened over the revive video";
    TapEscape();
    EXPECT_FALSE(host->OverlayShown());
    EXPECT_FALSE(GamePauseOpen()) << "a pause opened over the closed video";
    Seconds(1.f);
    ASSERT_NE(Shown<LostPanel>(), nullptr);
    Shown<LostPanel>()->Revive();
    ASSERT_TRUE(Until([this] { return Shown<LostPanel>() == nullptr; }, 4));

    // Back in play after the revive, then the stage is won: no pause over the victory panel.
    Seconds(0.5f);
    engine::PlayableDirector* director = StageController::Director();
    ASSERT_NE(director, nullptr);
    director->SetTime(director->Duration() - 0.05);
    ASSERT_TRUE(Until([this] { return Shown<WinPanel>() != nullptr; }, 5));
    Seconds(1.1f);
    for (int i = 0; i < 3; ++i) TapEscape();
    EXPECT_FALSE(GamePauseOpen()) << "a pause opened over the victory panel";
    EXPECT_NE(Shown<WinPanel>(), nullptr);
}

TEST_F(ShellRoundTripTest, RestartFromThePausePanelStartsTheNewRunAtZeroWithAFreshRecord) {
    ASSERT_TRUE(engine::SceneManager::LoadScene(kMainSceneName));
    HomeToStage(false);
    // Play on to about 13 s, the player kept alive, taking the first card of any level-up offer.
    engine::PlayableDirector* director = StageController::Director();
    ASSERT_NE(director, nullptr);
    ASSERT_TRUE(Until(
        [director] {
            if (PlayerBehavior* p = PlayerBehavior::Player()) p->Heal(1000);
            for (AbilitiesWindowBehavior* w : engine::FindObjectsOfType<AbilitiesWindowBehavior>())
                if (w->IsOpen() && !w->IsClosing() && !w->Cards().empty()) w->OnAbilitySelected(w->Cards()[0]->Data());
            return director->GetTime() >= 13.0;
        },
        40))
        << "stage time " << director->GetTime();
    auto record = ShellRules::StageRecord();
    ASSERT_GT(record->Time(), 12.5f);
    ASSERT_GT(record->EnemiesKilled(), 0) << "the old run killed something";

    Click(*GameScreenBehavior::Panel()->pauseBtn);
    UIManager& ui = UIManager::Instance();
    ASSERT_TRUE(Until([&ui] { return ui.IsRegistered<PausePanel>() && ui.GetPanel<PausePanel>()->InitDone(); }, 2));
    Seconds(1.1f);
    // The pause shows the host's interstitial over everything; it goes by itself.
    ASSERT_TRUE(Until([this] { return !host->OverlayShown(); }, 4));
    Click(*ui.GetPanel<PausePanel>()->restartBtn);
    ASSERT_TRUE(Until([] { return StageController::Instance() == nullptr; }, 3))
        << "the old stage unloads; scene " << Scene() << " pause panel " << ui.IsRegistered<PausePanel>() << " t "
        << director->GetTime();
    ASSERT_TRUE(Until([] { return Scene() == kStageSceneName && StageController::Instance(); }, 8)) << Scene();
    Frames(2);
    EXPECT_EQ(StageController::Instance()->StartTime(), 0.0) << "the new run must not start at the old run's time";
    EXPECT_LT(StageController::Director()->GetTime(), 1.0);
    EXPECT_LT(record->Time(), 1.f);
    EXPECT_TRUE(record->IsPlaying());
    EXPECT_EQ(record->XPLEVEL(), 0);
    EXPECT_EQ(record->EnemiesKilled(), 0);
    EXPECT_EQ(BrawnManager::Instance().Brawns(), 8) << "one for the level, one for the restart";
}

TEST_F(ShellRoundTripTest, RestartFromThePausePanelWithoutStaminaOffersStaminaAndKeepsTheStagePaused) {
    ASSERT_TRUE(engine::SceneManager::LoadScene(kMainSceneName));
    HomeToStage(false);
    BrawnManager::Instance().SetBrawns(0);
    Click(*GameScreenBehavior::Panel()->pauseBtn);
    UIManager& ui = UIManager::Instance();
    ASSERT_TRUE(Until([&ui] { return ui.IsRegistered<PausePanel>() && ui.GetPanel<PausePanel>()->InitDone(); }, 2));
    Seconds(1.1f);
    ASSERT_TRUE(Until([this] { return !host->OverlayShown(); }, 4));
    StageController* stage = StageController::Instance();
    Click(*ui.GetPanel<PausePanel>()->restartBtn);
    ASSERT_TRUE(Until([this] { return Shown<BrawnPanel>() != nullptr; }, 2)) << "the stamina panel is offered";
    EXPECT_EQ(engine::Time::GetTimeScale(), 0.f) << "the stage stays paused behind it";
    EXPECT_EQ(StageController::Instance(), stage) << "no restart without stamina";
    EXPECT_EQ(BrawnManager::Instance().Brawns(), 0);
}

TEST_F(ShellRoundTripTest, AFreshRunAskedForIsAppliedWhenTheStageSceneIsBuiltWithoutALoadingScene) {
    auto record = ShellRules::StageRecord();
    record->SetTime(50);
    record->SetXPLEVEL(3);
    record->SetEnemiesKilled(40);
    record->SetResetStageData(false);
    BrawnManager::Instance().tempLevelId = 1;
    ShellRules::RequestFreshRun(1);
    ASSERT_TRUE(engine::SceneManager::LoadScene(kStageSceneName));
    ASSERT_TRUE(Until([] { return StageController::Instance() != nullptr; }, 2));
    Frames(2);
    EXPECT_EQ(StageController::Instance()->StartTime(), 0.0);
    EXPECT_EQ(record->XPLEVEL(), 0);
    EXPECT_EQ(record->EnemiesKilled(), 0);
    // Asked for once, applied once: a later stage load continues its run.
    ASSERT_TRUE(engine::SceneManager::LoadScene(kMainSceneName));
    Frames(2);
    record->SetTime(20);
    ASSERT_TRUE(engine::SceneManager::LoadScene(kStageSceneName));
    Frames(3);
    ASSERT_NE(StageController::Instance(), nullptr);
    EXPECT_EQ(StageController::Instance()->StartTime(), 20.0);
}

TEST_F(ShellRoundTripTest, QuittingMidStageOffersToContinueTheRunAtItsSecondWithItsAbilities) {
    ContinuePanel::ResetOfferForTests();
    ASSERT_TRUE(engine::SceneManager::LoadScene(kMainSceneName));
    ASSERT_TRUE(Until([this] { return Shown<MainPanel>() != nullptr; }, 5));
    EXPECT_FALSE(UIManager::Instance().IsRegistered<ContinuePanel>()) << "nothing to continue yet";
    HomeToStage(false);
    engine::PlayableDirector* director = StageController::Director();
    ASSERT_NE(director, nullptr);
    ASSERT_TRUE(Until(
        [director] {
            if (PlayerBehavior* p = PlayerBehavior::Player()) p->Heal(1000);
            for (AbilitiesWindowBehavior* w : engine::FindObjectsOfType<AbilitiesWindowBehavior>())
                if (w->IsOpen() && !w->IsClosing() && !w->Cards().empty()) w->OnAbilitySelected(w->Cards()[0]->Data());
            return director->GetTime() >= 13.0;
        },
        40));
    Seconds(0.2f);
    auto record = ShellRules::StageRecord();
    const float savedTime = record->Time();
    const int kills = record->EnemiesKilled(), level = record->XPLEVEL();
    const std::vector<AbilityType> abilities = StageController::AbilityManager()->GetAquiredAbilityTypes();
    const int aliveBefore = StageController::EnemiesSpawner()->AliveCount();
    ASSERT_GT(savedTime, 12.5f);
    ASSERT_FALSE(abilities.empty());
    const int brawns = BrawnManager::Instance().Brawns();

    // The application closes mid-stage (nothing ends the run) and starts again at its home.
    ContinuePanel::ResetOfferForTests();
    ASSERT_TRUE(engine::SceneManager::LoadScene(kMainSceneName));
    ASSERT_TRUE(Until([this] { return Shown<ContinuePanel>() != nullptr; }, 3)) << "the offer shows above the home";
    EXPECT_NE(Shown<MainPanel>(), nullptr);
    Seconds(1.1f);
    Click(*Shown<ContinuePanel>()->confirmButton);
    ASSERT_TRUE(Until([] { return Scene() == kStageSceneName && StageController::Instance(); }, 8)) << Scene();
    Frames(2);
    StageController* stage = StageController::Instance();
    EXPECT_NEAR(stage->StartTime(), savedTime, 0.1) << "the run goes on from its second";
    EXPECT_EQ(stage->EnemiesSpawner()->EnemiesDiedCounter(), kills);
    EXPECT_EQ(record->XPLEVEL(), level);
    EXPECT_EQ(StageController::AbilityManager()->GetAquiredAbilityTypes(), abilities);
    EXPECT_EQ(BrawnManager::Instance().Brawns(), brawns) << "continuing costs no stamina";
    // The timeline goes on without spawning what the first 13 s spawned.
    EXPECT_LE(StageController::EnemiesSpawner()->AliveCount(), aliveBefore + 10);
    if (Shown<MsgPanel>()) Click(*Shown<MsgPanel>()->okBtm);
    Seconds(2.f);
    EXPECT_GT(StageController::Director()->GetTime(), savedTime + 0.5);

    // Back home in the same run: no second offer, even with the run still marked as played.
    ASSERT_TRUE(engine::SceneManager::LoadScene(kMainSceneName));
    Seconds(0.5f);
    EXPECT_FALSE(UIManager::Instance().IsRegistered<ContinuePanel>());
}

TEST_F(ShellRoundTripTest, DiscardingTheOfferEndsTheRun) {
    auto record = ShellRules::StageRecord();
    record->SetIsPlaying(true);
    record->SetTime(40);
    ContinuePanel::ResetOfferForTests();
    ASSERT_TRUE(engine::SceneManager::LoadScene(kMainSceneName));
    ASSERT_TRUE(Until([this] { return Shown<ContinuePanel>() != nullptr; }, 3));
    Seconds(1.1f);
    Click(*Shown<ContinuePanel>()->cancelButton_);
    Seconds(0.8f);
    EXPECT_FALSE(record->IsPlaying());
    EXPECT_EQ(Shown<ContinuePanel>(), nullptr);
    EXPECT_EQ(Scene(), kMainSceneName);
}

}  // namespace
