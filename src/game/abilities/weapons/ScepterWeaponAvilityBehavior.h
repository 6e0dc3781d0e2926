#pragma once
// ScepterWeaponAvilityBehavior: the ancient scepter - aimed orbs at the nearest enemy, the wand's pattern
// with its own data and template (AimedShotWeaponAbilityBehavior). Orbs come from the pool
// "Scepter Projectile" (50 prepared).
#include "game/abilities/weapons/AimedShotWeaponAbilityBehavior.h"
#include "game/abilities/weapons/WeaponData.h"

namespace nf {

class ScepterWeaponAvilityBehavior final
    : public AimedShotWeaponAbilityBehavior<ScepterWeaponAbilityData, ScepterWeaponAbilityLevel> {
public:
    static constexpr const char* kPoolName = "Scepter Projectile";
    static constexpr int kPoolSize = 50;

protected:
    const char* ProjectilePoolName() const override { return kPoolName; }
    int ProjectilePoolSize() const override { return kPoolSize; }
};

}  // namespace nf
