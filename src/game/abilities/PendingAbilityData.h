/*
 * Pairs ten plain level records with ten data classes, one pair for each ability family. A record
 * holds one level's numbers, returns them through const accessors and names them to a visitor in
 * Describe. The data class passes its record type to GenericAbilityData and adds the constants
 * that identify the family. Describe hands over the fields by non-const reference, so one listing
 * can serve a visitor that reads them as well as one that fills them in. The accessors return the
 * stored numbers unscaled, and RegisterPendingAbilityKinds passes the classes on to AbilityKinds.
 */
#pragma once
// The data of the ability families whose behaviours are not in the game yet (launched projectiles,
// strikes and mines): their level records and data
// classes, so the abilities database holds all 38 abilities, checked field by field like the others.
// Their entries are marked "notBuiltYet" in assets/data/abilities.json and are never offered or acquired.
// When a family's behaviours land, its records move to that family's folder and the mark goes.
// Field names and meanings are the families' own; a new record gets the defaults below.
#include "game/abilities/AbilityData.h"

namespace nf {

// [SECTION] launched (built: their behaviours are in launched/, and their entries no longer carry the mark)

struct FireballAbilityLevel : AbilityLevel {
    // An initialiser stays in force for as long as nothing writes to the field. A visitor that
    // skips projectilesCount therefore leaves the level with 1.
    int32_t projectilesCount = 1;
    float timeBetweenFireballs = 0.2f;
    float abilityCooldown = 3;
    float fireballLifetime = 3;
    float speed = 4;
    float damage = 1;
    float projectileSize = 1;
    float explosionRadius = 1;

    // The accessors return copies and are const, so code that holds a const level can read it but
    // not change it through them.
    int32_t ProjectilesCount() const { return projectilesCount; }
    float TimeBetweenFireballs() const { return timeBetweenFireballs; }
    float AbilityCooldown() const { return abilityCooldown; }
    float FireballLifetime() const { return fireballLifetime; }
    float Speed() const { return speed; }
    float Damage() const { return damage; }
    float ProjectileSize() const { return projectileSize; }
    float ExplosionRadius() const { return explosionRadius; }

    // A member template cannot be virtual, so this listing is reached through the concrete record
    // type, which the data class supplies as its template argument.
    template <class V>
    void Describe(V& v) {
        // The key is a string apart from the field's name, and the compiler does not compare the
        // two. Renaming the field leaves the key as it was; changing the key alone stops it
        // matching data written under the old one.
        v("projectilesCount", projectilesCount);
        v("timeBetweenFireballs", timeBetweenFireballs);
        v("abilityCooldown", abilityCooldown);
        v("fireballLifetime", fireballLifetime);
        v("speed", speed);
        v("damage", damage);
        v("projectileSize", projectileSize);
        // A new field needs its own call in this list. One that is left out is not shown to the
        // visitor and keeps its initialiser, whatever the data says.
        v("explosionRadius", explosionRadius);
    }
};

// Adds no level data of its own: the numbers live in the record, and this class contributes only
// the family's identity.
class FireballAbilityData final : public GenericAbilityData<FireballAbilityLevel> {
public:
    // Being static and constexpr, the constants can be read from the type alone, as a template
    // such as Register needs when it is given a class and no object.
    static constexpr AbilityType kType = AbilityType::Fireball;
    // False in all ten classes here; the wooden wand's data class is an example with true.
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "FireballAbilityData";
    // Returns the same constant that the type exposes, so asking through a base reference and
    // asking the class give the same text. The text is a literal and does not follow a renaming of
    // the class.
    const char* DataClassName() const override { return kClassName; }
};

// Stores no speed, lifetime or projectile size; explosionRadius is its one distance. The spacing
// is called timeBetweenProjectiles, where the fireball has timeBetweenFireballs, so an entry
// copied between the two families needs that key changed.
struct MeteorAbilityLevel : AbilityLevel {
    int32_t projectilesCount = 1;
    float timeBetweenProjectiles = 0.2f;
    float abilityCooldown = 3;
    float damage = 1;
    float explosionRadius = 1;

    int32_t ProjectilesCount() const { return projectilesCount; }
    float TimeBetweenProjectiles() const { return timeBetweenProjectiles; }
    float AbilityCooldown() const { return abilityCooldown; }
    float Damage() const { return damage; }
    float ExplosionRadius() const { return explosionRadius; }

