#pragma once
// JoystickBehavior: the game's own on-screen joystick (the input service's IJoystick), built on the UI
// event system's pointer down / drag / up.
//
// At creation it becomes Instance, takes its rectangles (its own = the touch zone, the background's and
// the handle's), centres the background's pivot and the handle's anchors and pivot, remembers where the
// background rests, and registers with the input service; its destruction hook removes it again (only if
// it is still the registered one). A press moves the background under the finger (a press that cannot be
// mapped into the zone puts it at (0, 0)) and raises OnBeingUsed; dragging gives
//   value = (finger - background centre on screen) / (half the background size x canvas scale),
// zero at or inside deadZone, normalised beyond length 1, and puts the handle at handleRange x half size x
// value; release resets. Enable / Disable switch the canvas group's alpha (Disable also resets); Show /
// Hide the background's and handle's alpha, each keeping its colour.
#include <glm/vec2.hpp>

#include "game/input/IJoystick.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/WeakRef.h"
#include "platform/ui/EventSystem.h"

namespace engine {
class Canvas;
class CanvasGroup;
class UIImage;
class RectTransform;
class Camera;
}  // namespace engine

namespace nf {

class JoystickBehavior final : public engine::Component,
                               public IJoystick,
                               public engine::IPointerDownHandler,
                               public engine::IDragHandler,
                               public engine::IInitializePotentialDragHandler,
                               public engine::IPointerUpHandler {
public:
    JoystickBehavior(engine::Canvas* canvas, engine::CanvasGroup* canvasGroup, engine::UIImage* backgroundImage,
                     engine::UIImage* handleImage);
    static JoystickBehavior* Instance() { return instance.Get(); }

    float handleRange = 1.f;
    float deadZone = 0.f;

    glm::vec2 Value() const override { return value; }
    bool IsBeingUsed() const { return isBeingUsed; }
    bool IsEnabled() const { return isEnabled; }
    void Enable() override;
    void Disable() override;
    void Show() override;
    void Hide() override;
    void ResetJoystick();
    engine::Event<> OnBeingUsed;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnInitializePotentialDrag(engine::PointerEventData& e) override { e.useDragThreshold = false; }
    void OnPointerUp(engine::PointerEventData& e) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::WeakRef<JoystickBehavior> instance;
    engine::WeakRef<engine::Component> canvas, canvasGroup, backgroundImage, handleImage;
    engine::RectTransform* baseRectTransform = nullptr;
    engine::RectTransform* backgroundRectTransform = nullptr;
    engine::RectTransform* handleRectTransform = nullptr;
    engine::WeakRef<engine::Component> canvasCamera;
    bool isBeingUsed = false;
    bool isEnabled = true;
    bool registered = false;
    glm::vec2 value{0, 0};
    glm::vec2 defaultAnchoredPosition{0, 0};
};

}  // namespace nf
