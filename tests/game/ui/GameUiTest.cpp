// The game's UI pieces over the toolkit: selection arrows following input switches made with injected
// devices, the game's joystick feeding the input service, the UI easing overloads, the extensions, and the
// currency indicator following its record.
#include <gtest/gtest.h>

#include "game/flow/GameController.h"
#include "game/input/InputManager.h"
#include "game/save/CurrencySave.h"
#include "game/save/SaveService.h"
#include "game/ui/ColorExtensions.h"
#include "game/ui/CurrencyIndicator.h"
#include "game/ui/HighlightableButtonUI.h"
#include "game/ui/HighlightsParentBehavior.h"
#include "game/ui/JoystickBehavior.h"
#include "game/ui/RectTransformExtensions.h"
#include "game/ui/UiEasingExtensions.h"
#include "platform/core/Template.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFixture.h"

using namespace engine;
using namespace nf;

namespace {

// Runs the game's UI components on a test canvas, where each test builds its objects, injects
// input or changes data, steps frames, and then checks positions, scales, colours and text. Input
// goes through the fixture's injected system into an InputManager, whose service the tests reach
// directly and components find through GameController's registry. That registry is static state
// shared by all tests, so it is cleared before and after each one. Work that depends on time or
// input needs Frames() between the action and the check, while several event-driven changes are
// checked at once with no frame in between.
class GameUiTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameController::ClearRegistry();
    }
    // The registry is cleared last, so what a test registered can still be looked up while the
    // base teardown runs.
    void TearDown() override {
        UiTest::TearDown();
        GameController::ClearRegistry();
    }
    // Pass null highlights when a test shows no arrows. The registry receives only the address of
    // the component's service, so the registration is good only while the "Input" object lives.
    // Call this before creating anything that looks the service up at creation, such as the
    // joystick.
    InputManager* MakeInput(IHighlights* highlights) {
        auto* manager = GameObject::Create("Input")->AddComponent<InputManager>(highlights, &input);
        GameController::RegisterInputManager(&manager->Service());  // as the run services do
        return manager;
    }
    // Local {0, 0} is the rect's pivot, so for an arrow this gives the screen position of its tip,
    // whatever its size or mirroring.
    static glm::vec2 ScreenOf(RectTransform& rt) { return rt.LocalToScreenPoint({0, 0}); }

    // Both arrows are made from this one template. It is a fixture member because the highlights
    // component is given its address, and must therefore find it alive for the whole test.
    // Raycasts are off so that an arrow cannot take a click meant for what lies under it.
    Template arrow{"Arrow", [](GameObject& root) {
                       RectTransform& rt = RectTransform::Of(root);
                       rt.SetPivot({1.f, 0.5f});  // the tip touches the button's edge
                       rt.SetSizeDelta({60, 80});
                       root.AddComponent<UIImage>()->SetRaycastTarget(false);
                   }};
};

}  // namespace