    template <class V>
    void Describe(V& v) {
        v("projectilesCount", projectilesCount);
        v("timeBetweenProjectiles", timeBetweenProjectiles);
        v("abilityCooldown", abilityCooldown);
        v("damage", damage);
        v("explosionRadius", explosionRadius);
    }
};

// Differs from the fireball's class in its record type, kType and kClassName. A copy made for
// another family must change all three together, since a leftover kType or name still compiles.
class MeteorAbilityData final : public GenericAbilityData<MeteorAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::Meteor;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "MeteorAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

// The count is spelled projectileCount here, without the "s" of the fireball and meteor records.
// The spelling in Describe is the one the visitor receives, so projectilesCount would be a
// different key.
struct BoomerangAbilityLevel : AbilityLevel {
    int32_t projectileCount = 1;
    float projectileLifetime = 2;
    float timeBetweenProjectiles = 0.2f;
    float abilityCooldown = 3;
    // Distance and lifetime are stored side by side and neither is derived from the other. Raising
    // the distance from 3 to 6 leaves the lifetime at 2.
    float projectileTravelDistance = 3;
    float damage = 1;
    float projectileSize = 1;

    int32_t ProjectileCount() const { return projectileCount; }
    float ProjectileLifetime() const { return projectileLifetime; }
    float TimeBetweenProjectiles() const { return timeBetweenProjectiles; }
    float AbilityCooldown() const { return abilityCooldown; }
    float ProjectileTravelDistance() const { return projectileTravelDistance; }
    float Damage() const { return damage; }
    float ProjectileSize() const { return projectileSize; }

    template <class V>
    void Describe(V& v) {
        v("projectileCount", projectileCount);
        v("projectileLifetime", projectileLifetime);
        v("timeBetweenProjectiles", timeBetweenProjectiles);
        v("abilityCooldown", abilityCooldown);
        v("projectileTravelDistance", projectileTravelDistance);
        v("damage", damage);
        v("projectileSize", projectileSize);
    }
};

class BoomerangAbilityData final : public GenericAbilityData<BoomerangAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::Boomerang;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "BoomerangAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

// The defaults belong to this family: spacing 0.1 and cooldown 2, against 0.2 and 3 for the
// boomerang. Moving shared fields into a common base would have to keep these differences.
struct FlyingDaggerAbilityLevel : AbilityLevel {
    int32_t projectileCount = 1;
    float projectileLifetime = 2;
    float timeBetweenProjectiles = 0.1f;
    float abilityCooldown = 2;
    // Takes the place that speed has in the fireball record, under a key of its own; a "speed"
    // entry has no field to land in here.
    float throwingForce = 5;
    // A float in spite of its whole-number initialiser, so a spread of 7.5 is kept as it is.
    float spread = 15;
    float damage = 1;
    float projectileSize = 1;

    int32_t ProjectileCount() const { return projectileCount; }
    float ProjectileLifetime() const { return projectileLifetime; }
    float TimeBetweenProjectiles() const { return timeBetweenProjectiles; }
    float AbilityCooldown() const { return abilityCooldown; }
    float ThrowingForce() const { return throwingForce; }
    float Spread() const { return spread; }
    float Damage() const { return damage; }
    float ProjectileSize() const { return projectileSize; }

    template <class V>
    void Describe(V& v) {
        v("projectileCount", projectileCount);
        v("projectileLifetime", projectileLifetime);
        v("timeBetweenProjectiles", timeBetweenProjectiles);
        v("abilityCooldown", abilityCooldown);
        v("throwingForce", throwingForce);
        v("spread", spread);
        v("damage", damage);
        v("projectileSize", projectileSize);
    }
};

class FlyingDaggerAbilityData final : public GenericAbilityData<FlyingDaggerAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::FlyingDagger;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "FlyingDaggerAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

// The smallest of the records. It has no lifetime, speed or size, so code that launches these
// daggers must take such values from elsewhere.
struct TwinDaggerAbilityLevel : AbilityLevel {
    // Starts at 2, while the other projectile counts in this file start at 1. An entry without the
    // key therefore still yields a pair.
    int32_t projectileCount = 2;
    float abilityCooldown = 1;
    float damage = 1;

    int32_t ProjectileCount() const { return projectileCount; }
    float AbilityCooldown() const { return abilityCooldown; }
    float Damage() const { return damage; }

