/*
 * Fires the rays of two abilities and flies them. Each ability runs a routine that takes rays from
 * a pool, copies the level's numbers into them, subscribes to onFinished, lists them and then
 * spawns them; a ray that ends by itself raises onFinished and is taken off the list. Disable,
 * which also runs on Clear and on a level change, stops the routine and takes back the rays still
 * out. An eclipse ray spirals in on the spot where the player stood, while a sun ray rests on an
 * enemy, burns it in ticks and looks for another when it is lost.
 */
#include "game/abilities/fields/RayAbilityBehaviors.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "game/abilities/AbilitySound.h"
#include "game/abilities/IAbilityStage.h"
#include "game/abilities/PlayerStats.h"
#include "game/enemy/DamageTally.h"
#include "game/enemy/EnemyBehavior.h"
#include "game/services/EasingExtensions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace nf {

namespace {

// Both ray abilities keep their live rays the same way and let go of them the same way: these are
// the shared halves of OnDestroy (stop listening) and Disable (stop listening and take them back).
template <class Ray, class Owner>
void ForgetRays(std::vector<engine::WeakRef<Ray>>& projectiles, Owner* owner, void (Owner::*onFinished)(Ray&)) {
    // A ray may outlive this owner, so it must not keep a callback into it. References to
    // destroyed rays resolve to null and are passed over.
    for (const auto& ref : projectiles)
        if (Ray* ray = ref.Get()) ray->onFinished.Unsubscribe(owner, onFinished);
    projectiles.clear();
}

template <class Ray, class Owner>
void TakeRaysBack(std::vector<engine::WeakRef<Ray>>& projectiles, Owner* owner, void (Owner::*onFinished)(Ray&)) {
    std::vector<engine::WeakRef<Ray>> live;
    // The list is emptied before any ray is touched, so the loop walks a private copy. The rays'
    // Disable does not raise onFinished, so no callback would tidy the list here.
    live.swap(projectiles);
    for (const auto& ref : live) {
        Ray* ray = ref.Get();
        if (!ray) continue;
        ray->onFinished.Unsubscribe(owner, onFinished);
        ray->Disable();
    }
    live.clear();
    projectiles.swap(live);  // keeps the list's room
}

template <class T>
std::unique_ptr<PoolComponent<T>> MakeRayPool(const std::shared_ptr<const engine::Template>& prefab, const char* name,
                                              int size, const engine::GameObject& owner) {
    // The null result is stored as the pool. The firing code and OnDestroy test for it, so an
    // ability without a template idles.
    if (!prefab) {
        engine::Log::Error("{}: no ray template; the ability cannot fire", owner.GetName());
        return nullptr;
    }
    return std::make_unique<PoolComponent<T>>(name, *prefab, size);
}

// Alive and not dying: a ray never picks an enemy on its way out.
bool Living(const EnemyBehavior* enemy) { return enemy && enemy->IsAlive() && !enemy->IsDying(); }

template <class T>
void Forget(std::vector<engine::WeakRef<T>>& list, T& item) {
    const engine::WeakRef<T> ref(&item);
    list.erase(std::remove(list.begin(), list.end(), ref), list.end());
}

}  // namespace

// [SECTION] eclipse ray

void EclipseRayProjectileBehavior::Spawn(float startingAngle) {
    ProjectileBehavior::Init();
    const float s = PlayerStats::SizeMultiplier();
    GetTransform().SetLocalScale(glm::vec3(s, s, s));
    SetKickBack(false);
    // The ray comes from a pool and may carry an earlier flight; two routines at once would both
    // set its position.
    StopRoutine(movementCoroutine);
    movementCoroutine = StartRoutine(Flight(startingAngle));
}

// Ends the flight without raising onFinished: this is the way out for an owner that already let go
// of the ray. A flight that runs its time ends in Flight instead.
void EclipseRayProjectileBehavior::Disable() {
    StopRoutine(movementCoroutine);
    GetGameObject().SetActive(false);
}

