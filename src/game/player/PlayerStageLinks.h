#pragma once
// PlayerStageLinks: what the player asks of the rest of the stage and the shell, in one place - whether a
// position may be entered (StageFieldManager.ValidatePosition), the bought value of a permanent upgrade
// (the shell's upgrades, 0 = none) and whether it is owned, and the on-screen joystick it steers with
// while the on-screen joystick is the active input (the shell game panel's move bar).
//
// Defaults until the stage and shell install theirs: every position is valid; upgrade values and
// ownership come from GameController::UpgradesManager() (none bought without it); the move bar is the
// on-screen joystick registered with the input service, if any. Providers are kept for the run; the
// installing component clears them (Reset) in its destruction hook.
#include <functional>

#include <glm/vec2.hpp>

#include "game/save/UpgradesDatabase.h"

namespace nf {

class IJoystick;

struct PlayerStageLinks {
    static bool ValidatePosition(glm::vec2 position, glm::vec2 offset, bool withFence);
    static float GetUpgradeValue(UpgradeType type);
    static bool IsUpgradeAquired(UpgradeType type);
    static IJoystick* MoveBar();

    static void SetPositionValidator(std::function<bool(glm::vec2, glm::vec2, bool)> validator);
    static void SetUpgradeValues(std::function<float(UpgradeType)> value, std::function<bool(UpgradeType)> owned);
    static void SetMoveBarProvider(std::function<IJoystick*()> provider);
    static void Reset();
};

}  // namespace nf
