/*
 * Pairs each ability's level record with a data class that passes the record to
 * GenericAbilityData. A record is plain numbers, const accessors that return them unscaled, and a
 * Describe that hands every field and its name to a visitor. The data class adds the constants
 * that say which ability it is. Registration passes just the types, so what it needs has to come
 * from the classes themselves.
 */
#pragma once
// The data of the strike and mine abilities: the lightning amulet and the thunder ring (strikes), the
// magic rune and the spiky trap (mines). A new level record gets the defaults below; loading reads every
// field strictly (AbilityData.h).
#include "game/abilities/AbilityData.h"

namespace nf {

// The additional damage and its radius start at 0, so a new level carries none until its data sets
// some.
struct LightningAmuletAbilityLevel : AbilityLevel {
    float damage = 1;
    float additionalDamage = 0;
    float additionalDamageRadius = 0;
    int32_t lightningsCount = 1;
    float abilityCooldown = 3;
    float durationBetweenHits = 0.1f;

    float Damage() const { return damage; }
    float AdditionalDamage() const { return additionalDamage; }
    float AdditionalDamageRadius() const { return additionalDamageRadius; }
    int32_t LightningsCount() const { return lightningsCount; }
    float AbilityCooldown() const { return abilityCooldown; }
    float DurationBetweenHits() const { return durationBetweenHits; }

    // Fields are passed as lvalues, so a visitor can write them as well as read them. A field
    // without a line here is never visited and would keep its default after a load. The quoted
    // names are what the visitor sees, so renaming a member alone leaves the data format as it
    // was.
    template <class V>
    void Describe(V& v) {
        v("damage", damage);
        v("additionalDamage", additionalDamage);
        v("additionalDamageRadius", additionalDamageRadius);
        v("lightningsCount", lightningsCount);
        v("abilityCooldown", abilityCooldown);
        v("durationBetweenHits", durationBetweenHits);
    }
};

class LightningAmuletAbilityData final : public GenericAbilityData<LightningAmuletAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::LightningAmulet;
    static constexpr bool kIsWeapon = false;
    // One constant feeds both the static name and the virtual DataClassName, so the answer is the
    // same with or without an object.
    static constexpr const char* kClassName = "LightningAmuletAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

// Lightnings and balls have their own count and damage, while the record holds a single cooldown
// and a single durationBetweenHits.
struct ThunderRingAbilityLevel : AbilityLevel {
    float damage = 1;
    float ballDamage = 1;
    int32_t lightningsCount = 1;
    int32_t ballLightningCount = 1;
    float abilityCooldown = 3;
    float durationBetweenHits = 0.1f;

    float Damage() const { return damage; }
    float BallDamage() const { return ballDamage; }
    int32_t LightningsCount() const { return lightningsCount; }
    int32_t BallLightningCount() const { return ballLightningCount; }
    float AbilityCooldown() const { return abilityCooldown; }
    float DurationBetweenHits() const { return durationBetweenHits; }

    // damage and ballDamage share a type and a default, and so do the two counts. Swapping their
    // names here would compile and go unnoticed until a level gives them different values, such as
    // 2 and 5.
    template <class V>
    void Describe(V& v) {
        v("damage", damage);
        v("ballDamage", ballDamage);
        v("lightningsCount", lightningsCount);
        v("ballLightningCount", ballLightningCount);
        v("abilityCooldown", abilityCooldown);
        v("durationBetweenHits", durationBetweenHits);
    }
};

class ThunderRingAbilityData final : public GenericAbilityData<ThunderRingAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::ThunderRing;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "ThunderRingAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

// The spawn, trigger and damage radii (3, 1 and 1 by default) are independent: changing one does
// not move the others.
struct MagicRuneAbilityLevel : AbilityLevel {
    int32_t minesCount = 1;
    float abilityCooldown = 7;
    float mineSpawnRadius = 3;
    float mineLifetime = 10;
    float damage = 10;
    float mineSize = 1;
    float mineTriggerRadius = 1;
    float mineDamageRadius = 1;

    int32_t MinesCount() const { return minesCount; }
    float AbilityCooldown() const { return abilityCooldown; }
    float MineSpawnRadius() const { return mineSpawnRadius; }
    float MineLifetime() const { return mineLifetime; }
    float Damage() const { return damage; }
    float MineSize() const { return mineSize; }
    float MineTriggerRadius() const { return mineTriggerRadius; }
    float MineDamageRadius() const { return mineDamageRadius; }

    // Whatever the visitor writes here is what the accessors return, with no clamping in between.
    template <class V>
    void Describe(V& v) {
        v("minesCount", minesCount);
        v("abilityCooldown", abilityCooldown);
        v("mineSpawnRadius", mineSpawnRadius);
        v("mineLifetime", mineLifetime);
        v("damage", damage);
        v("mineSize", mineSize);
        v("mineTriggerRadius", mineTriggerRadius);
        v("mineDamageRadius", mineDamageRadius);
    }
};

class MagicRuneAbilityData final : public GenericAbilityData<MagicRuneAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::MagicRune;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "MagicRuneAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

// Repeats the rune's fields with the same defaults and adds spikesCount and spikeDamage. The two
// records share nothing but AbilityLevel, so a change meant for both mines has to be made in both.
struct SpikyTrapAbilityLevel : AbilityLevel {
    int32_t minesCount = 1;
    int32_t spikesCount = 6;
    float abilityCooldown = 7;
    float mineSpawnRadius = 3;
    float mineLifetime = 10;
    float damage = 10;
    // A number of its own, not a share of damage: raising damage from 10 to 20 leaves this at 10.
    float spikeDamage = 10;
    float mineSize = 1;
    float mineTriggerRadius = 1;
    float mineDamageRadius = 1;

    int32_t MinesCount() const { return minesCount; }
    int32_t SpikesCount() const { return spikesCount; }
    float AbilityCooldown() const { return abilityCooldown; }
    float MineSpawnRadius() const { return mineSpawnRadius; }
    float MineLifetime() const { return mineLifetime; }
    float Damage() const { return damage; }
    float SpikeDamage() const { return spikeDamage; }
    float MineSize() const { return mineSize; }
    float MineTriggerRadius() const { return mineTriggerRadius; }
    float MineDamageRadius() const { return mineDamageRadius; }

    template <class V>
    void Describe(V& v) {
        v("minesCount", minesCount);
        v("spikesCount", spikesCount);
        v("abilityCooldown", abilityCooldown);
        v("mineSpawnRadius", mineSpawnRadius);
        v("mineLifetime", mineLifetime);
        v("damage", damage);
        v("spikeDamage", spikeDamage);
        v("mineSize", mineSize);
        v("mineTriggerRadius", mineTriggerRadius);
        v("mineDamageRadius", mineDamageRadius);
    }
};

class SpikyTrapAbilityData final : public GenericAbilityData<SpikyTrapAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::SpikyTrap;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "SpikyTrapAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

// Registers the data classes above with AbilityKinds.
void RegisterStrikeAbilityKinds();

}  // namespace nf
