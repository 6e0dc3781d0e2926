#pragma once
// GamepadRumble: the input side of the vibration service's gamepad seam (IGamepadRumble): "is a gamepad
// the active input" and "set both motors of the current pad". Hand it to VibrationManager::SetRumble.
#include "game/input/IInputManager.h"
#include "game/services/IVibrationManager.h"
#include "platform/input/InputSystem.h"

namespace nf {

class GamepadRumble final : public IGamepadRumble {
public:
    GamepadRumble(IInputManager& input, engine::InputSystem& system = engine::InputSystem::Get())
        : input(input), system(system) {}
    bool IsGamepadActive() const override { return input.ActiveInput() == InputType::Gamepad; }
    void SetMotorSpeeds(float low, float high) override {
        if (engine::Gamepad* pad = system.GetCurrentGamepad()) pad->SetMotorSpeeds(low, high);
    }

private:
    IInputManager& input;
    engine::InputSystem& system;
};

}  // namespace nf
