#pragma once
// EnemyBellBehavior: the bell boss. Two routines run side by side while it lives:
//
// - Wander: walk to a random point of the arena (GetRandomPointInside(1) of the active fence) until
//   closer than 0.2 units (or kWanderTimeout s have passed: slowed to a halt, it still goes on), then
//   rest movementCooldown s.
// - Attacks, each after attackCooldown s and tolled ("Is Charging" while it runs):
//   orbs - simpleAttackWavesCount waves; in each, one orb grows on every placement of projectilePositions,
//     simpleAttackProjectileCooldown s apart, waits simpleAttackStayDuration s on the bell, then the orbs
//     are hurled one by one, simpleAttackProjectileCooldown s apart, each at the player's centre as it is
//     at its own launch, vanishing where that centre was (lifetime = distance / speed). An orb that ends
//     on the player bursts there, else where it vanished (the burst effect lasts 5 s);
//   spikes - slowAttackWavesAmount rings of slowAttackRadialAmount spikes, 36 degrees apart from straight
//     up, slowAttackWaveCooldown s apart;
//   burst - burstAttackRadialAmount directions 36 degrees apart, burstAttackSingleBurstAmount small shots
//     each, burstAttackProjectileCooldown s between shots: a sweep around the bell.
//   Damage of each = its authored damage x the stage's enemy damage.
// - Death: the enemy's own death first; then both routines stop and every shot, orb and burst effect
//   goes at once.
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "game/enemy/EnemyBehavior.h"
#include "game/services/EasingCoroutine.h"
#include "platform/core/Routine.h"

namespace engine {
class Animator;
class ParticleSystem;
class Template;
class Transform;
}  // namespace engine

namespace nf {

class EnemyBellProjectile;
class SimpleEnemyProjectileBehavior;
template <class T>
class PoolComponent;

class EnemyBellBehavior : public EnemyBehavior {
public:
    // ---- authored
    float attackCooldown = 5;
    engine::Animator* animator = nullptr;
    std::vector<engine::Transform*> projectilePositions;
    float movementCooldown = 0.5f;
    int simpleAttackWavesCount = 3;
    float simpleAttackDamage = 1;
    float simpleAttackProjectileCooldown = 0.2f;
    float simpleAttackStayDuration = 1;
    const engine::Template* projectilePrefab = nullptr;
    const engine::Template* explosionParticlePrefab = nullptr;
    const engine::Template* spikeProjectilePrefab = nullptr;
    const engine::Template* smallProjectilePrefab = nullptr;
    int slowAttackRadialAmount = 10;
    int slowAttackWavesAmount = 3;
    float slowAttackDamage = 1;
    float slowAttackWaveCooldown = 1;
    int burstAttackRadialAmount = 10;
    int burstAttackSingleBurstAmount = 3;
    float burstAttackDamage = 1;
    float burstAttackProjectileCooldown = 0.05f;

    static constexpr float kArriveDistance = 0.2f;
    static constexpr float kWanderTimeout = 8.f;
    static constexpr float kRadialStep = 36.f;
    static constexpr float kExplosionLifetime = 5.f;
    static constexpr const char* kTollSound = "Sounds/BellToll";

    EnemyBellBehavior();
    ~EnemyBellBehavior() override;

    void Play() override;
    void Die(bool flash) override;

    enum class Attack { None, Orbs, Spikes, Burst };
    Attack CurrentAttack() const { return attack; }
    const std::vector<SimpleEnemyProjectileBehavior*>& Projectiles() const { return projectiles; }
    int ExplosionsShown() const;

protected:
    void Awake() override;

private:
    engine::Routine AttackRoutine();
    engine::Routine WanderRoutine();
    engine::Routine OrbAttack();
    engine::Routine SpikeAttack();
    engine::Routine BurstAttack();
    bool Arrived() const;
    void Track(SimpleEnemyProjectileBehavior& projectile);
    void OnProjectileFinished(SimpleEnemyProjectileBehavior& projectile);
    void StartAttack(Attack which);
    void EndAttack();

    std::unique_ptr<PoolComponent<EnemyBellProjectile>> projectilePool;
    std::unique_ptr<PoolComponent<SimpleEnemyProjectileBehavior>> smallProjectilePool;
    std::unique_ptr<PoolComponent<SimpleEnemyProjectileBehavior>> spikeProjectilePool;
    std::unique_ptr<PoolComponent<engine::ParticleSystem>> explosionParticlePool;
    std::vector<SimpleEnemyProjectileBehavior*> projectiles;
    std::vector<uint64_t> subscriptions;  // beside projectiles
    std::vector<IEasingCoroutine> explosionCoroutines;
    std::vector<EnemyBellProjectile*> wave;
    engine::RoutineHandle attackCoroutine, movementCoroutine;
    Attack attack = Attack::None;
    float movementStarted = 0;
};

}  // namespace nf
