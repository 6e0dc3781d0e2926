#pragma once
// The bouncing and orbiting abilities.
//
// IceShardAbilityBehavior: every abilityCooldown x CooldownMultiplier (the first batch at once) a batch of
//   projectilesCount shards leaves the player's centre in random directions and bounces inside the view
//   for projectileLifetime x DurationMultiplier seconds of game time; batches overlap when the lifetime
//   is the longer. An upgrade takes every shard back and restarts the routine; Clear takes them back.
// SilverStakesAbilityBehavior: projectilesCount shards, spawned once when the ability is acquired, bounce
//   for as long as it is held. An upgrade changes the level record only: the live shards keep going.
// MaceBallAbilityBehavior, RollingStoneAbilityBehavior: one boulder, part of the ability's own object,
//   starting on the player's centre and heading up and to the right; an upgrade hands it the new numbers
//   and it keeps its place and heading.
// ShootingStarsAbilityBehavior: stars appear around the player, fly out from it while growing (0.5 s),
//   orbit for the rest of projectileLifetime x DurationMultiplier, shrink back into it (0.5 s) and stay
//   away for max(cooldown - lifetime, 0.5) s; then the next cycle. An upgrade restarts the cycle.
// VoidStarAbilityBehavior: stars that orbit for as long as the ability is held; an upgrade replaces them
//   and they fly out again.
// Orbit (both star abilities, after every frame update): the ability's object sits on the player's centre;
//   the angle turns by angularSpeed x ProjectileSpeedMultiplier degrees a second (negative: clockwise); of
//   n stars, star i is at the up axis turned counter-clockwise by 360 / n x i + angle degrees, at
//   radius x the fly-out multiplier x SizeMultiplier.
// Every projectile is pooled (pools made when the component wakes, destroyed with it), counts its hits
// for the ability in the damage tally and plays its ability's launch sound when it leaves.
#include <memory>
#include <vector>

#include "game/abilities/AbilityBehavior.h"
#include "game/abilities/PlayerStats.h"
#include "game/abilities/bouncing/BouncingAbilityData.h"
#include "game/abilities/bouncing/BouncingProjectiles.h"
#include "game/services/EasingCoroutine.h"
#include "game/services/PoolComponent.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "platform/core/WeakRef.h"

namespace nf {

// [SECTION] shards

class IceShardAbilityBehavior final : public AbilityBehavior<IceShardAbilityData, IceShardAbilityLevel> {
    using Base = AbilityBehavior<IceShardAbilityData, IceShardAbilityLevel>;

public:
    static constexpr const char* kPoolName = "Ice Shard Projectiule";
    static constexpr int kPoolSize = 6;
    static constexpr const char* kSound = "Sounds/IceShard";

    // ---- authored
    std::shared_ptr<const engine::Template> iceShardPrefab;  // carries an IceShardProjectileBehavior

    void Clear() override;
    // Takes every live shard back and stops the routine.
    void Disable();

    int LiveShardCount() const { return static_cast<int>(projectiles.size()); }
    // The live shards (the tests follow them).
    std::vector<IceShardProjectileBehavior*> LiveShards() const;
    int BatchCount() const { return batchCount; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void SetAbilityLevel(int levelId) override;

private:
    struct LiveShard {
        engine::WeakRef<IceShardProjectileBehavior> shard;
        float expiresAt = 0;  // game time at which its batch is taken back
    };
    engine::Routine AbilityRoutine();
    void SpawnBatch();

    std::unique_ptr<PoolComponent<IceShardProjectileBehavior>> projectilePool;
    std::vector<LiveShard> projectiles;
    engine::RoutineHandle abilityCoroutine;
    int batchCount = 0;
};

class SilverStakesAbilityBehavior final : public AbilityBehavior<SilverStakesAbilityData, SilverStakesAbilityLevel> {
    using Base = AbilityBehavior<SilverStakesAbilityData, SilverStakesAbilityLevel>;

public:
    static constexpr const char* kPoolName = "Quick Silver Projectiule";
    static constexpr int kPoolSize = 6;
    static constexpr const char* kSound = "Sounds/IceShard";

    // ---- authored
    std::shared_ptr<const engine::Template> silverShardPrefab;  // carries an IceShardProjectileBehavior

    void Init(const std::shared_ptr<AbilityData>& data, int levelId) override;
    void Clear() override;
    void Disable();

