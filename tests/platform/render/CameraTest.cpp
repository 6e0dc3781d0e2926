// The orthographic camera: view size from the design aspect, world <-> viewport <-> screen mappings, and
// letterboxing that keeps the aspect whatever the window's shape.
#include <gtest/gtest.h>

#include "RenderFixture.h"

using namespace engine;
using rendertest::RenderTest;

TEST(OrthoView, MapsWorldToViewportAndScreenAndBack) {
    OrthoView v;
    v.position = {10, -4};
    v.orthographicSize = 4.8f;  // 9.6 units tall, 5.4 wide at 540x960
    v.aspect = 0.5625f;
    v.pixelRect = {100, 0, 540, 960};  // letterboxed inside a wider window
    // Half the height times the aspect: 4.8 * 0.5625 = 2.7.
    EXPECT_FLOAT_EQ(v.HalfWidth(), 2.7f);
    const glm::vec3 centre = v.WorldToViewportPoint({10, -4, 3});
    EXPECT_FLOAT_EQ(centre.x, 0.5f);
    EXPECT_FLOAT_EQ(centre.y, 0.5f);
    EXPECT_FLOAT_EQ(centre.z, 3.f);  // z is passed through
    // This is the view's top right corner, 10 + 2.7 and -4 + 4.8. On screen it lands at 100 + 540
    // = 640 and 0 + 960 = 960, so the rectangle's offset is included and y grows upwards.
    const glm::vec3 corner = v.WorldToScreenPoint({12.7f, 0.8f, 0});
    EXPECT_NEAR(corner.x, 640.f, 1e-3f);
    EXPECT_NEAR(corner.y, 960.f, 1e-3f);
    // The last point lies far outside the view, so a mapping that clamped to the viewport would
    // fail the round trip.
    for (glm::vec3 p : {glm::vec3(9, -3, 0), glm::vec3(12.5f, -8.f, 0), glm::vec3(-3, 20, 0)}) {
        const glm::vec3 back = v.ScreenToWorldPoint(v.WorldToScreenPoint(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
        const glm::vec3 back2 = v.ViewportToWorldPoint(v.WorldToViewportPoint(p));
        EXPECT_NEAR(back2.x, p.x, 1e-4f);
    }
}

TEST(OrthoView, LetterboxKeepsTheAspectCentred) {
    struct Case {
        glm::ivec2 window;
        glm::ivec4 rect;
    };
    const float aspect = 540.f / 960.f;
    // A window that is too wide gets side bars: 960 * 0.5625 = 540, leaving (1080 - 540) / 2 = 270
    // on each side. One that is too tall gets bars above and below: 540 / 0.5625 = 960, leaving
    // 120 each. An empty window must give an empty rectangle.
    for (Case c : {Case{{540, 960}, {0, 0, 540, 960}}, Case{{1080, 960}, {270, 0, 540, 960}},
                   Case{{540, 1200}, {0, 120, 540, 960}}, Case{{270, 480}, {0, 0, 270, 480}},
                   Case{{0, 0}, {0, 0, 0, 0}}}) {
        EXPECT_EQ(LetterboxRect(c.window, aspect), c.rect) << c.window.x << "x" << c.window.y;
    }
}

TEST_F(RenderTest, CameraSeesWhereItIsNowAndKeepsItsAspectWhenTheWindowChanges) {
    GameObject* cam = MakeCamera({1, 2, -10}, 3.f);
    Camera* c = cam->GetComponent<Camera>();
    EXPECT_EQ(Camera::Main(), c);
    EXPECT_TRUE(c->IsOrthographic());
    EXPECT_FLOAT_EQ(c->GetAspect(), 0.5625f);
    EXPECT_FLOAT_EQ(c->ViewBounds().extents.x, 3.f * 0.5625f);
    cam->GetTransform().SetPosition({5, 5, -10});
    EXPECT_FLOAT_EQ(c->ViewBounds().center.x, 5.f);
    // World y 8 is the camera's 5 plus the half height of 3, the top edge of the view.
    EXPECT_FLOAT_EQ(c->WorldToViewportPoint({5, 8, 0}).y, 1.f);
    nullBackend->SetDrawableSize({1080, 960});  // the window was widened
    EXPECT_FLOAT_EQ(c->GetAspect(), 0.5625f);
    EXPECT_EQ(c->GetPixelRect(), glm::ivec4(270, 0, 540, 960));
    // The camera's own x maps to the middle of the letterboxed area, 270 + 540 / 2, which is also
    // the middle of the window.
    EXPECT_FLOAT_EQ(c->WorldToScreenPoint({5, 5, 0}).x, 540.f);
    cam->SetActive(false);
    // An inactive camera no longer counts as the main one, so callers must be ready for null.
    EXPECT_EQ(Camera::Main(), nullptr);
}
