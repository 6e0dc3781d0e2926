/*
 * Fires bolts from the player's center at the closest enemy, at a rate that does not depend on the
 * frame rate. Setting a level starts a coroutine that works out when each shot was due and passes
 * that time to Shoot, which takes a bolt from the pool, places it as if fired on time and lists it
 * by weak reference. A bolt leaves the list when it reports its end or when the pool hands it out
 * again; Disable clears those still flying and stops the coroutine.
 */
#include "game/abilities/WandWeaponAbilityBehavior.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "game/abilities/AbilityStageLinks.h"
#include "game/abilities/PlayerStats.h"
#include "game/enemy/EnemyBehavior.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace nf {

void WandWeaponAbilityBehavior::Awake() {
    if (!projectilePrefab) {
        engine::Log::Error("WandWeaponAbilityBehavior: no projectile template; the wand cannot fire");
        return;
    }
    projectilePool = std::make_unique<PoolComponent<SimplePlayerProjectileBehavior>>(kPoolName, *projectilePrefab, kPoolSize);
}

float WandWeaponAbilityBehavior::AbilityCooldown() const {
    const WoodenWandWeaponAbilityLevel* level = GetAbilityLevel();
    return (level ? level->abilityCooldown : 1.0f) * PlayerStats::CooldownMultiplier();
}

void WandWeaponAbilityBehavior::SetAbilityLevel(int levelId) {
    AbilityBehavior::SetAbilityLevel(levelId);
    if (!GetAbilityLevel()) return;
    // Two loops would fire side by side, so the old one ends first; this also clears its bolts in
    // flight.
    if (abilityCoroutine.IsRunning()) Disable();
    abilityCoroutine = StartRoutine(AttackRoutine());
}

engine::Routine WandWeaponAbilityBehavior::AttackRoutine() {
    // The first bolt is due now; each later one a cooldown after the previous one was due.
    float lastShotTime = engine::Time::GetTime();
    Shoot(lastShotTime);
    while (true) {
        co_await engine::NextFrame{};
        const float now = engine::Time::GetTime();
        float cooldown = AbilityCooldown();
        // With a cooldown that does not move the due time forward, the catch-up loop below would
        // never end.
        if (!(cooldown > 0)) {
            // Nothing to catch up with a zero cooldown: one bolt per frame.
            if (now > lastShotTime) {
                lastShotTime = now;
                Shoot(now);
            }
            continue;
        }
        // Fires each shot that fell due since the last frame: with a cooldown of 0.1 and 0.25 s
        // since the last due time, shots go out for 0.1 and 0.2, and the remaining 0.05 counts
        // towards the next.
        while (now > lastShotTime + cooldown) {
            const float due = lastShotTime + cooldown;
            Shoot(due);
            lastShotTime = due;
            cooldown = AbilityCooldown();
            if (!(cooldown > 0)) break;
        }
    }
}

void WandWeaponAbilityBehavior::Shoot(float dueTime) {
    const WoodenWandWeaponAbilityLevel* level = GetAbilityLevel();
    if (!projectilePool || !level) return;
    SimplePlayerProjectileBehavior* projectile = projectilePool->GetEntity();
    if (!projectile) return;
    Forget(*projectile);  // the copy may still be listed from a use that ended off screen

    const glm::vec2 center = PlayerStats::CenterPosition();
    glm::vec2 direction(0, 1);
    if (EnemyBehavior* target = AbilityStageLinks::GetClosestEnemy(center)) {
        const glm::vec2 toTarget = target->Center() - center;
        const float length = glm::length(toTarget);
        // An enemy right on the center gives no direction to normalize; the zero vector avoids the
        // division and leaves the bolt in place.
        direction = length > 1e-5f ? toTarget / length : glm::vec2(0, 0);
    }
    const float speed = level->projectileSpeed * PlayerStats::ProjectileSpeedMultiplier();
    const float late = engine::Time::GetTime() - dueTime;
    // The start moves ahead by the flight time missed: 0.05 s late at speed 10 begins 0.5 units
    // out.
    projectile->Init(center + direction * (late * speed), direction);
    // Speed, scale and lifetime must be set after Init, which overwrites all three with values of
    // its own.
    projectile->SetSpeed(speed);
    const float size = level->projectileSize * PlayerStats::SizeMultiplier();
    projectile->GetTransform().SetLocalScale(glm::vec3(size, size, size));
    projectile->SetLifeTime(level->projectileLifetime);
    projectile->SetDamageMultiplier(level->damage);

    projectile->onFinished.Subscribe(this, &WandWeaponAbilityBehavior::OnProjectileFinished);
    projectiles.emplace_back(projectile);
    ++shotCount;
}

void WandWeaponAbilityBehavior::OnProjectileFinished(SimplePlayerProjectileBehavior& projectile) { Forget(projectile); }

void WandWeaponAbilityBehavior::Forget(SimplePlayerProjectileBehavior& projectile) {
    projectile.onFinished.Unsubscribe(this, &WandWeaponAbilityBehavior::OnProjectileFinished);
    const engine::WeakRef<SimplePlayerProjectileBehavior> ref(&projectile);
    projectiles.erase(std::remove(projectiles.begin(), projectiles.end(), ref), projectiles.end());
}

void WandWeaponAbilityBehavior::Disable() {
    std::vector<engine::WeakRef<SimplePlayerProjectileBehavior>> live;
    live.swap(projectiles);
    for (const auto& ref : live) {
        SimplePlayerProjectileBehavior* p = ref.Get();
        if (!p) continue;
        // Clear raises no onFinished, so the subscription has to be dropped here.
        p->onFinished.Unsubscribe(this, &WandWeaponAbilityBehavior::OnProjectileFinished);
        // A bolt that left the view is already inactive but still listed.
        if (p->GetGameObject().ActiveSelf()) p->Clear();
    }
    StopRoutine(abilityCoroutine);
}

void WandWeaponAbilityBehavior::Clear() {
    Disable();
    AbilityBehavior::Clear();
}

void WandWeaponAbilityBehavior::OnDestroy() {
    for (const auto& ref : projectiles)
        if (SimplePlayerProjectileBehavior* p = ref.Get())
            p->onFinished.Unsubscribe(this, &WandWeaponAbilityBehavior::OnProjectileFinished);
    projectiles.clear();
    // The bolts belong to this ability: they go with it.
    if (projectilePool) projectilePool->Destroy();
    AbilityBehavior::OnDestroy();
}

}  // namespace nf
