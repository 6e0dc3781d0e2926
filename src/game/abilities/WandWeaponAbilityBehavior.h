#pragma once
// WandWeaponAbilityBehavior: the wooden wand - aimed bolts at the nearest enemy.
//
// The firing is AimedShotWeaponAbilityBehavior's (shared with the scepter): every SetAbilityLevel
// restarts the attack routine and takes back every bolt still out; the first bolt leaves at once, then
// each cooldown (the level's abilityCooldown x the player's CooldownMultiplier, read at every use) that
// has fully passed releases one more, placed along its path by how late it is. A bolt flies from the
// player's centre towards the nearest living enemy's Center, straight up when there is none, and not at
// all when the enemy sits exactly on the centre; speed, scale, lifetime and damage come from the level
// times the player's multipliers (lifetime unscaled). A cooldown not above 0 releases one bolt a frame.
// Bolts come from the pool "Wand Projectiule" (50 prepared) made when the component is created.
#include "game/abilities/WoodenWand.h"
#include "game/abilities/weapons/AimedShotWeaponAbilityBehavior.h"

namespace nf {

class WandWeaponAbilityBehavior final
    : public AimedShotWeaponAbilityBehavior<WoodenWandWeaponAbilityData, WoodenWandWeaponAbilityLevel> {
public:
    static constexpr const char* kPoolName = "Wand Projectiule";
    static constexpr int kPoolSize = 50;

protected:
    const char* ProjectilePoolName() const override { return kPoolName; }
    int ProjectilePoolSize() const override { return kPoolSize; }
};

}  // namespace nf
