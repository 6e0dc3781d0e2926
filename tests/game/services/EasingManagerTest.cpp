// The easing host inside the real engine loop: scene ownership of tasks, physics-step tasks, pauses,
// callers' routines, and the placement extensions.
#include <gtest/gtest.h>

#include <vector>

#include "game/services/EasingExtensions.h"
#include "game/services/EasingManager.h"
#include "game/services/GameEngineFixture.h"
#include "platform/core/Transform.h"

using nf::EasingManager;
using nf::IEasingCoroutine;
namespace ext = nf::EasingExtensions;

namespace {

class EasingManagerTest : public nftest::GameEngineTest {};

engine::Routine CountFrames(int* counter) {
    while (true) {
        ++*counter;
        co_await engine::NextFrame{};
    }
}

}  // namespace

TEST_F(EasingManagerTest, StageTasksNeverFireAfterTheStageUnloadsWhilePersistentOnesGoOn) {
    LoadScene("Stage", 2);
    engine::GameObject* enemy = engine::GameObject::Create("Enemy");
    engine::GameObject* service = engine::GameObject::Create("Service");
    engine::DontDestroyOnLoad(service);
    // Held by the persistent service across the switch, so that nothing of game time (and no physics
    // step) passes before the stage is gone.
    engine::PauseToken pause = engine::PauseService::Request(service, "scene switch");

    int stageCalls = 0;
    IEasingCoroutine revive = EasingManager::For(enemy).DoAfter(0.5f, [&] { ++stageCalls; });
    IEasingCoroutine flash = EasingManager::For(enemy).DoFloat(0, 1, 1.0f, [&](float) { ++stageCalls; });
    IEasingCoroutine byActiveScene = EasingManager::DoAfter(0.5f, [&] { ++stageCalls; });
    IEasingCoroutine fixed = EasingManager::For(enemy).DoNextFixedFrame().SetOnFinish([&] { ++stageCalls; });
    IEasingCoroutine condition = EasingManager::For(enemy).DoAfter([] { return false; });
    int persistentCalls = 0;
    EasingManager::For(service).DoAfter(0.5f, [&] { ++persistentCalls; });
    EasingManager::For(nf::TaskOwner::Persistent()).DoNextFixedFrame().SetOnFinish([&] { ++persistentCalls; });
    EasingManager::For(service).DoFloat(0, 1, 0.25f, nullptr).SetOnFinish([&] { ++persistentCalls; });
    EXPECT_EQ(EasingManager::Instance().RunningTaskCount(), 8u);

    LoadScene("Menu", 1);  // single mode: the stage scene unloads
    // While paused, only the ease's value callback ran (its start value, once per frame).
    const int atSwitch = stageCalls;
    engine::PauseService::Release(pause);
    Frames(60);
    EXPECT_EQ(stageCalls, atSwitch);
    EXPECT_EQ(persistentCalls, 3);
    // Cancelled silently, not finished: the handles keep reading active.
    for (const IEasingCoroutine& h : {revive, flash, byActiveScene, fixed, condition}) EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(EasingManager::Instance().RunningTaskCount(), 0u);
}

