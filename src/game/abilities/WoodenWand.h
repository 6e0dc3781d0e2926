#pragma once
// The wooden wand's data: one level record per level (cooldown, bolt speed, damage, size, lifetime),
// laid out as every aimed-shot weapon's.
// The behaviour that fires it is WandWeaponAbilityBehavior.
#include "game/abilities/AbilityData.h"

namespace nf {

// The level record of a weapon that fires aimed shots (the wand's bolts, the scepter's orbs).
struct AimedShotWeaponLevel : AbilityLevel {
    float abilityCooldown = 1;     // seconds between shots (times the player's cooldown multiplier)
    float projectileSpeed = 5;     // units per second (times the player's projectile speed multiplier)
    float damage = 1;              // damage multiplier of a shot (times the player's damage)
    float projectileSize = 1;      // scale factor (times the player's size multiplier)
    float projectileLifetime = 2;  // seconds; not scaled by the duration multiplier

    float AbilityCooldown() const { return abilityCooldown; }
    float ProjectileSpeed() const { return projectileSpeed; }
    float Damage() const { return damage; }
    float ProjectileSize() const { return projectileSize; }
    float ProjectileLifetime() const { return projectileLifetime; }

    template <class V>
    void Describe(V& v) {
        v("abilityCooldown", abilityCooldown);
        v("projectileSpeed", projectileSpeed);
        v("damage", damage);
        v("projectileSize", projectileSize);
        v("projectileLifetime", projectileLifetime);
    }
    // A cooldown of 0 would fire without end in one frame; a size of 0 makes an invisible shot.
    void Validate(const engine::DataNode& node) const {
        if (!(abilityCooldown > 0)) node["abilityCooldown"].Fail("a number above 0");
        if (projectileSpeed < 0) node["projectileSpeed"].Fail("a number of at least 0");
        if (damage < 0) node["damage"].Fail("a number of at least 0");
        if (!(projectileSize > 0)) node["projectileSize"].Fail("a number above 0");
    }
};

struct WoodenWandWeaponAbilityLevel : AimedShotWeaponLevel {};

class WoodenWandWeaponAbilityData final : public GenericAbilityData<WoodenWandWeaponAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::WoodenWand;
    static constexpr bool kIsWeapon = true;
    static constexpr const char* kClassName = "WoodenWandWeaponAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

}  // namespace nf
