#pragma once
// AbilityStageLinks: what abilities ask of the rest of the stage, in one place - for now the enemy
// spawner's target query (EnemiesSpawner::GetClosestEnemy: the nearest living enemy to a point).
//
// The stage installs the query when it initialises its spawner and clears it (Reset) when the spawner
// goes; a test installs its own. Without one there is no target: aimed weapons fire straight up, as they
// do on an empty field. Kept for the run; main thread only.
#include <functional>

#include <glm/vec2.hpp>

namespace nf {

class EnemyBehavior;

struct AbilityStageLinks {
    using ClosestEnemyQuery = std::function<EnemyBehavior*(glm::vec2 point)>;

    // The nearest living enemy to point, or nullptr.
    static EnemyBehavior* GetClosestEnemy(glm::vec2 point);

    static void SetClosestEnemyQuery(ClosestEnemyQuery query);
    static void Reset();
};

}  // namespace nf
