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
