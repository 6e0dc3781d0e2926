#pragma once
// Seams between the input service and the on-screen controls, which the UI toolkit builds.
//
// IJoystick: the game's own on-screen joystick (JoystickBehavior). The input service reads its value while
// the on-screen joystick is the active input and disables it when keys or a gamepad take over.
// A joystick registers itself with IInputManager::RegisterJoystick at creation and calls RemoveJoystick
// in its destruction hook, so the service never holds a destroyed one.
//
// IHighlightable / IHighlights: the focused button and the two selection arrows beside it
// (HighlightableButtonUI / HighlightsParentBehavior). The input service shows the arrows when keys or a
// gamepad take over and hides them for the on-screen joystick; the buttons ask for the highlight on select.
#include <glm/vec2.hpp>

namespace nf {

class IJoystick {
public:
    virtual ~IJoystick() = default;
    virtual glm::vec2 Value() const = 0;  // -1..1 per axis, length <= 1, zero inside the dead zone
    virtual void Enable() = 0;
    virtual void Disable() = 0;           // hidden and reset
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class IHighlightable {
public:
    virtual ~IHighlightable() = default;
    virtual bool IsHighlighted() const = 0;
    virtual void SetHighlighted(bool highlighted) = 0;
};

class IHighlights {
public:
    virtual ~IHighlights() = default;
    virtual void Highlight(IHighlightable& button) = 0;        // moves the arrows to the button
    virtual void StopHighlighting(IHighlightable& button) = 0;
    virtual void RefreshHighlight() = 0;                       // the highlighted button moved
    virtual void EnableArrows() = 0;                           // show the arrows (keyboard, gamepad)
    virtual void DisableArrows() = 0;                          // hide them (on-screen joystick)
};

}  // namespace nf
