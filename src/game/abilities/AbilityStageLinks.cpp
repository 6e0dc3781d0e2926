#include "game/abilities/AbilityStageLinks.h"

namespace nf {

namespace {
AbilityStageLinks::ClosestEnemyQuery& Query() {
    static AbilityStageLinks::ClosestEnemyQuery query;
    return query;
}
}  // namespace

EnemyBehavior* AbilityStageLinks::GetClosestEnemy(glm::vec2 point) { return Query() ? Query()(point) : nullptr; }

void AbilityStageLinks::SetClosestEnemyQuery(ClosestEnemyQuery query) { Query() = std::move(query); }

void AbilityStageLinks::Reset() { Query() = nullptr; }

}  // namespace nf
