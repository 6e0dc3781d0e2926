#pragma once
// SwordWeaponAbilityBehavior: the steel sword - series of slashes along the player's look direction
// (the attack is SlashWeaponAbilityBehavior's). Slashes come from the pool "Sword Slash" (50 prepared).
#include "game/abilities/weapons/SlashWeaponAbilityBehavior.h"
#include "game/abilities/weapons/WeaponData.h"

namespace nf {

class SwordWeaponAbilityBehavior final
    : public SlashWeaponAbilityBehavior<SteelSwordWeaponAbilityData, SteelSwordWeaponAbilityLevel> {
public:
    static constexpr const char* kPoolName = "Sword Slash";
    static constexpr int kPoolSize = 50;

protected:
    const char* SlashPoolName() const override { return kPoolName; }
    int SlashPoolSize() const override { return kPoolSize; }
};

}  // namespace nf
