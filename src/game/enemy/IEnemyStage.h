#pragma once
// IEnemyStage: what an enemy asks of the stage it fights in - the stage's HP and damage multipliers
// (StageData.enemyHP / enemyDamage) and the floating damage numbers; and what a boss asks of it: a
// warning circle from the stage's "Warning Circle" pool, an ordinary enemy summoned at a point (through
// the stage's spawner, counted and tracked like any other), and whether a boss chest could grant
// anything. The stage implements it (StageContext); the spawner hands it to every enemy it places. An
// enemy without one reads multipliers of 1, shows no damage numbers, gets no circles and summons nothing.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/vocabulary/EnemyType.h"

namespace nf {

class EnemyBehavior;
class WarningCircleBehavior;

class IEnemyStage {
public:
    struct Multipliers {
        float enemyHP = 1;
        float enemyDamage = 1;
    };

    virtual ~IEnemyStage() = default;
    virtual Multipliers StageMultipliers() const = 0;
    // value is already rounded for display.
    virtual void SpawnDamageText(glm::vec3 position, int value) = 0;

    // A circle taken from the stage's pool (active, not yet played), or nullptr when there is none.
    virtual WarningCircleBehavior* TakeWarningCircle() { return nullptr; }
    // An ordinary enemy of that type placed at the point, or nullptr (no spawner, or at the enemy cap).
    virtual EnemyBehavior* SummonEnemy(EnemyType, glm::vec2) { return nullptr; }
    // A boss chest would grant something (the ability manager still has abilities to offer).
    virtual bool CanGrantBossChest() const { return true; }
};

}  // namespace nf
