#pragma once
// VoidBlackHoleBehavior: one of the void's black holes.
//
// - A player who stands in the hole (its trigger touches the player's body) is hurt by Damage once the
//   touch has lasted 1 s, then every further second; stepping out stops it, so a player who crosses a
//   hole in under a second is not hurt.
// - Charge(pool, enemyDamage) plays the charge glow and, 0.6 s later, fires a ring of ten shots from the
//   hole's centre, 36 degrees apart starting straight up, each hurting projectileDamage x enemyDamage. The
//   hole keeps the shots it fired until they are put away, so Clear() can take them back at once.
// - Hide() plays the closing animation; its end (Hidden, an animation event) puts the hole back in its
//   pool. Clear() puts the hole and its flying shots away at once (the void's death).
// - Contains / Intersects use the bounds of the hole's trigger (holeCollider): the same extent as the
//   drawn hole, and fixed while the drawing grows and shrinks in its opening and closing animations.
#include <vector>

#include <glm/vec2.hpp>

#include "game/services/EasingCoroutine.h"
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace engine {
class Collider2D;
class Animator;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace nf {

class SimpleEnemyProjectileBehavior;
template <class T>
class PoolComponent;

class VoidBlackHoleBehavior : public engine::Component, public engine::AnimationEventReceiver {
public:
    // ---- authored
    engine::Animator* animator = nullptr;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    engine::Collider2D* holeCollider = nullptr;
    engine::ParticleSystem* chargeParticle = nullptr;
    float projectileDamage = 10;

    static constexpr float kDamageInterval = 1.f;
    static constexpr float kChargeDelay = 0.6f;
    static constexpr int kRingShots = 10;
    static constexpr float kRingStep = 36.f;

    VoidBlackHoleBehavior();

    float Damage = 0;  // per second of standing in the hole, set by the void
    bool IsHiding() const { return isHiding; }
    bool IsPlayerInside() const { return playerInside; }

    void Charge(PoolComponent<SimpleEnemyProjectileBehavior>& pool, float enemyDamage);
    void Hide();
    void OnHidden();
    void Clear();
    bool Contains(glm::vec2 position) const;
    bool Intersects(const VoidBlackHoleBehavior& other) const;
    const std::vector<SimpleEnemyProjectileBehavior*>& Projectiles() const { return projectiles; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    engine::Routine DamageRoutine();
    void FireRing(PoolComponent<SimpleEnemyProjectileBehavior>& pool, float enemyDamage);
    void OnProjectileFinished(SimpleEnemyProjectileBehavior& projectile);
    void ReleaseProjectiles();

    bool isHiding = false;
    bool playerInside = false;
    engine::RoutineHandle damageCoroutine;
    IEasingCoroutine chargeTask;
    std::vector<SimpleEnemyProjectileBehavior*> projectiles;
    std::vector<uint64_t> subscriptions;  // beside projectiles, one per shot
};

}  // namespace nf
