#pragma once
// EnemyStageLinks: the stage services an enemy reaches - the stage's HP and damage multipliers
// (StageData.enemyHP / enemyDamage) and the floating damage numbers (WorldSpaceTextManager.SpawnText).
//
// One place so that enemies do not depend on how the stage scene is assembled. The stage (or a test)
// installs a provider; without one the multipliers read 1 and damage numbers are not shown (the in-stage
// HUD that draws them comes with the HUD). Providers are plain functions kept for the run: install them
// from a stage component's creation step and clear them (Reset) in its destruction hook.
#include <functional>

#include <glm/vec3.hpp>

namespace nf {

struct EnemyStageLinks {
    struct Multipliers {
        float enemyHP = 1;
        float enemyDamage = 1;
    };

    static Multipliers StageMultipliers();
    // value is already rounded for display.
    static void SpawnDamageText(glm::vec3 position, int value);

    static void SetMultipliersProvider(std::function<Multipliers()> provider);
    static void SetDamageTextSink(std::function<void(glm::vec3, int)> sink);
    static void Reset();  // both back to their defaults
};

}  // namespace nf
