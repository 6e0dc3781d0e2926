// The controls driven through injected pointers: the on-screen joystick in its three placements with a
// dead zone, the slider, the toggle and the scroll view; and what the canvas draws (mask clipping, group
// alpha, one batch per texture run).
#include <gtest/gtest.h>

#include <cmath>

#include <fmt/format.h>

#include "platform/render/DrawList.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "UiFixture.h"

using namespace engine;

namespace {

class ControlsTest : public uitest::UiTest {
protected:
    // A joystick zone over the lower-left quarter; the 300x300 ring's centre at screen (300, 400).
    OnScreenJoystick& MakeStick(OnScreenJoystick::Placement placement, float deadZone) {
        Canvas* canvas = MakeCanvas();
        UIImage& zone = Image(*canvas, {0, 0}, {270, 480}, {540, 960}, "zone");
        zone.SetColor(Color::Clear());
        auto* stick = zone.GetGameObject().AddComponent<OnScreenJoystick>();
        UIImage& ring = Image(zone, {0, 0}, {300, 400}, {300, 300}, "ring");
        UIImage& knob = Image(ring, {0.5f, 0.5f}, {0, 0}, {120, 120}, "knob");
        ring.SetRaycastTarget(false);
        knob.SetRaycastTarget(false);
        stick->placement = placement;
        stick->deadZone = deadZone;
        stick->handleRange = 0.8f;
        stick->SetBackground(&ring.GetRectTransform());
        stick->SetHandle(&knob.GetRectTransform());
        return *stick;
    }
    static glm::vec2 RingCentre(OnScreenJoystick& s) {
        RectTransform& bg = *s.GetBackground();
        return bg.LocalToScreenPoint(bg.GetRect().Center());
    }
};

}  // namespace

TEST_F(ControlsTest, JoystickPlacementsAndDeadZone) {
    struct Case {
        OnScreenJoystick::Placement placement;
        glm::vec2 press, drag;
        glm::vec2 value;           // expected while dragged
        glm::vec2 ringWhileHeld;   // ring centre while dragged
    };
    using P = OnScreenJoystick::Placement;
    const Case cases[] = {
        // Fixed: the ring stays; 75 px right of its centre is half the 150 px radius.
        {P::Fixed, {300, 400}, {375, 400}, {0.5f, 0}, {300, 400}},
        // Fixed, pressed off the ring: steering counts from the ring's centre, clamped to length 1.
        {P::Fixed, {100, 700}, {100, 700}, glm::normalize(glm::vec2(-200, 300)), {300, 400}},
        // Floating: the ring jumps under the press and stays while the finger moves away.
        {P::Floating, {200, 200}, {200, 500}, {0, 1}, {200, 200}},
        // Dynamic: beyond the ring, the ring follows so the finger is on its edge.
        {P::Dynamic, {200, 200}, {200, 500}, {0, 1}, {200, 350}},
    };
    for (const Case& c : cases) {
        OnScreenJoystick& stick = MakeStick(c.placement, 0.f);
        input.InjectTouchDown(1, c.press);
        Frames(1);
        EXPECT_TRUE(stick.IsPressed());
        input.InjectTouchMove(1, c.drag);
        Frames(1);
        const std::string what = fmt::format("placement {}", int(c.placement));
        EXPECT_NEAR(stick.Horizontal(), c.value.x, 1e-3f) << what;
        EXPECT_NEAR(stick.Vertical(), c.value.y, 1e-3f) << what;
        EXPECT_LE(glm::length(stick.Value()), 1.0001f);
        const glm::vec2 ring = RingCentre(stick);
        EXPECT_NEAR(ring.x, c.ringWhileHeld.x, 0.01f) << what;
        EXPECT_NEAR(ring.y, c.ringWhileHeld.y, 0.01f) << what;
        // The handle sits at range x radius x value (in the ring's units).
        const glm::vec2 knob = stick.GetHandle()->GetAnchoredPosition();
        EXPECT_NEAR(knob.x, 0.8f * 150 * c.value.x, 0.01f) << what;
        EXPECT_NEAR(knob.y, 0.8f * 150 * c.value.y, 0.01f) << what;
        input.InjectTouchUp(1, c.drag);
        Frames(1);
        EXPECT_FALSE(stick.IsPressed());
        EXPECT_EQ(stick.Value(), glm::vec2(0));
        const glm::vec2 home = RingCentre(stick);
        EXPECT_NEAR(home.x, 300, 0.01f) << what << ": back home on release";
        EXPECT_NEAR(home.y, 400, 0.01f) << what;
        Destroy(&stick.GetTransform().GetParent()->GetGameObject());
        Destroy(&EventSystem::Current()->GetGameObject());
        Frames(1);
    }

    // Dead zone 0.2 of the 150 px radius: 30 px in is still zero, 31 px is not.
    OnScreenJoystick& stick = MakeStick(P::Fixed, 0.2f);
    input.InjectMouseMove({330, 400});
    input.InjectMouseButton(MouseButton::Left, true);
    Frames(1);
    EXPECT_EQ(stick.Value(), glm::vec2(0)) << "exactly at the dead zone";
    input.InjectMouseMove({331, 400});
    Frames(1);
    EXPECT_NEAR(stick.Horizontal(), 31.f / 150.f, 1e-4f);
    // Hiding releases the stick.
    stick.Hide();
    EXPECT_FALSE(stick.IsShown());
    EXPECT_EQ(stick.Value(), glm::vec2(0));
    input.InjectMouseButton(MouseButton::Left, false);
    Frames(1);
    stick.Show();
    EXPECT_TRUE(stick.IsShown());
}

