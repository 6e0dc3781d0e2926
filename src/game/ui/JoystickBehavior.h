#pragma once
// JoystickBehavior: the game's own on-screen joystick, over the UI event system's pointer events.
//
// Its object's rectangle is the touch zone (it needs a raycast graphic); `backgroundImage` is the ring
// and `handleImage` the knob inside it. At creation it becomes Instance, takes the three rectangles, the
// canvas camera (camera-mode canvases only), centres the ring's pivot and the knob's anchors and pivot,
// remembers the ring's laid-out place and registers with the input service (GameController's
// IInputManager), which reads Value() while the on-screen joystick is the active input and disables it
// when keys or a gamepad take over. Its destruction removes it again (only if it is still the one
// registered) and clears Instance.
// - Pointer down: the ring jumps under the finger (a point that cannot be mapped into the zone puts it
//   at (0, 0)); in use; OnBeingUsed; then handled as a drag.
// - Drag (in use): value = (finger - ring centre on screen) / (ring radius on screen), per axis; zero when
//   its length is at or below deadZone, normalised when longer than 1. The knob sits at handleRange x
//   radius x value.
// - Pointer up (in use): reset - not in use, ring back in place, value and knob zero.
// - Enable(): IsEnabled, group alpha 1. Disable(): not IsEnabled, alpha 0, reset. Show() / Hide(): the
//   ring's and knob's alpha 1 / 0, each keeping its colour.
#include <glm/vec2.hpp>

#include "game/input/IJoystick.h"
#include "game/ui/HudInput.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/EventSystem.h"

namespace engine {
class Camera;
class Canvas;
class CanvasGroup;
class RectTransform;
class UIImage;
}  // namespace engine

namespace nf {

class JoystickBehavior : public engine::Component,
                         public IJoystick,
                         public engine::IPointerDownHandler,
                         public engine::IDragHandler,
                         public engine::IInitializePotentialDragHandler,
                         public engine::IPointerUpHandler {
public:
    static JoystickBehavior* Instance() { return instance; }

    engine::Canvas* canvas = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::UIImage* backgroundImage = nullptr;
    engine::UIImage* handleImage = nullptr;
    float handleRange = 1;
    float deadZone = 0;

    bool IsBeingUsed() const { return isBeingUsed; }
    bool IsEnabled() const { return enabledFlag; }
    glm::vec2 DefaultAnchoredPosition() const { return defaultAnchoredPosition; }
    engine::Event<> OnBeingUsed;

    // IJoystick
    glm::vec2 Value() const override { return value; }
    void Enable() override;
    void Disable() override;
    void Show() override;
    void Hide() override;
    void ResetJoystick();

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnInitializePotentialDrag(engine::PointerEventData& e) override { e.useDragThreshold = false; }
    void OnPointerUp(engine::PointerEventData& e) override;

    // The stick value for a finger offset (screen pixels) from the ring's centre and a ring radius
    // (screen pixels): dead zone and unit clamp applied.
    static glm::vec2 StickValue(glm::vec2 offset, glm::vec2 radius, float deadZone);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetAlpha(engine::UIImage* image, float alpha);

    engine::RectTransform* baseRectTransform = nullptr;
    engine::RectTransform* backgroundRectTransform = nullptr;
    engine::RectTransform* handleRectTransform = nullptr;
    engine::Camera* canvasCamera = nullptr;
    bool isBeingUsed = false;
    bool enabledFlag = true;
    HudInputTicket input;
    glm::vec2 value{0, 0};
    glm::vec2 defaultAnchoredPosition{0, 0};
    static inline JoystickBehavior* instance = nullptr;
};

}  // namespace nf
