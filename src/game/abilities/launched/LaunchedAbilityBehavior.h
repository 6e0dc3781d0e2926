#pragma once
// LaunchedAbilityBehavior<TData, TLevel, TProjectile>: the attack routine, pool and live list every
// launched-projectile ability shares (fireball, meteor, boomerang, flying and twin daggers, recoiler).
//
// Two routine shapes, read from the level in force at each use:
//   - series (TimeBetween() >= 0): launch one projectile, wait the time between, Count() times; then
//     wait abilityCooldown x CooldownMultiplier - time between x count, and repeat. The waits between
//     launches are not scaled by the cooldown multiplier, so a full cycle lasts the scaled cooldown
//     whenever that is longer than the series;
//   - burst (TimeBetween() < 0): launch Count() projectiles at once, wait the scaled cooldown, repeat.
// A wait that is not above 0 resumes on the next frame, so a zero cooldown never spins in one frame.
// The first launch is at once when the routine starts: at acquisition and after every upgrade, which
// takes back every projectile in flight (without its finish event) and starts a fresh series.
// Clear() does the same and then destroys the ability. The pool is made when the component is created
// and destroyed with it; each projectile raises onFinished when it is done, which drops it from the list.
#include <algorithm>
#include <memory>
#include <vector>

#include "game/abilities/AbilityBehavior.h"
#include "game/abilities/PlayerStats.h"
#include "game/services/PoolComponent.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "platform/core/WeakRef.h"

namespace nf {

template <class TData, class TLevel, class TProjectile>
class LaunchedAbilityBehavior : public AbilityBehavior<TData, TLevel> {
    using Base = AbilityBehavior<TData, TLevel>;

public:
    // ---- authored
    std::shared_ptr<const engine::Template> projectilePrefab;  // carries a TProjectile

    const std::shared_ptr<const engine::Template>& ProjectilePrefab() const { return projectilePrefab; }

    void Clear() override {
        Disable();
        Base::Clear();
    }
    // Stops the routine and takes every projectile in flight back to the pool (no finish event).
    void Disable() {
        this->StopRoutine(abilityCoroutine);
        std::vector<engine::WeakRef<TProjectile>> live;
        live.swap(projectiles);
        for (const auto& ref : live) {
            TProjectile* p = ref.Get();
            if (!p) continue;
            p->onFinished.Unsubscribe(this, &LaunchedAbilityBehavior::OnProjectileFinished);
            TakeBack(*p);
        }
    }

    int LiveProjectileCount() const { return static_cast<int>(projectiles.size()); }
    int LaunchCount() const { return launchCount; }
    bool IsAttacking() const { return abilityCoroutine.IsRunning(); }
    PoolComponent<TProjectile>* ProjectilePool() const { return projectilePool.get(); }

protected:
    virtual const char* PoolName() const = 0;
    virtual int PoolSize() const = 0;
    virtual int Count(const TLevel& level) const = 0;
    // Seconds between the launches of a series; below 0 for the burst shape.
    virtual float TimeBetween(const TLevel& level) const = 0;
    // Places and starts one projectile fresh from the pool (index within the series or burst).
    virtual void Launch(TProjectile& projectile, const TLevel& level, int index) = 0;
    // Returns a projectile in flight to the pool without its finish event.
    virtual void TakeBack(TProjectile& projectile) = 0;

    void Awake() override {
        if (!projectilePrefab) {
            engine::Log::Error("{}: no projectile template; the ability cannot launch", this->GetGameObject().GetName());
            return;
        }
        projectilePool = std::make_unique<PoolComponent<TProjectile>>(PoolName(), *projectilePrefab, PoolSize());
    }

    void OnDestroy() override {
        for (const auto& ref : projectiles)
            if (TProjectile* p = ref.Get()) p->onFinished.Unsubscribe(this, &LaunchedAbilityBehavior::OnProjectileFinished);
        projectiles.clear();
        if (projectilePool) projectilePool->Destroy();
        Base::OnDestroy();
    }

    void SetAbilityLevel(int levelId) override {
        Base::SetAbilityLevel(levelId);
        if (!this->GetAbilityLevel()) return;
        Disable();
        abilityCoroutine = this->StartRoutine(AttackRoutine());
    }

private:
    static engine::Routine Wait(float seconds) {
        if (seconds > 0) co_await engine::WaitSeconds{seconds};
        else co_await engine::NextFrame{};
    }

    engine::Routine AttackRoutine() {
        while (true) {
            const TLevel* level = this->GetAbilityLevel();
            if (!level) co_return;
            const int count = Count(*level);
            const float between = TimeBetween(*level);
            if (between >= 0) {
                for (int i = 0; i < count; ++i) {
                    LaunchOne(i);
                    co_await Wait(between);
                }
                level = this->GetAbilityLevel();
                if (!level) co_return;
                co_await Wait(level->abilityCooldown * PlayerStats::CooldownMultiplier() - between * static_cast<float>(count));
            } else {
                for (int i = 0; i < count; ++i) LaunchOne(i);
                co_await Wait(level->abilityCooldown * PlayerStats::CooldownMultiplier());
            }
        }
    }

    void LaunchOne(int index) {
        const TLevel* level = this->GetAbilityLevel();
        if (!projectilePool || !level) return;
        TProjectile* projectile = projectilePool->GetEntity();
        if (!projectile) return;
        Forget(*projectile);  // a copy that ended without telling (off screen) may still be listed
        Launch(*projectile, *level, index);
        projectile->onFinished.Subscribe(this, &LaunchedAbilityBehavior::OnProjectileFinished);
        projectiles.emplace_back(projectile);
        ++launchCount;
    }

    void OnProjectileFinished(TProjectile& projectile) { Forget(projectile); }

    void Forget(TProjectile& projectile) {
        projectile.onFinished.Unsubscribe(this, &LaunchedAbilityBehavior::OnProjectileFinished);
        const engine::WeakRef<TProjectile> ref(&projectile);
        projectiles.erase(std::remove(projectiles.begin(), projectiles.end(), ref), projectiles.end());
    }

    std::unique_ptr<PoolComponent<TProjectile>> projectilePool;
    std::vector<engine::WeakRef<TProjectile>> projectiles;
    engine::RoutineHandle abilityCoroutine;
    int launchCount = 0;
};

}  // namespace nf
