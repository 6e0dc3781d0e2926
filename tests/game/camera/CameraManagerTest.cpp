// The stage camera: exact follow after all updates, view queries with their edge cases, SetSize, the
// random points, the spotlight tint, and FollowPlayerBehavior.
#include <gtest/gtest.h>

#include "../../platform/render/RenderFixture.h"
#include "game/camera/CameraManager.h"
#include "game/camera/FollowPlayerBehavior.h"
#include "platform/core/Random.h"
#include "platform/render/SpriteRenderer.h"

using namespace engine;
using nf::CameraManager;
using nf::FollowPlayerBehavior;

namespace {

// Moves its object every frame (a stand-in for the player until it exists).
class Mover : public Component {
public:
    // Added once per frame with no scaling by frame time. Halves and quarters are exact in a
    // float, so the positions after some frames can be compared with ==.
    glm::vec3 step{0.5f, 0.25f, 0};

protected:
    void Update() override { GetTransform().SetPosition(GetTransform().GetPosition() + step); }
};

// Puts the camera at (1, 2) and the player at (1, 1), the numbers the bounds and offsets in the
// tests are worked out from. The pointers are plain references into the scene: once a test
// destroys the player or the camera, the matching pointer must not be used again.
class CameraManagerTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        player = GameObject::Create("Player");
        player->GetTransform().SetPosition({1, 1, 0});
        // The follow offset is the camera's position less the target's, (1, 2, -10) - (1, 1, 0),
        // so both are placed before the camera is activated.
        GameObject* cam = GameObject::Create("Main Camera", nullptr, false);
        cam->GetTransform().SetPosition({1, 2, -10});  // offset (0, 1, -10)
        // The size is half the view's height; the half width follows from the 540x960 screen: 4 *
        // 0.5625 = 2.25.
        cam->AddComponent<Camera>()->SetOrthographicSize(4.f);  // half width 2.25
        GameObject* shadow = GameObject::Create("Shadow", &cam->GetTransform());
        shadowRenderer = shadow->AddComponent<SpriteRenderer>();
        shadowRenderer->SetSprite(Atlas::Find("test/panel"));
        // Sliced drawing lets the panel take whatever size the manager gives it, which the SetSize
        // test reads back.
        shadowRenderer->SetDrawMode(SpriteDrawMode::Sliced);
        GameObject* light = GameObject::Create("Spotlight", &cam->GetTransform());
        // It gets no sprite: only its colour is checked.
        lightRenderer = light->AddComponent<SpriteRenderer>();
        manager = cam->AddComponent<CameraManager>();
        manager->SetTarget(&player->GetTransform());
        manager->SetSpotlightRenderer(lightRenderer);
        manager->SetSpotlightShadowRenderer(shadowRenderer);
        cam->SetActive(true);  // creation step runs now, with the authored fields in place
    }
    GameObject* player = nullptr;
    CameraManager* manager = nullptr;
    SpriteRenderer* shadowRenderer = nullptr;
    SpriteRenderer* lightRenderer = nullptr;
};

}  // namespace

TEST_F(CameraManagerTest, FollowsTheTargetExactlyAfterAllFrameUpdates) {
    EXPECT_EQ(CameraManager::Instance(), manager);
    EXPECT_EQ(manager->GetOffset(), glm::vec3(0, 1, -10));
    player->AddComponent<Mover>();
    // The player ends at 1 + 3 * 0.5 = 2.5 and 1 + 3 * 0.25 = 1.75. A camera that read the
    // position before the last step would stand at (2, 2.5) instead of (2.5, 2.75).
    Frames(3);
    // Moved in Update three times; the camera read the position after the last of them.
    EXPECT_EQ(player->GetTransform().GetPosition(), glm::vec3(2.5f, 1.75f, 0));
    EXPECT_EQ(manager->GetTransform().GetPosition(), glm::vec3(2.5f, 2.75f, -10));
    EXPECT_EQ(CameraManager::Position(), glm::vec2(2.5f, 2.75f));
}