// Angle 0 is straight up from the centre, and the centre is read once, so the spiral does not
// follow the player. With radius 1, lifetime 3 s, 90 degrees per second and multipliers of 1, a
// ray started at 0 is 0.5 away at 135 degrees after 1.5 s and reaches the centre after 3 s.
engine::Routine EclipseRayProjectileBehavior::Flight(float startingAngle) {
    float t = 0;
    const float duration = ProjectileLifetime * PlayerStats::DurationMultiplier();
    centre = PlayerStats::CenterPosition();
    const float distance = InitialRadius * PlayerStats::SizeMultiplier();
    float current = distance;
    while (true) {
        // Tested before the first step, so a duration of 0 or less ends the ray here and never
        // reaches the division by duration below.
        if (t >= duration) {
            GetGameObject().SetActive(false);
            onFinished.Invoke(*this);
            co_return;
        }
        const float dt = engine::Time::DeltaTime();
        t += dt;
        current -= dt * distance / duration;
        const float angle = glm::radians(startingAngle + t * AngularSpeed * PlayerStats::ProjectileSpeedMultiplier());
        const glm::vec2 up(-std::sin(angle), std::cos(angle));  // the up axis turned counter-clockwise
        // The last frame can carry the distance below 0, which without the clamp would put the ray
        // on the far side of the centre.
        GetTransform().SetPosition(glm::vec3(centre + up * std::max(current, 0.0f), 0));
        co_await engine::NextFrame{};
    }
}

// [SECTION] lunar projector

void LunarProjectorAbilityBehavior::Awake() {
    projectilePool = MakeRayPool<EclipseRayProjectileBehavior>(eclipseRayPrefab, kPoolName, kPoolSize, GetGameObject());
}

void LunarProjectorAbilityBehavior::OnDestroy() {
    // The rays are unhooked before their pool is destroyed, so nothing they raise on the way
    // reaches this half-destroyed ability.
    ForgetRays(projectiles, this, &LunarProjectorAbilityBehavior::OnRayFinished);
    if (projectilePool) projectilePool->Destroy();
    Base::OnDestroy();
}

// A level change takes back the rays in flight and fires a fresh volley at once. Without a level
// record it returns before Disable; a routine still running then ends itself when it next looks
// for the level.
void LunarProjectorAbilityBehavior::SetAbilityLevel(int levelId) {
    Base::SetAbilityLevel(levelId);
    if (!GetAbilityLevel()) return;
    Disable();
    abilityCoroutine = StartRoutine(AbilityRoutine());
}

void LunarProjectorAbilityBehavior::Clear() {
    Disable();
    Base::Clear();
}

void LunarProjectorAbilityBehavior::Disable() {
    StopRoutine(abilityCoroutine);
    TakeRaysBack(projectiles, this, &LunarProjectorAbilityBehavior::OnRayFinished);
}

void LunarProjectorAbilityBehavior::OnRayFinished(EclipseRayProjectileBehavior& ray) {
    // Runs from inside the ray's own onFinished call. The ray will be used again and subscribed to
    // again at its next launch, so leaving this subscription in place would stack them up.
    ray.onFinished.Unsubscribe(this, &LunarProjectorAbilityBehavior::OnRayFinished);
    Forget(projectiles, ray);
}

engine::Routine LunarProjectorAbilityBehavior::AbilityRoutine() {
    while (true) {
        // Read anew for every volley, since the routine sleeps through the cooldown between them.
        const LunarProjectorAbilityLevel* level = GetAbilityLevel();
        if (!level) co_return;
        if (projectilePool && level->projectileCount > 0) {
            const auto source = static_cast<int32_t>(GetAbilityType());
            for (int i = 0; i < level->projectileCount; ++i) {
                EclipseRayProjectileBehavior* ray = projectilePool->GetEntity();
                if (!ray) continue;
                ray->GetTransform().SetPosition(glm::vec3(PlayerStats::CenterPosition(), 0));
                ray->SetDamageMultiplier(level->damage);
                ray->SetDamageSource(source);
                ray->ProjectileLifetime = level->projectileLifetime;
                ray->InitialRadius = level->initialRadius;
                ray->AngularSpeed = level->angularSpeed;
                ray->onFinished.Subscribe(this, &LunarProjectorAbilityBehavior::OnRayFinished);
                // Listed before it flies: a ray with no lifetime finishes inside Spawn.
                projectiles.emplace_back(ray);
                // Three rays start at 0, 120 and 240 degrees. A ray the pool could not supply
                // leaves its place empty; the others are not spread again.
                ray->Spawn(360.0f / static_cast<float>(level->projectileCount) * static_cast<float>(i));
            }
            PlayAbilitySound(kSound);
        }
        // The wait starts at the launch, not when the rays end, so volleys overlap if the rays
        // live longer than the cooldown.
        co_await engine::WaitSeconds{level->abilityCooldown * PlayerStats::CooldownMultiplier()};
    }
}

