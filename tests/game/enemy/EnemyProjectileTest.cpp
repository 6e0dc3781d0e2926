// Enemy shots (flight, lifetime, reuse from a pool) and warning circles (growth, stay, restart, early
// put-away, following) in a running engine.
#include <gtest/gtest.h>

#include "game/enemy/SimpleEnemyProjectileBehavior.h"
#include "game/enemy/WarningCircleBehavior.h"
#include "game/player/ActorFixture.h"
#include "game/services/PoolComponent.h"
#include "platform/render/SpriteRenderer.h"

using namespace nf;
using actortest::ActorTest;

namespace {
class EnemyProjectileTest : public ActorTest {
protected:
    // The result is dereferenced at once, so a template must exist under this path.
    static const engine::Template& Shot() { return *engine::Resources::Load<engine::Template>("Enemies/Shot"); }
    static const engine::Template& Circle() {
        return *engine::Resources::Load<engine::Template>("Enemies/WarningCircle");
    }
};
}  // namespace

TEST_F(EnemyProjectileTest, AShotFliesUntilItsLifetimeEndsAndComesBackFromThePoolAsTheTemplateMadeIt) {
    // The pool starts without copies and makes one on demand. Since each round puts its shot away
    // before the next asks for one, a single copy serves all three.
    PoolComponent<SimpleEnemyProjectileBehavior> pool(Shot(), 0);
    struct Case {
        float speed, lifetime;
        float travelled;
    };
    // Distance is speed x lifetime, 2 x 1 = 2 in the first case. A negative speed does not fly
    // backwards: -3 for 0.5 s leaves the shot where it started, like speed 0.
    for (const Case& c : {Case{2, 1, 2}, Case{0, 0.5f, 0}, Case{-3, 0.5f, 0}}) {
        SCOPED_TRACE(c.speed);
        SimpleEnemyProjectileBehavior* shot = pool.GetEntity();
        // Speed and LifeTime hold the values for this flight, speed and lifetime those of the
        // template. A firer therefore sets the first pair after taking the shot and before Init.
        EXPECT_FLOAT_EQ(shot->Speed, shot->speed) << "whatever the last firer set";
        EXPECT_FLOAT_EQ(shot->LifeTime, shot->lifetime);
        int finished = 0;
        const auto id = shot->onFinished.Subscribe([&](SimpleEnemyProjectileBehavior&) { ++finished; });
        shot->Speed = c.speed;
        shot->LifeTime = c.lifetime;
        shot->Init({5, 5}, {1, 0});
        EXPECT_TRUE(shot->IsActive());
        // The checks sit 0.05 s before and 0.05 s after the end of the lifetime.
        RunSeconds(c.lifetime - 0.05f);
        EXPECT_TRUE(shot->GetGameObject().ActiveSelf());
        RunSeconds(0.1f);
        EXPECT_FALSE(shot->GetGameObject().ActiveSelf()) << "put away when its lifetime is over";
        EXPECT_EQ(finished, 1);
        EXPECT_NEAR(shot->GetTransform().GetPosition().x - 5, c.travelled, 0.05f);
        // The reset happens when the shot is put away, not only when it is next taken out.
        EXPECT_FLOAT_EQ(shot->Speed, shot->speed) << "reset for the next firer";
        EXPECT_FLOAT_EQ(shot->LifeTime, shot->lifetime);
        // The same shot returns in the next round, and the handler refers to this round's counter,
        // so it must not stay subscribed.
        shot->onFinished.Unsubscribe(id);
    }
    EXPECT_EQ(pool.Count(), 1) << "the one copy was reused each time";
}

