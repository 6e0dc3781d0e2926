// Clocks, fixed steps, time scale and the counted pause service.
#include "CoreFixture.h"

#include "platform/core/Pause.h"

using namespace engine;
using coretest::Probe;

namespace {

using TimeAndPause = coretest::CoreTest;

// Sixty frames of 1/60 s add up to about one second. The float sum may land slightly below 1.0,
// yet the fiftieth step must still run.
TEST_F(TimeAndPause, HeadlessClocksAreSimulatedAtSixtyFramesPerSecond) {
    auto* p = GameObject::Create("P")->AddComponent<Probe>("p");
    Frames(60);
    EXPECT_EQ(Time::FrameCount(), 60);
    EXPECT_NEAR(Time::GetTime(), 1.0f, 1e-4f);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 60.0f);
    EXPECT_EQ(Time::FixedStepCount(), 50);  // 1 s / 0.02 s, no step lost to rounding
    EXPECT_EQ(p->fixedUpdates, 50);
}

TEST_F(TimeAndPause, LongFramesAreCappedAtAThirdOfASecond) {
    // Starting the engine again replaces the fixture's settings with two-second frames, well above
    // the limit.
    Engine::Get().Init(EngineConfig{true, 2.0f, 1});
    Frames(1);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 3.0f);
    // Only whole steps run: 16 steps take 0.32 s, and the 0.013 s left over is too short for
    // another.
    EXPECT_EQ(Time::FixedStepCount(), 16);  // 0.333 s = 16.7 steps
}

TEST_F(TimeAndPause, TimeScaleZeroStopsFixedStepsAndGameTimeButNotUpdates) {
    auto* p = GameObject::Create("P")->AddComponent<Probe>("p");
    Frames(6);
    // The counts are taken after six frames, so the checks below measure only what the changed
    // time scale adds.
    const int fixed = p->fixedUpdates;
    const float t = Time::GetTime();
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(p->fixedUpdates, fixed);
    EXPECT_EQ(Time::GetTime(), t);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_GT(Time::UnscaledDeltaTime(), 0.0f);
    // Six frames before the stop and thirty during it: Update runs in every frame, even at scale
    // zero.
    EXPECT_EQ(p->updates, 36);
    Time::SetTimeScale(2);
    Frames(3);
    // Three frames at double speed give 3 * 2 / 60 = 0.1 s of game time, which is five steps of
    // 0.02 s.
    EXPECT_NEAR(Time::GetTime() - t, 0.1f, 1e-5f);
    EXPECT_EQ(p->fixedUpdates, fixed + 5);
}

TEST_F(TimeAndPause, PauseRequestsAreCountedAndBoundToTheirOwners) {
    GameObject* levelUp = GameObject::Create("LevelUpWindow");
    GameObject* chest = GameObject::Create("ChestWindow");
    Time::SetTimeScale(1);
    PauseToken a = PauseService::Request(levelUp, "level up");
    PauseToken b = PauseService::Request(chest, "chest");
    EXPECT_EQ(PauseService::Count(), 2);
    PauseService::Release(b);
    // A second release of the same token must not use up the request that levelUp still holds.
    PauseService::Release(b);  // twice: no-op
    EXPECT_EQ(Time::GetTimeScale(), 0.0f);  // the level-up window still holds its pause
    Time::SetTimeScale(1);                 // writing the base scale does not lift a held pause
    EXPECT_EQ(Time::GetTimeScale(), 0.0f);
    // No frame runs between this and the checks, so the request ends at the Destroy call, not at
    // later cleanup.
    Destroy(levelUp);  // leaked request: released with its owner
    EXPECT_EQ(PauseService::Count(), 0);
    EXPECT_FALSE(a.IsHeld());
    EXPECT_EQ(Time::GetTimeScale(), 1.0f);

    // Without an owner no object's end can lift the pause, so it lasts until the token is
    // released.
    PauseToken unbound = PauseService::Request(nullptr, "host overlay");
    Frames(2);
    EXPECT_TRUE(PauseService::IsPaused());
    PauseService::Release(unbound);
    EXPECT_FALSE(PauseService::IsPaused());
}

// Writes one entry per tick into a log shared by several systems, which makes their relative order
// visible. The log is not owned and must outlive the recorder.
class Recorder : public ISystem {
public:
    explicit Recorder(std::string n, std::vector<std::string>* out) : name(std::move(n)), log(out) {}
    void Tick(FramePhase phase) override {
        log->push_back(name + "@" + FramePhaseName(phase));
        // The hook runs after the entry is written, so a system that removes itself here has still
        // logged its tick.
        if (onTick) onTick();
    }
    std::string name;
    std::vector<std::string>* log;
    std::function<void()> onTick;
};

TEST_F(TimeAndPause, SystemsRunInPhaseOrderThenByOrderValue) {
    std::vector<std::string> log;
    Recorder render("render", &log), tweens("tweens", &log), late("late", &log), early("early", &log),
        added("added", &log);
    Engine& e = Engine::Get();
    // Systems are added out of order on purpose: render is added first and must run last, and late
    // is added before early but has the higher order value.
    e.AddSystem(FramePhase::Render, &render);
    e.AddSystem(FramePhase::Tweens, &tweens);
    e.AddSystem(FramePhase::PlatformEvents, &late, 10);
    e.AddSystem(FramePhase::PlatformEvents, &early, -10);
    // A system that removes itself and adds another while ticking.
    tweens.onTick = [&] {
        // Both changes happen while the Tweens phase is running. The new system has its first tick
        // in the next frame, so added appears only in the second half of the log.
        e.RemoveSystem(&tweens);
        e.AddSystem(FramePhase::Tweens, &added);
    };
    Frames(2);
    // The engine was given pointers to locals, so they are taken out before they go out of scope.
    // The tweens system has already removed itself.
    e.RemoveSystem(&render);
    e.RemoveSystem(&late);
    e.RemoveSystem(&early);
    e.RemoveSystem(&added);
    EXPECT_EQ(log, (std::vector<std::string>{"early@PlatformEvents", "late@PlatformEvents", "tweens@Tweens",
                                             "render@Render", "early@PlatformEvents", "late@PlatformEvents",
                                             "added@Tweens", "render@Render"}));
}

}  // namespace
