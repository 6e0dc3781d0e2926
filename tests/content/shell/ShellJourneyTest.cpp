// The player's whole journey by injected touch, one step after the other on one run: the privacy
// screen, home, the sign-in calendar, a stage played to its end and won, the lucky wheel, and home
// again - with no error logged and no pause left held. Each step is its own function so further steps
// (the shop, a boss fight on the way to the win) slot in between.
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/GameContent.h"
#include "game/player/PlayerBehavior.h"
#include "game/shell/panels/ContinuePanel.h"
#include "game/shell/panels/HomePanels.h"
#include "game/shell/panels/PanelFixture.h"
#include "game/shell/panels/ResultPanels.h"
#include "game/shell/panels/RewardPanels.h"
#include "game/shell/panels/ShellScenes.h"
#include "game/shell/panels/SmallPanels.h"
#include "game/stage/StageController.h"
#include "game/ui/AbilitiesWindow.h"
#include "game/ui/AbilityCard.h"
#include "platform/core/Pause.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderModule.h"
#include "platform/timeline/PlayableDirector.h"

namespace {

using namespace nf;

class ShellJourneyTest : public paneltest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        RegisterGameContent();
        ContinuePanel::ResetOfferForTests();
    }
    static std::string Scene() {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s ? s->GetName() : "";
    }
    static bool Until(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    template <class P>
    P* Shown() {
        P* p = UIManager::Instance().FindPanel<P>();
        return p && p->GetGameObject().ActiveInHierarchy() && p->InitDone() && !p->Hiding() ? p : nullptr;
    }
    // A finger on the control's centre and off again.
    static void Tap(engine::Component& c) {
        engine::InputSystem& in = engine::InputSystem::Get();
        const glm::vec2 at = Centre(c);
        in.InjectTouchDown(1, at);
        Frames(1);
        in.InjectTouchUp(1, at);
        Frames(2);
    }
    // Waits for the panel to settle (its opening fade), then taps the control it gives.
    template <class P>
    void TapOn(const std::function<engine::Component*(P&)>& control, float wait = 3) {
        ASSERT_TRUE(Until([this] { return Shown<P>() != nullptr; }, wait)) << P::kPanelName << " in " << Scene();
        Seconds(1.1f);
        engine::Component* c = control(*Shown<P>());
        ASSERT_NE(c, nullptr);
        Tap(*c);
    }
    void Collect() { TapOn<TipsPanel>([](TipsPanel& t) { return t.getBtn; }); }

    // [SECTION] the steps

    void PrivacyToHome() {
        ASSERT_TRUE(engine::SceneManager::LoadScene(kPrivacyStartSceneName));
        Seconds(0.5f);
        engine::Button* agree = nullptr;
        for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
            if (b->GetGameObject().GetName() == "AgreeBtn") agree = b;
        ASSERT_NE(agree, nullptr);
        Tap(*agree);
        ASSERT_TRUE(Until([] { return Scene() == kMainSceneName; }, 8)) << Scene();
        ASSERT_TRUE(Until([this] { return Shown<MainPanel>() != nullptr; }, 3));
    }

    void SignIn() {
        const int coins = BrawnManager::Instance().Coins();
        TapOn<MainPanel>([](MainPanel& m) { return m.signBtn; });
        TapOn<SignPanel>([](SignPanel& s) { return s.signBtn; });
        Collect();
        EXPECT_EQ(BrawnManager::Instance().Coins(), coins + 200);
        TapOn<SignPanel>([](SignPanel& s) { return s.closeBtn; });
        ASSERT_TRUE(Until([this] { return Shown<SignPanel>() == nullptr; }, 2));
    }

    // Into the first level and on to its end; the timeline is moved on to its last moments (as a
    // testing preset's start time would), the player kept alive and every offer answered by touch.
    void StageToWin() {
        TapOn<MainPanel>([](MainPanel& m) { return m.playBtn; });
        TapOn<LevelPanel>([](LevelPanel& l) { return l.levelButtons[0]; });
        ASSERT_TRUE(Until([] { return Scene() == kStageSceneName && StageController::Instance(); }, 8)) << Scene();
        TapOn<MsgPanel>([](MsgPanel& m) { return m.okBtm; });
        engine::PlayableDirector* director = StageController::Director();
        ASSERT_NE(director, nullptr);
        Seconds(1.f);
        director->SetTime(director->Duration() - 3.0);
        ASSERT_TRUE(Until(
            [this] {
                if (PlayerBehavior* p = PlayerBehavior::Player()) p->Heal(1000);
                for (AbilitiesWindowBehavior* w : engine::FindObjectsOfType<AbilitiesWindowBehavior>())
                    if (w->IsOpen() && !w->IsClosing() && !w->Cards().empty()) w->OnAbilitySelected(w->Cards()[0]->Data());
                return Shown<WinPanel>() != nullptr;
            },
            30))
            << "stage time " << director->GetTime();
        EXPECT_EQ(StageController::Instance()->Outcome(), StageOutcome::Won);
        TapOn<WinPanel>([](WinPanel& w) { return w.homeBtn; });
        ASSERT_TRUE(Until([] { return Scene() == kMainSceneName; }, 8)) << Scene();
    }

    void Wheel() {
        BrawnManager::Instance().AddCoins(500);
        const int coins = BrawnManager::Instance().Coins();
        TapOn<MainPanel>([](MainPanel& m) { return m.turnBtn; });
        TapOn<TurnPanel>([](TurnPanel& t) { return t.coinDrawBtn; });
        TurnPanel* wheel = Shown<TurnPanel>();
        ASSERT_NE(wheel, nullptr);
        EXPECT_TRUE(wheel->Spinning());
        ASSERT_TRUE(Until([wheel] { return !wheel->Spinning(); }, 6));
        const TurnPanel::Prize prize = TurnPanel::SlotPrize(wheel->dwId);
        Collect();
        if (prize.type == 1) {
            EXPECT_EQ(BrawnManager::Instance().Coins(), coins - 500 + prize.count);
        }
        TapOn<TurnPanel>([](TurnPanel& t) { return t.closeBtn; });
    }

    void Home() {
        ASSERT_TRUE(Until([this] { return Shown<TurnPanel>() == nullptr && Shown<MainPanel>() != nullptr; }, 3));
        EXPECT_EQ(engine::Time::GetTimeScale(), 1.f);
        for (const std::string& r : engine::PauseService::Reasons()) ADD_FAILURE() << "pause held: " << r;
    }
};