    template <class V>
    void Describe(V& v) {
        v("projectileCount", projectileCount);
        v("abilityCooldown", abilityCooldown);
        v("damage", damage);
    }
};

class TwinDaggerAbilityData final : public GenericAbilityData<TwinDaggerAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::TwinDagger;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "TwinDaggerAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

// The one launched record without a count: a level cannot ask for more projectiles through its
// data unless a field is added both here and in Describe.
struct RecoilerAbilityLevel : AbilityLevel {
    float projectileLifetime = 2;
    float abilityCooldown = 3;
    float projectileTravelDistance = 3;
    // No unit conversion takes place between the field and AngularSpeed(): a stored 360 comes out
    // as 360.
    float angularSpeed = 360;
    float damage = 1;
    float projectileSize = 1;

    float ProjectileLifetime() const { return projectileLifetime; }
    float AbilityCooldown() const { return abilityCooldown; }
    float ProjectileTravelDistance() const { return projectileTravelDistance; }
    float AngularSpeed() const { return angularSpeed; }
    float Damage() const { return damage; }
    float ProjectileSize() const { return projectileSize; }

    template <class V>
    void Describe(V& v) {
        v("projectileLifetime", projectileLifetime);
        v("abilityCooldown", abilityCooldown);
        v("projectileTravelDistance", projectileTravelDistance);
        v("angularSpeed", angularSpeed);
        v("damage", damage);
        v("projectileSize", projectileSize);
    }
};

class RecoilerAbilityData final : public GenericAbilityData<RecoilerAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::Recoiler;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "RecoilerAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

// [SECTION] strikes and mines (built: their behaviours are in strikes/, and their entries no longer carry the mark)

struct LightningAmuletAbilityLevel : AbilityLevel {
    float damage = 1;
    // This value and the radius below both start at 0, so a level that sets neither carries no
    // extra damage. They are independent: setting only the damage to 4 leaves its radius at 0.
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

    template <class V>
    void Describe(V& v) {
        // The calls follow the order in which the fields are declared, which is the order a
        // visitor meets them in.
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
    static constexpr const char* kClassName = "LightningAmuletAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

// Holds two separate pairs of damage and count, one plain and one for the ball. Nothing ties them
// together: raising damage to 3 leaves ballDamage at 1.
struct ThunderRingAbilityLevel : AbilityLevel {
    float damage = 1;
    float ballDamage = 1;
    int32_t lightningsCount = 1;
    // The key has no "s" after "Lightning", unlike lightningsCount just above; both spellings must
    // be kept as they are in the data.
    int32_t ballLightningCount = 1;
    float abilityCooldown = 3;
    float durationBetweenHits = 0.1f;

    float Damage() const { return damage; }
    float BallDamage() const { return ballDamage; }
    int32_t LightningsCount() const { return lightningsCount; }
    int32_t BallLightningCount() const { return ballLightningCount; }
    float AbilityCooldown() const { return abilityCooldown; }
    float DurationBetweenHits() const { return durationBetweenHits; }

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

// Spawn, trigger and damage radius are three independent numbers, and the record sets no order
// among them. A trigger radius of 2 with a damage radius of 1 is stored just as given.
struct MagicRuneAbilityLevel : AbilityLevel {
    int32_t minesCount = 1;
    float abilityCooldown = 7;
    float mineSpawnRadius = 3;
    // The default lifetime of 10 is longer than the default cooldown of 7, and nothing here caps
    // one by the other, so users of the record cannot count on the lifetime being the shorter.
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

// Repeats the eight fields of the magic rune's record with the same defaults and adds spikesCount
// and spikeDamage. The two structs are not related by inheritance, so a field or default changed
// in one has to be changed in the other by hand if they are to stay alike.
struct SpikyTrapAbilityLevel : AbilityLevel {
    int32_t minesCount = 1;
    int32_t spikesCount = 6;
    float abilityCooldown = 7;
    float mineSpawnRadius = 3;
    float mineLifetime = 10;
    float damage = 10;
    // Apart from damage although both start at 10: lowering damage to 5 leaves the spikes at 10.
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

// Like its siblings it is final, so a variant of the trap needs a data class of its own, with its
// own kType and its own registration line.
class SpikyTrapAbilityData final : public GenericAbilityData<SpikyTrapAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::SpikyTrap;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "SpikyTrapAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

// Registers the data classes above with AbilityKinds.
void RegisterPendingAbilityKinds();

}  // namespace nf
