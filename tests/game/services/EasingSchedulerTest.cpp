// Timing rules of the easing tasks, driven with exact hand-picked frame times through a fake clock.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "game/services/EasingScheduler.h"

using nf::EasingScheduler;
using nf::EasingType;
using nf::IEasingCoroutine;

namespace {

// Time source that changes only when a test writes its fields, which makes the frame number and
// both frame times exact inputs. Scaled and real time are separate, so a row can stop one while
// the other runs.
struct FakeClock : nf::IEasingClock {
    int64_t frame = 0;
    float dt = 0;
    float udt = 0;
    int64_t FrameCount() const override { return frame; }
    float DeltaTime() const override { return dt; }
    float UnscaledDeltaTime() const override { return udt; }
};

// One frame: its scaled and real frame time, and whether a physics step runs before the tasks.
struct FrameSpec {
    // Zero here together with a non-zero real time models a paused game.
    float scaled;
    float real;
    bool physics = false;
};

// Drives one scheduler by hand and records what its callbacks do. The members are public because
// the rows of the timing table are plain lambdas that receive the fixture and use its host, clock
// and recorders from outside the class.
class EasingSchedulerTest : public testing::Test {
public:
    FakeClock clock;
    // Declared after the clock because members are built in declaration order and destroyed in
    // reverse: the clock exists before the host receives it and outlasts it.
    EasingScheduler host{clock};
    std::vector<std::string> log;
    // Kept as a member so that a callback can read or stop its own task. The callback runs on a
    // later frame, when the create call has already returned and filled this in.
    IEasingCoroutine handle;