TEST_F(ShellJourneyTest, PrivacyHomeSignInStageWinWheelAndHomeByTouch) {
    ASSERT_NO_FATAL_FAILURE(PrivacyToHome());
    ASSERT_NO_FATAL_FAILURE(SignIn());
    ASSERT_NO_FATAL_FAILURE(StageToWin());
    ASSERT_NO_FATAL_FAILURE(Wheel());
    ASSERT_NO_FATAL_FAILURE(Home());
}

// The same journey drawn in a real window (label `window`, under xvfb-run: shell_journey_window.cmake);
// the copy discovered with the headless tests skips itself.
class ShellWindowJourneyTest : public ShellJourneyTest {
protected:
    void SetUp() override {
        if (!std::getenv("NIGHTFIELD_WINDOW_TEST"))
            GTEST_SKIP() << "runs under the CTest label 'window' (xvfb-run), see shell_journey_window.cmake";
        ShellJourneyTest::SetUp();
        std::string error;
        engine::RenderSetup setup;
        setup.headless = false;
        ASSERT_TRUE(engine::StartRendering(setup, error)) << error;
        ASSERT_TRUE(engine::Engine::GetWindowBackend()) << "no window backend";
        window = engine::Engine::GetWindowBackend()(engine::WindowConfig{}, error);
        ASSERT_NE(window, nullptr) << error;
        engine::Engine::Get().SetRenderer(window.get());
    }
    void TearDown() override {
        if (window) {
            EXPECT_GT(window->FramesRendered(), 600) << "the journey was drawn";
            EXPECT_FALSE(window->IsHeadless());
            engine::Engine::Get().SetRenderer(nullptr);
        }
        ShellJourneyTest::TearDown();
        window.reset();
    }
    std::unique_ptr<engine::IRenderer> window;
};

TEST_F(ShellWindowJourneyTest, PrivacyHomeSignInStageWinWheelAndHomeByTouchInAWindow) {
    ASSERT_NO_FATAL_FAILURE(PrivacyToHome());
    ASSERT_NO_FATAL_FAILURE(SignIn());
    ASSERT_NO_FATAL_FAILURE(StageToWin());
    ASSERT_NO_FATAL_FAILURE(Wheel());
    ASSERT_NO_FATAL_FAILURE(Home());
}

}  // namespace
