#pragma once
// VariableJoystick: the shell game panel's on-screen stick (GamePanel.moveBar) as the game reads it.
//
// It fronts the UI toolkit's touch stick (engine::OnScreenJoystick, fixed / floating / dynamic placement,
// handle range, dead zone) on the same object and gives the player the IJoystick seam: Value() (also
// Horizontal() and Vertical()) in -1..1 per axis with length at most 1. Show() / Enable() activate the
// stick's object; Hide() / Disable() deactivate it, which releases the stick and zeroes the value - the
// input service hides the bar when keys or a gamepad take over and shows it for touch.
// Without a stick on its object the value reads zero.
#include <glm/vec2.hpp>

#include "game/input/IJoystick.h"
#include "platform/core/Component.h"

namespace engine {
class OnScreenJoystick;
}

namespace nf {

class VariableJoystick : public engine::Component, public IJoystick {
public:
    engine::OnScreenJoystick* Stick() const { return stick; }
    float Horizontal() const { return Value().x; }
    float Vertical() const { return Value().y; }
    bool IsShown() const;

    glm::vec2 Value() const override;
    void Enable() override { Show(); }
    void Disable() override { Hide(); }
    void Show() override;
    void Hide() override;

protected:
    void Awake() override;

private:
    engine::OnScreenJoystick* stick = nullptr;
};

}  // namespace nf