    // Tags each entry with the current frame, so one string comparison checks both what ran and
    // when. On frame 3, "v=1.2100" is stored as "f3:v=1.2100".
    void Rec(const std::string& what) { log.push_back(fmt::format("f{}:{}", clock.frame, what)); }
    // Four fixed decimals hide float rounding from the string comparison: 0.11/0.3 squared is
    // 0.13444..., logged as 0.1344.
    std::function<void(float)> Value() {
        return [this](float v) { Rec(fmt::format("v={:.4f}", v)); };
    }
    // Captures the pointer, not a copy of the text, so the name must live until the task has run.
    // Callers pass string literals.
    std::function<void()> Finish(const char* name = "finish") {
        return [this, name] { Rec(name); };
    }
    // Raises the frame number and sets both frame times before any tick, so callbacks and
    // conditions already see the values of the frame they run in.
    void RunFrame(const FrameSpec& f) {
        ++clock.frame;
        clock.dt = f.scaled;
        clock.udt = f.real;
        // The physics tick comes first, which lets a fixed-frame task finish in the same frame as
        // the step, ahead of the ordinary tasks.
        if (f.physics) host.TickAfterPhysics();
        host.TickFrame();
    }
    void RunFrames(int count, FrameSpec f) {
        for (int i = 0; i < count; ++i) RunFrame(f);
    }
};

// One row of the table. The whole log must equal the expected list, so an empty list asserts that
// no callback ran at all, and an extra entry fails as surely as a missing one.
struct TimingCase {
    const char* name;
    // Takes the fixture as a parameter because the table is static and cannot hold on to a single
    // test's fixture.
    std::function<void(EasingSchedulerTest&)> create;
    std::vector<FrameSpec> frames;
    std::vector<std::string> expected;
};

#define SCOPE nf::kPersistentScope

// Each row creates its tasks at frame 0 (before any tick) and runs the listed frames.
const std::vector<TimingCase>& TimingCases() {
    static const std::vector<TimingCase> cases = {
        {"next frame fires on the next frame, not inside the call",
         [](EasingSchedulerTest& t) { t.host.DoNextFrame(SCOPE, t.Finish()); },
         {{0.1f, 0.1f}, {0.1f, 0.1f}},
         {"f1:finish"}},
        {"next frame ignores the time scale",
         [](EasingSchedulerTest& t) { t.host.DoNextFrame(SCOPE).SetOnFinish(t.Finish()); },
         {{0, 0.1f}},
         {"f1:finish"}},
        {"DoAfter(0) fires on the next frame",
         [](EasingSchedulerTest& t) { t.host.DoAfter(SCOPE, 0.0f, t.Finish()); },
         {{0.1f, 0.1f}, {0.1f, 0.1f}},
         {"f1:finish"}},
        {"DoAfter(0.5) fires on the first frame reaching 0.5 s",
         [](EasingSchedulerTest& t) { t.host.DoAfter(SCOPE, 0.5f, t.Finish()); },
         {{0.25f, 0.25f}, {0.25f, 0.25f}, {0.25f, 0.25f}},
         {"f2:finish"}},
        {"DoAfter waits scaled time: nothing while paused",
         [](EasingSchedulerTest& t) { t.host.DoAfter(SCOPE, 0.5f, t.Finish()); },
         {{0, 0.25f}, {0, 0.25f}, {0, 0.25f}, {0.25f, 0.25f}, {0.25f, 0.25f}},
         {"f5:finish"}},
        {"SetUnscaledTime after DoAfter does not change its time base",
         [](EasingSchedulerTest& t) { t.host.DoAfter(SCOPE, 0.5f, t.Finish()).SetUnscaledTime(true); },
         {{0, 0.25f}, {0, 0.25f}, {0, 0.25f}, {0, 0.25f}},
         {}},
        {"DoAfter in real time completes while paused",
         [](EasingSchedulerTest& t) { t.host.DoAfter(SCOPE, 0.5f, t.Finish(), true); },
         {{0, 0.25f}, {0, 0.25f}, {0, 0.25f}},
         {"f2:finish"}},
        {"SetDelay after DoAfter does not change its wait",
         [](EasingSchedulerTest& t) { t.host.DoAfter(SCOPE, 0.25f, t.Finish()).SetDelay(5); },
         {{0.25f, 0.25f}},
         {"f1:finish"}},
        {"condition is first asked on the next frame",
         [](EasingSchedulerTest& t) { t.host.DoAfterCondition(SCOPE, [] { return true; }).SetOnFinish(t.Finish()); },
         {{0.1f, 0.1f}, {0.1f, 0.1f}},
         {"f1:finish"}},
        {"condition is asked every frame until it holds",
         [](EasingSchedulerTest& t) {
             // RunFrame raises the frame number before ticking, so the answers are false on frames
             // 1 and 2 and true on frame 3. Both frame times are zero throughout, which shows that
             // the polling does not depend on time passing.
             t.host.DoAfterCondition(SCOPE, [&t] { return t.clock.frame >= 3; }).SetOnFinish(t.Finish());
         },
         {{0, 0}, {0, 0}, {0, 0}, {0, 0}},
         {"f3:finish"}},
        {"duration 0 completes inside the call; a later SetOnFinish never runs",
         [](EasingSchedulerTest& t) {
             // The clock still reads frame 0 while the row is being created, hence the f0 entry.
             // The ease is already complete when SetOnFinish is chained on, so that callback has
             // nothing left to wait for.
             t.host.DoFloat(SCOPE, 0.0f, 1.0f, 0.0f, t.Value()).SetOnFinish(t.Finish("late finish"));
         },
         {{0.1f, 0.1f}, {0.1f, 0.1f}},
         {"f0:v=1.0000"}},
        {"negative duration completes inside the call as well",
         [](EasingSchedulerTest& t) { t.host.DoFloat(SCOPE, 0.0f, 3.0f, -1.0f, t.Value()); },
         {{0.1f, 0.1f}},
         {"f0:v=3.0000"}},
        {"last frame reports the overshooting value, then the exact target, then finishes",
         [](EasingSchedulerTest& t) {
             // QuadIn squares the progress, and progress is not clamped at 1, so a value callback
             // must cope with a value beyond the target. The exact target follows in the same
             // frame, and the fourth frame adds nothing.
             t.host.DoFloat(SCOPE, 0.0f, 1.0f, 0.3f, t.Value()).SetEasing(EasingType::QuadIn).SetOnFinish(t.Finish());
         },
         {{0.11f, 0.11f}, {0.11f, 0.11f}, {0.11f, 0.11f}, {0.11f, 0.11f}},
         // p = 0.11/0.3, 0.22/0.3, 0.33/0.3 = 1.1 -> 1.21
         {"f1:v=0.1344", "f2:v=0.5378", "f3:v=1.2100", "f3:v=1.0000", "f3:finish"}},
        {"the frame in which the delay runs out counts towards the ease as a whole",
         [](EasingSchedulerTest& t) { t.host.DoFloat(SCOPE, 0.0f, 10.0f, 0.5f, t.Value(), 0.2f); },
         {{0.125f, 0.125f}, {0.125f, 0.125f}, {0.125f, 0.125f}, {0.125f, 0.125f}, {0.125f, 0.125f}},
         {"f2:v=2.5000", "f3:v=5.0000", "f4:v=7.5000", "f5:v=10.0000", "f5:v=10.0000"}},
        {"SetDelay after creation delays the later steps",
         [](EasingSchedulerTest& t) { t.host.DoFloat(SCOPE, 0.0f, 1.0f, 0.25f, t.Value()).SetDelay(0.3f); },
         {{0.25f, 0.25f}, {0.25f, 0.25f}},
         {"f2:v=1.0000", "f2:v=1.0000"}},
        {"a real-time delay keeps counting while paused",
         [](EasingSchedulerTest& t) {
             // Two real steps of 0.5 use up the 1.0 delay on frame 2. That frame's full 0.5 also
             // counts towards the ease, which equals its duration, so the value, the exact target
             // and the finish all land on frame 2.
             t.host.DoFloat(SCOPE, 0.0f, 1.0f, 0.5f, t.Value(), 1.0f).SetUnscaledTime(true).SetOnFinish(t.Finish());
         },
         {{0, 0.5f}, {0, 0.5f}},
         {"f2:v=1.0000", "f2:v=1.0000", "f2:finish"}},
        {"a scaled ease stands still while paused",
         [](EasingSchedulerTest& t) { t.host.DoFloat(SCOPE, 0.0f, 1.0f, 0.5f, t.Value(), 1.0f); },
         {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}},
         {}},
        {"an ease created with zero-time frames reports its start value",
         [](EasingSchedulerTest& t) { t.host.DoFloat(SCOPE, 2.0f, 4.0f, 1.0f, t.Value()); },
         {{0, 0}},
         {"f1:v=2.0000"}},
        {"fixed-frame task completes right after the next physics step",
         [](EasingSchedulerTest& t) { t.host.DoNextFixedFrame(SCOPE).SetOnFinish(t.Finish()); },
         {{0, 0.1f}, {0, 0.1f}, {0.02f, 0.02f, true}, {0.02f, 0.02f, true}},
         {"f3:finish"}},
        {"a task created by a callback starts on the next frame",
         [](EasingSchedulerTest& t) {
             // The inner tasks are added while the host is in the middle of a tick. They must wait
             // for the next one, even with a zero wait; otherwise a callback that keeps creating
             // tasks could hold a single frame forever.
             t.host.DoNextFrame(SCOPE, [&t] {
                 t.Rec("first");
                 t.host.DoNextFrame(SCOPE, [&t] { t.Rec("second"); });
                 t.host.DoAfter(SCOPE, 0.0f, [&t] { t.Rec("after0"); });
             });
         },
         {{0.1f, 0.1f}, {0.1f, 0.1f}, {0.1f, 0.1f}},
         {"f1:first", "f2:second", "f2:after0"}},
        {"tasks due on the same frame run in creation order",
         [](EasingSchedulerTest& t) {
             // A timed wait, a next-frame task and a zero wait all fall due on frame 1. Their kind
             // has no influence on the order, only their creation does.
             t.host.DoAfter(SCOPE, 0.1f, t.Finish("a"));
             t.host.DoNextFrame(SCOPE, t.Finish("b"));
             t.host.DoAfter(SCOPE, 0.0f, t.Finish("c"));
         },
         {{0.1f, 0.1f}},
         {"f1:a", "f1:b", "f1:c"}},
    };
    return cases;
}

}  // namespace

