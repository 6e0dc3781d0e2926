/*
 * Pairs a record of tunable numbers per level with a data class that names the ability's type.
 * Each record's Describe hands its fields, by name and by reference, to whatever visitor it is
 * given, so one list serves any code that walks the record. The numbers are stored before the
 * player's multipliers; the behaviours apply those when they use a value.
 * RegisterFieldAbilityKinds then makes the data classes known to AbilityKinds.
 */
#pragma once
// The data of the field and ray abilities: the guardian eye and the time gazer (fields around the
// character), the lunar projector and the solar magnifier (rays). A new level record gets the defaults
// below; loading reads every field strictly (AbilityData.h).
#include "game/abilities/AbilityData.h"

namespace nf {
struct GuardianEyeAbilityLevel : AbilityLevel {
    // A radius, not a width: 0.5 makes a field 1 unit across at a size multiplier of 1.
    float fieldRadius = 0.5f;
    float damage = 1;
    // Seconds between two hits on the same enemy; enemies inside are timed separately.
    float damageCooldown = 0.5f;

    float FieldRadius() const { return fieldRadius; }
    float Damage() const { return damage; }
    float DamageCooldown() const { return damageCooldown; }

    // A field added to the record must be added here too, or visitors will not see it. The string
    // is the name the visitor receives, so it has to stay in step with the stored data.
    template <class V>
    void Describe(V& v) {
        v("fieldRadius", fieldRadius);
        v("damage", damage);
        v("damageCooldown", damageCooldown);
    }
};

class GuardianEyeAbilityData final : public GenericAbilityData<GuardianEyeAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::GuardianEye;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "GuardianEyeAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

struct TimeGazerAbilityLevel : AbilityLevel {
    float fieldRadius = 0.5f;
    // Becomes the modifier of a speed effect, set once when the ability is initialised.
    float slowDownMultiplier = 0.5f;
    float damage = 1;
    float damageCooldown = 0.5f;

    float FieldRadius() const { return fieldRadius; }
    float SlowDownMultiplier() const { return slowDownMultiplier; }
    float Damage() const { return damage; }
    float DamageCooldown() const { return damageCooldown; }

    template <class V>
    void Describe(V& v) {
        v("fieldRadius", fieldRadius);
        v("slowDownMultiplier", slowDownMultiplier);
        v("damage", damage);
        v("damageCooldown", damageCooldown);
    }
};

class TimeGazerAbilityData final : public GenericAbilityData<TimeGazerAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::TimeGazer;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "TimeGazerAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

struct LunarProjectorAbilityLevel : AbilityLevel {
    // The rays of a volley start evenly spread over the full circle; with zero or less nothing is
    // fired, but the cooldown goes on.
    int32_t projectileCount = 1;
    // Seconds, before the duration multiplier. It also sets how fast a ray closes in, as the
    // distance falls to 0 over exactly this time.
    float projectileLifetime = 3;
    float abilityCooldown = 4;
    float initialRadius = 1;
    // Degrees per second, counter-clockwise when positive: 90 over a lifetime of 3 s turns a ray
    // by 270 degrees.
    float angularSpeed = 90;
    float damage = 1;

    int32_t ProjectileCount() const { return projectileCount; }
    float ProjectileLifetime() const { return projectileLifetime; }
    float AbilityCooldown() const { return abilityCooldown; }
    float InitialRadius() const { return initialRadius; }
    float AngularSpeed() const { return angularSpeed; }
    float Damage() const { return damage; }

    template <class V>
    void Describe(V& v) {
        v("projectileCount", projectileCount);
        v("projectileLifetime", projectileLifetime);
        v("abilityCooldown", abilityCooldown);
        v("initialRadius", initialRadius);
        v("angularSpeed", angularSpeed);
        v("damage", damage);
    }
};

class LunarProjectorAbilityData final : public GenericAbilityData<LunarProjectorAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::LunarProjector;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "LunarProjectorAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

struct SolarMagnifierAbilityLevel : AbilityLevel {
    // Measured from the first ray of one volley to the first ray of the next; the time spent
    // spacing the rays is taken off the wait.
    float abilityCooldown = 4;
    // Runs from the spawn, so time spent waiting for an enemy or flying to one counts against it.
    float projectileLifetime = 3;
    float timeBetweenProjectiles = 0.2f;
    int32_t projectileCount = 1;
    float damagePerSecond = 1;
    // Damage ticks per second, not seconds per tick: 0.25 means one tick every 4 s, each worth 4 s
    // of damagePerSecond. With a lifetime of 3 s only the tick at the spawn falls due.
    float damageRate = 0.25f;
    // The damage around the ray needs both this and additionalDamageRadius above 0, so the
    // defaults leave it off.
    float additionalDamagePerSecond = 0;
    float additionalDamageRadius = 0;
    // Units per second while the ray flies to its next enemy; a ray resting on its target does not
    // use it.
    float projectileSpeed = 3;

    float AbilityCooldown() const { return abilityCooldown; }
    float ProjectileLifetime() const { return projectileLifetime; }
    float TimeBetweenProjectiles() const { return timeBetweenProjectiles; }
    int32_t ProjectileCount() const { return projectileCount; }
    float DamagePerSecond() const { return damagePerSecond; }
    float DamageRate() const { return damageRate; }
    float AdditionalDamagePerSecond() const { return additionalDamagePerSecond; }
    float AdditionalDamageRadius() const { return additionalDamageRadius; }
    float ProjectileSpeed() const { return projectileSpeed; }

    template <class V>
    void Describe(V& v) {
        v("abilityCooldown", abilityCooldown);
        v("projectileLifetime", projectileLifetime);
        v("timeBetweenProjectiles", timeBetweenProjectiles);
        v("projectileCount", projectileCount);
        v("damagePerSecond", damagePerSecond);
        v("damageRate", damageRate);
        v("additionalDamagePerSecond", additionalDamagePerSecond);
        v("additionalDamageRadius", additionalDamageRadius);
        v("projectileSpeed", projectileSpeed);
    }
};

class SolarMagnifierAbilityData final : public GenericAbilityData<SolarMagnifierAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::SolarMagnifier;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "SolarMagnifierAbilityData";
    const char* DataClassName() const override { return kClassName; }
};
// Registers the data classes above with AbilityKinds.
void RegisterFieldAbilityKinds();

}  // namespace nf
