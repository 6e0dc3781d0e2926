#pragma once
// The data of the steel sword, the sacred blade and the ancient scepter: one level record per level and
// the data class the database reads it into (the wooden wand's is in WoodenWand.h).
//
// The two slash weapons share the slash fields (cooldown, slashes per series, damage multiplier, size,
// time between slashes); the blade adds the damage multiplier of the wave each slash sends out. The
// scepter's level has the wand's five fields. Validation refuses numbers that would break the attack:
// a cooldown not above 0, a series without slashes, a size not above 0, negative times or damage.
#include "game/abilities/AbilityData.h"
#include "game/abilities/WoodenWand.h"

namespace nf {

struct SteelSwordWeaponAbilityLevel : AbilityLevel {
    float abilityCooldown = 1.5f;     // seconds per series (times the player's cooldown multiplier)
    int32_t slashesCount = 1;         // slashes per series, each along the next authored direction
    float damage = 1;                 // damage multiplier of a slash (times the player's damage)
    float slashSize = 1;              // scale factor (times the player's size multiplier)
    float timeBetweenSlashes = 0.15f; // seconds between two slashes of a series (times the cooldown multiplier)

    float AbilityCooldown() const { return abilityCooldown; }
    int32_t SlashesCount() const { return slashesCount; }
    float Damage() const { return damage; }
    float SlashSize() const { return slashSize; }
    float TimeBetweenSlashes() const { return timeBetweenSlashes; }

    template <class V>
    void Describe(V& v) {
        v("abilityCooldown", abilityCooldown);
        v("slashesCount", slashesCount);
        v("damage", damage);
        v("slashSize", slashSize);
        v("timeBetweenSlashes", timeBetweenSlashes);
    }
    void Validate(const engine::DataNode& node) const;
};

struct SacredBladeAbilityLevel : AbilityLevel {
    float abilityCooldown = 1.5f;
    int32_t slashesCount = 1;
    float damage = 1;      // damage multiplier of a slash
    float waveDamage = 1;  // damage multiplier of the wave a slash sends out
    float slashSize = 1;
    float timeBetweenSlashes = 0.15f;

    float AbilityCooldown() const { return abilityCooldown; }
    int32_t SlashesCount() const { return slashesCount; }
    float Damage() const { return damage; }
    float WaveDamage() const { return waveDamage; }
    float SlashSize() const { return slashSize; }
    float TimeBetweenSlashes() const { return timeBetweenSlashes; }

    template <class V>
    void Describe(V& v) {
        v("abilityCooldown", abilityCooldown);
        v("slashesCount", slashesCount);
        v("damage", damage);
        v("waveDamage", waveDamage);
        v("slashSize", slashSize);
        v("timeBetweenSlashes", timeBetweenSlashes);
    }
    void Validate(const engine::DataNode& node) const;
};

struct ScepterWeaponAbilityLevel : AimedShotWeaponLevel {};

class SteelSwordWeaponAbilityData final : public GenericAbilityData<SteelSwordWeaponAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::SteelSword;
    static constexpr bool kIsWeapon = true;
    static constexpr const char* kClassName = "SteelSwordWeaponAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

class SacredBladeAbilityData final : public GenericAbilityData<SacredBladeAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::SacredBlade;
    static constexpr bool kIsWeapon = true;
    static constexpr const char* kClassName = "SacredBladeAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

class ScepterWeaponAbilityData final : public GenericAbilityData<ScepterWeaponAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::AncientScepter;
    static constexpr bool kIsWeapon = true;
    static constexpr const char* kClassName = "ScepterWeaponAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

// Registers the three data classes above with AbilityKinds.
void RegisterWeaponAbilityKinds();

}  // namespace nf