TEST_F(ControlsTest, SliderToggleAndScrollView) {
    Canvas* canvas = MakeCanvas();
    // Slider: a 400-wide track at x 340..740 with a fill over its area.
    UIImage& track = Image(*canvas, {0.5f, 0.5f}, {0, 400}, {400, 40}, "track");
    auto* slider = track.GetGameObject().AddComponent<Slider>();
    RectTransform& fill = RectTransform::Create("fill", &track.GetRectTransform());
    fill.SetAnchors({0, 0}, {0, 1});
    fill.SetSizeDelta({0, 0});
    fill.GetGameObject().AddComponent<UIImage>()->SetRaycastTarget(false);
    slider->SetFillRect(&fill);
    float last = -1;
    slider->onValueChanged.Subscribe([&](float v) { last = v; });
    Click({440, 1360});
    EXPECT_NEAR(slider->GetValue(), 0.25f, 1e-4f);
    EXPECT_NEAR(last, 0.25f, 1e-4f);
    EXPECT_NEAR(fill.GetWidth(), 100, 1e-3f);
    input.InjectMouseButton(MouseButton::Left, true);
    Frames(1);
    input.InjectMouseMove({900, 1360});
    Frames(1);
    input.InjectMouseButton(MouseButton::Left, false);
    Frames(1);
    EXPECT_FLOAT_EQ(slider->GetValue(), 1.f) << "dragged past the end: clamped";
    slider->Select();
    input.InjectKeyTap(Key::LeftArrow);
    Frames(1);
    EXPECT_NEAR(slider->GetValue(), 0.9f, 1e-4f) << "left steps down a tenth";

    // Toggle with a check mark.
    UIImage& box = Image(*canvas, {0.5f, 0.5f}, {0, 200}, {120, 120}, "box");
    auto* toggle = box.GetGameObject().AddComponent<Toggle>();
    UIImage& check = Image(box, {0.5f, 0.5f}, {0, 0}, {80, 80}, "check");
    check.SetRaycastTarget(false);
    toggle->SetGraphic(&check);
    EXPECT_FALSE(check.IsEnabled());
    int changes = 0;
    toggle->onValueChanged.Subscribe([&](bool) { ++changes; });
    Click({540, 1160});
    EXPECT_TRUE(toggle->GetIsOn());
    EXPECT_TRUE(check.IsEnabled());
    Click({540, 1160});
    EXPECT_FALSE(toggle->GetIsOn());
    EXPECT_EQ(changes, 2);

    // Scroll view: a 400x400 viewport over a column of ten 100-high rows (1000 high).
    UIImage& view = Image(*canvas, {0.5f, 0.5f}, {0, -400}, {400, 400}, "view");  // y 360..760
    view.GetGameObject().AddComponent<RectMask>();
    auto* scroll = view.GetGameObject().AddComponent<ScrollRect>();
    scroll->movementType = ScrollRect::MovementType::Clamped;
    RectTransform& content = RectTransform::Create("content", &view.GetRectTransform());
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 0});
    auto* column = content.GetGameObject().AddComponent<VerticalLayoutGroup>();
    column->fitContent = true;
    column->controlChildCrossSize = true;
    for (int i = 0; i < 10; ++i) Image(content, {0, 0}, {0, 0}, {0, 100}, "row").SetRaycastTarget(false);
    scroll->SetContent(&content);
    Frames(1);
    EXPECT_FLOAT_EQ(content.GetHeight(), 1000);
    EXPECT_NEAR(scroll->GetNormalizedPosition().y, 1.f, 1e-4f) << "starts at the top";

    // Drag up by 200 px: the content follows the finger from where the drag began (past the 10 px
    // threshold, at the first move of 20 px), so it moves 180.
    input.InjectMouseMove({540, 500});
    input.InjectMouseButton(MouseButton::Left, true);
    Frames(1);
    for (int y = 520; y <= 700; y += 20) {
        input.InjectMouseMove({540, float(y)});
        Frames(1);
    }
    EXPECT_NEAR(content.GetAnchoredPosition().y, 180, 1e-3f);
    input.InjectMouseButton(MouseButton::Left, false);
    Frames(1);
    const float released = content.GetAnchoredPosition().y;
    Frames(10);
    EXPECT_GT(content.GetAnchoredPosition().y, released) << "inertia carries it on";
    Frames(300);
    EXPECT_EQ(scroll->GetVelocity(), glm::vec2(0)) << "and it comes to rest";
    EXPECT_LE(content.GetAnchoredPosition().y, 600.f + 1e-3f) << "clamped at the bottom end";

    // The wheel: one notch towards the user moves 40 units down the list; clamped at the ends.
    scroll->SetNormalizedPosition({0, 1});
    EXPECT_NEAR(content.GetAnchoredPosition().y, 0, 1e-3f);
    input.InjectMouseMove({540, 560});
    input.InjectMouseWheel({0, -1});
    Frames(1);
    EXPECT_NEAR(content.GetAnchoredPosition().y, 40, 1e-3f);
    input.InjectMouseWheel({0, 5});
    Frames(1);
    EXPECT_NEAR(content.GetAnchoredPosition().y, 0, 1e-3f);
}