// All rows share one fixture and one host, so each row has to reset the frame number and the log
// first and clear its leftovers afterwards.
TEST_F(EasingSchedulerTest, TimingTable) {
    for (const TimingCase& c : TimingCases()) {
        // Adds the row's name to a failure message, since every row fails at the same source line.
        SCOPED_TRACE(c.name);
        clock.frame = 0;
        log.clear();
        c.create(*this);
        for (const FrameSpec& f : c.frames) RunFrame(f);
        EXPECT_EQ(log, c.expected);
        // Some rows end with a task still waiting, such as the ease that stands still while
        // paused. Left in the host, it would write into the next row's log.
        host.CancelAll();
    }
}

TEST_F(EasingSchedulerTest, IsActiveFromTheFirstStepAndStillTrueInTheFinishCallback) {
    bool activeInFinish = false;
    // The callback reads the member that this statement assigns. That works because a 0.1 s wait
    // cannot complete inside the call.
    handle = host.DoAfter(SCOPE, 0.1f, [&] { activeInFinish = handle.IsActive(); });
    EXPECT_TRUE(handle.IsActive());
    RunFrame({0.1f, 0.1f});
    EXPECT_TRUE(activeInFinish);
    EXPECT_FALSE(handle.IsActive());

    // A zero-duration ease has completed by the time the handle is returned.
    IEasingCoroutine instant = host.DoFloat(SCOPE, 0.0f, 1.0f, 0.0f, nullptr);
    // The bool conversion tells whether the handle refers to a task at all, not whether that task
    // is still running.
    EXPECT_TRUE(static_cast<bool>(instant));
    EXPECT_FALSE(instant.IsActive());
}

