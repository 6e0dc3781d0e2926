// Pointers and selection: which graphic a point hits (drawing order, canvas sort order, masks, groups),
// clicks from injected mouse and touch input, and keyboard / gamepad navigation with explicit neighbours.
#include <gtest/gtest.h>

#include "platform/ui/Selectable.h"
#include "UiFixture.h"

using namespace engine;

namespace {

class EventSystemTest : public uitest::UiTest {
protected:
    Button& MakeButton(Component& parent, glm::vec2 pos, const char* name, int* clicks = nullptr) {
        UIImage& img = Image(parent, {0.5f, 0.5f}, pos, {200, 120}, name);
        auto* b = img.GetGameObject().AddComponent<Button>();
        if (clicks) b->onClick.Subscribe([clicks] { ++*clicks; });
        return *b;
    }
    GameObject* Hit(glm::vec2 p) { return EventSystem::Raycast(p).gameObject; }
    GameObject* Selected() { return EventSystem::Current()->GetCurrentSelectedGameObject(); }
};

// A selection observer: counts select / deselect.
class SelectProbe final : public Component, public ISelectHandler, public IDeselectHandler {
public:
    int selects = 0, deselects = 0;
    void OnSelect() override { ++selects; }
    void OnDeselect() override { ++deselects; }
};

}  // namespace

TEST_F(EventSystemTest, RaycastTakesTheTopmostThroughMasksAndGroups) {
    Canvas* low = MakeCanvas(0);
    UIImage& back = Image(*low, {0.5f, 0.5f}, {0, 0}, {600, 600}, "back");
    UIImage& front = Image(*low, {0.5f, 0.5f}, {100, 0}, {200, 200}, "front");  // later sibling: on top
    EXPECT_EQ(Hit({640, 960}), &front.GetGameObject());
    EXPECT_EQ(Hit({400, 960}), &back.GetGameObject());
    EXPECT_EQ(Hit({10, 10}), nullptr);

    front.SetRaycastTarget(false);
    EXPECT_EQ(Hit({640, 960}), &back.GetGameObject()) << "not a raycast target";
    front.SetRaycastTarget(true);

    // A canvas of higher sort order wins even when it was made first... and made later with a lower
    // order, it loses.
    Canvas* high = MakeCanvas(5);
    UIImage& over = Image(*high, {0.5f, 0.5f}, {100, 0}, {50, 50}, "over");
    EXPECT_EQ(Hit({640, 960}), &over.GetGameObject());
    high->SetSortOrder(-1);
    EXPECT_EQ(Hit({640, 960}), &front.GetGameObject());
    high->SetSortOrder(5);

    // A group that does not block raycasts lets the pointer through to what is below.
    auto* group = over.GetGameObject().AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(Hit({640, 960}), &front.GetGameObject());
    group->SetBlocksRaycasts(true);
    // A disabled canvas is out of raycasts.
    high->SetEnabled(false);
    EXPECT_EQ(Hit({640, 960}), &front.GetGameObject());
    high->SetEnabled(true);

    // A mask with insets: its children hit only inside the clipped area.
    UIImage& window = Image(*low, {0.5f, 0.5f}, {0, -500}, {400, 200}, "window");  // x 340..740, y 360..560
    auto* mask = window.GetGameObject().AddComponent<RectMask>();
    mask->SetPadding({50, 0, 100, 0});                                              // clip x 390..640
    UIImage& row = Image(window, {0.5f, 0.5f}, {0, 0}, {1000, 100}, "row");
    std::vector<RaycastHit> all;
    EventSystem::RaycastAll({400, 460}, all);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].gameObject, &row.GetGameObject()) << "topmost first";
    EXPECT_EQ(all[1].gameObject, &window.GetGameObject());
    EXPECT_EQ(Hit({370, 460}), &window.GetGameObject()) << "left inset clips the row";
    EXPECT_EQ(Hit({700, 460}), &window.GetGameObject()) << "right inset clips the row";
    EXPECT_EQ(Hit({100, 460}), nullptr) << "the row's part outside the mask does not hit";
}