// [SECTION] sun ray

void SunRayProjectileBehavior::Spawn(EnemyBehavior* newTarget) {
    if (nearby.capacity() == 0) nearby.reserve(64);
    // A pooled ray may still hold its last use: an old subscription could call Retarget, and an
    // old flight or wait could move it, after the new target is set.
    Unsubscribe();
    EasingExtensions::StopIfExists(movementCoroutine);
    StopRoutine(waitingCoroutine);
    if (!Living(newTarget)) newTarget = nullptr;
    target = engine::WeakRef<EnemyBehavior>(newTarget);
    if (newTarget) {
        GetTransform().SetPosition(newTarget->GetTransform().GetPosition());
        locked = true;
        Subscribe(*newTarget);
    } else {
        locked = false;
        // With no enemy to rest on, the ray appears one unit left of and one above the player and
        // searches from there.
        GetTransform().SetPosition(glm::vec3(PlayerStats::CenterPosition() + glm::vec2(-1, 1), 0));
        StartWaiting();
    }
    spawnTime = engine::Time::GetTime();
    // Dates the last tick far back so that the first Burn deals damage at once: with an interval
    // of 4 s the test is already passed by 99996 s.
    lastDamageTime = spawnTime - 100000;
    const glm::vec2 d = engine::Random::InsideUnitCircle();
    const float length = glm::length(d);
    // A random direction at the fixed distance kOffset from the enemy. A draw too close to the
    // centre has no usable direction and would divide by almost 0, so it falls back to the right.
    offset = length > 1e-5f ? glm::vec3(d / length * kOffset, 0) : glm::vec3(kOffset, 0, 0);
}

void SunRayProjectileBehavior::Disable() {
    Unsubscribe();
    EasingExtensions::StopIfExists(movementCoroutine);
    movementCoroutine = {};
    locked = false;
    StopRoutine(waitingCoroutine);
    // An unset target keeps Update from taking this for a lost enemy and searching again.
    target = {};
    GetGameObject().SetActive(false);
}

void SunRayProjectileBehavior::OnDestroy() { Unsubscribe(); }

void SunRayProjectileBehavior::Subscribe(EnemyBehavior& enemy) {
    // Spawn and MoveToTarget may name an enemy already listened to; returning here keeps it to one
    // subscription, so one death gives one call.
    if (subscribedTo.Get() == &enemy) return;
    Unsubscribe();
    enemy.onEnemyDied.Subscribe(this, &SunRayProjectileBehavior::OnEnemyDied);
    subscribedTo = engine::WeakRef<EnemyBehavior>(&enemy);
}

void SunRayProjectileBehavior::Unsubscribe() {
    if (EnemyBehavior* enemy = subscribedTo.Get()) enemy->onEnemyDied.Unsubscribe(this, &SunRayProjectileBehavior::OnEnemyDied);
    subscribedTo = {};
}

// Closest to the ray, not to the player. If the closest enemy is dying the result is null, and the
// search asks again on a later frame.
EnemyBehavior* SunRayProjectileBehavior::ClosestLivingEnemy() const {
    if (!stage) return nullptr;
    const glm::vec3 p = GetTransform().GetPosition();
    EnemyBehavior* enemy = stage->GetClosestEnemy({p.x, p.y});
    return Living(enemy) ? enemy : nullptr;
}

void SunRayProjectileBehavior::OnEnemyDied(EnemyBehavior& enemy) {
    (void)enemy;
    Retarget();
}

// Everything tied to the old enemy is stopped before the next is chosen. The ray stays where it
// is, and the new flight or wait begins from that spot.
void SunRayProjectileBehavior::Retarget() {
    Unsubscribe();
    locked = false;
    EasingExtensions::StopIfExists(movementCoroutine);
    StopRoutine(waitingCoroutine);
    EnemyBehavior* next = ClosestLivingEnemy();
    target = engine::WeakRef<EnemyBehavior>(next);
    if (next)
        MoveToTarget();
    else
        StartWaiting();
}

