// The whole application driven headless by injected input, as a player would: the privacy screen
// (agree), the start screen, home, the level choice, loading, the stage with its opening message, a
// defeat, and home again - with no error logged. A second pass restarts from the lost panel instead.
#include <gtest/gtest.h>

#include "content/GameContent.h"
#include "game/stage/StageController.h"
#include "game/flow/StageSave.h"
#include "game/player/PlayerBehavior.h"
#include "game/shell/panels/HomePanels.h"
#include "game/shell/panels/ResultPanels.h"
#include "game/shell/panels/ShellScenes.h"
#include "game/shell/panels/SmallPanels.h"
#include "game/shell/panels/PanelFixture.h"
#include "platform/core/Pause.h"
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
    // Into a stage from the home panel: play, the first level, the loading screen, the opening message.
    void HomeToStage() {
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

}  // namespace