TEST_F(EventSystemTest, ClicksFromMouseAndTouch) {
    Canvas* canvas = MakeCanvas();
    int clicks = 0, pressClicks = 0;
    Button& button = MakeButton(*canvas, {0, 0}, "button", &clicks);  // x 440..640, y 900..1020
    UIImage& pauseImg = Image(*canvas, {0.5f, 0.5f}, {0, 400}, {200, 120}, "pause");
    auto* pause = pauseImg.GetGameObject().AddComponent<PressButton>();
    pause->onClick.Subscribe([&] { ++pressClicks; });
    std::vector<std::string> sounds;
    Button::SetClickSound("ui/tick", [&](const std::string& s) { sounds.push_back(s); });

    Click({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sounds, std::vector<std::string>{"ui/tick"}) << "the run's click sound, as it was given";
    EXPECT_EQ(Selected(), &button.GetGameObject()) << "a press selects the button";

    // Pressed on the button, released elsewhere: no click.
    input.InjectMouseMove({540, 960});
    input.InjectMouseButton(MouseButton::Left, true);
    Frames(1);
    input.InjectMouseMove({100, 100});
    input.InjectMouseButton(MouseButton::Left, false);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Selected(), &button.GetGameObject());
    Click({100, 100});
    EXPECT_EQ(Selected(), nullptr) << "a press on nothing clears the selection";

    // The pointer-down variant clicks on the press, before the release.
    input.InjectMouseMove({540, 1360});
    input.InjectMouseButton(MouseButton::Left, true);
    Frames(1);
    EXPECT_EQ(pressClicks, 1);
    input.InjectMouseButton(MouseButton::Left, false);
    Frames(1);
    EXPECT_EQ(pressClicks, 1);

    // Touch: one contact, one click; two fingers on two buttons each count once.
    input.InjectTouchDown(7, {540, 960});
    Frames(1);
    input.InjectTouchUp(7, {540, 960});
    Frames(1);
    EXPECT_EQ(clicks, 2);
    input.InjectTouchDown(1, {540, 960});
    input.InjectTouchDown(2, {540, 1360});
    Frames(1);
    input.InjectTouchUp(1, {540, 960});
    input.InjectTouchUp(2, {540, 1360});
    Frames(2);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(pressClicks, 2);

    // Not interactable (itself or through a group): no click, no sound.
    button.SetInteractable(false);
    Click({540, 960});
    EXPECT_EQ(clicks, 3);
    button.SetInteractable(true);
    auto* group = canvas->GetGameObject().AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Click({540, 960});
    EXPECT_EQ(clicks, 3);
    group->SetInteractable(true);
    Click({540, 960});
    EXPECT_EQ(clicks, 4);
    EXPECT_EQ(sounds.size(), 6u);

    // A button that plays its own sound (or none) clicks silently; so does every button of a run
    // without a click sound.
    button.playsClickSound = false;
    Click({540, 960});
    button.playsClickSound = true;
    Button::SetClickSound("", [&](const std::string& s) { sounds.push_back(s); });
    Click({540, 960});
    EXPECT_EQ(clicks, 6);
    EXPECT_EQ(sounds.size(), 6u);
    Button::SetClickSound("", nullptr);

    // A destroyed button in the middle of a press gets nothing more and breaks nothing.
    input.InjectMouseButton(MouseButton::Left, true);
    Frames(1);
    Destroy(&button.GetGameObject());
    input.InjectMouseButton(MouseButton::Left, false);
    Frames(2);
    EXPECT_EQ(clicks, 6);
}

// Pointers raycast on their events only; a press always sees the UI as it is, so a button that appears
// under a mouse at rest takes the click, and one that goes away under it takes none.
TEST_F(EventSystemTest, APressAtRestSeesTheUiAsItIsNow) {
    Canvas* canvas = MakeCanvas();
    input.InjectMouseMove({540, 960});
    Frames(2);  // the mouse rests over nothing
    int clicks = 0;
    Button& button = MakeButton(*canvas, {0, 0}, "button", &clicks);  // x 440..640, y 900..1020
    Frames(2);
    input.InjectMouseButton(MouseButton::Left, true);
    Frames(1);
    input.InjectMouseButton(MouseButton::Left, false);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    button.GetGameObject().SetActive(false);
    Frames(2);
    input.InjectMouseButton(MouseButton::Left, true);
    Frames(1);
    input.InjectMouseButton(MouseButton::Left, false);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(EventSystem::Current()->IsPointerOverUI(kMousePointerId));
}