TEST_F(CameraManagerTest, BoundsAndOutsideTestsCountPointsOnTheEdgeAsInside) {
    // Centre (1, 2), half sizes 2.25 x 4.
    EXPECT_FLOAT_EQ(CameraManager::HalfHeight(), 4.f);
    EXPECT_FLOAT_EQ(CameraManager::HalfWidth(), 2.25f);
    EXPECT_FLOAT_EQ(CameraManager::LeftBound(), -1.25f);
    EXPECT_FLOAT_EQ(CameraManager::RightBound(), 3.25f);
    EXPECT_FLOAT_EQ(CameraManager::TopBound(), 6.f);
    EXPECT_FLOAT_EQ(CameraManager::BottomBound(), -2.f);
    struct Case {
        const char* name;
        // This pointer type picks the overload that also reports the distance; the one without it
        // is checked after the loop.
        bool (*test)(glm::vec2, float&);
        glm::vec2 point;
        bool outside;
        float distance;
    };
    // The distance is how far the point lies past its edge, 8.5 - 6 = 2.5 for the top. Each test
    // looks at its own axis alone: the left case has y 99 and still gives 1.
    const Case cases[] = {
        {"right edge", CameraManager::IsPointOutsideCameraRight, {3.25f, 0}, false, 0.f},
        {"right out", CameraManager::IsPointOutsideCameraRight, {4.25f, 0}, true, 1.f},
        {"left edge", CameraManager::IsPointOutsideCameraLeft, {-1.25f, 0}, false, 0.f},
        {"left out", CameraManager::IsPointOutsideCameraLeft, {-2.25f, 99}, true, 1.f},
        {"top edge", CameraManager::IsPointOutsideCameraTop, {0, 6.f}, false, 0.f},
        {"top out", CameraManager::IsPointOutsideCameraTop, {0, 8.5f}, true, 2.5f},
        {"bottom edge", CameraManager::IsPointOutsideCameraBottom, {0, -2.f}, false, 0.f},
        {"bottom out", CameraManager::IsPointOutsideCameraBottom, {0, -2.5f}, true, 0.5f},
        {"bottom, far inside", CameraManager::IsPointOutsideCameraBottom, {0, 3.f}, false, 0.f},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a test that left the distance unwritten for an
        // inside point would fail.
        float d = -7.f;
        EXPECT_EQ(c.test(c.point, d), c.outside) << c.name;
        EXPECT_FLOAT_EQ(d, c.distance) << c.name;
    }
    EXPECT_FALSE(CameraManager::IsPointOutsideCameraRight({3.25f, 0}));
    EXPECT_TRUE(CameraManager::IsPointOutsideCameraRight({3.26f, 0}));
}

TEST_F(CameraManagerTest, SetSizeChangesEveryQueryAtOnceAndRefitsTheShadow) {
    EXPECT_EQ(shadowRenderer->GetSize(), glm::vec2(4.5f, 8.f));  // fitted at creation
    manager->SetSize(8.f);
    EXPECT_FLOAT_EQ(CameraManager::HalfHeight(), 8.f);
    EXPECT_FLOAT_EQ(CameraManager::HalfWidth(), 4.5f);
    EXPECT_FLOAT_EQ(CameraManager::TopBound(), 10.f);
    EXPECT_EQ(shadowRenderer->GetSize(), glm::vec2(9.f, 16.f));
    // The shadow covers the whole view.
    Bounds view = manager->GetCamera()->ViewBounds();
    Bounds shadow = shadowRenderer->GetBounds();
    EXPECT_FLOAT_EQ(shadow.extents.x, view.extents.x);
    EXPECT_FLOAT_EQ(shadow.extents.y, view.extents.y);
    Random::InitState(3);
    for (int i = 0; i < 200; ++i) {
        // The argument is an inset from each edge: with the view now 9 x 16 around (1, 2), x stays
        // within -3..5 and y within -5.5..9.5.
        glm::vec2 p = CameraManager::GetPointInsideCamera(0.5f);
        EXPECT_GE(p.x, 1.f - 4.5f + 0.5f);
        EXPECT_LE(p.x, 1.f + 4.5f - 0.5f);
        EXPECT_GE(p.y, 2.f - 8.f + 0.5f);
        EXPECT_LE(p.y, 2.f + 8.f - 0.5f);
    }
}

