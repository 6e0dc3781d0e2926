/*
 * Turns a range and cooldown test into volleys of pooled shots. Update either calls Attack at once
 * or sets an animation trigger whose event calls it; Attack draws the shot count and starts a
 * routine, which passes its directions to LaunchProjectile. The pools sit in one static map keyed
 * by shot template, so Awake must have filled the entry before a shot can leave.
 */
#include "game/enemy/RangedEnemyBehavior.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "game/player/PlayerBehavior.h"
#include "game/services/PoolComponent.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace nf {

namespace {
glm::vec2 Turned(glm::vec2 v, float degrees) {
    const float a = glm::radians(degrees);
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// Returns zero when the two points practically coincide, which avoids a division by zero; turning
// that zero vector still gives zero.
glm::vec2 TowardsPlayer(glm::vec2 from) {
    const glm::vec2 d = PlayerBehavior::CenterPosition() - from;
    const float length = glm::length(d);
    return length < 0.00001f ? glm::vec2(0, 0) : d / length;
}
}  // namespace

// The map is a function-local static, built on first use, so it does not depend on the
// initialisation order of other statics.
std::map<const engine::Template*, std::unique_ptr<PoolComponent<SimpleEnemyProjectileBehavior>>>& RangedEnemyBehavior::Pools() {
    static std::map<const engine::Template*, std::unique_ptr<PoolComponent<SimpleEnemyProjectileBehavior>>> pools;
    return pools;
}

PoolComponent<SimpleEnemyProjectileBehavior>* RangedEnemyBehavior::PoolFor(const engine::Template* prefab) {
    auto it = Pools().find(prefab);
    return it == Pools().end() ? nullptr : it->second.get();
}

RangedEnemyBehavior::RangedEnemyBehavior() {
    OfferAnimationEvent("RangedAttackEvent", [this] { RangedAttackEvent(); });
    OfferAnimationEvent("RangedAttackEndedEvent", [this] { RangedAttackEndedEvent(); });
}
RangedEnemyBehavior::~RangedEnemyBehavior() = default;

void RangedEnemyBehavior::Awake() {
    EnemyBehavior::Awake();
    // Only the first enemy with a given template makes the pool, sized for two of its largest
    // volleys: a maximum of 5 gives 10, a maximum of 0 still gives 1.
    if (projectilePrefab && !PoolFor(projectilePrefab))
        Pools()[projectilePrefab] = std::make_unique<PoolComponent<SimpleEnemyProjectileBehavior>>(
            *projectilePrefab, std::max(1, maxProjectilesPerAttack * 2));
    // Computed once here, so changing the authored distance later has no effect on the range test.
    minDistanceToPlayerForAttackingSqr = minDistanceToPlayerForAttacking * minDistanceToPlayerForAttacking;
}

void RangedEnemyBehavior::OnDestroy() {
    auto it = Pools().find(projectilePrefab);
    if (it != Pools().end()) {
        // Once the entry is gone PoolFor returns nullptr, so a remaining enemy with this template
        // launches nothing and its own OnDestroy finds nothing to do.
        it->second->Destroy();
        Pools().erase(it);
    }
}

void RangedEnemyBehavior::Update() {
    EnemyBehavior::Update();
    if (!IsAlive() || IsDying() || !PlayerBehavior::Player()) return;
    const glm::vec2 d = PlayerBehavior::CenterPosition() - Center();
    const float now = engine::Time::GetTime();
    // Both tests are strict: with a distance of 5 a squared distance of 25 is still out of range.
    // As lastTimeAttacked starts at 0, a cooldown of 3 also holds back the first volley until game
    // time passes 3.
    if (!(glm::dot(d, d) < minDistanceToPlayerForAttackingSqr) || !(now > lastTimeAttacked + rangedAttackCooldown)) return;
    if (useAttackAnimation && animator) {
        animator->SetTrigger("Ranged Attack");
        if (changeSpeedDuringAttackAnimation) SetSpeed(speedDuringAttackAnimation);
    } else {
        Attack();
    }
    // The cooldown runs from the trigger, not from the shots, so the trigger is not set again on
    // the next frame while the animation plays.
    lastTimeAttacked = now;
}

void RangedEnemyBehavior::RangedAttackEndedEvent() {
    if (changeSpeedDuringAttackAnimation) SetSpeed(speed);
}

void RangedEnemyBehavior::Attack() {
    // The animation event can arrive after the enemy has died, so the check in Update is not
    // enough.
    if (!IsAlive()) return;
    const int low = std::min(minProjectilesPerAttack, maxProjectilesPerAttack);
    // The + 1 makes the larger bound reachable, and swapped bounds are tolerated: 5 and 3 give
    // Range(3, 6), that is 3 to 5 shots.
    const int n = engine::Random::Range(low, std::max(minProjectilesPerAttack, maxProjectilesPerAttack) + 1);
    ++volleys;
    StartRoutine(attackType == AttackType::Circular ? CircularAttack(n) : AtPlayerAttack(n));
}

engine::Routine RangedEnemyBehavior::AtPlayerAttack(int projectilesCount) {
    // The aim is fixed before the first wait, while LaunchProjectile reads Center() per shot, so
    // later shots leave from wherever the enemy has walked.
    const glm::vec2 d0 = TowardsPlayer(Center());
    for (int i = 0; i < projectilesCount; ++i) {
        LaunchProjectile(Turned(d0, engine::Random::Range(-projectileSpread, projectileSpread)));
        if (timeBetweenProjectiles > 0) co_await engine::WaitSeconds{timeBetweenProjectiles};
    }
}

engine::Routine RangedEnemyBehavior::CircularAttack(int projectilesCount) {
    const glm::vec2 d0 = TowardsPlayer(Center());
    // Four shots stand 90 degrees apart before the spread is added; the max keeps a count of 0
    // from dividing by zero.
    const float step = 360.f / static_cast<float>(std::max(1, projectilesCount));
    for (int i = 0; i < projectilesCount; ++i) {
        LaunchProjectile(Turned(d0, step * static_cast<float>(i) + engine::Random::Range(-projectileSpread, projectileSpread)));
        if (timeBetweenProjectiles > 0) co_await engine::WaitSeconds{timeBetweenProjectiles};
    }
}

void RangedEnemyBehavior::LaunchProjectile(glm::vec2 direction) {
    PoolComponent<SimpleEnemyProjectileBehavior>* pool = PoolFor(projectilePrefab);
    SimpleEnemyProjectileBehavior* shot = pool ? pool->GetEntity() : nullptr;
    if (!shot) return;
    // The settings go in after GetEntity, because activation restores the template values, and
    // before Init, which sets the end time from LifeTime.
    if (overrideProjectileLifetime) shot->LifeTime = projectileLifetime;
    if (overrideProjectileSpeed) shot->Speed = projectileSpeed;
    shot->Damage = projectileDamage;
    shot->Init(Center(), direction);
}

}  // namespace nf
