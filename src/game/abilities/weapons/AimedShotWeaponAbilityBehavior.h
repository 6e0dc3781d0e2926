#pragma once
// AimedShotWeaponAbilityBehavior<TData, TLevel>: aimed shots at the nearest enemy, the pattern of the
// ancient scepter and of the wooden wand.
//
// Attack routine (started by every SetAbilityLevel, so an upgrade restarts it and takes back every shot
// still out): the first shot leaves at once; from then on, every frame, each cooldown that has fully
// passed since the last shot releases one more - several in one frame after a long frame, each placed
// along its path by how late it is. The cooldown is the level's abilityCooldown x the player's
// CooldownMultiplier, read at every use. A shot flies from the player's centre towards the nearest living
// enemy's Center (asked of the stage, IAbilityStage), straight up when there is none, and not at all when
// the enemy sits exactly on the centre. Speed = projectileSpeed x ProjectileSpeedMultiplier, scale = projectileSize x
// SizeMultiplier, lifetime = projectileLifetime (not scaled by the duration bonus), damage multiplier =
// the level's damage. Nothing advances while the game is paused. A cooldown that is not above 0 releases
// one shot per frame instead of looping forever.
// Shots come from the weapon's pool (made when the component is created, destroyed with it); the live list
// holds the shots out now (one that left the view is dropped from it when its copy is reused).
#include <algorithm>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "game/abilities/AbilityBehavior.h"
#include "game/abilities/IAbilityStage.h"
#include "game/abilities/PlayerStats.h"
#include "game/abilities/SimplePlayerProjectileBehavior.h"
#include "game/enemy/EnemyBehavior.h"
#include "game/services/PoolComponent.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/WeakRef.h"

namespace nf {

template <class TData, class TLevel>
class AimedShotWeaponAbilityBehavior : public AbilityBehavior<TData, TLevel> {
    using Base = AbilityBehavior<TData, TLevel>;

public:
    // ---- authored
    std::shared_ptr<const engine::Template> projectilePrefab;  // carries a SimplePlayerProjectileBehavior

    const std::shared_ptr<const engine::Template>& ProjectilePrefab() const { return projectilePrefab; }
    float AbilityCooldown() const {
        const TLevel* level = this->GetAbilityLevel();
        return (level ? level->abilityCooldown : 1.0f) * PlayerStats::CooldownMultiplier();
    }

    void Clear() override {
        Disable();
        Base::Clear();
    }
    // Takes every live shot back and stops the attack routine.
    void Disable() {
        std::vector<engine::WeakRef<SimplePlayerProjectileBehavior>> live;
        live.swap(projectiles);
        for (const auto& ref : live) {
            SimplePlayerProjectileBehavior* p = ref.Get();
            if (!p) continue;
            p->onFinished.Unsubscribe(this, &AimedShotWeaponAbilityBehavior::OnProjectileFinished);
            if (p->GetGameObject().ActiveSelf()) p->Clear();
        }
        this->StopRoutine(abilityCoroutine);
    }

    int LiveProjectileCount() const { return static_cast<int>(projectiles.size()); }
    int ShotCount() const { return shotCount; }
    bool IsAttacking() const { return abilityCoroutine.IsRunning(); }
    PoolComponent<SimplePlayerProjectileBehavior>* ProjectilePool() const { return projectilePool.get(); }

protected:
    virtual const char* ProjectilePoolName() const = 0;
    virtual int ProjectilePoolSize() const = 0;

    void Awake() override {
        if (!projectilePrefab) {
            engine::Log::Error("{}: no projectile template; the weapon cannot fire", this->GetGameObject().GetName());
            return;
        }
        projectilePool = std::make_unique<PoolComponent<SimplePlayerProjectileBehavior>>(
            ProjectilePoolName(), *projectilePrefab, ProjectilePoolSize());
    }

    void OnDestroy() override {
        for (const auto& ref : projectiles)
            if (SimplePlayerProjectileBehavior* p = ref.Get())
                p->onFinished.Unsubscribe(this, &AimedShotWeaponAbilityBehavior::OnProjectileFinished);
        projectiles.clear();
        if (projectilePool) projectilePool->Destroy();
        Base::OnDestroy();
    }

    void SetAbilityLevel(int levelId) override {
        Base::SetAbilityLevel(levelId);
        if (!this->GetAbilityLevel()) return;
        if (abilityCoroutine.IsRunning()) Disable();
        abilityCoroutine = this->StartRoutine(AttackRoutine());
    }

private:
    engine::Routine AttackRoutine() {
        float lastShotTime = engine::Time::GetTime();
        Shoot(lastShotTime);
        while (true) {
            co_await engine::NextFrame{};
            const float now = engine::Time::GetTime();
            float cooldown = AbilityCooldown();
            if (!(cooldown > 0)) {
                if (now > lastShotTime) {
                    lastShotTime = now;
                    Shoot(now);
                }
                continue;
            }
            while (now > lastShotTime + cooldown) {
                const float due = lastShotTime + cooldown;
                Shoot(due);
                lastShotTime = due;
                cooldown = AbilityCooldown();
                if (!(cooldown > 0)) break;
            }
        }
    }

    void Shoot(float dueTime) {
        const TLevel* level = this->GetAbilityLevel();
        if (!projectilePool || !level) return;
        SimplePlayerProjectileBehavior* projectile = projectilePool->GetEntity();
        if (!projectile) return;
        Forget(*projectile);

        const glm::vec2 center = PlayerStats::CenterPosition();
        glm::vec2 direction(0, 1);
        IAbilityStage* stage = this->Stage();
        if (EnemyBehavior* target = stage ? stage->GetClosestEnemy(center) : nullptr) {
            const glm::vec2 toTarget = target->Center() - center;
            const float length = glm::length(toTarget);
            direction = length > 1e-5f ? toTarget / length : glm::vec2(0, 0);
        }
        const float speed = level->projectileSpeed * PlayerStats::ProjectileSpeedMultiplier();
        const float late = engine::Time::GetTime() - dueTime;
        projectile->Init(center + direction * (late * speed), direction);
        projectile->SetSpeed(speed);
        const float size = level->projectileSize * PlayerStats::SizeMultiplier();
        projectile->GetTransform().SetLocalScale(glm::vec3(size, size, size));
        projectile->SetLifeTime(level->projectileLifetime);
        projectile->SetDamageMultiplier(level->damage);
        projectile->SetDamageSource(static_cast<int32_t>(this->GetAbilityType()));

        projectile->onFinished.Subscribe(this, &AimedShotWeaponAbilityBehavior::OnProjectileFinished);
        projectiles.emplace_back(projectile);
        ++shotCount;
    }

    void OnProjectileFinished(SimplePlayerProjectileBehavior& projectile) { Forget(projectile); }

    void Forget(SimplePlayerProjectileBehavior& projectile) {
        projectile.onFinished.Unsubscribe(this, &AimedShotWeaponAbilityBehavior::OnProjectileFinished);
        const engine::WeakRef<SimplePlayerProjectileBehavior> ref(&projectile);
        projectiles.erase(std::remove(projectiles.begin(), projectiles.end(), ref), projectiles.end());
    }

    std::unique_ptr<PoolComponent<SimplePlayerProjectileBehavior>> projectilePool;
    std::vector<engine::WeakRef<SimplePlayerProjectileBehavior>> projectiles;
    engine::RoutineHandle abilityCoroutine;
    int shotCount = 0;
};

}  // namespace nf
