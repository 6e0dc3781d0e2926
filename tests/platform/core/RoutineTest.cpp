// Routines: first step inside the start call, waits, nesting, stopping (also from inside), and time
// scale 0 stopping game-time waits but not next-frame or real-time waits.
#include "CoreFixture.h"

#include "platform/core/Pause.h"
#include "platform/core/Routine.h"

using namespace engine;
using coretest::Trace;

namespace {

// A local of this type inside a routine reports when the routine's frame is destroyed, even if the
// body never reaches its end.
struct Destructed {
    bool* flag;
    ~Destructed() { *flag = true; }
};

class Host : public Component {
public:
    std::vector<std::string> log;
    bool ready = false;
    bool frameDestroyed = false;

    Routine Counter(int* n) {
        // The loop below never ends, so the flag can be set only by destroying the suspended
        // frame.
        Destructed guard{&frameDestroyed};
        while (true) {
            // Counts before waiting: starting the routine gives 1 and each frame adds 1, so three
            // frames give 4.
            ++*n;
            co_await NextFrame{};
        }
    }
    Routine Steps() {
        log.push_back("first");
        co_await NextFrame{};
        log.push_back("second");
        // Inner's first step runs at once, in the same frame as "second". When Inner ends, this
        // routine goes on in that same frame, without waiting for another.
        co_await Inner();
        log.push_back("after-inner");
    }
    Routine Inner() {
        log.push_back("inner-first");
        co_await NextFrame{};
        log.push_back("inner-second");
    }
    Routine WaitFor() {
        co_await WaitUntil{[this] { return ready; }};
        log.push_back("ready");
    }
    Routine Waits(int kind) {
        if (kind == 0) co_await NextFrame{};
        if (kind == 1) co_await WaitSeconds{0.5f};
        if (kind == 2) co_await WaitRealSeconds{0.5f};
        log.push_back("done");
    }
    Routine DeactivateSelf() {
        log.push_back("before");
        GetGameObject().SetActive(false);  // stops this very routine
        log.push_back("still-running-until-next-await");
        co_await NextFrame{};
        log.push_back("never");
    }
    Routine StopSelf(RoutineHandle* self) {
        // The caller's handle is assigned when StartRoutine returns, after the first step has run.
        // Waiting a frame first makes sure *self is set when it is read.
        co_await NextFrame{};
        StopRoutine(*self);
        log.push_back("stopped-self");
        co_await NextFrame{};
        log.push_back("never");
    }
    Routine Physics() {
        co_await AfterPhysicsStep{};
        Trace().push_back("after-physics");
    }
};

// Writes the name of the phase it is called in, so one object added to several phases shows their
// order in the trace.
class PhysicsProbe : public ISystem {
public:
    void Tick(FramePhase phase) override { Trace().push_back(FramePhaseName(phase)); }
};

using Routines = coretest::CoreTest;

TEST_F(Routines, FirstStepRunsInsideStartAndNestedRoutinesChain) {
    auto* h = GameObject::Create("H")->AddComponent<Host>();
    RoutineHandle r = h->StartRoutine(h->Steps());
    EXPECT_EQ(h->log, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(r.IsRunning());
    Frames(1);
    EXPECT_EQ(h->log, (std::vector<std::string>{"first", "second", "inner-first"}));
    Frames(1);
    EXPECT_EQ(h->log, (std::vector<std::string>{"first", "second", "inner-first", "inner-second", "after-inner"}));
    EXPECT_FALSE(r.IsRunning());
    // Stopping through the handle of a finished routine has to be harmless.
    h->StopRoutine(r);  // finished: no-op
    EXPECT_EQ(detail::RunningRoutineCount(), 0);
}

TEST_F(Routines, DeactivationStopsForGood) {
    GameObject* go = GameObject::Create("H");
    auto* h = go->AddComponent<Host>();
    int n = 0;
    RoutineHandle r = h->StartRoutine(h->Counter(&n));
    Frames(3);
    EXPECT_EQ(n, 4);
    go->SetActive(false);
    EXPECT_FALSE(r.IsRunning());
    // The host is only inactive, not destroyed, so reading its members is still valid.
    EXPECT_TRUE(h->frameDestroyed);  // its frame (and locals) went at once
    go->SetActive(true);
    Frames(3);
    EXPECT_EQ(n, 4);  // not resumed by re-activation
    // An inactive host cannot start one.
    go->SetActive(false);
    // The body does not run even its first step, which is why n stays at 4.
    EXPECT_FALSE(h->StartRoutine(h->Counter(&n)).IsRunning());
    EXPECT_EQ(n, 4);
}

TEST_F(Routines, DestroyStopsAndDisableDoesNot) {
    GameObject* go = GameObject::Create("H");
    auto* h = go->AddComponent<Host>();
    int n = 0;
    RoutineHandle r = h->StartRoutine(h->Counter(&n));
    // Disabling the component differs from deactivating its object: the routine goes on, 1 at the
    // start plus 2 frames. Destroying the object ends it within the call.
    h->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(n, 3);  // a disabled behaviour keeps its routines
    Destroy(go);
    EXPECT_FALSE(r.IsRunning());
    Frames(2);
    EXPECT_EQ(n, 3);
}

TEST_F(Routines, StoppedWhileRunningFinishesItsStepThenGoes) {
    GameObject* go = GameObject::Create("H");
    auto* h = go->AddComponent<Host>();
    // The routine stops itself during its first step, so the handle is already finished when the
    // call returns.
    RoutineHandle r = h->StartRoutine(h->DeactivateSelf());
    EXPECT_FALSE(r.IsRunning());
    EXPECT_EQ(h->log, (std::vector<std::string>{"before", "still-running-until-next-await"}));
    // Activating again shows that the stopped routine stays stopped: the log keeps its two
    // entries.
    go->SetActive(true);
    Frames(2);
    EXPECT_EQ(h->log.size(), 2u);

    h->log.clear();
    RoutineHandle self;
    self = h->StartRoutine(h->StopSelf(&self));
    Frames(3);
    EXPECT_EQ(h->log, (std::vector<std::string>{"stopped-self"}));
    EXPECT_EQ(detail::RunningRoutineCount(), 0);
}

TEST_F(Routines, WaitUntilChecksEveryFrame) {
    auto* h = GameObject::Create("H")->AddComponent<Host>();
    h->StartRoutine(h->WaitFor());
    Frames(3);
    EXPECT_TRUE(h->log.empty());
    h->ready = true;
    Frames(1);
    EXPECT_EQ(h->log, (std::vector<std::string>{"ready"}));
    h->log.clear();
    h->StartRoutine(h->WaitFor());  // already true: no wait at all
    EXPECT_EQ(h->log, (std::vector<std::string>{"ready"}));
}

struct WaitCase {
    const char* name;
    int kind;  // 0 next frame, 1 game seconds, 2 real seconds
    bool resumesWhilePaused;
};

// Each kind of wait starts while the game is paused. Game seconds must hold until the pause ends;
// the other two must finish during it.
class RoutineWaitsAtTimeScaleZero : public coretest::CoreTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitsAtTimeScaleZero, ResumesOnlyWhenNotGameTime) {
    const WaitCase c = GetParam();
    GameObject* go = GameObject::Create("H");
    auto* h = go->AddComponent<Host>();
    PauseToken pause = PauseService::Request(go, "test");
    ASSERT_EQ(Time::GetTimeScale(), 0.0f);
    h->StartRoutine(h->Waits(c.kind));
    // Twice the 0.5 s that the real-time wait needs, so that one is done while the game-time wait
    // has not moved.
    Frames(60);  // 1 s of real time
    EXPECT_EQ(h->log.size(), c.resumesWhilePaused ? 1u : 0u) << c.name;
    PauseService::Release(pause);
    // 31 frames are 0.517 s of game time, enough for the 0.5 s wait counted from the release. The
    // other kinds stay at one entry, so nothing runs twice.
    Frames(31);
    EXPECT_EQ(h->log.size(), 1u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Waits, RoutineWaitsAtTimeScaleZero,
                         ::testing::Values(WaitCase{"next frame", 0, true}, WaitCase{"game seconds", 1, false},
                                           WaitCase{"real seconds", 2, true}));

TEST_F(Routines, AfterPhysicsStepResumesRightAfterTheStep) {
    PhysicsProbe physics;
    Engine::Get().AddSystem(FramePhase::PhysicsStep, &physics);
    Engine::Get().AddSystem(FramePhase::PhysicsCallbacks, &physics);
    Engine::Get().AddSystem(FramePhase::Update, &physics);
    auto* h = GameObject::Create("H")->AddComponent<Host>();
    h->StartRoutine(h->Physics());
    Frames(2);  // the first 1/60 s frame has no fixed step; the second has one
    // The engine was given a pointer to a local, which has to be taken out before the test returns
    // and the fixture shuts the engine down.
    Engine::Get().RemoveSystem(&physics);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Update", "PhysicsStep", "PhysicsCallbacks", "after-physics",
                                                 "Update"}));
}

TEST_F(Routines, FramesComeFromThePool) {
    auto* h = GameObject::Create("H")->AddComponent<Host>();
    int n = 0;
    // Warm-up: these rounds let the pool get the blocks it needs for this routine before the count
    // is taken.
    for (int i = 0; i < 4; ++i) {
        RoutineHandle r = h->StartRoutine(h->Counter(&n));
        h->StopRoutine(r);
    }
    const int blocks = detail::PooledFrameBlocks();
    // Starting and stopping a hundred more must leave the block count alone, which holds only if
    // each stopped routine's block is used again.
    for (int i = 0; i < 100; ++i) {
        RoutineHandle r = h->StartRoutine(h->Counter(&n));
        Frames(1);
        h->StopRoutine(r);
    }
    EXPECT_EQ(detail::PooledFrameBlocks(), blocks);  // reused, not allocated again
}

}  // namespace
