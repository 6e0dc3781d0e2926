#pragma once
// RangedEnemyBehavior: an ordinary enemy that also shoots. It walks at the player like any enemy; when
// the player's centre is closer than minDistanceToPlayerForAttacking to its own centre and
// rangedAttackCooldown s of game time have passed since its last volley, it starts one: at once, or,
// with useAttackAnimation, through the "Ranged Attack" animation, which fires at its RangedAttackEvent
// (and, with changeSpeedDuringAttackAnimation, slows the walk to speedDuringAttackAnimation until its
// RangedAttackEndedEvent).
// A volley is a random count in [minProjectilesPerAttack, maxProjectilesPerAttack] of shots,
// timeBetweenProjectiles apart (0: all in one frame): AtPlayer - each aimed at the player (the direction
// taken once, when the volley starts) and turned by a random angle within +-projectileSpread; Circular -
// spread evenly round the circle from that direction, each turned by its own random angle within the spread. Every shot deals
// projectileDamage (not scaled by the stage) and may override its template's speed and lifetime.
// Shots come from one pool per shot template, shared by every ranged enemy that uses it; the pool goes
// when the first enemy using it is destroyed with the stage.
#include <map>
#include <memory>

#include <glm/vec2.hpp>

#include "game/enemy/EnemyBehavior.h"
#include "game/enemy/SimpleEnemyProjectileBehavior.h"
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/core/Routine.h"

namespace engine {
class Animator;
class Template;
}  // namespace engine

namespace nf {

template <class T>
class PoolComponent;

class RangedEnemyBehavior : public EnemyBehavior, public engine::AnimationEventReceiver {
public:
    enum class AttackType { AtPlayer = 0, Circular = 1 };

    // ---- authored
    engine::Animator* animator = nullptr;
    AttackType attackType = AttackType::AtPlayer;
    int minProjectilesPerAttack = 1;
    int maxProjectilesPerAttack = 1;
    float timeBetweenProjectiles = 0;
    float projectileDamage = 1;
    float projectileSpread = 0;
    bool overrideProjectileSpeed = false;
    float projectileSpeed = 1;
    bool overrideProjectileLifetime = false;
    float projectileLifetime = 1;
    const engine::Template* projectilePrefab = nullptr;
    float rangedAttackCooldown = 3;
    bool useAttackAnimation = false;
    float minDistanceToPlayerForAttacking = 5;
    bool changeSpeedDuringAttackAnimation = false;
    float speedDuringAttackAnimation = 1;

    RangedEnemyBehavior();
    ~RangedEnemyBehavior() override;

    virtual void Attack();
    virtual engine::Routine CircularAttack(int projectilesCount);
    virtual engine::Routine AtPlayerAttack(int projectilesCount);
    virtual void LaunchProjectile(glm::vec2 direction);
    // The animation's events.
    void RangedAttackEvent() { Attack(); }
    void RangedAttackEndedEvent();

    float LastTimeAttacked() const { return lastTimeAttacked; }
    int VolleysStarted() const { return volleys; }
    // The shared pool of a shot template (nullptr when none is made); for tests.
    static PoolComponent<SimpleEnemyProjectileBehavior>* PoolFor(const engine::Template* prefab);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    float minDistanceToPlayerForAttackingSqr = 25;
    float lastTimeAttacked = 0;
    int volleys = 0;
    static std::map<const engine::Template*, std::unique_ptr<PoolComponent<SimpleEnemyProjectileBehavior>>>& Pools();
};

}  // namespace nf