TEST_F(GameUiTest, ArrowsFollowSelectionAndInputSwitches) {
    Canvas* canvas = MakeCanvas();
    RectTransform& layer = RectTransform::Create("Highlights", &RectTransform::Of(canvas->GetGameObject()));
    layer.SetAnchors({0, 0}, {1, 1});
    layer.SetSizeDelta({0, 0});
    auto* highlights = layer.GetGameObject().AddComponent<HighlightsParentBehavior>(&arrow);
    InputManager* manager = MakeInput(highlights);
    std::vector<std::pair<InputType, InputType>> changes;
    manager->Service().onInputChanged.Subscribe([&](InputType a, InputType b) { changes.emplace_back(a, b); });
    ASSERT_EQ(manager->Service().ActiveInput(), InputType::UIJoystick);

    // Positions are offsets from the canvas centre, which is at (540, 960) on screen. For a, 540 -
    // 200 = 340, and half the width of 300 either side gives 190..490.
    auto makeButton = [&](glm::vec2 pos, const char* name) {
        UIImage& img = Image(*canvas, {0.5f, 0.5f}, pos, {300, 140}, name);
        img.GetGameObject().AddComponent<Button>();
        return img.GetGameObject().AddComponent<HighlightableButtonUI>();
    };
    HighlightableButtonUI* a = makeButton({-200, 0}, "a");  // x 190..490, y 890..1030
    HighlightableButtonUI* b = makeButton({200, 0}, "b");   // x 590..890
    EventSystem* es = EventSystem::Current();
    // Highlighting is driven through the event system's selection, not by calling the button, and
    // takes effect without a frame passing.
    es->SetSelectedGameObject(&a->GetGameObject());
    ASSERT_TRUE(a->IsHighlighted());
    RectTransform* left = highlights->LeftArrow();
    RectTransform* right = highlights->RightArrow();
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->GetTransform().GetLocalScale(), glm::vec3(0)) << "touch: no arrows shown";
    EXPECT_EQ(left->ParentRectTransform(), &layer) << "handed back to the highlights object";
    EXPECT_NEAR(ScreenOf(*left).x, 190, 1e-3f);
    EXPECT_NEAR(ScreenOf(*left).y, 960, 1e-3f);
    EXPECT_NEAR(ScreenOf(*right).x, 490, 1e-3f);

    // A key press switches to the keyboard once, and the same arrows appear.
    input.InjectKey(Key::RightArrow, true);
    Frames(1);
    input.InjectKey(Key::RightArrow, false);
    Frames(1);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(InputType::UIJoystick, InputType::Keyboard));
    EXPECT_TRUE(b->IsHighlighted()) << "the same press navigated right";
    EXPECT_FALSE(a->IsHighlighted());
    // The selection has moved from a to b, so the arrows are asked for again instead of trusting
    // the pointers read earlier.
    left = highlights->LeftArrow();
    right = highlights->RightArrow();
    EXPECT_EQ(left->GetTransform().GetLocalScale(), glm::vec3(1, 1, 1));
    // The negative x scale flips the arrow around its pivot, so the tip stays on the button's
    // right edge at 890.
    EXPECT_EQ(right->GetTransform().GetLocalScale(), glm::vec3(-1, 1, 1)) << "mirrored";
    EXPECT_NEAR(ScreenOf(*left).x, 590, 1e-3f);
    EXPECT_NEAR(ScreenOf(*right).x, 890, 1e-3f);

    // The button moves: the arrows follow.
    RectTransformExtensions::SetAnchoredPositionY(RectTransform::Of(b->GetGameObject()), 100);
    // The button's centre is now 960 + 100 = 1060 on screen, and the arrows must arrive there with
    // no new selection being made.
    Frames(2);
    EXPECT_NEAR(ScreenOf(*left).y, 1060, 1e-3f);

    // A gamepad's button switches to the gamepad; a mouse click back to touch hides the arrows.
    const int pad = input.InjectGamepadConnected();
    Frames(1);
    input.InjectGamepadButton(pad, GamepadButton::North, true);
    Frames(1);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].second, InputType::Gamepad);
    input.InjectGamepadButton(pad, GamepadButton::North, false);
    // The point (10, 10) lies far outside both buttons, so this click also clears the selection.
    // The gamepad release in the same frame must not count as one more switch.
    input.InjectMouseMove({10, 10});
    input.InjectMouseButton(MouseButton::Left, true);
    Frames(1);
    input.InjectMouseButton(MouseButton::Left, false);
    Frames(1);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[2], std::make_pair(InputType::Gamepad, InputType::UIJoystick));
    EXPECT_FALSE(b->IsHighlighted()) << "the click on nothing cleared the selection";
    EXPECT_FALSE(left->GetGameObject().ActiveSelf()) << "arrows back in the pool";

    // Deactivating the highlighted button stops its highlight.
    es->SetSelectedGameObject(&a->GetGameObject());
    ASSERT_TRUE(a->IsHighlighted());
    // No frame is stepped before the checks, so the highlight has to end during the deactivation
    // itself.
    a->GetGameObject().SetActive(false);
    EXPECT_FALSE(a->IsHighlighted());
    EXPECT_EQ(highlights->HighlightedButton(), nullptr);
}

