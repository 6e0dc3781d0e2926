/*
 * Pairs a record of tunable numbers per level with a data class that ties the record to its
 * ability type and class name. The behaviours read the record's fields directly and apply the
 * player's multipliers themselves, so the values here are the unmodified ones. Describe passes
 * each field with its name to a visitor, which lets one list serve any visitor that accepts such
 * pairs. The data classes carry their identity as static constants, and
 * RegisterBouncingAbilityKinds passes them on by type alone.
 */
#pragma once
// The data of the bouncing and orbiting abilities: ice shards, silver stakes, the mace ball and the
// rolling stone (bouncing), shooting stars and the void star (orbiting). A new level record gets the
// defaults below; loading reads every field strictly (AbilityData.h).
#include "game/abilities/AbilityData.h"

namespace nf {
struct IceShardAbilityLevel : AbilityLevel {
    // Seconds from one batch to the next, before CooldownMultiplier.
    float abilityCooldown = 2;
    // Units per second, before ProjectileSpeedMultiplier.
    float projectileSpeed = 5;
    // Handed to the shard as its damage multiplier, not as a finished amount.
    float damage = 1;
    float projectileSize = 1;
    // Shards per batch; zero or less launches none.
    int32_t projectilesCount = 1;
    float projectileLifetime = 3;

    float AbilityCooldown() const { return abilityCooldown; }
    float ProjectileSpeed() const { return projectileSpeed; }
    float Damage() const { return damage; }
    float ProjectileSize() const { return projectileSize; }
    int32_t ProjectilesCount() const { return projectilesCount; }
    float ProjectileLifetime() const { return projectileLifetime; }

    // A field left out of this list stays invisible to visitors, so a new field needs a line here
    // too. The names are separate strings and do not follow a renamed member.
    template <class V>
    void Describe(V& v) {
        v("abilityCooldown", abilityCooldown);
        v("projectileSpeed", projectileSpeed);
        v("damage", damage);
        v("projectileSize", projectileSize);
        v("projectilesCount", projectilesCount);
        v("projectileLifetime", projectileLifetime);
    }
};

class IceShardAbilityData final : public GenericAbilityData<IceShardAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::IceShard;
    static constexpr bool kIsWeapon = false;
    // Readable without an object; DataClassName returns the same string through a base reference,
    // so the two cannot differ.
    static constexpr const char* kClassName = "IceShardAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

// Has no cooldown or lifetime, because the shards are launched once and never expire.
struct SilverStakesAbilityLevel : AbilityLevel {
    float projectileSpeed = 5;
    float damage = 1;
    float projectileSize = 1;
    // Read only when the ability is initialised; a level with a higher count adds no shards to
    // those in flight.
    int32_t projectilesCount = 1;

    float ProjectileSpeed() const { return projectileSpeed; }
    float Damage() const { return damage; }
    float ProjectileSize() const { return projectileSize; }
    int32_t ProjectilesCount() const { return projectilesCount; }

    template <class V>
    void Describe(V& v) {
        v("projectileSpeed", projectileSpeed);
        v("damage", damage);
        v("projectileSize", projectileSize);
        v("projectilesCount", projectilesCount);
    }
};

class SilverStakesAbilityData final : public GenericAbilityData<SilverStakesAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::SilverStakes;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "SilverStakesAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

// The mace ball and the rolling stone roll the same way (BoulderAbilityBehavior) and read the same
// record; each keeps its own level type so the two stay apart in the registry.
struct BoulderAbilityLevel : AbilityLevel {
    float speed = 3;
    // Degrees per second of roll. The direction comes from the flight: moving right at 180, a
    // frame of 0.02 s turns the boulder by -3.6 degrees, and moving left by +3.6.
    float angularSpeed = 180;
    float damage = 1;
    // Scale of the boulder and side of the square kept inside the view: 1 reaches half a unit each
    // way from the centre.
    float size = 1;

    float Speed() const { return speed; }
    float AngularSpeed() const { return angularSpeed; }
    float Damage() const { return damage; }
    float Size() const { return size; }

    template <class V>
    void Describe(V& v) {
        v("speed", speed);
        v("angularSpeed", angularSpeed);
        v("damage", damage);
        v("size", size);
    }
};

// Uses the inherited Describe. A field added here would need a Describe of its own that also
// visits the base fields.
struct MaceBallAbilityLevel : BoulderAbilityLevel {};

class MaceBallAbilityData final : public GenericAbilityData<MaceBallAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::MaceBall;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "MaceBallAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

struct RollingStoneAbilityLevel : BoulderAbilityLevel {};

class RollingStoneAbilityData final : public GenericAbilityData<RollingStoneAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::RollingStone;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "RollingStoneAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

struct ShootingStartAbilityLevel : AbilityLevel {
    float damage = 1;
    // Not a period counted from the spawn: the lifetime is subtracted from it to get the wait that
    // begins when the stars start to hide.
    float abilityCooldown = 4;
    // Includes the 0.5 s flight out and the 0.5 s return, so 3 leaves about 2 s at full radius.
    float projectileLifetime = 3;
    // The stars share the circle evenly, so 2 stand opposite each other.
    int32_t projectilesCount = 2;
    float radius = 2.5f;
    // Degrees per second, clockwise when negative; -200 makes a full turn in 1.8 s.
    float angularSpeed = -200;

    float Damage() const { return damage; }
    float AbilityCooldown() const { return abilityCooldown; }
    float ProjectileLifetime() const { return projectileLifetime; }
    int32_t ProjectilesCount() const { return projectilesCount; }
    float Radius() const { return radius; }
    float AngularSpeed() const { return angularSpeed; }

    template <class V>
    void Describe(V& v) {
        v("damage", damage);
        v("abilityCooldown", abilityCooldown);
        v("projectileLifetime", projectileLifetime);
        v("projectilesCount", projectilesCount);
        v("radius", radius);
        v("angularSpeed", angularSpeed);
    }
};

class ShootingStarAbilityData final : public GenericAbilityData<ShootingStartAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::ShootingStar;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "ShootingStarAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

// The orbit numbers without any times, as these stars stay out until they are replaced or cleared.
struct VoidStartAbilityLevel : AbilityLevel {
    float damage = 1;
    int32_t projectilesCount = 2;
    // Radius and angular speed are read every frame, while damage and count take effect only when
    // stars are spawned.
    float radius = 2.5f;
    float angularSpeed = -200;

    float Damage() const { return damage; }
    int32_t ProjectilesCount() const { return projectilesCount; }
    float Radius() const { return radius; }
    float AngularSpeed() const { return angularSpeed; }

    template <class V>
    void Describe(V& v) {
        v("damage", damage);
        v("projectilesCount", projectilesCount);
        v("radius", radius);
        v("angularSpeed", angularSpeed);
    }
};

class VoidStarAbilityData final : public GenericAbilityData<VoidStartAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::VoidStar;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "VoidStarAbilityData";
    const char* DataClassName() const override { return kClassName; }
};
// Registers the data classes above with AbilityKinds.
void RegisterBouncingAbilityKinds();

}  // namespace nf