TEST_F(EasingSchedulerTest, StopEndsATaskWithoutCallbacks) {
    int calls = 0;
    IEasingCoroutine after = host.DoAfter(SCOPE, 0.2f, [&] { ++calls; });
    after.Stop();
    EXPECT_FALSE(after.IsActive());
    // Half a second passes, well beyond the 0.2 s wait, so a task that was still alive would have
    // fired.
    RunFrames(5, {0.1f, 0.1f});
    EXPECT_EQ(calls, 0);

    // Stopping from inside the value callback: no further value, no exact target, no finish.
    std::vector<float> values;
    // The first value arrives on the next frame, with the handle already assigned. Progress is
    // then only a third, so later values, the exact target and the finish are all still to come
    // and must all be dropped.
    handle = host.DoFloat(SCOPE, 0.0f, 1.0f, 0.3f, [&](float v) {
        values.push_back(v);
        handle.Stop();
    }).SetOnFinish([&] { ++calls; });
    RunFrames(5, {0.1f, 0.1f});
    EXPECT_EQ(values.size(), 1u);
    EXPECT_EQ(calls, 0);

    // Stopping a finished task changes nothing else.
    IEasingCoroutine done = host.DoNextFrame(SCOPE, [&] { ++calls; });
    RunFrame({0.1f, 0.1f});
    done.Stop();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(done.IsActive());

    // The finish callback may stop its own task (a common "StopIfExists" before restarting).
    handle = host.DoNextFrame(SCOPE, [&] {
        ++calls;
        handle.Stop();
        // If this registration were accepted and run, the count would jump by 100 instead of
        // ending at 2.
        handle.SetOnFinish([&] { calls += 100; });  // completed: ignored
    });
    RunFrames(2, {0.1f, 0.1f});
    EXPECT_EQ(calls, 2);
}