void SunRayProjectileBehavior::MoveToTarget() {
    EnemyBehavior* enemy = target.Get();
    if (!enemy) return;
    // Subscribed before the flight starts, so a target that dies while the ray is on its way also
    // leads to Retarget.
    Subscribe(*enemy);
    EasingExtensions::StopIfExists(movementCoroutine);
    const glm::vec3 from = GetTransform().GetPosition();
    const glm::vec3 to = enemy->GetTransform().GetPosition();
    const float speed = Speed * PlayerStats::ProjectileSpeedMultiplier();
    // The flight time is fixed from the distance at the start: 6 units at a speed of 3 take 2 s.
    const float duration = speed > 0 ? glm::length(glm::vec2(to - from)) / speed : 0.0f;
    // Already there, or without a positive speed, the ray jumps to the enemy and locks at once
    // instead of easing over no time.
    if (!(duration > 0)) {
        GetTransform().SetPosition(to);
        locked = true;
        return;
    }
    // The ray locks only when the flight finishes, so until then its target takes no direct burn.
    // The callback holds a weak reference because the ray may be destroyed before it runs.
    movementCoroutine = EasingExtensions::DoPosition(GetTransform(), enemy->GetTransform(), duration)
                            .SetEasing(EasingType::SineIn)
                            .SetOnFinish([self = engine::WeakRef<SunRayProjectileBehavior>(this)] {
                                if (SunRayProjectileBehavior* ray = self.Get()) ray->locked = true;
                            });
}

void SunRayProjectileBehavior::StartWaiting() {
    StopRoutine(waitingCoroutine);
    waitingCoroutine = StartRoutine(Waiting());
}

engine::Routine SunRayProjectileBehavior::Waiting() {
    while (true) {
        // Waits a frame before the first look, so Spawn, which starts this routine midway, has set
        // its times and offset before any flight begins.
        co_await engine::NextFrame{};
        if (EnemyBehavior* enemy = ClosestLivingEnemy()) {
            target = engine::WeakRef<EnemyBehavior>(enemy);
            MoveToTarget();
            co_return;
        }
    }
}

void SunRayProjectileBehavior::Burn() {
    const float now = engine::Time::GetTime();
    // Damage comes in ticks worth a whole interval: with 4 s, 1 damage per second and a player
    // damage of 2, a tick deals 8. The tick is spent even if there is nothing to hit, so a ray
    // that arrives between ticks waits for the next.
    if (!(now > lastDamageTime + DamageInterval)) return;
    lastDamageTime = now;
    const DamageTally::Attribution by(damageSource);
    const float playerDamage = PlayerStats::Damage();
    EnemyBehavior* burning = locked ? target.Get() : nullptr;
    // This hit may kill the enemy and lead to Retarget before it returns. The local copy still
    // names the enemy that was hit, so the loop below leaves it out of the area damage.
    if (Living(burning)) burning->TakeDamage(DamageInterval * DamagePerSecond * playerDamage);
    if (!stage || !(AdditionalDamageRadius > 0) || !(AdditionalDamagePerSecond > 0)) return;
    const glm::vec3 p = GetTransform().GetPosition();
    stage->GetEnemiesInRadius({p.x, p.y}, AdditionalDamageRadius, nearby);
    for (EnemyBehavior* enemy : nearby)
        if (enemy != burning) enemy->TakeDamage(DamageInterval * AdditionalDamagePerSecond * playerDamage);
    // The buffer is kept between ticks for its room, but not the raw enemy pointers in it.
    nearby.clear();
}

void SunRayProjectileBehavior::Update() {
    // A target taken away without a death event (back in its pool, destroyed) is lost like a dead one.
    EnemyBehavior* enemy = target.Get();
    // A target that is unset was not lost, and a running wait is already searching; without these
    // tests the search would be restarted every frame.
    if (!target.IsUnset() && !Living(enemy) && !waitingCoroutine.IsRunning()) {
        Retarget();
        enemy = target.Get();
    }
    // During a flight the easing owns the position, so the ray is pinned to the enemy only once
    // locked.
    if (locked && Living(enemy)) GetTransform().SetPosition(enemy->GetTransform().GetPosition() + offset);
    Burn();
    if (engine::Time::GetTime() > spawnTime + Lifetime) {
        // The owner is told first, so it has dropped the ray from its list before the ray is
        // deactivated.
        onFinished.Invoke(*this);
        Disable();
    }
}