TEST_F(EasingManagerTest, DeactivatingTheRequesterDoesNotStopItsTasks) {
    LoadScene("Stage", 2);
    engine::GameObject* pickup = engine::GameObject::Create("Pickup");
    int calls = 0;
    EasingManager::For(pickup).DoAfter(0.1f, [&] { ++calls; });
    pickup->SetActive(false);
    Frames(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(EasingManagerTest, PhysicsStepTasksAndPausesFollowTheEngineClock) {
    LoadScene("Stage", 2);
    engine::GameObject* window = engine::GameObject::Create("Window");

    engine::PauseToken pause = engine::PauseService::Request(window, "test window");
    int fixedDone = 0, scaledDone = 0, realDone = 0, realDelayValues = 0;
    EasingManager::DoNextFixedFrame().SetOnFinish([&] { ++fixedDone; });
    EasingManager::DoAfter(0.5f, [&] { ++scaledDone; });
    EasingManager::DoAfter(0.5f, [&] { ++realDone; }, true);
    EasingManager::DoFloat(0, 1, 0.25f, [&](float) { ++realDelayValues; }, 0.25f).SetUnscaledTime(true);
    Frames(45);  // 0.75 s of real time, none of game time
    EXPECT_EQ(fixedDone, 0);  // no physics step while paused
    EXPECT_EQ(scaledDone, 0);
    EXPECT_EQ(realDone, 1);
    EXPECT_GT(realDelayValues, 2);  // the real-time delay ran out and the ease went on while paused

    engine::PauseService::Release(pause);
    Frames(2);
    EXPECT_EQ(fixedDone, 1);
    Frames(40);
    EXPECT_EQ(scaledDone, 1);
}

TEST_F(EasingManagerTest, CustomRoutinesOutliveTheCallersActivationButNotItsScene) {
    LoadScene("Stage", 2);
    engine::GameObject* boss = engine::GameObject::Create("Boss");
    int frames = 0;
    engine::RoutineHandle h = EasingManager::For(boss).StartCustomCoroutine(CountFrames(&frames));
    EXPECT_EQ(frames, 1);  // first step inside the call
    boss->SetActive(false);
    Frames(3);
    EXPECT_EQ(frames, 4);

    int persistentFrames = 0;
    engine::RoutineHandle p =
        EasingManager::For(nf::TaskOwner::Persistent()).StartCustomCoroutine(CountFrames(&persistentFrames));
    LoadScene("Menu", 1);
    const int atUnload = frames;
    Frames(3);
    EXPECT_EQ(frames, atUnload);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(p.IsRunning());
    EasingManager::StopCustomCoroutine(p);
    const int stoppedAt = persistentFrames;
    Frames(2);
    EXPECT_EQ(persistentFrames, stoppedAt);
}

TEST_F(EasingManagerTest, PositionAndScaleExtensions) {
    LoadScene("Stage", 2);
    engine::GameObject* a = engine::GameObject::Create("A");
    a->GetTransform().SetPosition({1, 2, 3});
    IEasingCoroutine move = ext::DoPosition(a->GetTransform(), glm::vec3(3, 2, 3), 0.5f);
    EXPECT_TRUE(ext::ExistsAndActive(move));
    Frames(15);
    EXPECT_NEAR(a->GetTransform().GetPosition().x, 2.0f, 1e-4f);
    Frames(20);
    EXPECT_EQ(a->GetTransform().GetPosition(), glm::vec3(3, 2, 3));
    EXPECT_FALSE(ext::ExistsAndActive(move));

    ext::DoLocalScale(a->GetTransform(), glm::vec3(2), 0.25f).SetEasing(nf::EasingType::QuadOut);
    Frames(20);
    EXPECT_EQ(a->GetTransform().GetLocalScale(), glm::vec3(2));

    // Homing on a target that keeps moving: lands exactly on where the target is at the final step.
    engine::GameObject* b = engine::GameObject::Create("B");
    b->GetTransform().SetPosition({0.1f, 0.7f, 0});
    a->GetTransform().SetPosition({0.3f, -0.2f, 0});
    bool finished = false;
    ext::DoPosition(a->GetTransform(), b->GetTransform(), 0.3f).SetEasing(nf::EasingType::SineInOut).SetOnFinish([&] {
        finished = true;
        EXPECT_EQ(a->GetTransform().GetPosition(), b->GetTransform().GetPosition());
    });
    for (int i = 0; i < 30 && !finished; ++i) {
        b->GetTransform().SetPosition(b->GetTransform().GetPosition() + glm::vec3(0.013f, -0.007f, 0));
        Frames(1);
    }
    EXPECT_TRUE(finished);

    // Stopping: StopIfExists on a running ease freezes the object; on an absent handle it is a no-op.
    IEasingCoroutine again = ext::DoPosition(a->GetTransform(), glm::vec3(100, 0, 0), 1.0f);
    Frames(3);
    ext::StopIfExists(again);
    const glm::vec3 frozen = a->GetTransform().GetPosition();
    Frames(5);
    EXPECT_EQ(a->GetTransform().GetPosition(), frozen);
    ext::StopIfExists(IEasingCoroutine{});
    EXPECT_FALSE(ext::ExistsAndActive(IEasingCoroutine{}));

    // A destroyed target object: the remaining steps write nothing (and nothing crashes).
    IEasingCoroutine orphan = ext::DoPosition(b->GetTransform(), glm::vec3(5, 5, 5), 0.5f);
    engine::Destroy(b);
    Frames(40);
    EXPECT_FALSE(orphan.IsActive());
}