TEST_F(EnemyProjectileTest, ACircleGrowsStaysReportsAndGoesBackToItsPool) {
    auto* circle = engine::Instantiate(Circle())->GetComponent<WarningCircleBehavior>();
    int finished = 0;
    // Width 2, 0.5 s of growth and 1 s of stay, so the report is due after 1.5 s. The checks below
    // fall at 0.25, 0.55, 1.45 and 1.65 s.
    circle->Play(2, 0.5f, 1, [&] { ++finished; });
    EXPECT_EQ(circle->sprite->GetSize(), glm::vec2(0, 0));
    RunSeconds(0.25f);
    // Halfway through the growth sine-out gives 2 x sin(45°), about 1.41.
    const glm::vec2 half = circle->sprite->GetSize();
    EXPECT_GT(half.x, 1.0f) << "sine-out: more than half grown at half time";
    EXPECT_LT(half.x, 2.0f);
    EXPECT_FLOAT_EQ(half.y, half.x * 0.5f) << "an ellipse half as tall as wide";
    RunSeconds(0.3f);
    EXPECT_EQ(circle->sprite->GetSize(), glm::vec2(2, 1));
    RunSeconds(0.9f);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(circle->GetGameObject().ActiveSelf());
    RunSeconds(0.2f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(circle->GetGameObject().ActiveSelf());

    // Played again while shown: restarts from nothing, and the first caller is never told.
    circle->GetGameObject().SetActive(true);
    int first = 0, second = 0;
    circle->Play(2, 0.5f, 0.2f, [&] { ++first; });
    RunSeconds(0.4f);
    // The first run is cut off at 0.4 s of its 0.7. The wait of 1 s covers the time when its
    // report would have come, as well as the whole second run.
    circle->Play(3, 0.5f, 0.2f, [&] { ++second; });
    EXPECT_EQ(circle->sprite->GetSize(), glm::vec2(0, 0));
    RunSeconds(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // Put away early: no report.
    circle->GetGameObject().SetActive(true);
    int early = 0;
    circle->Play(2, 0.5f, 0.5f, [&] { ++early; });
    // At 0.6 s the circle is fully grown and in its stay, 0.4 s short of its report.
    RunSeconds(0.6f);
    circle->GetGameObject().SetActive(false);
    EXPECT_FALSE(circle->IsPlaying());
    RunSeconds(1);
    EXPECT_EQ(early, 0);
}

TEST_F(EnemyProjectileTest, ACircleFollowsItsTargetAfterTheFrameWithItsDrag) {
    engine::GameObject* target = engine::GameObject::Create("Target");
    struct Case {
        float drag;
        float after1;  // x after one frame, target at 4 with offset 1 from 0
    };
    // In one frame the circle covers the drag's share of the way to target plus offset, 4 + 1 = 5.
    // Half of that is 2.5. The share is held between 0 and 1, so 3 acts like 1 and -1 does not
    // move it.
    for (const Case& c : {Case{1, 5}, Case{0.5f, 2.5f}, Case{3, 5}, Case{-1, 0}}) {
        SCOPED_TRACE(c.drag);
        auto* circle = engine::Instantiate(Circle())->GetComponent<WarningCircleBehavior>();
        circle->GetTransform().SetPosition({0, 0, 0});
        target->GetTransform().SetPosition({4, 0, 0});
        circle->Follow(target->GetTransform(), {1, 0, 0}, c.drag);
        Frames(1);
        EXPECT_FLOAT_EQ(circle->GetTransform().GetPosition().x, c.after1);
        circle->StopFollowing();
        // A far jump, so a circle still following would clearly leave its place.
        target->GetTransform().SetPosition({40, 0, 0});
        Frames(1);
        EXPECT_FLOAT_EQ(circle->GetTransform().GetPosition().x, c.after1) << "stopped";
        circle->Follow(target->GetTransform(), {0, 0, 0}, 1);
        circle->GetGameObject().SetActive(false);  // deactivation ends the following
        EXPECT_FALSE(circle->IsFollowing());
    }
    auto* circle = engine::Instantiate(Circle())->GetComponent<WarningCircleBehavior>();
    circle->Follow(target->GetTransform(), {0, 0, 0}, 1);
    // The circle must let go of the target by itself here, as nobody calls StopFollowing.
    engine::Destroy(target);
    Frames(2);
    EXPECT_FALSE(circle->IsFollowing()) << "a destroyed target ends the following";
}
