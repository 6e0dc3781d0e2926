/*
 * Answers nearest-enemy requests from an installed query if there is one, otherwise from the
 * stage's spawner.
 */
#include "game/abilities/AbilityStageLinks.h"

#include "game/enemy/EnemiesSpawner.h"
#include "game/stage/StageController.h"

namespace nf {

namespace {
// A function-local static is built on first use, so even a call during static initialisation finds
// it ready.
AbilityStageLinks::ClosestEnemyQuery& Query() {
    static AbilityStageLinks::ClosestEnemyQuery query;
    return query;
}
}  // namespace

EnemyBehavior* AbilityStageLinks::GetClosestEnemy(glm::vec2 point) {
    if (Query()) return Query()(point);
    EnemiesSpawner* spawner = StageController::EnemiesSpawner();
    return spawner ? spawner->GetClosestEnemy(point) : nullptr;
}

void AbilityStageLinks::SetClosestEnemyQuery(ClosestEnemyQuery query) { Query() = std::move(query); }

void AbilityStageLinks::Reset() { Query() = nullptr; }

}  // namespace nf
