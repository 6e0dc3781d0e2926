/*
 * Turns one finger's press and drag into a stick value, and moves the ring and handle to match. A
 * press claims the stick by storing its pointer id; drags and releases with another id are ignored
 * until ResetStick frees it. Steer does the geometry in screen pixels, then writes the handle in
 * the ring's own units.
 */
#include "platform/ui/OnScreenJoystick.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace engine {

void OnScreenJoystick::Awake() { RectTransform::Of(GetGameObject()); }

RectTransform* OnScreenJoystick::GetBackground() const { return static_cast<RectTransform*>(background.Get()); }
void OnScreenJoystick::SetBackground(RectTransform* r) {
    background = WeakRef<Component>(r);
    // The stored home belongs to the old ring; keeping it would make ResetStick move the new one
    // there.
    homeKnown = false;
}
RectTransform* OnScreenJoystick::GetHandle() const { return static_cast<RectTransform*>(handle.Get()); }
void OnScreenJoystick::SetHandle(RectTransform* r) { handle = WeakRef<Component>(r); }

void OnScreenJoystick::Show() { GetGameObject().SetActive(true); }
void OnScreenJoystick::Hide() { GetGameObject().SetActive(false); }
bool OnScreenJoystick::IsShown() const { return GetGameObject().ActiveInHierarchy(); }

void OnScreenJoystick::OnDisable() { ResetStick(); }

void OnScreenJoystick::ResetStick() {
    pointerId = kNoPointer;
    value = {0, 0};
    if (RectTransform* h = GetHandle()) h->SetAnchoredPosition({0, 0});
    if (RectTransform* bg = GetBackground(); bg && homeKnown) bg->SetAnchoredPosition(homePosition);
}

void OnScreenJoystick::OnPointerDown(PointerEventData& e) {
    if (pointerId != kNoPointer) return;  // one finger steers
    RectTransform* bg = GetBackground();
    if (!bg) return;
    // Taken once per background, before the ring is first moved, so each release returns it to the
    // same place.
    if (!homeKnown) {
        homePosition = bg->GetAnchoredPosition();
        homeKnown = true;
    }
    pointerId = e.pointerId;
    if (placement != Placement::Fixed) {
        // Put the background's centre under the finger.
        if (RectTransform* parent = bg->ParentRectTransform()) {
            glm::vec2 local;
            if (parent->ScreenPointToLocalPoint(e.position, local)) {
                const UIRect own = bg->GetRect();
                const glm::vec2 centreFromPivot = own.Center();
                // Both points are in the parent's space, so their difference can be added
                // directly: finger at (300, 200) and centre at (100, 100) move the ring by (200,
                // 100).
                bg->SetAnchoredPosition(bg->GetAnchoredPosition() + (local - bg->PointInSpaceOf(*parent, centreFromPivot)));
            }
        }
    }
    onPressed.Invoke();
    Steer(e.position);
}

void OnScreenJoystick::OnDrag(PointerEventData& e) {
    if (e.pointerId == pointerId) Steer(e.position);
}

void OnScreenJoystick::OnPointerUp(PointerEventData& e) {
    if (e.pointerId == pointerId) ResetStick();
}

void OnScreenJoystick::Steer(glm::vec2 screen) {
    RectTransform* bg = GetBackground();
    if (!bg) return;
    const UIRect r = bg->GetRect();
    const glm::vec2 centre = bg->LocalToScreenPoint(r.Center());
    glm::vec2 corners[4];
    bg->GetScreenCorners(corners);
    const glm::vec2 radius = glm::abs(corners[2] - corners[0]) * 0.5f;  // screen pixels
    if (radius.x <= 0.f || radius.y <= 0.f) return;
    glm::vec2 input = (screen - centre) / radius;
    // Lock the axis before measuring the length, so movement on the locked axis counts neither
    // towards the dead zone nor as overshoot.
    if (axisOptions == AxisOptions::Horizontal) input.y = 0.f;
    if (axisOptions == AxisOptions::Vertical) input.x = 0.f;
    const float len = glm::length(input);
    if (placement == Placement::Dynamic && len > 1.f) {
        // Follow the finger: move the ring by the overshoot, in the parent's units.
        if (RectTransform* parent = bg->ParentRectTransform()) {
            glm::vec2 a, b;
            // With a radius of 100 pixels, an input of (1.5, 0) overshoots by 50. Mapping both
            // ends into the parent turns that into the ring's position units.
            const glm::vec2 overshootScreen = (input - input / len) * radius;
            if (parent->ScreenPointToLocalPoint(centre, a) && parent->ScreenPointToLocalPoint(centre + overshootScreen, b))
                bg->SetAnchoredPosition(bg->GetAnchoredPosition() + (b - a));
        }
    }
    // The value is not rescaled past the dead zone: with deadZone 0.2 it goes from 0 straight to
    // just above 0.2.
    if (len <= deadZone) input = {0, 0};
    else if (len > 1.f) input /= len;
    value = input;
    if (RectTransform* h = GetHandle()) h->SetAnchoredPosition(value * glm::vec2(r.width, r.height) * 0.5f * handleRange);
}

}  // namespace engine
