/*
 * Answers what the stage's parts ask, mostly by forwarding to the managers the controller holds at
 * that moment, so the only state kept here is the controller reference. When a manager is missing,
 * the answer is null, a permissive true, silence, or the one inherited from a run base class.
 * Callers that look up enemies, circles or screens therefore have to accept null.
 */
#include "game/stage/StageContext.h"

#include <string>

#include "game/abilities/AbilityManager.h"
#include "game/enemy/DamageTally.h"
#include "game/enemy/EnemiesSpawner.h"
#include "game/enemy/WarningCircleBehavior.h"
#include "game/services/PoolsManager.h"
#include "game/field/StageFieldManager.h"
#include "game/flow/StageData.h"
#include "game/shell/UIManager.h"
#include "game/stage/StageController.h"
#include "game/ui/GamePanel.h"
#include "game/ui/GameScreenBehavior.h"
#include "game/ui/VariableJoystick.h"
#include "game/ui/WorldSpaceTextManager.h"

namespace nf {

IEnemyStage::Multipliers StageContext::StageMultipliers() const {
    const StageData* s = controller.PlayedStage();
    return s ? Multipliers{s->enemyHP, s->enemyDamage} : Multipliers{};
}

void StageContext::SpawnDamageText(glm::vec3 position, int value) {
    if (WorldSpaceTextManager* numbers = controller.worldSpaceTextManager)
        numbers->SpawnText({position.x, position.y}, std::to_string(value));
}

WarningCircleBehavior* StageContext::TakeWarningCircle() {
    PoolsManager* pools = controller.poolsManager;
    return pools ? pools->GetEntity<WarningCircleBehavior>("Warning Circle") : nullptr;
}

EnemyBehavior* StageContext::SummonEnemy(EnemyType type, glm::vec2 position) {
    return controller.spawner ? controller.spawner->Spawn(type, position) : nullptr;
}

bool StageContext::CanGrantBossChest() const {
    return !controller.abilityManager || controller.abilityManager->HasAvailableAbilities();
}

bool StageContext::ValidatePosition(glm::vec2 position, glm::vec2 offset, bool withFence) {
    StageFieldManager* field = StageFieldManager::Instance();
    return !field || field->ValidatePosition(position, offset, withFence);
}

// Two different gaps, two different answers: with no in-stage screen the run's own move bar is
// used, but a screen whose panel is absent gives nullptr rather than falling back.
IJoystick* StageContext::MoveBar() {
    if (!controller.gameScreen) return RunPlayerStage::MoveBar();
    GamePanel* panel = GameScreenBehavior::Panel();
    return panel ? panel->moveBar : nullptr;
}

EnemyBehavior* StageContext::GetClosestEnemy(glm::vec2 point) {
    return controller.spawner ? controller.spawner->GetClosestEnemy(point) : nullptr;
}

EnemyBehavior* StageContext::GetRandomVisibleEnemy() {
    return controller.spawner ? controller.spawner->GetRandomVisibleEnemy() : nullptr;
}

void StageContext::GetEnemiesInRadius(glm::vec2 position, float radius, std::vector<EnemyBehavior*>& out) {
    // Cleared before the spawner is checked, so a caller reusing one vector gets an empty list
    // without a spawner, not the hits of its last query.
    out.clear();
    if (controller.spawner) controller.spawner->GetEnemiesInRadius(position, radius, out);
}

IAbilityScreen* StageContext::Screen() { return controller.gameScreen; }

IStageEnemies* StageContext::Enemies() { return controller.spawner ? this : nullptr; }

void StageContext::DealDamageToAllEnemies(float damage) {
    // The pick-ups' blast is the bomb's, in the damage tally.
    const DamageTally::Attribution by(DamageTally::kBomb);
    if (EnemiesSpawner* spawner = controller.spawner) spawner->DealDamageToAllEnemies(damage);
}

ICoinLabel* StageContext::CoinLabel() { return UIManager::Instance().FindPanel<GamePanel>(); }

IChestGrant* StageContext::Chest() {
    return controller.abilityManager ? controller.abilityManager : RunProgressionStage::Chest();
}

// Null without an ability manager, whereas Chest falls back to the run's grant.
ILevelUpOffers* StageContext::Offers() { return controller.abilityManager; }

// The class name is needed: unqualified, the call would find this method and recurse.
bool StageContext::PauseAllowed() const { return StageController::PauseAllowed(); }

}  // namespace nf
