/*
 * Gives the player its view of the stage: where it may stand, what upgrades are worth and which
 * joystick steers it. Each query asks an installed callback first and otherwise falls back to the
 * game's services, or to a neutral answer when those are absent too. The callbacks are shared by
 * the whole program and stay installed until replaced or Reset, so whatever they capture by
 * reference must live that long.
 */
#include "game/player/PlayerStageLinks.h"

#include <utility>

#include "game/flow/GameController.h"
#include "game/input/IInputManager.h"
#include "game/save/UpgradesManager.h"

namespace nf {

namespace {
struct Links {
    std::function<bool(glm::vec2, glm::vec2, bool)> validator;
    std::function<float(UpgradeType)> upgradeValue;
    std::function<bool(UpgradeType)> upgradeOwned;
    std::function<IJoystick*()> moveBar;
};
Links& L() {
    // Built on first use, so callers need not care about static initialisation order.
    static Links links;
    return links;
}
}  // namespace

bool PlayerStageLinks::ValidatePosition(glm::vec2 position, glm::vec2 offset, bool withFence) {
    // Without a validator every position is allowed.
    return L().validator ? L().validator(position, offset, withFence) : true;
}

float PlayerStageLinks::GetUpgradeValue(UpgradeType type) {
    if (L().upgradeValue) return L().upgradeValue(type);
    UpgradesManager* m = GameController::UpgradesManager();
    // 0 reads as no upgrade: it adds nothing to a sum, and the player's factors treat it as 1.
    return m ? m->GetUpgadeValue(type) : 0.0f;
}

bool PlayerStageLinks::IsUpgradeAquired(UpgradeType type) {
    if (L().upgradeOwned) return L().upgradeOwned(type);
    UpgradesManager* m = GameController::UpgradesManager();
    return m && m->IsUpgradeAquired(type);
}

IJoystick* PlayerStageLinks::MoveBar() {
    if (L().moveBar) return L().moveBar();
    IInputManager* input = GameController::InputManager();
    return input ? input->Joystick() : nullptr;
}

void PlayerStageLinks::SetPositionValidator(std::function<bool(glm::vec2, glm::vec2, bool)> validator) {
    L().validator = std::move(validator);
}

void PlayerStageLinks::SetUpgradeValues(std::function<float(UpgradeType)> value,
                                        std::function<bool(UpgradeType)> owned) {
    L().upgradeValue = std::move(value);
    L().upgradeOwned = std::move(owned);
}

void PlayerStageLinks::SetMoveBarProvider(std::function<IJoystick*()> provider) { L().moveBar = std::move(provider); }

// Assigning an empty set drops all callbacks together, so no query keeps an old source.
void PlayerStageLinks::Reset() { L() = Links{}; }

}  // namespace nf