TEST_F(GameUiTest, JoystickFeedsTheInputService) {
    // The input service has to be registered before the stick is created, because the stick
    // registers itself with it at creation.
    InputManager* manager = MakeInput(nullptr);
    Canvas* canvas = MakeCanvas();
    // Centred at (540, 480) with size 1080 x 960, the zone covers x 0..1080 and y 0..960. It is
    // fully transparent yet still receives the touches, and the two images on it have raycasts off
    // so that they do not intercept them.
    UIImage& zone = Image(*canvas, {0, 0}, {540, 480}, {1080, 960}, "zone");  // the lower half
    zone.SetColor(Color::Clear());
    auto* group = zone.GetGameObject().AddComponent<CanvasGroup>();
    UIImage& bg = Image(zone, {0.5f, 0.5f}, {0, 0}, {300, 300}, "bg");
    UIImage& knob = Image(bg, {0.5f, 0.5f}, {0, 0}, {120, 120}, "knob");
    bg.SetRaycastTarget(false);
    knob.SetRaycastTarget(false);
    auto* stick = zone.GetGameObject().AddComponent<JoystickBehavior>(canvas, group, &bg, &knob);
    // Both settings are fractions of the background's half size, 150 px here: the dead zone is 15
    // px and the knob travels at most 75 px.
    stick->deadZone = 0.1f;
    stick->handleRange = 0.5f;
    EXPECT_EQ(manager->Service().Joystick(), stick) << "registered at creation";
    int used = 0;
    stick->OnBeingUsed.Subscribe([&] { ++used; });

    // The press puts the background under the finger.
    input.InjectTouchDown(1, {200, 300});
    Frames(1);
    EXPECT_EQ(used, 1);
    const glm::vec2 c = bg.GetRectTransform().LocalToScreenPoint({0, 0});
    EXPECT_NEAR(c.x, 200, 1e-3f);
    EXPECT_NEAR(c.y, 300, 1e-3f);
    // Exactly at the dead zone (0.1 x 150 px): zero.
    input.InjectTouchMove(1, {215, 300});
    Frames(1);
    EXPECT_EQ(stick->Value(), glm::vec2(0));
    // Twice the half size: unit length, handle at range x half size.
    input.InjectTouchMove(1, {200, 600});
    Frames(2);
    EXPECT_NEAR(stick->Value().y, 1.f, 1e-5f);
    EXPECT_NEAR(knob.GetRectTransform().GetAnchoredPosition().y, 0.5f * 150, 1e-3f);
    EXPECT_NEAR(manager->Service().MovementValue().y, 1.f, 1e-5f) << "the service reads it while touch is active";
    input.InjectTouchUp(1, {200, 600});
    Frames(1);
    EXPECT_EQ(stick->Value(), glm::vec2(0));
    EXPECT_FALSE(stick->IsBeingUsed());

    // Keys take over: the service disables the joystick (alpha 0).
    input.InjectKey(Key::W, true);
    Frames(2);
    EXPECT_EQ(manager->Service().ActiveInput(), InputType::Keyboard);
    EXPECT_FALSE(stick->IsEnabled());
    EXPECT_FLOAT_EQ(group->GetAlpha(), 0.f);
    input.InjectKey(Key::W, false);

    // The service holds a pointer to the stick, so destroying the stick must also reset that
    // pointer to null.
    Destroy(&zone.GetGameObject());
    Frames(1);
    EXPECT_EQ(manager->Service().Joystick(), nullptr) << "removed by its destruction hook";
}