// Runs several eases of one second side by side and samples them at 0.5 s and 1.25 s, so a single
// pair of frames covers the linear, QuadIn and curve cases.
TEST_F(EasingSchedulerTest, EasedKindsInterpolatePerComponentAndFollowAuthoredCurves) {
    glm::vec3 last3{};
    host.DoValue<glm::vec3>(SCOPE, {0, 0, 0}, {2, 4, 6}, 1.0f, [&](glm::vec3 v) { last3 = v; });
    glm::vec2 last2{};
    host.DoValue<glm::vec2>(SCOPE, {1, 1}, {3, -1}, 1.0f, [&](glm::vec2 v) { last2 = v; });
    engine::Color lastColor;
    // QuadIn gives 0.25 at half time, so red and alpha, both going from 0 to 1, read 0.25.
    host.DoValue<engine::Color>(SCOPE, engine::Color(0, 0, 0, 0), engine::Color(1, 0.5f, 0.25f, 1), 1.0f,
                                [&](engine::Color c) { lastColor = c; })
        .SetEasing(EasingType::QuadIn);
    // Authored curve: factor = 2p; evaluated clamped to its last key on the overshooting frame.
    auto curve = std::make_shared<engine::AnimationCurve>(engine::AnimationCurve::Linear(0, 0, 1, 2));
    std::vector<float> curved;
    // The curve is set last and wins over QuadIn: at half time it gives 2 x 0.5 = 1.0, where
    // QuadIn would give 0.25.
    IEasingCoroutine c = host.DoFloat(SCOPE, 0.0f, 1.0f, 1.0f, [&](float v) { curved.push_back(v); })
                             .SetEasing(EasingType::QuadIn)
                             .SetEasingCurve(curve);
    RunFrame({0.5f, 0.5f});
    EXPECT_EQ(last3, glm::vec3(1, 2, 3));
    EXPECT_EQ(last2, glm::vec2(2, 0));
    EXPECT_FLOAT_EQ(lastColor.r, 0.25f);
    EXPECT_FLOAT_EQ(lastColor.a, 0.25f);
    RunFrame({0.75f, 0.75f});  // time 1.25: p = 1.25, curve clamps at 2
    // 1.0 at half time, then the curve's last key 2.0 on the overshooting frame, then the exact
    // target 1.0, which does not come from the curve.
    EXPECT_EQ(curved, (std::vector<float>{1.0f, 2.0f, 1.0f}));
    EXPECT_EQ(last3, glm::vec3(2, 4, 6));
    EXPECT_FALSE(c.IsActive());

    // SetEasing after SetEasingCurve turns the curve off again.
    curved.clear();
    host.DoFloat(SCOPE, 0.0f, 1.0f, 1.0f, [&](float v) { curved.push_back(v); })
        .SetEasingCurve(*curve)
        .SetEasing(EasingType::QuadIn);
    RunFrame({0.5f, 0.5f});
    // 0.25 is QuadIn at half time; the curve would have given 1.0.
    EXPECT_EQ(curved, (std::vector<float>{0.25f}));
}

TEST_F(EasingSchedulerTest, CancellingAScopeSilencesItsTasksWhileOthersGoOn) {
    // Must differ from SCOPE. With a shared scope the count below would be 5 and the cancel would
    // take the persistent tasks too.
    const nf::TaskScope stage = 7;
    int stageCalls = 0, persistentCalls = 0;
    IEasingCoroutine stageWait = host.DoAfter(stage, 0.2f, [&] { ++stageCalls; });
    // Would report a value on the very first frame, so an ease missed by the cancel shows up at
    // once.
    IEasingCoroutine stageEase = host.DoFloat(stage, 0.0f, 1.0f, 1.0f, [&](float) { ++stageCalls; });
    IEasingCoroutine stageFixed = host.DoNextFixedFrame(stage).SetOnFinish([&] { ++stageCalls; });
    host.DoAfter(SCOPE, 0.2f, [&] { ++persistentCalls; });
    host.DoNextFixedFrame(SCOPE).SetOnFinish([&] { ++persistentCalls; });
    EXPECT_EQ(host.RunningCount(stage), 3u);

    host.CancelScope(stage);
    EXPECT_EQ(host.RunningCount(stage), 0u);
    EXPECT_EQ(host.RunningCount(), 2u);
    // Physics runs in each of these frames, so both the fixed-frame task and the 0.2 s wait of the
    // persistent scope come due.
    RunFrames(3, {0.1f, 0.1f, true});
    EXPECT_EQ(stageCalls, 0);
    EXPECT_EQ(persistentCalls, 2);
    // Cancelled, not finished: the handles keep reading active, and stopping them is harmless.
    EXPECT_TRUE(stageWait.IsActive());
    EXPECT_TRUE(stageEase.IsActive());
    EXPECT_TRUE(stageFixed.IsActive());
    stageWait.Stop();
    EXPECT_FALSE(stageWait.IsActive());
}

