#include "game/player/IPlayerStage.h"

#include "game/flow/GameController.h"
#include "game/input/IInputManager.h"
#include "game/save/UpgradesManager.h"
#include "game/shell/ShellUpgrades.h"

namespace nf {

// A level bought in the shell's upgrades panel counts first; the game's own upgrades record (levels
// raised by its catalogue's start levels) speaks for the upgrades the shell has not sold.
float RunPlayerStage::GetUpgradeValue(UpgradeType type) {
    if (ShellUpgrades::IsBought(type)) return ShellUpgrades::GetUpgradeValue(type);
    UpgradesManager* m = GameController::UpgradesManager();
    return m ? m->GetUpgadeValue(type) : 0.0f;
}

bool RunPlayerStage::IsUpgradeAquired(UpgradeType type) {
    if (ShellUpgrades::IsBought(type)) return true;
    UpgradesManager* m = GameController::UpgradesManager();
    return m && m->IsUpgradeAquired(type);
}

IJoystick* RunPlayerStage::MoveBar() {
    IInputManager* input = GameController::InputManager();
    return input ? input->Joystick() : nullptr;
}

}  // namespace nf