TEST_F(ControlsTest, DrawingClipsToMasksAndAppliesGroupAlpha) {
    Canvas* canvas = MakeCanvas();
    UIImage& window = Image(*canvas, {0, 0}, {300, 300}, {200, 200}, "window");  // x 200..400
    auto* mask = window.GetGameObject().AddComponent<RectMask>();
    mask->SetPadding({0, 0, 50, 0});                                        // clips at x 350
    UIImage& wide = Image(window, {0.5f, 0.5f}, {0, 0}, {400, 100}, "wide");  // x 100..500
    wide.SetColor(Color(1, 0, 0, 1));
    auto* group = window.GetGameObject().AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    UIText& label = *RectTransform::Create("label", &RectTransform::Of(canvas->GetGameObject())).GetGameObject().AddComponent<UIText>();
    label.SetText("Play \xE5\xBC\x80\xE5\xA7\x8B");  // Play 开始
    Frames(1);

    DrawList list;
    const int quads = UISystem::Collect(list, renderer->Backend());
    std::vector<SpriteVertex> vertices;
    std::vector<DrawBatch> batches;
    list.Build(vertices, batches);
    ASSERT_EQ(int(vertices.size()), quads * 4);
    // Find the red quad: clipped to x 200..350 and half transparent.
    bool found = false;
    for (size_t q = 0; q < vertices.size(); q += 4) {
        if ((vertices[q].color & 0xFF) != 255 || ((vertices[q].color >> 8) & 0xFF) != 0) continue;
        found = true;
        float mnx = 1e9f, mxx = -1e9f;
        for (int k = 0; k < 4; ++k) {
            mnx = std::min(mnx, vertices[q + k].position.x);
            mxx = std::max(mxx, vertices[q + k].position.x);
        }
        EXPECT_NEAR(mnx, 200, 1e-3f);
        EXPECT_NEAR(mxx, 350, 1e-3f);
        EXPECT_NEAR(float(vertices[q].color >> 24), 128, 1) << "group alpha 0.5";
    }
    EXPECT_TRUE(found);
    EXPECT_GE(quads, 2 + 6) << "two rectangles and the glyphs of both scripts";
    EXPECT_LE(batches.size(), 3u) << "white rectangles batch; the text is one more run";
    EXPECT_GT(label.GetPreferredWidth(), 0.f);

    // A group at alpha 0 draws nothing below it.
    group->SetAlpha(0);
    DrawList none;
    EXPECT_EQ(UISystem::Collect(none, renderer->Backend()), quads - 2);
}