TEST_F(EasingSchedulerTest, DestroyingTheHostCancelsEverything) {
    int calls = 0;
    IEasingCoroutine h;
    {
        // A second host on the same clock, destroyed at the end of the block with its task still
        // waiting.
        EasingScheduler shortLived(clock);
        h = shortLived.DoAfter(SCOPE, 0.1f, [&] { ++calls; });
    }
    // These frames tick the fixture's host only, which must not pick up tasks of the destroyed
    // one.
    RunFrames(3, {0.1f, 0.1f});
    EXPECT_EQ(calls, 0);
    // The handle is read after its host is gone, so the state behind it has to outlive the host.
    EXPECT_TRUE(h.IsActive());
}

// Task objects are recycled, so an old handle can end up pointing at an object that now serves
// another task. It must then neither report nor change that task.
TEST_F(EasingSchedulerTest, StaleHandlesAfterReuseAreInert) {
    int oldCalls = 0;
    IEasingCoroutine old = host.DoNextFrame(SCOPE, [&] { ++oldCalls; });
    RunFrame({0.1f, 0.1f});
    ASSERT_EQ(oldCalls, 1);
    EXPECT_TRUE(old.IsCurrent());  // recycled but not yet reused: still reads its own final state
    EXPECT_FALSE(old.IsActive());

    // Create next-frame tasks until the old object is handed out again.
    int newCalls = 0;
    int created = 0;
    // No frame runs inside the loop, so each new task stays pending and takes another object until
    // the old one comes round. The cap ends the test if that object is never reused.
    while (old.IsCurrent()) {
        host.DoNextFrame(SCOPE, [&] { ++newCalls; });
        ++created;
        ASSERT_LT(created, 100000);
    }
    // The stale handle must not touch the task now living in its old object.
    EXPECT_FALSE(old.IsActive());
    old.SetOnFinish([&] { oldCalls += 1000; });
    old.SetDelay(10).SetUnscaledTime(true).SetEasing(EasingType::BounceIn);
    old.Stop();
    EXPECT_TRUE(static_cast<bool>(old));  // still "present": callers' null checks keep working
    RunFrame({0.1f, 0.1f});
    // Had the stale handle reached the new task, Stop or the replaced finish callback would leave
    // this count one short.
    EXPECT_EQ(newCalls, created);
    EXPECT_EQ(oldCalls, 1);
}

TEST_F(EasingSchedulerTest, CallbacksLargerThanTheInlineBufferStillWork) {
    struct Big {
        char bytes[200];
    } big{};
    // Marks the last byte, so a copy cut off at the inline size would be noticed.
    big.bytes[199] = 7;
    int seen = 0;
    // Keeps the test meaningful: if the inline buffer grows past 200 bytes, the build fails
    // instead of the test quietly covering the inline path.
    static_assert(sizeof(Big) > nf::TaskFunction<void()>::kInlineBytes);
    host.DoNextFrame(SCOPE, [big, &seen] { seen = big.bytes[199]; });
    RunFrame({0.1f, 0.1f});
    EXPECT_EQ(seen, 7);
}
