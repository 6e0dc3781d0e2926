/*
 * Keeps the enabled controls in one list, tints their graphics by state, moves selection between
 * neighbours, and turns pointer, submit and move events into clicks, flips and values. Event
 * handlers mostly record flags; the frame update then works out the state from them and fades the
 * tint towards its colour. Selection itself belongs to the event system, and the controls mirror
 * it in a flag. Derived controls that override an enable or press handler call the base one first,
 * because registration, selection and the pressed state depend on it.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace engine {

namespace {
// Holds raw pointers in enabling order. OnEnable adds and OnDisable removes, so both must keep
// running in pairs or the neighbour search would walk dead objects.
std::vector<Selectable*>& Enabled() {
    static std::vector<Selectable*> list;
    return list;
}
struct ClickSound {
    std::string sound;
    std::function<void(const std::string&)> play;
};
ClickSound& RunClickSound() {
    static ClickSound click;
    return click;
}

glm::vec2 ScreenCenter(RectTransform& rt) {
    return rt.LocalToScreenPoint(rt.GetRect().Center());
}
}  // namespace

// [SECTION] Selectable

const std::vector<Selectable*>& Selectable::AllSelectables() { return Enabled(); }

void Selectable::Awake() {
    RectTransform::Of(GetGameObject());
    // A graphic assigned before Awake is kept; otherwise the object's own one, if it has one,
    // takes the tint.
    if (targetGraphic.IsUnset())
        if (Graphic* g = GetGameObject().GetComponent<Graphic>()) targetGraphic = WeakRef<Component>(g);
}

void Selectable::OnEnable() {
    Enabled().push_back(this);
    ApplyTransition(true);
}

// Pointer flags are dropped here because an exit or release may not reach a disabled control,
// which would otherwise come back looking pressed or hovered.
void Selectable::OnDisable() {
    std::erase(Enabled(), this);
    pointerDown = pointerInside = false;
    if (hasSelection)
        if (EventSystem* es = EventSystem::Current(); es && es->GetCurrentSelectedGameObject() == &GetGameObject())
            es->SetSelectedGameObject(nullptr);
    hasSelection = false;
    if (Graphic* g = GetTargetGraphic()) g->SetTransitionTint(Color::White());
}

bool Selectable::IsInteractable() { return interactable && CanvasGroup::InteractableAt(GetTransform()); }

// The cast holds because Awake and SetTargetGraphic, the two writers of this reference, store
// nothing but a Graphic.
Graphic* Selectable::GetTargetGraphic() const { return static_cast<Graphic*>(targetGraphic.Get()); }
void Selectable::SetTargetGraphic(Graphic* g) {
    targetGraphic = WeakRef<Component>(g);
    ApplyTransition(true);
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::Current()) es->SetSelectedGameObject(&GetGameObject());
}

bool Selectable::IsSelected() const {
    EventSystem* es = EventSystem::Current();
    return es && es->GetCurrentSelectedGameObject() == &GetGameObject();
}

// The order of the tests is the priority: disabled beats everything, and a selected control under
// the pointer shows Selected, not Highlighted. A press dragged off the control stops showing as
// Pressed but returns if the pointer comes back before release.
Selectable::SelectionState Selectable::CurrentState() {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown && pointerInside) return SelectionState::Pressed;
    if (hasSelection) return SelectionState::Selected;
    if (pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::ApplyTransition(bool instant) {
    Graphic* g = GetTargetGraphic();
    if (!g) return;
    if (transition != Transition::ColorTint) {
        g->SetTransitionTint(Color::White());
        return;
    }
    Color target;
    switch (CurrentState()) {
        case SelectionState::Normal: target = colors.normalColor; break;
        case SelectionState::Highlighted: target = colors.highlightedColor; break;
        case SelectionState::Pressed: target = colors.pressedColor; break;
        case SelectionState::Selected: target = colors.selectedColor; break;
        case SelectionState::Disabled: target = colors.disabledColor; break;
    }
    target = target * colors.colorMultiplier;
    // The first tint has nothing to fade from, so it snaps; a zero fadeDuration also ends here,
    // before the division below.
    if (instant || !tintStarted || colors.fadeDuration <= 0.f) {
        currentTint = target;
        tintStarted = true;
    } else {
        // Move towards the target at a rate that covers a full change in fadeDuration (real time).
        const float step = Time::UnscaledDeltaTime() / colors.fadeDuration;
        // Each channel stops exactly at its target. With fadeDuration 0.1 and a 0.02 s frame the
        // step is 0.2, so 1.0 to 0.78 goes through 0.8 and arrives on the second frame.
        auto towards = [step](float a, float b) { return a < b ? std::min(b, a + step) : std::max(b, a - step); };
        currentTint = Color(towards(currentTint.r, target.r), towards(currentTint.g, target.g),
                            towards(currentTint.b, target.b), towards(currentTint.a, target.a));
    }
    g->SetTransitionTint(currentTint);
}

// The state is worked out anew every frame, so changes to the interactable flag, a canvas group or
// the public colours show without any setter having to announce them.
void Selectable::Update() { ApplyTransition(false); }

void Selectable::OnSelect() { hasSelection = true; }
void Selectable::OnDeselect() { hasSelection = false; }

void Selectable::OnPointerDown(PointerEventData&) {
    // With navigation mode None a press does not take the selection away from whatever holds it.
    if (IsInteractable() && navigation.mode != Navigation::Mode::None) Select();
    pointerDown = true;
}
void Selectable::OnPointerUp(PointerEventData&) { pointerDown = false; }
void Selectable::OnPointerEnter(PointerEventData&) { pointerInside = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside = false; }

// Without a neighbour in that direction the selection stays where it is.
void Selectable::OnMove(MoveDirection d) {
    Selectable* next = nullptr;
    switch (d) {
        case MoveDirection::Left: next = FindSelectableOnLeft(); break;
        case MoveDirection::Right: next = FindSelectableOnRight(); break;
        case MoveDirection::Up: next = FindSelectableOnUp(); break;
        case MoveDirection::Down: next = FindSelectableOnDown(); break;
        case MoveDirection::None: break;
    }
    if (next) next->Select();
}

// Scores candidates by distance along dir over squared distance, which favours near and
// well-aligned centres. Seen to the right, a centre at (100, 0) scores 100/10000 = 0.01 and one at
// (50, 50) scores 50/5000 = 0.01; on such a tie the one enabled earlier wins, since only a higher
// score replaces the best.
Selectable* Selectable::FindSelectable(glm::vec2 dir) {
    if (dir == glm::vec2(0)) return nullptr;
    dir = glm::normalize(dir);
    RectTransform& own = RectTransform::Of(GetGameObject());
    // Start from the edge of the own rectangle in that direction, so wide neighbours are not skipped.
    glm::vec2 corners[4];
    own.GetScreenCorners(corners);
    const glm::vec2 center = (corners[0] + corners[2]) * 0.5f;
    const glm::vec2 half = glm::abs(corners[2] - corners[0]) * 0.5f;
    // For dir (1, 0) and half size (80, 20) this is 80 pixels right of the centre, the middle of
    // the right edge.
    const glm::vec2 from = center + dir * glm::dot(glm::abs(dir), half);
    Selectable* best = nullptr;
    float bestScore = 0.f;
    for (Selectable* s : Enabled()) {
        if (s == this || !s->IsActiveAndEnabled() || s->navigation.mode == Navigation::Mode::None) continue;
        const glm::vec2 v = ScreenCenter(RectTransform::Of(s->GetGameObject())) - from;
        const float along = glm::dot(dir, v);
        // Centres level with or behind the starting edge do not count as lying in that direction.
        if (along <= 0.f) continue;
        const float score = along / std::max(1e-6f, glm::dot(v, v));
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

namespace {
// An explicit neighbour on an inactive object counts as none; no other one is searched for in its
// place.
Selectable* Explicit(const WeakRef<Selectable>& w) {
    Selectable* s = w.Get();
    return s && s->GetGameObject().ActiveInHierarchy() ? s : nullptr;
}
}  // namespace

// The four finders share one pattern: Explicit returns the given neighbour, Automatic searches on
// both axes, and Horizontal or Vertical searches on its own axis and gives nullptr on the other.
Selectable* Selectable::FindSelectableOnLeft() {
    using M = Navigation::Mode;
    if (navigation.mode == M::Explicit) return Explicit(navigation.selectOnLeft);
    if (navigation.mode == M::Automatic || navigation.mode == M::Horizontal) return FindSelectable({-1, 0});
    return nullptr;
}
Selectable* Selectable::FindSelectableOnRight() {
    using M = Navigation::Mode;
    if (navigation.mode == M::Explicit) return Explicit(navigation.selectOnRight);
    if (navigation.mode == M::Automatic || navigation.mode == M::Horizontal) return FindSelectable({1, 0});
    return nullptr;
}
Selectable* Selectable::FindSelectableOnUp() {
    using M = Navigation::Mode;
    if (navigation.mode == M::Explicit) return Explicit(navigation.selectOnUp);
    if (navigation.mode == M::Automatic || navigation.mode == M::Vertical) return FindSelectable({0, 1});
    return nullptr;
}
Selectable* Selectable::FindSelectableOnDown() {
    using M = Navigation::Mode;
    if (navigation.mode == M::Explicit) return Explicit(navigation.selectOnDown);
    if (navigation.mode == M::Automatic || navigation.mode == M::Vertical) return FindSelectable({0, -1});
    return nullptr;
}

// [SECTION] Button

void Button::SetClickSound(std::string sound, std::function<void(const std::string&)> play) {
    RunClickSound() = ClickSound{std::move(sound), std::move(play)};
}

// The sound is played before the listeners run. The result tells whether the button accepted the
// press, not whether anything listened.
bool Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return false;
    const ClickSound& click = RunClickSound();
    if (playsClickSound && click.play && !click.sound.empty()) click.play(click.sound);
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData&) {
    // A button that already clicked on the press must not click again when the same press is
    // released.
    if (!clickOnPress) Press();
}

void Button::OnPointerDown(PointerEventData& e) {
    // The base runs first, so selection and the pressed flag are set before any onClick listener
    // runs.
    Selectable::OnPointerDown(e);
    if (clickOnPress) Press();
}

void Button::OnSubmit() { Press(); }

// [SECTION] Toggle

Graphic* Toggle::GetGraphic() const { return static_cast<Graphic*>(graphic.Get()); }
void Toggle::SetGraphic(Graphic* g) {
    graphic = WeakRef<Component>(g);
    Refresh();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    Refresh();
}

void Toggle::Refresh() {
    // Switches the graphic component itself, leaving its object and children active.
    if (Graphic* g = GetGraphic()) g->SetEnabled(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    Refresh();
}

void Toggle::SetIsOn(bool on) {
    // isOn is stored before listeners are told, so a listener that sets the same value again
    // returns here instead of looping.
    if (on == isOn) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn);
}
void Toggle::OnSubmit() {
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn);
}

// [SECTION] Slider

RectTransform* Slider::GetFillRect() const { return static_cast<RectTransform*>(fillRect.Get()); }
void Slider::SetFillRect(RectTransform* r) {
    fillRect = WeakRef<Component>(r);
    UpdateVisuals();
}
RectTransform* Slider::GetHandleRect() const { return static_cast<RectTransform*>(handleRect.Get()); }
void Slider::SetHandleRect(RectTransform* r) {
    handleRect = WeakRef<Component>(r);
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

// Equal limits would divide by zero, and the clamp covers limits changed after the value was set.
// A reversed range works too: min 10, max 0 and value 7 give -3/-10 = 0.3.
float Slider::GetNormalizedValue() const {
    if (maxValue == minValue) return 0.f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * n); }
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

// All value changes end up here. Clamping sorts the limits first, because std::clamp needs them in
// order.
void Slider::Set(float v, bool notify) {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value) {
        // The same value can still need a new picture, since the limits and direction are public
        // and may have changed; listeners are not told.
        UpdateVisuals();
        return;
    }
    value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value);
}

// Expresses the value as anchors, fractions of the parent's rectangle, so the parts follow a
// resize by themselves. At n = 0.25 the fill spans 0..0.25, or 0.75..1 when reversed, and the
// handle sits at 0.25 or 0.75.
void Slider::UpdateVisuals() {
    const float n = GetNormalizedValue();
    const bool h = Horizontal(), rev = Reversed();
    if (RectTransform* fill = GetFillRect()) {
        glm::vec2 mn(0, 0), mx(1, 1);
        const int axis = h ? 0 : 1;
        if (rev) mn[axis] = 1.f - n;
        else mx[axis] = n;
        if (fill->GetAnchorMin() != mn || fill->GetAnchorMax() != mx) fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = GetHandleRect()) {
        glm::vec2 mn(0, 0), mx(1, 1);
        const int axis = h ? 0 : 1;
        mn[axis] = mx[axis] = rev ? 1.f - n : n;
        if (handle->GetAnchorMin() != mn || handle->GetAnchorMax() != mx) handle->SetAnchors(mn, mx);
    }
}

// Measures the pointer against the parent of the fill or handle, the same rectangle their anchors
// refer to, so the handle lands under the pointer. In an area from -100 to 100, a local position
// of 50 gives 150/200 = 0.75, or 0.25 when reversed.
void Slider::UpdateDrag(PointerEventData& e) {
    RectTransform* area = nullptr;
    if (RectTransform* fill = GetFillRect()) area = fill->ParentRectTransform();
    if (!area)
        if (RectTransform* handle = GetHandleRect()) area = handle->ParentRectTransform();
    if (!area) area = &RectTransform::Of(GetGameObject());
    glm::vec2 local;
    if (!area->ScreenPointToLocalPoint(e.position, local)) return;
    const UIRect r = area->GetRect();
    const int axis = Horizontal() ? 0 : 1;
    const float size = r.Size()[axis];
    if (size <= 0.f) return;
    float n = std::clamp((local[axis] - r.Min()[axis]) / size, 0.f, 1.f);
    if (Reversed()) n = 1.f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsActiveAndEnabled() && IsInteractable()) UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsActiveAndEnabled() && IsInteractable()) UpdateDrag(e);
}

// Moves along the slider change the value and keep the selection, even at the end of the range;
// moves across it go to a neighbour. A slider that cannot be used passes every move on, so it can
// be navigated past.
void Slider::OnMove(MoveDirection d) {
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        Selectable::OnMove(d);
        return;
    }
    const float step = wholeNumbers ? 1.f : (maxValue - minValue) * 0.1f;
    const bool h = Horizontal();
    // Flips the step for reversed directions so the handle goes the way that was pressed: right on
    // a RightToLeft slider lowers the value.
    const float sign = Reversed() ? -1.f : 1.f;
    if (h && (d == MoveDirection::Left || d == MoveDirection::Right)) {
        SetValue(value + (d == MoveDirection::Right ? step : -step) * sign);
    } else if (!h && (d == MoveDirection::Up || d == MoveDirection::Down)) {
        SetValue(value + (d == MoveDirection::Up ? step : -step) * sign);
    } else {
        Selectable::OnMove(d);
    }
}

}  // namespace engine
