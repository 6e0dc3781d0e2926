/*
 * Builds a gallery of UI controls in code and registers it as a scene. BuildGallery sets up the
 * camera and canvas, then calls one builder per area; each builder hangs its nodes under the rect
 * it is given, and later siblings are drawn over earlier ones. ControlsPanel has to run before
 * PopupPanel, because it returns the buttons and the slider that PopupPanel wires with click
 * handlers. The highlights layer comes after both, and the input manager after that, since it is
 * constructed with the highlights component. At run time small components do the live work: one
 * prints the stick's value, one animates the popup, and one opens the popup shortly after the
 * start.
 */
#include "content/scenes/UiTestScene.h"

#include <fmt/format.h>

#include "content/scenes/UiTestLayout.h"
#include "game/flow/GameController.h"
#include "game/input/InputManager.h"
#include "game/ui/HighlightableButtonUI.h"
#include "game/ui/HighlightsParentBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UITween.h"

namespace nf {

using namespace engine;
namespace g = uigallery;

namespace {

// [SECTION] small behaviours of the gallery

// Shows the joystick's value under it.
class StickReadoutBehavior final : public Component {
public:
    // Held as plain Component references and cast back with static_cast in Update, which checks
    // nothing: stick has to be an OnScreenJoystick and text a UIText.
    WeakRef<Component> stick, text;

protected:
    void Update() override {
        auto* s = static_cast<OnScreenJoystick*>(stick.Get());
        auto* t = static_cast<UIText*>(text.Get());
        // The plus flag writes the sign of positive values too, so the text hardly changes width:
        // 0.5 and -0.25 give "+0.50  -0.25". If either object is gone, nothing is written.
        if (s && t) t->SetText(fmt::format("{:+.2f}  {:+.2f}", s->Horizontal(), s->Vertical()));
    }
};

// The popup: opens and closes with a sequence of fade and scale on real time; ends inactive when closed.
class PopupBehavior final : public Component {
public:
    // Can be called in any state: hidden, half closed or already open. It switches the object on,
    // stops whatever sequence is running, and replays the opening from its start values, so a
    // second call on an open popup shows the animation again.
    void Open() {
        GetGameObject().SetActive(true);
        // A close that is still running would go on fading the group out and end by deactivating
        // the popup, so it is stopped before the new start values are set.
        sequence.Kill();
        // Used without a null check here and in Close: the popup's object must carry a
        // CanvasGroup, which PopupPanel adds before this component.
        auto* group = GetGameObject().GetComponent<CanvasGroup>();
        group->SetAlpha(0);
        GetTransform().SetLocalScale({0.6f, 0.6f, 1});
        // Join runs the fade alongside the scale, so the sequence lasts as long as the longer of
        // the two, 0.35 s. The popup is fully opaque after 0.25 s, while OutBack still carries the
        // scale a little past 1 and back.
        sequence = tween::Sequence()
                       .Append(tween::DoScale(GetTransform(), 1.f, 0.35f).SetEase(tween::Ease::OutBack))
                       .Join(tween::DoFade(*group, 1.f, 0.25f))
                       .SetUpdate(true)
                       .SetTarget(&GetGameObject());
    }
    // Sets no start values, unlike Open: the fade and the shrink begin from the current alpha and
    // scale, so closing a popup that is halfway open does not jump.
    void Close() {
        sequence.Kill();
        auto* group = GetGameObject().GetComponent<CanvasGroup>();
        WeakRef<GameObject> self = &GetGameObject();
        // The callback is appended, not joined, so it runs after both 0.2 s tweens. Deactivating
        // the object any earlier would hide the popup before it had faded.
        sequence = tween::Sequence()
                       .Append(tween::DoFade(*group, 0.f, 0.2f))
                       .Join(tween::DoScale(GetTransform(), 0.8f, 0.2f).SetEase(tween::Ease::InQuad))
                       .AppendCallback([self] {
                           // The callback runs later than Close, so it goes through a weak
                           // reference and does nothing if the popup was destroyed meanwhile.
                           if (GameObject* go = self.Get()) go->SetActive(false);
                       })
                       .SetUpdate(true)
                       .SetTarget(&GetGameObject());
    }

private:
    // The latest opening or closing sequence. Both methods kill it before they assign a new one,
    // so two sequences don't drive the same alpha and scale.
    tween::Tween sequence;
};

// Opens the popup a moment after the scene starts, so the gallery shows it (and the screenshot sees it).
class OpenAtStartBehavior final : public Component {
public:
    // Must refer to a PopupBehavior, since Start casts it without a check.
    WeakRef<Component> popup;

protected:
    // The delayed call captures a weak copy of the reference rather than this component, and opens
    // nothing if the popup is gone after 0.1 s. SetUpdate(true) puts the delay on real time, as in
    // the popup's own sequences.
    void Start() override {
        WeakRef<Component> p = popup;
        tween::DelayedCall(0.1f, [p] {
            if (auto* pop = static_cast<PopupBehavior*>(p.Get())) pop->Open();
        }, &GetGameObject()).SetUpdate(true);
    }
};

// [SECTION] builders

RectTransform& Node(RectTransform& parent, const char* name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                    glm::vec2 pivot = {0.5f, 0.5f}) {
    // Both anchors sit on one point of the parent, so size is the node's real size and pos is the
    // offset of its pivot from that point. The main panel, with anchor and pivot (0.5, 1),
    // position (0, -180) and size 1000x880, is centred with its top edge 180 below the parent's
    // top.
    RectTransform& rt = RectTransform::Create(name, &parent);
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    return rt;
}

// A null sprite leaves a plain rectangle in the given colour, which the list and the stick zone
// use as a faint background. White leaves a sprite's own colours as they are. The image is
// returned so that callers can turn its raycasts off.
UIImage& Sprite(RectTransform& rt, const char* sprite, bool sliced, Color c = Color::White()) {
    auto* img = rt.GetGameObject().AddComponent<UIImage>();
    if (sprite) img->SetSprite(std::string_view(sprite));
    img->SetType(sliced ? UIImage::Type::Sliced : UIImage::Type::Simple);
    img->SetColor(c);
    return *img;
}

// The label is a child stretched over its parent, and the negative size delta becomes a margin of
// 12 at the left and right and 6 at the top and bottom: in a 300x160 button the text gets 276x148.
// Raycasts are off so that a press on the text reaches the control beneath it.
UIText& Label(RectTransform& parent, const char* text, float size, TextAnchor align = TextAnchor::MiddleCenter,
              Color c = Color::White()) {
    RectTransform& rt = RectTransform::Create("Label", &parent);
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({-24, -12});
    auto* t = rt.GetGameObject().AddComponent<UIText>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetAlignment(align);
    t->SetColor(c);
    t->SetOutline(2.f, Color(0.10f, 0.08f, 0.13f, 1.f));
    t->SetRaycastTarget(false);
    return *t;
}

// B is the button class to add, so Button and PressButton get the same frame, highlight component
// and label. The sprite is sliced, which lets one picture serve buttons of different widths
// without stretching its corners.
template <class B = Button>
B& MakeButton(RectTransform& parent, const char* name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
              const char* sprite, const char* text) {
    RectTransform& rt = Node(parent, name, anchor, pos, size);
    Sprite(rt, sprite, true);
    auto* b = rt.GetGameObject().AddComponent<B>();
    rt.GetGameObject().AddComponent<HighlightableButtonUI>();
    Label(rt, text, 38);
    return *b;
}

// The main panel's controls, as the scene wires them.
struct PanelControls {
    // Plain pointers to components that their game objects own; they are good for as long as the
    // gallery's canvas stands.
    Button* play = nullptr;
    Button* open = nullptr;
    PressButton* quick = nullptr;
    Slider* slider = nullptr;
};

// The main panel: buttons (one locked), a toggle, a slider and a wrapped paragraph in both languages.
PanelControls ControlsPanel(RectTransform& safe) {
    RectTransform& panel = Node(safe, "Panel", {0.5f, 1}, {0, -180}, {1000, 880}, {0.5f, 1});
    Sprite(panel, "ui/panel", true, Color(1, 1, 1, 0.92f));
    PanelControls out;
    // Children are placed from the panel's top-left corner, so their y values are negative. The
    // three top buttons are 300 wide and centred on 190, 500 and 810, which puts them at 40 to
    // 340, 350 to 650 and 660 to 960.
    Button& play = MakeButton(panel, "Play", {0, 1}, {190, -130}, {300, 160}, "ui/button_blue", "\xE5\xBC\x80\xE5\xA7\x8B\nPlay");
    MakeButton(panel, "Shop", {0, 1}, {500, -130}, {300, 160}, "ui/button_green", "\xE5\x95\x86\xE5\xBA\x97\nShop");
    Button& locked = MakeButton(panel, "Locked", {0, 1}, {810, -130}, {300, 160}, "ui/button_grey",
                                "\xE9\x94\x81\xE5\xAE\x9A\nLocked");
    locked.SetInteractable(false);  // still selectable with keys: one can look at what one cannot afford
    // Centred on 345 and 610 wide, this button runs from 40 to 650, under both Play and Shop; the
    // press button fills the third column beside it.
    Button& open = MakeButton(panel, "Open", {0, 1}, {345, -330}, {610, 160}, "ui/button_gold",
                              "\xE6\x89\x93\xE5\xBC\x80\xE9\x9D\xA2\xE6\x9D\xBF  Open panel");
    PressButton& quick = MakeButton<PressButton>(panel, "Press", {0, 1}, {810, -330}, {300, 160}, "ui/button_red",
                                                 "\xE6\x8C\x89\xE4\xB8\x8B\nOn press");

    // Toggle and its caption.
    RectTransform& toggleRt = Node(panel, "Toggle", {0, 1}, {110, -520}, {130, 130});
    Sprite(toggleRt, "ui/panel_inner", true);
    auto* toggle = toggleRt.GetGameObject().AddComponent<Toggle>();
    toggleRt.GetGameObject().AddComponent<HighlightableButtonUI>();
    RectTransform& checkRt = Node(toggleRt, "Check", {0.5f, 0.5f}, {0, 0}, {96, 96});
    UIImage& check = Sprite(checkRt, "ui/check", false);
    check.SetRaycastTarget(false);
    // The check mark is handed over before the state is set, so the toggle already has its graphic
    // when it is switched on. The mark takes no raycasts, and a press on it lands on the toggle.
    toggle->SetGraphic(&check);
    toggle->SetIsOn(true);
    RectTransform& toggleCaption = Node(panel, "ToggleCaption", {0, 1}, {360, -520}, {320, 100});
    Label(toggleCaption, "\xE9\x9F\xB3\xE4\xB9\x90 Music", 40, TextAnchor::MiddleLeft);

    // Slider.
    RectTransform& sliderRt = Node(panel, "Slider", {0, 1}, {750, -520}, {420, 60});
    Sprite(sliderRt, "ui/bar_load_back", true);
    auto* slider = sliderRt.GetGameObject().AddComponent<Slider>();
    sliderRt.GetGameObject().AddComponent<HighlightableButtonUI>();
    RectTransform& fill = RectTransform::Create("Fill", &sliderRt);
    // The fill starts with no width at the left edge and at full height. From SetFillRect on its
    // extent belongs to the slider, so the width isn't set here and the value is given afterwards.
    fill.SetAnchors({0, 0}, {0, 1});
    fill.SetSizeDelta({0, 0});
    Sprite(fill, "ui/bar_load_fill", true).SetRaycastTarget(false);
    slider->SetFillRect(&fill);
    slider->SetValue(0.65f);

    // A wrapped paragraph in both languages.
    RectTransform& para = Node(panel, "Paragraph", {0.5f, 1}, {0, -720}, {920, 200});
    Label(para,
          "\xE5\x9C\xA8\xE5\xA4\x9C\xE6\x99\x9A\xE7\x9A\x84\xE7\x94\xB0\xE9\x87\x8E\xE4\xB8\x8A\xE5\xAE\x88\xE4\xBD\x8F"
          "\xE9\x98\xB5\xE5\x9C\xB0\xEF\xBC\x8C\xE6\x94\xB6\xE9\x9B\x86\xE7\xBB\x8F\xE9\xAA\x8C\xE5\xAE\x9D\xE7\x9F\xB3"
          "\xE3\x80\x82\nHold the field through the night and gather the gems the monsters leave behind.",
          34, TextAnchor::UpperLeft);

    // Explicit neighbours where the layout is not a grid: down from the top row lands on the wide button.
    open.navigation.mode = Navigation::Mode::Explicit;
    // The wide button lies under two buttons, so up needs a fixed choice, and Play is it.
    open.navigation.selectOnUp = &play;
    open.navigation.selectOnRight = &quick;
    open.navigation.selectOnDown = toggle;
    out.play = &play;
    out.open = &open;
    out.quick = &quick;
    out.slider = slider;
    return out;
}

// The scroll list, bottom right: a mask over a column of rows that runs past the viewport.
void ScrollList(RectTransform& root) {
    // Pivot (0, 0) makes the position the lower-left corner, so the viewport covers x 560 to 1040
    // and y 140 to 700 of the canvas. It hangs on the root rather than the safe area because the
    // layout constants count from the canvas's corner.
    RectTransform& view = Node(root, "List", {0, 0}, {g::kListLeft, g::kListBottom}, {g::kListWidth, g::kListHeight}, {0, 0});
    // The rows, icons and captions turn their raycasts off, so a drag that starts on a row lands
    // on this background, on the object that holds the ScrollRect.
    Sprite(view, nullptr, false, Color(0, 0, 0, 0.35f));
    view.GetGameObject().AddComponent<RectMask>();
    auto* scroll = view.GetGameObject().AddComponent<ScrollRect>();
    RectTransform& content = RectTransform::Create("Content", &view);
    // Anchored along the viewport's top edge with the pivot at the top, the content grows
    // downwards and the first row starts in view.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 0});
    auto* column = content.GetGameObject().AddComponent<VerticalLayoutGroup>();
    column->padding = {16, 16, 16, 16};
    column->spacing = 12;
    // The column sets its own height from its rows: 12 rows of 128, 11 gaps of 12 and 32 of
    // padding make 1700, against a viewport of 560, so 1140 is left to scroll. It also sets the
    // rows' width, which is why they are created with width 0.
    column->fitContent = true;
    column->controlChildCrossSize = true;
    // The two arrays are read with the same index, so an entry added to one needs its partner in
    // the other and a higher loop count below.
    static const char* icons[] = {"icons/coin", "icons/stamina", "icons/xp", "icons/gift", "icons/shop", "icons/wheel",
                                  "icons/calendar", "icons/upgrades", "icons/settings", "icons/video", "icons/home", "icons/lock"};
    static const char* names[] = {"\xE9\x87\x91\xE5\xB8\x81 Coins", "\xE4\xBD\x93\xE5\x8A\x9B Stamina", "\xE7\xBB\x8F\xE9\xAA\x8C XP",
                                  "\xE7\xA4\xBC\xE5\x8C\x85 Gift", "\xE5\x95\x86\xE5\xBA\x97 Shop", "\xE8\xBD\xAC\xE7\x9B\x98 Wheel",
                                  "\xE7\xAD\xBE\xE5\x88\xB0 Sign-in", "\xE5\x8D\x87\xE7\xBA\xA7 Upgrades", "\xE8\xAE\xBE\xE7\xBD\xAE Settings",
                                  "\xE8\xA7\x86\xE9\xA2\x91 Video", "\xE4\xB8\xBB\xE9\xA1\xB5 Home", "\xE9\x94\x81 Lock"};
    for (int i = 0; i < 12; ++i) {
        RectTransform& row = RectTransform::Create(fmt::format("Row{}", i), &content);
        row.SetSizeDelta({0, 128});
        auto* box = row.GetGameObject().AddComponent<UIBox>();
        box->Style().backgroundColor = g::kRowColor;
        box->SetRaycastTarget(false);
        RectTransform& icon = Node(row, "Icon", {0, 0.5f}, {70, 0}, {104, 104});
        Sprite(icon, icons[i], false).SetRaycastTarget(false);
        RectTransform& caption = Node(row, "Caption", {0, 0.5f}, {290, 0}, {300, 100});
        Label(caption, names[i], 36, TextAnchor::MiddleLeft);
    }
    scroll->SetContent(&content);
}

// The joystick, bottom left: a floating stick in a 520x760 zone, its value shown above it.
void StickDemo(RectTransform& root) {
    // The zone spans x 20 to 540, which leaves 20 before the list begins at 560. Its faint image
    // is what pointers hit; the base and the handle take no raycasts, so the whole zone acts as
    // one touch surface.
    RectTransform& zone = Node(root, "StickZone", {0, 0}, {20, 20}, {520, 760}, {0, 0});
    Sprite(zone, nullptr, false, Color(1, 1, 1, 0.04f));
    auto* stick = zone.GetGameObject().AddComponent<OnScreenJoystick>();
    stick->placement = OnScreenJoystick::Placement::Floating;
    stick->deadZone = 0.1f;
    stick->handleRange = 0.7f;
    RectTransform& base = Node(zone, "Base", {0, 0}, {260, 260}, {300, 300});
    Sprite(base, "ui/joystick_base", false).SetRaycastTarget(false);
    RectTransform& handle = Node(base, "Handle", {0.5f, 0.5f}, {0, 0}, {150, 150});
    Sprite(handle, "ui/joystick_handle", false).SetRaycastTarget(false);
    stick->SetBackground(&base);
    stick->SetHandle(&handle);
    RectTransform& readout = Node(zone, "Readout", {0.5f, 1}, {0, -50}, {500, 80});
    auto* readoutBehavior = readout.GetGameObject().AddComponent<StickReadoutBehavior>();
    readoutBehavior->stick = stick;
    // The starting text has the format that StickReadoutBehavior writes for a stick at rest.
    readoutBehavior->text = &Label(readout, "+0.00  +0.00", 40);
}

// The popup: a panel with a badge and a close button, over everything but the arrows; opened by the
// main panel's wide button (and once at start).
void PopupPanel(RectTransform& root, GameObject& canvasGo, const PanelControls& controls) {
    RectTransform& popupRt = Node(root, "Popup", {0, 0}, {g::kPopupX, g::kPopupY}, {700, 460});
    Sprite(popupRt, "ui/panel_inner", true);
    popupRt.GetGameObject().AddComponent<CanvasGroup>();
    auto* popup = popupRt.GetGameObject().AddComponent<PopupBehavior>();
    RectTransform& badge = Node(popupRt, "Badge", {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto* badgeBox = badge.GetGameObject().AddComponent<UIBox>();
    badgeBox->Style().backgroundColor = g::kPopupBadge;
    badgeBox->Style().SetBorderWidth(4);
    badgeBox->Style().borderBottomColor = badgeBox->Style().borderLeftColor = badgeBox->Style().borderRightColor =
        badgeBox->Style().borderTopColor = Color(0.10f, 0.08f, 0.13f, 1);
    RectTransform& popupTitle = Node(popupRt, "PopupTitle", {0.5f, 1}, {0, -70}, {640, 90});
    Label(popupTitle, "\xE9\x9D\xA2\xE6\x9D\xBF Panel", 46);
    Button& close = MakeButton(popupRt, "Close", {0.5f, 0}, {0, 90}, {300, 130}, "ui/button_red",
                               "\xE5\x85\xB3\xE9\x97\xAD Close");
    // The click handlers capture raw pointers. That relies on the popup, the buttons and the
    // slider standing under the same canvas and going away with it.
    close.onClick.Subscribe([popup] { popup->Close(); });
    controls.open->onClick.Subscribe([popup] { popup->Open(); });
    Slider* slider = controls.slider;
    // Each press adds a tenth, and a press at full starts again from 0: from 0.65 the slider goes
    // to 0.75, 0.85 and 0.95, then 1.05 is asked for, which counts as full, and the next press
    // sets 0.
    controls.quick->onClick.Subscribe(
        [slider] { slider->SetValue(slider->GetValue() >= 1.f ? 0.f : slider->GetValue() + 0.1f); });
    // Hidden only after it is wired. The component that opens it sits on the canvas, which is
    // active, and not on the popup itself.
    popupRt.GetGameObject().SetActive(false);
    canvasGo.AddComponent<OpenAtStartBehavior>()->popup = popup;
}

void BuildGallery(Scene&) {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->GetTransform().SetPosition({0, 0, -10});
    camera->AddComponent<Camera>()->SetBackgroundColor(g::kBackground);

    // The selection arrows' template: a gold pointer whose tip is its right edge.
    static const Template arrow("SelectionArrow", [](GameObject& root) {
        // The template is static because the highlights component is given its address and uses it
        // after this function has returned. With the pivot in the middle of the right edge,
        // placing an arrow places its tip.
        RectTransform& rt = RectTransform::Of(root);
        rt.SetPivot({1.f, 0.5f});
        rt.SetSizeDelta({48, 48});
        auto* img = root.AddComponent<UIImage>();
        img->SetSprite(std::string_view("ui/dot"));
        img->SetColor(g::kPopupBadge);
        img->SetRaycastTarget(false);
    });

    GameObject* canvasGo = GameObject::Create("Canvas");
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<CanvasScaler>();  // 1080x1920, width matched
    canvas->UpdatePlacement();
    RectTransform& root = RectTransform::Of(*canvasGo);
    RectTransform& safe = RectTransform::Create("SafeArea", &root);
    safe.GetGameObject().AddComponent<SafeArea>();

    // The highlights layer goes last (drawn on top); the input service shows its arrows for keys and pads.
    GameObject* inputGo = GameObject::Create("Input");
    auto* es = GameObject::Create("EventSystem")->AddComponent<EventSystem>();

    // Titles, side by side.
    RectTransform& zh = Node(safe, "TitleZh", {0.25f, 0}, {0, g::kTitleY}, {520, 110});
    Label(zh, g::kTitleZh, 64);
    // The titles are anchored at a quarter and three quarters of the width. At 1080 that centres
    // them on 270 and 810, and with a width of 520 they keep 20 between them.
    RectTransform& en = Node(safe, "TitleEn", {0.75f, 0}, {0, g::kTitleY}, {520, 110});
    Label(en, g::kTitleEn, 56);

    const PanelControls controls = ControlsPanel(safe);
    ScrollList(root);
    StickDemo(root);
    PopupPanel(root, *canvasGo, controls);

    RectTransform& highlightsRt = RectTransform::Create("Highlights", &root);
    highlightsRt.SetAnchors({0, 0}, {1, 1});
    highlightsRt.SetSizeDelta({0, 0});
    auto* highlights = highlightsRt.GetGameObject().AddComponent<HighlightsParentBehavior>(&arrow);
    // Run by itself (no run services yet) the gallery's input service is the run's.
    auto* input = inputGo->AddComponent<InputManager>(highlights);
    // Registers the service only if this manager is the current instance, so an input manager that
    // was there before keeps its place.
    if (InputManager::Instance() == input) GameController::RegisterInputManager(&input->Service());
    // Gives keys and pads a starting point, from which the first move has a neighbour to go to.
    es->SetFirstSelectedGameObject(&controls.play->GetGameObject());
}

}  // namespace

void RegisterUiTestScene() { SceneManager::Register(kUiTestSceneName, -1, BuildGallery); }

}  // namespace nf
