#include "game/player/IPlayerStage.h"

#include "game/flow/GameController.h"
#include "game/input/IInputManager.h"
#include "game/save/UpgradesManager.h"

namespace nf {

float RunPlayerStage::GetUpgradeValue(UpgradeType type) {
    UpgradesManager* m = GameController::UpgradesManager();
    return m ? m->GetUpgadeValue(type) : 0.0f;
}

bool RunPlayerStage::IsUpgradeAquired(UpgradeType type) {
    UpgradesManager* m = GameController::UpgradesManager();
    return m && m->IsUpgradeAquired(type);
}

IJoystick* RunPlayerStage::MoveBar() {
    IInputManager* input = GameController::InputManager();
    return input ? input->Joystick() : nullptr;
}

}  // namespace nf
