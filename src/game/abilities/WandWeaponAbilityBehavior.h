#pragma once
// WandWeaponAbilityBehavior: the wooden wand - aimed bolts at the nearest enemy.
//
// Attack routine (started by every SetAbilityLevel, so an upgrade restarts it and takes back every bolt
// still out): the first bolt leaves at once; from then on, every frame, each cooldown that has fully
// passed since the last bolt releases one more - several in one frame after a long frame, each placed
// along its path by how late it is. The cooldown is the level's abilityCooldown x the player's
// CooldownMultiplier, read at every use, so a cooldown bonus applies at once. A bolt flies from the
// player's centre towards the nearest living enemy's Center (the stage's EnemiesSpawner, AbilityStageLinks), straight
// up when there is none, and not at all when the enemy sits exactly on the centre. Its speed is the
// level's projectileSpeed x ProjectileSpeedMultiplier, its scale projectileSize x SizeMultiplier, its
// lifetime projectileLifetime (not scaled by the duration bonus), its damage multiplier the level's damage.
// Nothing advances while the game is paused (game time stands still).
// Bolts come from the pool "Wand Projectiule" (50 prepared) made when the component is created; the live
// list holds the bolts out now (a bolt that left the view is dropped from it when its copy is reused).
// A cooldown that is not above 0 (a 0 multiplier) releases one bolt per frame instead of looping forever.
#include <memory>
#include <vector>

#include "game/abilities/AbilityBehavior.h"
#include "game/abilities/SimplePlayerProjectileBehavior.h"
#include "game/abilities/WoodenWand.h"
#include "game/services/PoolComponent.h"
#include "platform/core/Routine.h"
#include "platform/core/WeakRef.h"

namespace engine {
class Template;
}

namespace nf {

class WandWeaponAbilityBehavior : public AbilityBehavior<WoodenWandWeaponAbilityData, WoodenWandWeaponAbilityLevel> {
public:
    static constexpr const char* kPoolName = "Wand Projectiule";
    static constexpr int kPoolSize = 50;

    // ---- authored
    std::shared_ptr<const engine::Template> projectilePrefab;  // carries a SimplePlayerProjectileBehavior

    const std::shared_ptr<const engine::Template>& ProjectilePrefab() const { return projectilePrefab; }
    // The level's cooldown x the player's cooldown multiplier, now.
    float AbilityCooldown() const;

    void Clear() override;
    // Takes every live bolt back and stops the attack routine.
    void Disable();

    int LiveProjectileCount() const { return static_cast<int>(projectiles.size()); }
    // Bolts released since the ability was acquired (every level counted).
    int ShotCount() const { return shotCount; }
    bool IsAttacking() const { return abilityCoroutine.IsRunning(); }
    PoolComponent<SimplePlayerProjectileBehavior>* ProjectilePool() const { return projectilePool.get(); }

protected:
    void Awake() override;
    void OnDestroy() override;
    void SetAbilityLevel(int levelId) override;

private:
    engine::Routine AttackRoutine();
    void Shoot(float dueTime);
    void OnProjectileFinished(SimplePlayerProjectileBehavior& projectile);
    void Forget(SimplePlayerProjectileBehavior& projectile);

    std::unique_ptr<PoolComponent<SimplePlayerProjectileBehavior>> projectilePool;
    std::vector<engine::WeakRef<SimplePlayerProjectileBehavior>> projectiles;
    engine::RoutineHandle abilityCoroutine;
    int shotCount = 0;
};

}  // namespace nf
