#pragma once
// WaveOverride: per-wave replacements of an enemy's numbers, authored on a wave clip and handed by the
// spawner to every enemy of that wave. A flag off leaves the enemy's own value; the stage's damage
// multiplier still applies to an overridden damage, while an overridden HP is used as it stands.
#include <vector>

#include "game/vocabulary/EnemyType.h"

namespace nf {

struct WaveOverride {
    bool useDamageOverride = false;
    float damageOverride = 0;
    bool useHPOverride = false;
    float hpOverride = 0;
    bool useSpeedOverride = false;
    float speedOverride = 0;
    bool useDropOverride = false;
    std::vector<EnemyDropData> dropOverride;
    bool disableOffscreenTeleport = false;

    float ApplyDamageOverride(float damage) const { return useDamageOverride ? damageOverride : damage; }
    float ApplyHPOverride(float hp) const { return useHPOverride ? hpOverride : hp; }
    float ApplySpeedOverride(float speed) const { return useSpeedOverride ? speedOverride : speed; }
    const std::vector<EnemyDropData>& ApplyDropOverride(const std::vector<EnemyDropData>& drops) const {
        return useDropOverride ? dropOverride : drops;
    }
    bool DisableOffscreenTeleport() const { return disableOffscreenTeleport; }
};

}  // namespace nf