TEST_F(GameUiTest, EasingOverloadsAndExtensions) {
    Canvas* canvas = MakeCanvas();
    UIImage& img = Image(*canvas, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* group = img.GetGameObject().AddComponent<CanvasGroup>();
    RectTransform& rt = img.GetRectTransform();
    rt.SetAnchoredPosition3D({0, 0, 4});

    // With the game clock stopped, only the eases set to unscaled time can advance. This separates
    // them from the group's fade, which must still be active with alpha 1 after 40 frames.
    Time::SetTimeScale(0);
    // The target's z of 99 is deliberately different from the 4 set above, to show that only x and
    // y are eased.
    EasingExtensions::DoAnchorPosition(rt, {300, -200, 99}, 0.5f).SetUnscaledTime(true);
    EasingExtensions::DoSizeDelta(rt, {200, 50}, 0.5f).SetUnscaledTime(true);
    EasingExtensions::DoAlpha(img, 0.f, 0.5f).SetUnscaledTime(true);
    IEasingCoroutine frozen = EasingExtensions::DoAlpha(*group, 0.f, 0.5f);  // game time: waits
    Frames(10);
    // The current alpha is passed back in, so only the red, green and blue change. The final (0,
    // 1, 0, 0) shows that the fade writes alpha alone and does not restore the colour it started
    // with.
    img.SetColor(Color(0.f, 1.f, 0.f, img.GetColor().a));  // a colour change during the fade is kept
    Frames(30);
    EXPECT_EQ(rt.GetAnchoredPosition(), glm::vec2(300, -200));
    EXPECT_FLOAT_EQ(rt.GetAnchoredPosition3D().z, 4) << "z never changes";
    EXPECT_EQ(rt.GetSizeDelta(), glm::vec2(200, 50));
    EXPECT_EQ(img.GetColor(), Color(0, 1, 0, 0));
    EXPECT_FLOAT_EQ(group->GetAlpha(), 1.f);
    EXPECT_TRUE(frozen.IsActive());
    // The time scale is global, and the next ease runs on game time, so it must be back at 1
    // before that starts.
    Time::SetTimeScale(1);

    // A target destroyed mid-ease is no longer written (and nothing dangles).
    EasingExtensions::DoAlpha(*group, 0.5f, 1.f);
    Frames(5);
    Destroy(&img.GetGameObject());
    Frames(70);

    // Extensions.
    UIImage& other = Image(*canvas, {0.5f, 0.5f}, {10, 20}, {30, 40});
    // These calls take the image itself, while the arrow test passes a RectTransform. Each one
    // changes a single component: x goes from 10 to 5 and y stays 20.
    RectTransformExtensions::SetAnchoredPositionX(other, 5);
    RectTransformExtensions::SetSizeDeltaY(other, 7);
    EXPECT_EQ(other.GetRectTransform().GetAnchoredPosition(), glm::vec2(5, 20));
    EXPECT_EQ(other.GetRectTransform().GetSizeDelta(), glm::vec2(30, 7));
    ColorExtensions::SetAlpha(other, 0.25f);
    EXPECT_EQ(other.GetColor(), Color(1, 1, 1, 0.25f));
    // The overload for a plain colour returns the changed copy, whereas the one for a graphic
    // writes to the graphic.
    EXPECT_EQ(ColorExtensions::SetAlpha(Color(0.1f, 0.2f, 0.3f, 1), 0.5f), Color(0.1f, 0.2f, 0.3f, 0.5f));
    UIStyle style;
    ColorExtensions::SetBorderColor(style, Color::Red());
    EXPECT_EQ(style.borderBottomColor, Color::Red());
    EXPECT_EQ(style.borderLeftColor, Color::Red());
    EXPECT_EQ(style.borderRightColor, Color::Red());
    EXPECT_EQ(style.borderTopColor, Color::Red());
}

TEST_F(GameUiTest, CurrencyIndicatorShowsAndFollowsTheRecord) {
    SaveService saves(SaveSettings{true, false});
    saves.Start();
    // The save service must be registered before the indicator is added, since the indicator is
    // given only the record's name, "gold".
    GameController::RegisterSaveManager(&saves);
    auto gold = saves.GetSave<CurrencySave>("gold");
    gold->Deposit(1250);  // changed before the indicator exists

    Canvas* canvas = MakeCanvas();
    RectTransform& root = Rect(*canvas, {0.5f, 0.5f}, {0, 0}, {400, 100}, "coins");
    UIImage& icon = Image(root, {0.5f, 0.5f}, {-100, 0}, {80, 80}, "icon");  // right edge at -60
    RectTransform& labelRect = Rect(root, {0.5f, 0.5f}, {0, 0}, {100, 80}, "label");  // left edge at -50
    auto* label = labelRect.GetGameObject().AddComponent<UIText>();
    auto* indicator = root.GetGameObject().AddComponent<CurrencyScreenIncicatorBehavior>("gold", label, &icon);
    // Spacing is measured from the authored layout: the label's left edge at -50 minus the icon's
    // right edge at -60 gives 10.
    EXPECT_FLOAT_EQ(indicator->Spacing(), 10.f);
    Frames(1);
    EXPECT_EQ(label->GetText(), "1250");
    // The width is read from the label, not written as a number, so the layout checks hold for
    // whatever font measures the text.
    const float w = label->GetPreferredWidth();
    EXPECT_NEAR(labelRect.GetWidth(), w, 1e-3f);
    EXPECT_NEAR(icon.GetRectTransform().GetAnchoredPosition().x, 40, 1e-3f) << "left: icon x = I/2";
    // The icon fills 0..80 and the gap ends at 90, so a label of width w has its centre at 90 + w
    // / 2.
    EXPECT_NEAR(labelRect.GetAnchoredPosition().x, 80 + 10 + w / 2, 1e-3f);

    // The text is checked with no frame between, so the record's change has to reach the label
    // during the call: 1250 - 250 = 1000.
    gold->Withdraw(250);
    EXPECT_EQ(label->GetText(), "1000");
    Destroy(&root.GetGameObject());
    Frames(1);
    gold->Deposit(5);  // the destroyed indicator is no longer called
    EXPECT_EQ(gold->Amount(), 1005);
    // The service is a local that ends with this test body, before TearDown clears the registry,
    // so its pointer is withdrawn here.
    GameController::RegisterSaveManager(nullptr);
}
