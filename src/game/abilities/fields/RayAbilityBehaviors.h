#pragma once
// The ray abilities.
//
// LunarProjectorAbilityBehavior: every abilityCooldown x CooldownMultiplier (the first burst at once)
//   projectileCount eclipse rays leave together, evenly spaced on a circle of initialRadius x
//   SizeMultiplier around the spot the player's centre is on at that moment, and spiral into that spot
//   over projectileLifetime x DurationMultiplier, turning by angularSpeed x ProjectileSpeedMultiplier
//   degrees a second. A ray hurts the enemies it touches (damage, no knock-back) and goes back to its
//   pool at the end of its lifetime.
// SolarMagnifierAbilityBehavior: every abilityCooldown x CooldownMultiplier a series of projectileCount
//   sun rays, timeBetweenProjectiles apart (not scaled). A sun ray:
//   - locks onto a random visible enemy when it is spawned; with none it waits beside the player (one
//     unit left and one up) and, from the next frame on, flies to the first enemy there is;
//   - while locked, sits on its target (a little off its centre) and burns it: every 1 / damageRate s
//     (the first tick on its first frame) the target takes interval x damagePerSecond x
//     PlayerBehavior::Damage and every other enemy within additionalDamageRadius of the ray interval x
//     additionalDamagePerSecond x PlayerBehavior::Damage; the splash ticks while it flies or waits too;
//   - when its target dies it flies to the living enemy closest to the ray (sine in, at projectileSpeed
//     x ProjectileSpeedMultiplier) and locks on when it arrives; with none it waits. It never picks an
//     enemy that is not alive, and a target that stops being alive without a death event (taken back
//     by its pool, destroyed) is treated as dead;
//   - ends after projectileLifetime x DurationMultiplier.
// An upgrade takes every ray back and restarts the routine; Clear takes them back. Rays come from pools
// made when the component wakes; hits count for the ability in the damage tally.
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "game/abilities/AbilityBehavior.h"
#include "game/abilities/ProjectileBehavior.h"
#include "game/abilities/fields/FieldAbilityData.h"
#include "game/enemy/EnemyBehavior.h"
#include "game/services/EasingCoroutine.h"
#include "game/services/PoolComponent.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "platform/core/WeakRef.h"

namespace nf {

class EnemyBehavior;
class IAbilityStage;

// [SECTION] eclipse rays

class EclipseRayProjectileBehavior final : public ProjectileBehavior {
public:
    float InitialRadius = 1;
    float ProjectileLifetime = 3;
    float AngularSpeed = 90;

    engine::Event<EclipseRayProjectileBehavior&> onFinished;

    void Spawn(float startingAngle);
    void Disable();
    bool IsFlying() const { return movementCoroutine.IsRunning(); }
    glm::vec2 Centre() const { return centre; }

private:
    engine::Routine Flight(float startingAngle);
    engine::RoutineHandle movementCoroutine;
    glm::vec2 centre{0, 0};
};

class LunarProjectorAbilityBehavior final
    : public AbilityBehavior<LunarProjectorAbilityData, LunarProjectorAbilityLevel> {
    using Base = AbilityBehavior<LunarProjectorAbilityData, LunarProjectorAbilityLevel>;

public:
    static constexpr const char* kPoolName = "Eclipse Ray Ability Projectile";
    static constexpr int kPoolSize = 5;
    static constexpr const char* kSound = "Sounds/Eclipse";

    // ---- authored
    std::shared_ptr<const engine::Template> eclipseRayPrefab;  // carries an EclipseRayProjectileBehavior
    const std::shared_ptr<const engine::Template>& EclipseRayPrefab() const { return eclipseRayPrefab; }

    void Clear() override;
    void Disable();
    const std::vector<engine::WeakRef<EclipseRayProjectileBehavior>>& Rays() const { return projectiles; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void SetAbilityLevel(int levelId) override;

private:
    engine::Routine AbilityRoutine();
    void OnRayFinished(EclipseRayProjectileBehavior& ray);

    std::unique_ptr<PoolComponent<EclipseRayProjectileBehavior>> projectilePool;
    std::vector<engine::WeakRef<EclipseRayProjectileBehavior>> projectiles;
    engine::RoutineHandle abilityCoroutine;
};

// [SECTION] sun rays

class SunRayProjectileBehavior final : public engine::Component {
public:
    static constexpr float kOffset = 0.075f;  // how far off its target's centre a locked ray sits

    float Lifetime = 3;
    float DamagePerSecond = 1;
    float DamageInterval = 1;
    float AdditionalDamagePerSecond = 0;
    float AdditionalDamageRadius = 0;
    float Speed = 3;

    engine::Event<SunRayProjectileBehavior&> onFinished;

    // Where its targets come from (the ability's stage); the damage tally's source.
    void SetStage(IAbilityStage* abilityStage) { stage = abilityStage; }
    void SetDamageSource(int32_t source) { damageSource = source; }

    void Spawn(EnemyBehavior* target);
    void Disable();

    EnemyBehavior* Target() const { return target.Get(); }
    bool IsTargetLocked() const { return locked; }
    bool IsMoving() const { return movementCoroutine.IsActive(); }
    bool IsWaiting() const { return waitingCoroutine.IsRunning(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnEnemyDied(EnemyBehavior& enemy);
    // The target is gone: the closest living enemy to the ray next, or wait for one.
    void Retarget();
    void MoveToTarget();
    void StartWaiting();
    engine::Routine Waiting();
    void Subscribe(EnemyBehavior& enemy);
    void Unsubscribe();
    // The living enemy closest to the ray, or nullptr.
    EnemyBehavior* ClosestLivingEnemy() const;
    void Burn();

    IAbilityStage* stage = nullptr;
    int32_t damageSource = -1;
    engine::WeakRef<EnemyBehavior> target;
    engine::WeakRef<EnemyBehavior> subscribedTo;
    bool locked = false;
    IEasingCoroutine movementCoroutine;
    engine::RoutineHandle waitingCoroutine;
    float spawnTime = 0;
    float lastDamageTime = -100000;
    glm::vec3 offset{0, 0, 0};
    std::vector<EnemyBehavior*> nearby;  // reused by every splash tick
};

class SolarMagnifierAbilityBehavior final
    : public AbilityBehavior<SolarMagnifierAbilityData, SolarMagnifierAbilityLevel> {
    using Base = AbilityBehavior<SolarMagnifierAbilityData, SolarMagnifierAbilityLevel>;

public:
    static constexpr const char* kPoolName = "Sun Ray Ability Projectile";
    static constexpr int kPoolSize = 5;
    static constexpr const char* kSound = "Sounds/SunRay";

    // ---- authored
    std::shared_ptr<const engine::Template> sunRayPrefab;  // carries a SunRayProjectileBehavior
    const std::shared_ptr<const engine::Template>& SunRayPrefab() const { return sunRayPrefab; }

    void Clear() override;
    void Disable();
    const std::vector<engine::WeakRef<SunRayProjectileBehavior>>& Rays() const { return projectiles; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void SetAbilityLevel(int levelId) override;

private:
    engine::Routine AbilityRoutine();
    void SpawnRay();
    void OnProjectileFinished(SunRayProjectileBehavior& ray);

    std::unique_ptr<PoolComponent<SunRayProjectileBehavior>> projectilePool;
    std::vector<engine::WeakRef<SunRayProjectileBehavior>> projectiles;
    engine::RoutineHandle abilityCoroutine;
};

}  // namespace nf