    const std::vector<engine::WeakRef<IceShardProjectileBehavior>>& Shards() const { return projectiles; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::unique_ptr<PoolComponent<IceShardProjectileBehavior>> projectilePool;
    std::vector<engine::WeakRef<IceShardProjectileBehavior>> projectiles;
};

// [SECTION] boulders

template <class TData, class TLevel>
class BoulderAbilityBehavior : public AbilityBehavior<TData, TLevel> {
    using Base = AbilityBehavior<TData, TLevel>;

public:
    // ---- authored
    BoulderProjectileBehavior* boulderProjectileBehavior = nullptr;  // a child of the ability's object

    void Init(const std::shared_ptr<AbilityData>& data, int levelId) override {
        if (boulderProjectileBehavior)
            boulderProjectileBehavior->GetTransform().SetPosition(glm::vec3(PlayerStats::CenterPosition(), 0));
        Base::Init(data, levelId);
        if (!boulderProjectileBehavior) return;
        constexpr float kDiagonal = 0.70710678f;
        boulderProjectileBehavior->SetDirection({kDiagonal, kDiagonal, 0});
        boulderProjectileBehavior->SetDamageSource(static_cast<int32_t>(this->GetAbilityType()));
    }

    BoulderProjectileBehavior* Boulder() const { return boulderProjectileBehavior; }

protected:
    void SetAbilityLevel(int levelId) override {
        Base::SetAbilityLevel(levelId);
        const TLevel* level = this->GetAbilityLevel();
        if (!level || !boulderProjectileBehavior) return;
        boulderProjectileBehavior->SetData(level->size, level->damage, level->speed, level->angularSpeed);
    }
};

class MaceBallAbilityBehavior final : public BoulderAbilityBehavior<MaceBallAbilityData, MaceBallAbilityLevel> {};
class RollingStoneAbilityBehavior final
    : public BoulderAbilityBehavior<RollingStoneAbilityData, RollingStoneAbilityLevel> {};

// [SECTION] stars

template <class TData, class TLevel>
class StarOrbitAbilityBehavior : public AbilityBehavior<TData, TLevel> {
    using Base = AbilityBehavior<TData, TLevel>;

public:
    static constexpr float kFlyOutDuration = 0.5f;
    static constexpr const char* kSound = "Sounds/Star";

    // ---- authored
    std::shared_ptr<const engine::Template> starPrefab;  // carries a ShootingStarProjectile

    const std::vector<engine::WeakRef<ShootingStarProjectile>>& Stars() const { return stars; }
    float Angle() const { return angle; }
    float RadiusMultiplier() const { return radiusMultiplier; }

protected:
    virtual const char* PoolName() const = 0;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Takes every star back at once (Clear on each) and forgets them.
    void ClearStars();
    // projectilesCount fresh stars, growing, with this ability's damage and knock-back.
    void SpawnStars(int count, float damage);
    // The fly-out multiplier from `from` to `to` over 0.5 s (sine out).
    void EaseRadius(float from, float to);
    void DestroyPool();
    // Puts the stars on their orbit for the current angle and fly-out.
    void PlaceStars();

    std::vector<engine::WeakRef<ShootingStarProjectile>> stars;
    float angle = 0;
    float radiusMultiplier = 1;

private:
    std::unique_ptr<PoolComponent<ShootingStarProjectile>> projectilesPool;
    IEasingCoroutine radiusEasing;
};

class ShootingStarsAbilityBehavior final
    : public StarOrbitAbilityBehavior<ShootingStarAbilityData, ShootingStartAbilityLevel> {
    using Base = StarOrbitAbilityBehavior<ShootingStarAbilityData, ShootingStartAbilityLevel>;

public:
    static constexpr const char* kPoolName = "Shooting Star Ability Projectile";
    static constexpr int kPoolSize = 6;

    void Clear() override;
    bool IsCycling() const { return abilityCoroutine.IsRunning(); }

protected:
    const char* PoolName() const override { return kPoolName; }
    void SetAbilityLevel(int levelId) override;

private:
    engine::Routine AbilityRoutine();
    engine::RoutineHandle abilityCoroutine;
};

class VoidStarAbilityBehavior final : public StarOrbitAbilityBehavior<VoidStarAbilityData, VoidStartAbilityLevel> {
    using Base = StarOrbitAbilityBehavior<VoidStarAbilityData, VoidStartAbilityLevel>;

public:
    static constexpr const char* kPoolName = "Void Star Ability Projectile";
    static constexpr int kPoolSize = 6;

    void Clear() override;

protected:
    const char* PoolName() const override { return kPoolName; }
    void SetAbilityLevel(int levelId) override;
};

}  // namespace nf
