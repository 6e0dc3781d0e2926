#pragma once
// OnScreenJoystick: the touch stick control - a background ring and a handle inside a touch zone.
//
// The control's own rectangle is the touch zone (it needs a raycast graphic, e.g. a transparent
// UIImage). Placement:
//  - Fixed: the background stays where it was laid out; a press anywhere in the zone steers from there.
//  - Floating: a press moves the background under the finger; it stays there while held and goes back
//    to its laid-out place on release.
//  - Dynamic: as Floating, and when the finger goes beyond the ring the background follows it, so the
//    handle stays at the edge and turning back responds at once.
// Value: the finger's offset from the background's centre over the ring radius (half the background's
// size, on screen), per axis; zero while its length is at or below deadZone (0..1), normalised when longer
// than 1. So Horizontal() and Vertical() are in -1..1 and the length never exceeds 1. The handle is drawn
// at handleRange x radius x value. axisOptions can lock one axis.
// Show() / Hide() activate / deactivate the control's object; hiding (or any deactivation) releases the
// stick and zeroes the value. Main thread only; pointers come from the EventSystem.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/WeakRef.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class OnScreenJoystick final : public Component,
                               public IPointerDownHandler,
                               public IDragHandler,
                               public IInitializePotentialDragHandler,
                               public IPointerUpHandler {
public:
    enum class Placement { Fixed, Floating, Dynamic };
    enum class AxisOptions { Both, Horizontal, Vertical };

    Placement placement = Placement::Fixed;
    AxisOptions axisOptions = AxisOptions::Both;
    float handleRange = 1.f;
    float deadZone = 0.f;

    RectTransform* GetBackground() const;
    void SetBackground(RectTransform* r);
    RectTransform* GetHandle() const;
    void SetHandle(RectTransform* r);

    glm::vec2 Value() const { return value; }
    float Horizontal() const { return value.x; }
    float Vertical() const { return value.y; }
    bool IsPressed() const { return pointerId != kNoPointer; }

    void Show();
    void Hide();
    bool IsShown() const;
    // Releases the stick: value zero, handle centred, background back in place.
    void ResetStick();

    Event<> onPressed;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void OnPointerUp(PointerEventData& e) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    static constexpr int kNoPointer = -1000000;
    void Steer(glm::vec2 screen);
    WeakRef<Component> background, handle;
    glm::vec2 value{0, 0};
    glm::vec2 homePosition{0, 0};  // background's laid-out anchored position
    bool homeKnown = false;
    int pointerId = kNoPointer;
};

}  // namespace engine
