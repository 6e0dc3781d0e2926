#pragma once
// IEnemyStage: what an enemy asks of the stage it fights in - the stage's HP and damage multipliers
// (StageData.enemyHP / enemyDamage) and the floating damage numbers. The stage implements it
// (StageContext); the spawner hands it to every enemy it places. An enemy without one reads multipliers
// of 1 and shows no damage numbers.
#include <glm/vec3.hpp>

namespace nf {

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
};

}  // namespace nf