// [SECTION] solar magnifier

void SolarMagnifierAbilityBehavior::Awake() {
    projectilePool = MakeRayPool<SunRayProjectileBehavior>(sunRayPrefab, kPoolName, kPoolSize, GetGameObject());
}

void SolarMagnifierAbilityBehavior::OnDestroy() {
    ForgetRays(projectiles, this, &SolarMagnifierAbilityBehavior::OnProjectileFinished);
    if (projectilePool) projectilePool->Destroy();
    Base::OnDestroy();
}

void SolarMagnifierAbilityBehavior::SetAbilityLevel(int levelId) {
    Base::SetAbilityLevel(levelId);
    if (!GetAbilityLevel()) return;
    // This can cut a volley short: rays not yet fired are dropped, and the new level starts with a
    // full volley.
    Disable();
    abilityCoroutine = StartRoutine(AbilityRoutine());
}

void SolarMagnifierAbilityBehavior::Clear() {
    Disable();
    Base::Clear();
}

void SolarMagnifierAbilityBehavior::Disable() {
    StopRoutine(abilityCoroutine);
    TakeRaysBack(projectiles, this, &SolarMagnifierAbilityBehavior::OnProjectileFinished);
}

void SolarMagnifierAbilityBehavior::OnProjectileFinished(SunRayProjectileBehavior& ray) {
    ray.onFinished.Unsubscribe(this, &SolarMagnifierAbilityBehavior::OnProjectileFinished);
    Forget(projectiles, ray);
}

void SolarMagnifierAbilityBehavior::SpawnRay() {
    const SolarMagnifierAbilityLevel* level = GetAbilityLevel();
    if (!level || !projectilePool) return;
    SunRayProjectileBehavior* ray = projectilePool->GetEntity();
    if (!ray) return;
    IAbilityStage* stage = Stage();
    EnemyBehavior* target = stage ? stage->GetRandomVisibleEnemy() : nullptr;
    // A ray is launched even with no living enemy in view; Spawn then lets it wait for one.
    if (!Living(target)) target = nullptr;
    ray->SetStage(stage);
    ray->SetDamageSource(static_cast<int32_t>(GetAbilityType()));
    ray->DamagePerSecond = level->damagePerSecond;
    // Turns ticks per second into seconds per tick, so 0.25 becomes 4 s. A rate of 0 or less gives
    // an interval far longer than the 100000 s head start set in Spawn, so the ray deals no
    // damage.
    ray->DamageInterval = level->damageRate > 0 ? 1.0f / level->damageRate : 1e9f;
    ray->AdditionalDamagePerSecond = level->additionalDamagePerSecond;
    ray->AdditionalDamageRadius = level->additionalDamageRadius;
    ray->Lifetime = level->projectileLifetime * PlayerStats::DurationMultiplier();
    ray->Speed = level->projectileSpeed;
    ray->onFinished.Subscribe(this, &SolarMagnifierAbilityBehavior::OnProjectileFinished);
    // Subscribed and listed before Spawn, so Disable can reach the ray from its first moment.
    projectiles.emplace_back(ray);
    ray->Spawn(target);
    PlayAbilitySound(kSound);
}

engine::Routine SolarMagnifierAbilityBehavior::AbilityRoutine() {
    while (true) {
        const SolarMagnifierAbilityLevel* level = GetAbilityLevel();
        if (!level) co_return;
        for (int i = 0; i < level->projectileCount; ++i) {
            SpawnRay();
            co_await engine::WaitSeconds{level->timeBetweenProjectiles};
        }
        // Each ray was already followed by its pause, and those pauses are taken off here. With a
        // cooldown of 4 s, 5 rays and 0.2 s between them, 1 s has passed and 3 s remain, so
        // volleys start 4 s apart.
        co_await engine::WaitSeconds{level->abilityCooldown * PlayerStats::CooldownMultiplier() -
                                     level->timeBetweenProjectiles * static_cast<float>(level->projectileCount)};
    }
}

}  // namespace nf
