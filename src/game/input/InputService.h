#pragma once
// InputService: the logic of the game's input service - which source is active, the switches between
// them, the movement value - independent of the scene object that hosts it (InputManager.h).
//
// Switching rules, checked every frame by Tick() in this order, after the input frame:
//  1. keyboard: not on Keyboard, and the keyboard was used this frame with a key down or pressed
//     -> Keyboard: "Switching To Keyboard" logged, the on-screen joystick disabled, arrows shown.
//  2. touch: not on UIJoystick, and (the mouse's left button was pressed this frame, or the active input
//     is Gamepad and no gamepad is connected any more, or a touch screen was used this frame)
//     -> UIJoystick: "显示摇杆" logged, arrows hidden (the on-screen joystick is not re-enabled here).
//  3. movement: the registered on-screen joystick's value while UIJoystick is active, else the current
//     value of Gameplay/Movement.
// Gamepad: any control of GamepadDetection/Detection performed while not on Gamepad -> Gamepad:
//     "Switching To Gamepad" logged, the on-screen joystick disabled, arrows shown.
// Every switch raises onInputChanged(previous, new) once and is written into the input record.
//
// Start (Initialise): the stored choice is honoured - Keyboard and UIJoystick as stored, Gamepad when a
// gamepad is connected (else UIJoystick); with nothing stored, Gamepad when one is connected, else
// UIJoystick. (Resetting the choice at every start threw away the player's last input.)
//
// Needs: an InputSystem (the game's, by default), the map file; optionally the input record from the
// save service, the selection arrows and the shell's move bar switch. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "game/input/IInputManager.h"
#include "game/input/InputAsset.h"
#include "game/input/InputSave.h"

namespace nf {

class InputService final : public IInputManager {
public:
    explicit InputService(engine::InputSystem& system = engine::InputSystem::Get());
    ~InputService() override;
    InputService(const InputService&) = delete;
    InputService& operator=(const InputService&) = delete;

    // Loads the maps, takes the record (a fresh one when null), picks the starting input and listens to
    // gamepad detection. Returns false when the map file could not be loaded (the error is logged; the
    // service then still switches sources, with no actions and a zero movement from keys and sticks).
    bool Initialise(std::shared_ptr<InputSave> record, IHighlights* highlights = nullptr,
                    const std::string& mapFile = InputAsset::DefaultPath());
    static InputType StartingInput(int32_t stored, bool gamepadConnected);

    void Activate();    // enables every action map
    void Deactivate();  // disables them
    void Tick();        // the per-frame rules

    // The shell's on-screen move bar (GamePanel.moveBar): shown on joystick registration when the
    // on-screen joystick is the active input, hidden otherwise. Unset: nothing to show or hide.
    void SetMoveBarSwitch(std::function<void(bool visible)> show) { moveBarSwitch = std::move(show); }
    void SetHighlights(IHighlights* h) { highlights = h; }

    InputType ActiveInput() const override { return save->ActiveInput(); }
    nf::InputAsset* InputAsset() override { return asset.get(); }
    glm::vec2 MovementValue() const override { return movement; }
    IJoystick* Joystick() const override { return joystick; }
    IHighlights* Highlights() const override { return highlights; }
    void RegisterJoystick(IJoystick* j) override;
    void RemoveJoystick() override { joystick = nullptr; }

    engine::InputSystem& System() { return system; }
    const std::shared_ptr<InputSave>& Save() const { return save; }

private:
    void OnDetection(const engine::InputActionContext& ctx);
    void SwitchTo(InputType next);

    engine::InputSystem& system;
    std::unique_ptr<nf::InputAsset> asset;
    std::shared_ptr<InputSave> save = std::make_shared<InputSave>();
    IHighlights* highlights = nullptr;
    IJoystick* joystick = nullptr;
    std::function<void(bool)> moveBarSwitch;
    glm::vec2 movement{0, 0};
    engine::SubscriptionId detection = 0;
};

}  // namespace nf
