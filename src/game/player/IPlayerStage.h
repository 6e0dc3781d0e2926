#pragma once
// IPlayerStage: what the player asks of the stage it plays in and of the shell - whether a position may be
// entered (the field's rule), the bought value of a permanent upgrade (0 = none) and whether it is owned,
// and the on-screen joystick it steers with while that is the active input (the in-stage screen's move
// bar). The stage implements it (StageContext) and hands it to the player.
//
// A player without a stage (tests, tools) uses the same defaults the stage falls back on: every position
// may be entered, upgrades are the levels bought in the shell's upgrades panel (ShellUpgrades), else
// GameController::UpgradesManager()'s (none bought without either), and the move bar is the on-screen
// joystick registered with the input service, if any.
#include <glm/vec2.hpp>

#include "game/save/UpgradesDatabase.h"

namespace nf {

class IJoystick;

class IPlayerStage {
public:
    virtual ~IPlayerStage() = default;
    virtual bool ValidatePosition(glm::vec2 position, glm::vec2 offset, bool withFence) = 0;
    virtual float GetUpgradeValue(UpgradeType type) = 0;
    virtual bool IsUpgradeAquired(UpgradeType type) = 0;
    virtual IJoystick* MoveBar() = 0;
};

// The defaults above, for a player without a stage and for the parts a stage does not override.
class RunPlayerStage : public IPlayerStage {
public:
    bool ValidatePosition(glm::vec2, glm::vec2, bool) override { return true; }
    float GetUpgradeValue(UpgradeType type) override;
    bool IsUpgradeAquired(UpgradeType type) override;
    IJoystick* MoveBar() override;
};

}  // namespace nf
