// Trails: points follow the object, expire, and a pooled object's trail starts empty at its new place.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/TrailRenderer.h"

using namespace engine;
using rendertest::RenderTest;

TEST(TrailPath, RecordsPointsFarEnoughApartAndDropsOldOnes) {
    TrailPath p;
    p.Update({0, 0}, 0.0f, 0.5f, 0.1f, true);
    p.Update({0.05f, 0}, 0.1f, 0.5f, 0.1f, true);  // too close
    p.Update({0.2f, 0}, 0.2f, 0.5f, 0.1f, true);
    EXPECT_EQ(p.Points().size(), 2u);
    p.Update({0.2f, 0}, 0.65f, 0.5f, 0.1f, false);  // the first point is 0.65 s old
    ASSERT_EQ(p.Points().size(), 1u);
    EXPECT_FLOAT_EQ(p.Points()[0].position.x, 0.2f);
}

TEST_F(RenderTest, APooledShotsTrailStartsEmptyWhereItIsMovedTo) {
    MakeCamera();
    GameObject* shot = GameObject::Create("Shot");
    auto* trail = shot->AddComponent<TrailRenderer>();
    trail->time = 1.f;
    for (int i = 0; i < 10; ++i) {
        shot->GetTransform().SetPosition({0.2f * i, 0, 0});
        Frames(1);
    }
    EXPECT_EQ(trail->PositionCount(), 10);
    EXPECT_GT(renderer->LastFrame().quads, 0);
    shot->SetActive(false);
    // Out of the pool: activated at its old place, then moved by its owner before the frame is drawn.
    shot->SetActive(true);
    EXPECT_EQ(trail->PositionCount(), 0);
    shot->GetTransform().SetPosition({-2, -3, 0});
    Frames(1);
    ASSERT_EQ(trail->PositionCount(), 1);
    EXPECT_FLOAT_EQ(trail->Path().Points()[0].position.x, -2.f);
    EXPECT_EQ(renderer->LastFrame().quads, 0);  // one point: nothing to draw yet, certainly no streak
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
}

// A ribbon is drawn whole while any of it (its width included) can reach the view, and not at all once it
// lies wholly outside: the camera sees -2.8..2.8 across at size 5.
TEST_F(RenderTest, ATrailOutsideTheViewDrawsNothingAndOneReachingItDrawsWhole) {
    MakeCamera();
    struct Case {
        const char* name;
        float fromX, toX, width;
        bool drawn;
    };
    const Case cases[] = {
        {"inside", -1.f, 1.f, 0.1f, true},
        {"head inside, tail outside", 2.f, 20.f, 0.1f, true},
        {"wholly right of the view", 10.f, 20.f, 0.1f, false},
        {"just outside, its width reaching in", 2.9f, 6.f, 0.5f, true},
        {"passing across the view", -20.f, 20.f, 0.1f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* shot = GameObject::Create("Shot");
        auto* trail = shot->AddComponent<TrailRenderer>();
        trail->time = 100.f;
        trail->startWidth = trail->endWidth = c.width;
        trail->minVertexDistance = 0.f;
        const int steps = 8;
        for (int i = steps; i >= 0; --i) {  // the head ends at fromX
            shot->GetTransform().SetPosition({c.fromX + (c.toX - c.fromX) * float(i) / steps, 0, 0});
            Frames(1);
        }
        ASSERT_GE(trail->PositionCount(), 2);
        EXPECT_EQ(renderer->LastFrame().quads, c.drawn ? trail->PositionCount() - 1 : 0);
        Destroy(shot);
        Frames(1);
    }
}
