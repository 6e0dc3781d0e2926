#pragma once
// AbilityStageLinks: what abilities ask of the rest of the stage, in one place - for now the enemy
// spawner's target query (the nearest living enemy to a point).
//
// By default it asks the stage's spawner (StageController::EnemiesSpawner()->GetClosestEnemy); a test or
// tool may install its own query and clear it again (Reset). Without a stage and a query there is no
// target: aimed weapons fire straight up, as they do on an empty field. Main thread only.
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
