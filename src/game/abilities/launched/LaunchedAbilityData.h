/*
 * Pairs, for each launched ability, a level record of tuning numbers with a data class that ties
 * the record to an AbilityType and a class name. Describe is the link to generic code: it hands
 * each field declared in the record, with its key, to a visitor, so the keys are written in one
 * place. The accessors only read the fields back. A new field therefore needs a member with a
 * default and a line in Describe; without that line a visitor never sees it.
 */
#pragma once
// The data of the launched-projectile abilities: the fireball and the meteor, the boomerang, the flying
// and twin daggers, and the recoiler. A new level record gets the defaults below; loading reads every
// field strictly (AbilityData.h).
#include "game/abilities/AbilityData.h"

namespace nf {

// Reach is not stored but follows from speed and fireballLifetime, since
// FireballProjectileBehavior::Init multiplies the two: the defaults would give 4 x 3 = 12 units
// before bonuses.
struct FireballAbilityLevel : AbilityLevel {
    int32_t projectilesCount = 1;
    float timeBetweenFireballs = 0.2f;
    float abilityCooldown = 3;
    float fireballLifetime = 3;
    float speed = 4;
    float damage = 1;
    float projectileSize = 1;
    float explosionRadius = 1;

    int32_t ProjectilesCount() const { return projectilesCount; }
    float TimeBetweenFireballs() const { return timeBetweenFireballs; }
    float AbilityCooldown() const { return abilityCooldown; }
    float FireballLifetime() const { return fireballLifetime; }
    float Speed() const { return speed; }
    float Damage() const { return damage; }
    float ProjectileSize() const { return projectileSize; }
    float ExplosionRadius() const { return explosionRadius; }

    // V is anything callable with a key and a field. It must accept both int32_t and float, and
    // because the fields are passed as non-const lvalues it may write them as well as read them.
    template <class V>
    void Describe(V& v) {
        // The key is plural here and in the meteor record, but projectileCount in the boomerang
        // and dagger records. Data written for one ability does not fit the other spelling.
        v("projectilesCount", projectilesCount);
        // This key is particular to the fireball; the records below that have such a gap call it
        // timeBetweenProjectiles.
        v("timeBetweenFireballs", timeBetweenFireballs);
        v("abilityCooldown", abilityCooldown);
        v("fireballLifetime", fireballLifetime);
        v("speed", speed);
        v("damage", damage);
        v("projectileSize", projectileSize);
        v("explosionRadius", explosionRadius);
    }
};

// The static constants give templates the type and name without an object, as in
// Register<FireballAbilityData>(), which is passed no instance.
class FireballAbilityData final : public GenericAbilityData<FireballAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::Fireball;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "FireballAbilityData";
    // Returns the same constant that the class exposes statically, so the name obtained through a
    // base reference cannot differ from the one read from the type.
    const char* DataClassName() const override { return kClassName; }
};

// Has no speed, lifetime or size: MeteorProjectileBehavior has its own authored speed and works
// out the fall time from the distance to the impact point.
struct MeteorAbilityLevel : AbilityLevel {
    int32_t projectilesCount = 1;
    float timeBetweenProjectiles = 0.2f;
    float abilityCooldown = 3;
    float damage = 1;
    // A radius, not a width: a value of 1 stands for a blast 2 units across.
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

// The level type given to the base and kType must name the same ability, because nothing in this
// class checks one against the other.
class MeteorAbilityData final : public GenericAbilityData<MeteorAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::Meteor;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "MeteorAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

// projectileTravelDistance is the one-way reach, while projectileLifetime covers the whole trip
// out and back. With the defaults and no bonuses the boomerang has 2 seconds to go 3 units out and
// return.
struct BoomerangAbilityLevel : AbilityLevel {
    int32_t projectileCount = 1;
    float projectileLifetime = 2;
    float timeBetweenProjectiles = 0.2f;
    float abilityCooldown = 3;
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

    // Order and spelling follow the members above; projectileCount is the sole integer, so a
    // visitor needs its int32_t overload for the first call.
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

// Has no travel distance, unlike the boomerang: the dagger projectile is thrown by an impulse and
// carried by its physics body, so how far it gets depends on the body as well as on these numbers.
struct FlyingDaggerAbilityLevel : AbilityLevel {
    int32_t projectileCount = 1;
    float projectileLifetime = 2;
    float timeBetweenProjectiles = 0.1f;
    float abilityCooldown = 2;
    float throwingForce = 5;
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

// kIsWeapon is false in all the data classes of this header, so these abilities are told apart by
// kType and kClassName alone.
class FlyingDaggerAbilityData final : public GenericAbilityData<FlyingDaggerAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::FlyingDagger;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "FlyingDaggerAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

// The only record here whose default count is 2. It holds no lifetime, size or delay between
// projectiles, so those cannot be tuned per level through it.
struct TwinDaggerAbilityLevel : AbilityLevel {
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

// The only record here without a projectile count, so a level cannot ask for more recoilers
// through this data.
struct RecoilerAbilityLevel : AbilityLevel {
    float projectileLifetime = 2;
    float abilityCooldown = 3;
    float projectileTravelDistance = 3;
    // Degrees per second, as the projectile converts its angle with glm::radians. At 360 for the
    // default 2 seconds it makes two full turns before any speed or duration bonus.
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

// Registers the data classes above with AbilityKinds.
void RegisterLaunchedAbilityKinds();

}  // namespace nf
