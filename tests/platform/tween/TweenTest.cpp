/*
 * Drives the tween system by hand with tw::Step, whose two arguments are the scaled and the real
 * time passed, and checks values, callbacks and lifetimes after each step. Tweens read and write
 * local variables through captured references, so the fixture kills whatever is left after each
 * test. Most tweens here use linear easing, which lets the expected values be worked out by simple
 * proportion.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/CoreFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

using namespace engine;
namespace tw = engine::tween;

namespace {

struct TweenTest : coretest::CoreTest {
    // The endless yoyo tween is still active when its test returns, and its setter refers to a
    // local variable that no longer exists. Killing it here keeps a later Step from calling that
    // setter.
    void TearDown() override {
        tw::KillAll();
        coretest::CoreTest::TearDown();
    }
};

}  // namespace

TEST_F(TweenTest, ValueTweenCapturesStartWhenItFirstRunsAndCompletes) {
    float v = 0;
    bool done = false;
    auto t = tw::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f).SetEase(tw::Ease::Linear).OnComplete([&] { done = true; });
    v = 2;  // changed before the first step: the tween starts from here
    tw::Step(0.5f, 0.5f);
    // Halfway from 2 to 10 is 6; a start value captured at creation would give 5.
    EXPECT_FLOAT_EQ(v, 6.0f);
    // The total is now 1.1 s for a tween of 1 s, so this also checks that the value stops at its
    // target.
    tw::Step(0.6f, 0.6f);
    EXPECT_FLOAT_EQ(v, 10.0f);
    EXPECT_TRUE(done);
    EXPECT_FALSE(t.IsActive());
    t.SetEase(tw::Ease::InQuad).Kill();  // stale handle: inert
}

// SetUpdate(true) makes a tween follow the second argument of Step. Five steps of 0.1 s bring it
// to 0.5 while the other one stays at its start.
TEST_F(TweenTest, RealTimeTweensRunWhileScaledTimeStands) {
    float scaled = 0, real = 0;
    tw::To([&] { return scaled; }, [&](float x) { scaled = x; }, 1.0f, 1.0f).SetEase(tw::Ease::Linear);
    tw::To([&] { return real; }, [&](float x) { real = x; }, 1.0f, 1.0f).SetEase(tw::Ease::Linear).SetUpdate(true);
    for (int i = 0; i < 5; ++i) tw::Step(0.0f, 0.1f);  // paused game: scaled delta 0
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_NEAR(real, 0.5f, 1e-5f);
}

TEST_F(TweenTest, LoopsYoyoAndDelay) {
    float v = 0;
    int completes = 0;
    tw::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
        .SetEase(tw::Ease::Linear).SetLoops(2, tw::LoopType::Yoyo).SetDelay(0.5f).OnComplete([&] { ++completes; });
    tw::Step(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(v, 0.0f);  // delay just ran out
    // Measured after the delay: 1 s goes up to 1 and the remaining 0.25 s comes back down to 0.75.
    tw::Step(1.25f, 1.25f);
    EXPECT_NEAR(v, 0.75f, 1e-5f);  // on the way back
    // Passes the end of the second leg, so the value rests at 0, and completion is reported once
    // for the tween, not once per loop.
    tw::Step(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(v, 0.0f);
    EXPECT_EQ(completes, 1);

    float w = 0;
    auto inf = tw::To([&] { return w; }, [&](float x) { w = x; }, 1.0f, 0.2f).SetLoops(-1, tw::LoopType::Yoyo);
    // These steps add up to 5 s, or 25 legs of 0.2 s, without ending the tween.
    for (int i = 0; i < 100; ++i) tw::Step(0.05f, 0.05f);
    EXPECT_TRUE(inf.IsActive());
}

TEST_F(TweenTest, TweenDiesWithItsTarget) {
    GameObject* go = GameObject::Create("panel");
    bool called = false;
    // Endless loops rule out a normal finish, so an inactive handle can come from the target's
    // destruction alone. The callback must stay silent, since dying is not completing.
    auto t = tw::DoMove(go->GetTransform(), glm::vec3(5, 0, 0), 1.0f).OnComplete([&] { called = true; }).SetLoops(-1);
    tw::Step(0.1f, 0.1f);
    Destroy(go);
    Engine::Get().RunFrame();  // deferred destruction happens at the end of the frame
    tw::Step(0.1f, 0.1f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(called);
}

TEST_F(TweenTest, SequenceAppendJoinInsertAndCallbacks) {
    float a = 0, b = 0;
    std::vector<std::string> trace;
    auto seq = tw::Sequence();
    seq.Append(tw::To([&] { return a; }, [&](float x) { a = x; }, 1.0f, 1.0f).SetEase(tw::Ease::Linear))
        .Join(tw::To([&] { return b; }, [&](float x) { b = x; }, 2.0f, 0.5f).SetEase(tw::Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([&] { trace.push_back("end"); })
        .InsertCallback(0.25f, [&] { trace.push_back("quarter"); })
        .OnComplete([&] { trace.push_back("complete"); });
    // Join starts b together with a, so it adds no length: 1 s for a plus the 0.5 s interval. The
    // appended callback therefore sits at 1.5 s.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    // Lands exactly on the inserted callback, which must run in this step. b lasts half as long as
    // a and is already halfway to 2.
    tw::Step(0.25f, 0.25f);
    EXPECT_NEAR(a, 0.25f, 1e-5f);
    EXPECT_NEAR(b, 1.0f, 1e-5f);
    EXPECT_EQ(trace, (std::vector<std::string>{"quarter"}));
    tw::Step(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 2.0f);
    // Reaches 1.75 s, past the end, so the last callback and the completion fall into one step and
    // their order matters.
    tw::Step(0.5f, 0.5f);
    EXPECT_EQ(trace, (std::vector<std::string>{"quarter", "end", "complete"}));
    // The inner tweens must not stay behind as active ones once the sequence has finished.
    EXPECT_EQ(tw::ActiveCount(), 0);
}

TEST_F(TweenTest, RotationBeyondOneTurnAndKillWithComplete) {
    GameObject* go = GameObject::Create("wheel");
    auto& tr = go->GetTransform();
    // 1800 degrees are five full turns; the angle read back must be the whole sum and not its
    // remainder, which would be 0.
    tw::DoRotate(tr, 1800.0f, 4.0f).SetRelative().SetEase(tw::Ease::OutCubic);
    tw::Step(4.0f, 4.0f);
    EXPECT_FLOAT_EQ(tr.GetLocalRotation(), 1800.0f);
    float v = 0;
    bool done = false;
    auto t = tw::To([&] { return v; }, [&](float x) { v = x; }, 3.0f, 10.0f).OnComplete([&] { done = true; });
    // Passing true jumps to the end value and runs OnComplete before the tween is removed.
    t.Kill(true);
    EXPECT_FLOAT_EQ(v, 3.0f);
    EXPECT_TRUE(done);
    // Returns the number of tweens killed: the rotation has finished, and the value tween was
    // never tied to this object.
    EXPECT_EQ(tw::Kill(go), 0);
    Destroy(go);
}
