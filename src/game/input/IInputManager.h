#pragma once
// IInputManager: the input service as the rest of the game reaches it (GameController::InputManager()).
//
// - ActiveInput: the source in use (UIJoystick, Keyboard or Gamepad). It changes as soon as another source
//   is used; each change raises onInputChanged(previous, new) exactly once.
// - InputAsset: the action maps ("UI", "Gameplay", "GamepadDetection"); windows subscribe to the performed
//   notifications of UI "Settings" and "Back". nullptr only if the map file could not be loaded (logged).
// - MovementValue: the movement read from the active source (the registered on-screen joystick's value
//   while it is active, else the "Movement" action).
// - Joystick / Highlights: the registered on-screen joystick and the selection arrows, or nullptr.
// The service lives for the whole run: windows subscribe to onInputChanged while open and unsubscribe when
// they close (or in their destruction hook). Main thread only.
#include <glm/vec2.hpp>

#include "game/input/IJoystick.h"
#include "game/input/InputType.h"
#include "platform/core/Event.h"

namespace nf {

class InputAsset;

class IInputManager {
public:
    virtual ~IInputManager() = default;

    virtual InputType ActiveInput() const = 0;
    virtual nf::InputAsset* InputAsset() = 0;
    virtual glm::vec2 MovementValue() const = 0;
    virtual IJoystick* Joystick() const = 0;
    virtual IHighlights* Highlights() const = 0;

    // Called by the on-screen joystick at creation / in its destruction hook.
    virtual void RegisterJoystick(IJoystick* joystick) = 0;
    virtual void RemoveJoystick() = 0;

    engine::Event<InputType, InputType> onInputChanged;  // (previous, new)
};

}  // namespace nf
