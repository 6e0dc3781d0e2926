// The application's life on a phone, driven by SDL's own app events as the event pump hands them on:
// the background pauses the stage behind its pause window, saves and silences the sound; coming back
// plays the music on, and the run has lost neither a second nor a coin. A low-memory warning lets go of
// cached resources nobody holds, which load again when asked for.
#include <gtest/gtest.h>

#include <SDL.h>

#include "content/GameContent.h"
#include "content/scenes/GameScene.h"
#include "game/save/SaveManager.h"
#include "game/save/SaveService.h"
#include "game/services/BKMusic.h"
#include "game/shell/BrawnManager.h"
#include "game/shell/panels/PanelFixture.h"
#include "game/stage/StageController.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/Pause.h"
#include "platform/core/Prefs.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/sdl/SdlEventPump.h"
#include "platform/timeline/PlayableDirector.h"

namespace {

using namespace nf;

void AppEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    engine::sdl::SdlEventPump::Dispatch(e);
}

// A phone going to the background and coming back, as SDL reports it.
void ToBackground() {
    AppEvent(SDL_APP_WILLENTERBACKGROUND);
    AppEvent(SDL_APP_DIDENTERBACKGROUND);
}
void ToForeground() {
    AppEvent(SDL_APP_WILLENTERFOREGROUND);
    AppEvent(SDL_APP_DIDENTERFOREGROUND);
}

class StageLifecycleTest : public paneltest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        engine::AudioSystem::RegisterClipResources();  // the music is heard (and silenced) for real
        RegisterGameContent();
    }
    void TearDown() override {
        if (engine::Application::InBackground()) ToForeground();
        StageController::SetRequestedLevel(0);
        PanelTest::TearDown();
    }
    static double StageTime() {
        engine::PlayableDirector* d = StageController::Director();
        return d ? d->GetTime() : -1;
    }
    static bool PauseHeldBy(std::string_view reason) {
        for (const std::string& r : engine::PauseService::Reasons())
            if (r == reason) return true;
        return false;
    }
};

}  // namespace

TEST_F(StageLifecycleTest, ABackgroundCycleMidStageLosesNoSecondAndNoCoin) {
    StageController::SetRequestedLevel(1);
    ASSERT_TRUE(engine::SceneManager::LoadScene(kGameSceneName));
    Seconds(3);
    BKMusic* music = BKMusic::Instance();
    ASSERT_NE(music, nullptr);
    music->PlayMusic("Sounds/BGM");
    Frames(1);
    ASSERT_TRUE(music->BgmSource() && music->BgmSource()->IsPlaying());
    // Coins picked up in the stage wait in memory for the next save point.
    BrawnManager::Instance().AddCoins(37);
    const int coins = BrawnManager::Instance().Coins();
    ASSERT_TRUE(engine::Prefs::HasUnsavedChanges());
    const double before = StageTime();
    ASSERT_GT(before, 2.5);
    ASSERT_FALSE(engine::PauseService::IsPaused());

    ToBackground();
    EXPECT_TRUE(engine::Application::InBackground());
    // Held still behind the pause window, silent, and saved: were the process ended now, nothing is lost.
    EXPECT_TRUE(PauseHeldBy("pause window"));
    EXPECT_TRUE(engine::AudioDevice::IsSuspended());
    EXPECT_TRUE(music->BgmSource()->IsPaused());
    SaveManager::Instance()->Service()->WaitForWriter();
    EXPECT_FALSE(engine::Prefs::HasUnsavedChanges());

    ToForeground();
    EXPECT_FALSE(engine::AudioDevice::IsSuspended());
    EXPECT_TRUE(music->BgmSource()->IsPlaying());
    // Back in front, the pause window is there and the stage waits for the player.
    Seconds(2);
    EXPECT_TRUE(PauseHeldBy("pause window"));
    EXPECT_DOUBLE_EQ(StageTime(), before);
    EXPECT_EQ(BrawnManager::Instance().Coins(), coins);

    // What was saved in the background reads back with every coin.
    engine::Prefs::Reload();
    EXPECT_EQ(BrawnManager::Instance().Coins(), coins);
}

TEST_F(StageLifecycleTest, TheBackgroundOverAWindowThatHoldsTheGameOpensNoSecondPause) {
    StageController::SetRequestedLevel(1);
    ASSERT_TRUE(engine::SceneManager::LoadScene(kGameSceneName));
    Seconds(1);
    engine::PauseToken held = engine::PauseService::Request(nullptr, "level-up window");
    ToBackground();
    ToForeground();
    EXPECT_FALSE(PauseHeldBy("pause window"));
    EXPECT_EQ(engine::PauseService::Count(), 1);
    engine::PauseService::Release(held);
    // A second cycle is like the first: SDL's pairs of app events count once each.
    ToBackground();
    ToBackground();
    EXPECT_TRUE(PauseHeldBy("pause window"));
    EXPECT_EQ(engine::PauseService::Count(), 1);
    ToForeground();
}

TEST_F(StageLifecycleTest, LowMemoryLetsGoOfWhatCanBeLoadedAgain) {
    engine::Resources::FollowLowMemory();
    int made = 0;
    engine::Resources::Register<int>("Test/Rebuilt", [&made] {
        ++made;
        return std::make_shared<int>(7);
    });
    engine::Resources::RegisterPrefix<int>("TestPrefix/", [](std::string_view) { return std::make_shared<int>(8); });
    engine::Resources::Put("Test/Given", std::make_shared<int>(9));
    ASSERT_EQ(*engine::Resources::Load<int>("Test/Rebuilt"), 7);
    std::shared_ptr<int> held = engine::Resources::Load<int>("TestPrefix/held");
    std::weak_ptr<int> prefixed = engine::Resources::Load<int>("TestPrefix/dropped");
    std::weak_ptr<int> given = engine::Resources::Load<int>("Test/Given");

    AppEvent(SDL_APP_LOWMEMORY);
    EXPECT_TRUE(prefixed.expired());         // nobody held it: gone, made again when asked for
    EXPECT_FALSE(given.expired());           // nothing could make it again: kept
    EXPECT_EQ(engine::Resources::Load<int>("TestPrefix/held"), held);  // still held: the same value
    EXPECT_EQ(*engine::Resources::Load<int>("TestPrefix/dropped"), 8);
    EXPECT_EQ(*engine::Resources::Load<int>("Test/Rebuilt"), 7);
    EXPECT_EQ(made, 2);
    engine::Resources::Unregister("Test/Rebuilt");
    engine::Resources::Unregister("Test/Given");
    engine::Resources::Unregister("TestPrefix/held");
    engine::Resources::Unregister("TestPrefix/dropped");
}