TEST_F(EventSystemTest, NavigationAutomaticAndExplicit) {
    Canvas* canvas = MakeCanvas();
    int clicksB = 0;
    // a b
    // c   (c is not interactable: a thing one cannot afford)
    Button& a = MakeButton(*canvas, {-150, 0}, "a");
    Button& b = MakeButton(*canvas, {150, 0}, "b", &clicksB);
    Button& c = MakeButton(*canvas, {-150, -200}, "c");
    c.SetInteractable(false);
    auto* probe = c.GetGameObject().AddComponent<SelectProbe>();
    EventSystem* es = EventSystem::Current();
    es->SetFirstSelectedGameObject(&a.GetGameObject());

    // The first move with nothing selected selects the first selected object.
    input.InjectKeyTap(Key::RightArrow);
    Frames(1);
    EXPECT_EQ(Selected(), &a.GetGameObject());
    input.InjectKeyTap(Key::RightArrow);
    Frames(1);
    EXPECT_EQ(Selected(), &b.GetGameObject());
    EXPECT_TRUE(b.IsSelected());
    EXPECT_FALSE(a.IsSelected());
    input.InjectKeyTap(Key::Enter);
    Frames(1);
    EXPECT_EQ(clicksB, 1) << "submit clicks the selected button";

    // Left from b reaches a; down from a reaches c although it cannot be pressed.
    input.InjectKeyTap(Key::LeftArrow);
    Frames(1);
    input.InjectKeyTap(Key::DownArrow);
    Frames(1);
    EXPECT_EQ(Selected(), &c.GetGameObject());
    EXPECT_EQ(probe->selects, 1);
    EXPECT_EQ(c.CurrentState(), Selectable::SelectionState::Disabled);

    // Explicit neighbours are taken as given: up from c goes to b, left goes nowhere.
    c.navigation.mode = Navigation::Mode::Explicit;
    c.navigation.selectOnUp = &b;
    const int pad = input.InjectGamepadConnected();
    Frames(1);
    input.InjectGamepadButton(pad, GamepadButton::DpadUp, true);
    Frames(1);
    input.InjectGamepadButton(pad, GamepadButton::DpadUp, false);
    Frames(1);
    EXPECT_EQ(Selected(), &b.GetGameObject()) << "explicit up";
    EXPECT_EQ(probe->deselects, 1);
    es->SetSelectedGameObject(&c.GetGameObject());
    input.InjectKeyTap(Key::LeftArrow);
    Frames(1);
    EXPECT_EQ(Selected(), &c.GetGameObject()) << "no explicit left neighbour: stays";

    // A held key repeats after the delay (0.5 s), then every 0.1 s: real time, also while paused.
    es->SetSelectedGameObject(&a.GetGameObject());
    c.navigation.mode = Navigation::Mode::Automatic;
    int moves = 0;
    a.GetGameObject().AddComponent<SelectProbe>();
    Time::SetTimeScale(0);
    input.InjectKey(Key::RightArrow, true);
    for (int i = 0; i < 40; ++i) {  // 2/3 s
        Frames(1);
        if (Selected() == &b.GetGameObject()) {
            ++moves;
            es->SetSelectedGameObject(&a.GetGameObject());
        }
    }
    input.InjectKey(Key::RightArrow, false);
    Frames(1);
    EXPECT_EQ(moves, 3) << "the press, the repeat at 0.5 s and the one at 0.6 s";

    // Cancel reaches the selection's handlers and the event.
    int cancels = 0;
    es->onCancel.Subscribe([&] { ++cancels; });
    input.InjectKeyTap(Key::Escape);
    input.InjectGamepadButton(pad, GamepadButton::East, true);
    Frames(1);
    EXPECT_EQ(cancels, 1) << "escape and the east button in one frame: one cancel";
}
