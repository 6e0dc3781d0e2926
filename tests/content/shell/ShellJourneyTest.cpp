// The player's whole journey by injected touch, one step after the other on one run: the privacy
// screen, home, the sign-in calendar, a stage played through its boss fight to its end and won, the
// character shop and the upgrades bought with the sign-in's coins, the lucky wheel, and home again -
// with no error logged and no pause left held. Each step is its own function so further steps slot in
// between.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "game/bot/AutoPlay.h"
#include "game/enemy/EnemiesSpawner.h"
#include "game/flow/PresetData.h"
#include "game/vocabulary/AbilityType.h"
#include "game/save/UpgradesDatabase.h"
#include "game/shell/ShellUpgrades.h"
#include "game/player/PlayerBehavior.h"
#include "game/shell/panels/ContinuePanel.h"
#include "game/shell/panels/HomePanels.h"
#include "game/shell/panels/PanelFixture.h"
#include "game/shell/panels/ResultPanels.h"
#include "game/shell/panels/RewardPanels.h"
#include "game/shell/panels/ShopPanels.h"
#include "game/shell/panels/ShellScenes.h"
#include "game/shell/panels/SmallPanels.h"
#include "game/stage/BossfightController.h"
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
    void TearDown() override {
        AutoPlay::Uninstall();
        if (sceneHook) engine::SceneManager::onSceneLoaded.Unsubscribe(sceneHook);
        PanelTest::TearDown();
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
    // The stage step's hook and what it sees; members, so a step that fails early leaves nothing dangling.
    uint64_t sceneHook = 0;
    bool hooked = false;
    std::vector<BossfightStep> steps;
    double spawnedAt = 0, diedAt = 0;  // game time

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

    // Into the first level at its first boss fight, with the strong hand of the boss testing preset and
    // three more abilities at their last levels (handed to the stage the way `--preset` hands it, so the
    // fight ends in about twenty seconds of game time and the window run stays short). The game's bot plays the fight as `--autoplay` does - steering by a finger on the move bar,
    // tapping the cards and windows offered - until the boss is dead and the timeline runs on; the
    // timeline is then moved on to its last moments (as a testing preset's start time would) and the bot
    // plays those out to the win. The player is kept alive, so a slow fight still ends in the win.
    void StageThroughBossToWin() {
        const std::shared_ptr<PresetData> preset =
            PresetData::Load(std::string(NIGHTFIELD_TEST_SOURCE) + "/../assets/data/presets/boss_fight.json");
        ASSERT_EQ(preset->bossClip, 0);
        for (AbilityType extra : {AbilityType::Cooldown, AbilityType::LightningAmulet, AbilityType::Fireball})
            preset->abilities.push_back({static_cast<int32_t>(extra), 4});
        sceneHook = engine::SceneManager::onSceneLoaded.Subscribe([this, preset](engine::Scene& scene) {
            if (scene.GetName() != kStageSceneName || hooked) return;
            StageController* c = StageController::Instance();
            BossfightController* fights = BossfightController::Instance();
            if (!c || !fights) return;
            c->testingPreset = preset;  // read by its start step, after the scene's creation steps
            fights->onStep.Subscribe([this](BossfightStep step) {
                steps.push_back(step);
                if (step == BossfightStep::Spawned) spawnedAt = engine::Time::TimeAsDouble();
                if (step == BossfightStep::Died) diedAt = engine::Time::TimeAsDouble();
            });
            hooked = true;
        });

        TapOn<MainPanel>([](MainPanel& m) { return m.playBtn; });
        TapOn<LevelPanel>([](LevelPanel& l) { return l.levelButtons[0]; });
        ASSERT_TRUE(Until([] { return Scene() == kStageSceneName && StageController::Instance(); }, 8)) << Scene();
        ASSERT_TRUE(hooked) << "the preset reached the stage";
        TapOn<MsgPanel>([](MsgPanel& m) { return m.okBtm; });
        engine::PlayableDirector* director = StageController::Director();
        EnemiesSpawner* spawner = StageController::EnemiesSpawner();
        ASSERT_NE(director, nullptr);
        ASSERT_NE(spawner, nullptr);

        AutoPlay::Install(&engine::InputSystem::Get(), BotPolicy::Kite, 7);
        const auto keepAlive = [] {
            if (PlayerBehavior* p = PlayerBehavior::Player()) p->Heal(1000);
        };
        const auto has = [this](BossfightStep step) { return std::find(steps.begin(), steps.end(), step) != steps.end(); };
        ASSERT_TRUE(Until(
            [&] {
                keepAlive();
                return has(BossfightStep::Resumed);
            },
            120))
            << "fight steps seen: " << steps.size() << ", stage time " << director->GetTime();
        const std::vector<BossfightStep> fought = {BossfightStep::Warning, BossfightStep::Paused, BossfightStep::Fence,
                                                   BossfightStep::Circle,  BossfightStep::Cleared, BossfightStep::Spawned,
                                                   BossfightStep::Died,    BossfightStep::Resumed};
        EXPECT_EQ(steps, fought);
        EXPECT_EQ(spawner->BossesKilled(), 1);
        RecordProperty("boss_fight_seconds", std::to_string(diedAt - spawnedAt));
        EXPECT_GT(AutoPlay::Stats().steeringFrames, 0) << "the fight was steered by touch";
        EXPECT_EQ(AutoPlay::Stats().gamepadFrames, 0) << "by a finger on the move bar, not a stick";

        director->SetTime(director->Duration() - 3.0);
        // The bot comes off the moment the stage is won, before it could answer the win panel.
        ASSERT_TRUE(Until(
            [&] {
                keepAlive();
                const bool won = StageController::Instance() && StageController::Instance()->Outcome() != StageOutcome::None;
                if (won) AutoPlay::Uninstall();
                return won;
            },
            30))
            << "stage time " << director->GetTime();
        EXPECT_EQ(StageController::Instance()->Outcome(), StageOutcome::Won);
        EXPECT_EQ(spawner->BossesKilled(), 1);
        TapOn<WinPanel>([](WinPanel& w) { return w.homeBtn; });
        ASSERT_TRUE(Until([] { return Scene() == kMainSceneName; }, 8)) << Scene();
        engine::SceneManager::onSceneLoaded.Unsubscribe(sceneHook);
        sceneHook = 0;
    }

    // The shop with the sign-in's coins: the second character bought and put in use, then one level of
    // the first upgrade, each panel closed again.
    void Shop() {
        BrawnManager& b = BrawnManager::Instance();
        TapOn<MainPanel>([](MainPanel& m) { return m.shopBtn; });
        ShopPanel* shop = nullptr;
        ASSERT_TRUE(Until([&] { return (shop = Shown<ShopPanel>()) != nullptr; }, 3));
        ASSERT_GE(shop->skinItems.size(), 2u);
        SkinItem& item = *shop->skinItems[1];
        ASSERT_EQ(ShellUpgrades::GetSkinState(item.id), ShellUpgrades::Locked);
        ASSERT_GT(item.price, 0);
        ASSERT_GE(b.Coins(), item.price) << "the sign-in's coins buy it";
        const int coins = b.Coins();
        TapOn<ShopPanel>([](ShopPanel& s) { return s.skinItems[1]->buyBtn; });
        EXPECT_EQ(ShellUpgrades::GetSkinState(item.id), ShellUpgrades::Owned);
        EXPECT_EQ(b.Coins(), coins - item.price);
        TapOn<ShopPanel>([](ShopPanel& s) { return s.skinItems[1]->UseBtn; });
        EXPECT_EQ(ShellUpgrades::GetSkinState(item.id), ShellUpgrades::InUse);
        EXPECT_EQ(ShellUpgrades::CurrentSkin(), item.id);
        TapOn<ShopPanel>([](ShopPanel& s) { return s.closeBtn; });
        ASSERT_TRUE(Until([this] { return Shown<ShopPanel>() == nullptr && Shown<MainPanel>() != nullptr; }, 3));

        TapOn<MainPanel>([](MainPanel& m) { return m.upBtn; });
        UpgradePanel* up = nullptr;
        ASSERT_TRUE(Until([&] { return (up = Shown<UpgradePanel>()) != nullptr; }, 3));
        ASSERT_FALSE(up->upgradeItems.empty());
        const UpgradeItem& upgrade = *up->upgradeItems[0];
        const auto type = static_cast<UpgradeType>(upgrade.id);
        const int level = ShellUpgrades::GetLevel(type);
        const int before = b.Coins();
        ASSERT_GE(before, upgrade.price);
        TapOn<UpgradePanel>([](UpgradePanel& u) { return u.upgradeItems[0]->upBtn; });
        EXPECT_EQ(ShellUpgrades::GetLevel(type), level + 1);
        EXPECT_EQ(b.Coins(), before - upgrade.price);
        TapOn<UpgradePanel>([](UpgradePanel& u) { return u.closeBtn; });
        ASSERT_TRUE(Until([this] { return Shown<UpgradePanel>() == nullptr && Shown<MainPanel>() != nullptr; }, 3));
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

TEST_F(ShellJourneyTest, PrivacyHomeSignInBossAndWinShopWheelAndHomeByTouch) {
    ASSERT_NO_FATAL_FAILURE(PrivacyToHome());
    ASSERT_NO_FATAL_FAILURE(SignIn());
    ASSERT_NO_FATAL_FAILURE(StageThroughBossToWin());
    ASSERT_NO_FATAL_FAILURE(Shop());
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
        // Every frame is drawn, without waiting for the display's refresh: the test steps the game's clock
        // itself, so the run takes what drawing takes rather than a minute of real time.
        engine::WindowConfig config;
        config.vsync = false;
        window = engine::Engine::GetWindowBackend()(config, error);
        ASSERT_NE(window, nullptr) << error;
        engine::Engine::Get().SetRenderer(window.get());
    }
    void TearDown() override {
        if (window) {
            EXPECT_GT(window->FramesRendered(), 600) << "the journey was drawn";
            RecordProperty("frames_rendered", window->FramesRendered());
            EXPECT_FALSE(window->IsHeadless());
            engine::Engine::Get().SetRenderer(nullptr);
        }
        ShellJourneyTest::TearDown();
        window.reset();
    }
    std::unique_ptr<engine::IRenderer> window;
};

TEST_F(ShellWindowJourneyTest, PrivacyHomeSignInBossAndWinShopWheelAndHomeByTouchInAWindow) {
    ASSERT_NO_FATAL_FAILURE(PrivacyToHome());
    ASSERT_NO_FATAL_FAILURE(SignIn());
    ASSERT_NO_FATAL_FAILURE(StageThroughBossToWin());
    ASSERT_NO_FATAL_FAILURE(Shop());
    ASSERT_NO_FATAL_FAILURE(Wheel());
    ASSERT_NO_FATAL_FAILURE(Home());
}

}  // namespace