TEST_F(CameraManagerTest, RandomPointsOutsideLieOnTheMarginRectangleWithSidesByLength) {
    Random::InitState(11);
    for (float m : {0.f, 1.5f}) {
        const float l = CameraManager::LeftBound() - m, r = CameraManager::RightBound() + m;
        const float b = CameraManager::BottomBound() - m, t = CameraManager::TopBound() + m;
        int vertical = 0;
        // With this many draws the share strays by about 0.008 as a rule, well under the 0.03
        // allowed. The expected share is the same for both margins: sides weighted by the widened
        // rectangle would give about 0.595 at margin 1.5 and fail.
        const int n = 4000;
        for (int i = 0; i < n; ++i) {
            glm::vec2 p = CameraManager::GetRandomPointOutsideCamera(m);
            // Compared with ==, so the point must carry the edge's own coordinate, bound plus
            // margin, and not one close to it.
            const bool onSide = p.x == l || p.x == r;
            const bool onTopBottom = p.y == t || p.y == b;
            ASSERT_TRUE(onSide || onTopBottom) << p.x << "," << p.y;
            // Lying on an edge's line is not enough: this also rejects points beyond the corners.
            EXPECT_TRUE(p.x >= l && p.x <= r && p.y >= b && p.y <= t);
            // A corner belongs to both kinds of side, so it is not counted as vertical.
            vertical += onSide && !onTopBottom;
        }
        // A vertical side is chosen with chance 1 / (aspect + 1) = 0.64 at 540x960.
        EXPECT_NEAR(vertical / float(n), 1.f / (0.5625f + 1.f), 0.03f) << m;
    }
}

TEST_F(CameraManagerTest, InitTintsTheSpotlightsAndTheInstanceIsClearedWithItsObject) {
    // A type local to the test can be passed because Init is generic over the stage: it needs just
    // these two colours. They differ, so swapping the two renderers would show.
    struct StageLike {
        Color spotlightColor{1, 0.9f, 0.6f, 0.5f};
        Color spotlightShadowColor{0, 0, 0.1f, 0.8f};
    } stage;
    manager->Init(stage);
    EXPECT_EQ(lightRenderer->GetColor(), stage.spotlightColor);
    EXPECT_EQ(shadowRenderer->GetColor(), stage.spotlightShadowColor);
    Destroy(&manager->GetGameObject());
    // The destruction is carried out by the time this frame ends. From here on manager dangles, so
    // only static queries follow.
    Frames(1);
    EXPECT_EQ(CameraManager::Instance(), nullptr);
    // Queries after the stage camera is gone stay safe.
    EXPECT_FLOAT_EQ(CameraManager::HalfWidth(), 0.f);
    float d = 0.f;
    // With a view of zero size, a point at x 1 counts as outside.
    EXPECT_TRUE(CameraManager::IsPointOutsideCameraRight({1.f, 0}, d));
}

TEST_F(CameraManagerTest, FollowPlayerBehaviorKeepsItsOffsetFromThePlayer) {
    GameObject* follower = GameObject::Create("Aura");
    auto* f = follower->AddComponent<FollowPlayerBehavior>();
    f->offset = {0, -0.5f, 0};
    // Far from where the offset would put it, so a follower that moved without a player would be
    // noticed.
    follower->GetTransform().SetPosition({9, 9, 0});
    Frames(1);
    EXPECT_EQ(follower->GetTransform().GetPosition(), glm::vec3(9, 9, 0));  // no player yet
    // The player is static, shared by all followers; the check above relies on none being set
    // beforehand.
    FollowPlayerBehavior::SetPlayer(&player->GetTransform());
    player->GetTransform().SetPosition({3, 4, 0});
    Frames(1);
    EXPECT_EQ(follower->GetTransform().GetPosition(), glm::vec3(3, 3.5f, 0));
    Destroy(player);
    Frames(1);
    // Nobody reset the player by hand: destroying its object is enough, and the follower stays at
    // its last place, (3, 4) + (0, -0.5).
    EXPECT_EQ(FollowPlayerBehavior::GetPlayer(), nullptr);
    EXPECT_EQ(follower->GetTransform().GetPosition(), glm::vec3(3, 3.5f, 0));
}
