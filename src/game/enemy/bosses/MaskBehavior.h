#pragma once
// The mask boss and its pieces.
//
// EnemyMaskBehavior drifts at the player; its cycle, all in game time: attackCooldown s walking, then
// (standing) three hands 0.7 s apart, attackCooldown s walking, attackCooldown s charging ("Is Charging" -
// the charge animation calls WaveAttack, a ring of projectilesCount shots whose first flies at the
// player's centre), attackCooldown s walking, and again from the hands.
// A hand (EnemyMaskHandBehavior) appears 2 units from where the player stands, on a side the arena accepts
// (0.2 in, up to 20 tries; none when all fail), harmless while its appear animation plays; then it sweeps
// straight through that spot to 2 units beyond (4 units at 5 units/s, sine in-out), hurting the player on
// touch (handDamage x the stage's enemy damage), and hides (harmless again) back into its pool.
// Shots (EnemyMaskProjectile) fly as enemy shots with the mask's contact damage, turned along their flight.
// Killing the mask ends its cycle and puts every hand and shot away at once; both pools are destroyed.
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/enemy/EnemyBehavior.h"
#include "game/enemy/SimpleEnemyProjectileBehavior.h"
#include "game/services/EasingCoroutine.h"
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/core/Routine.h"

namespace engine {
class Animator;
class Collider2D;
class SpriteRenderer;
class Template;
}  // namespace engine

namespace nf {

template <class T>
class PoolComponent;

class EnemyMaskHandBehavior : public SimpleEnemyProjectileBehavior, public engine::AnimationEventReceiver {
public:
    // ---- authored
    engine::Animator* animator = nullptr;
    engine::Collider2D* handCollider = nullptr;
    engine::Transform* visuals = nullptr;

    EnemyMaskHandBehavior();

    // Stands where it was placed until its appear animation ends, then sweeps to destination at speed.
    void Init(glm::vec3 destination, float speed);
    void OnAppeared();
    void Hide();
    void OnHidden();
    void Disable() override;

    bool IsHiding = false;
    bool IsAppearing = false;
    glm::vec3 Destination{0, 0, 0};
    float Duration = 0;
    bool IsSweeping() const { return sweepTask.IsActive(); }

protected:
    void OnDisable() override;

private:
    IEasingCoroutine sweepTask;
};

class EnemyMaskProjectile : public SimpleEnemyProjectileBehavior {
public:
    engine::Transform* visuals = nullptr;
    engine::Transform* shadow = nullptr;
    void Init(glm::vec2 position, glm::vec2 direction) override;
};

class EnemyMaskBehavior : public EnemyBehavior, public engine::AnimationEventReceiver {
public:
    // ---- authored
    const engine::Template* projectilePrefab = nullptr;
    const engine::Template* handPrefab = nullptr;
    float attackCooldown = 3;
    int projectilesCount = 4;
    engine::Animator* animator = nullptr;
    float handDamage = 10;

    static constexpr float kHandDistance = 2.f;
    static constexpr float kHandSpeed = 5.f;
    static constexpr float kBetweenHands = 0.7f;
    static constexpr int kHandTries = 20;
    static constexpr const char* kHandSound = "Sounds/MaskHand";
    static constexpr const char* kWaveSound = "Sounds/MaskWave";

    EnemyMaskBehavior();
    ~EnemyMaskBehavior() override;

    void Play() override;
    void Die(bool flash) override;
    void WaveAttack();
    // One hand 2 units from the player; nullptr when the arena refuses every try.
    EnemyMaskHandBehavior* SpawnHand();

    bool IsCharging() const { return charging; }
    int PiecesOut() const { return static_cast<int>(projectiles.size()); }
    const std::vector<SimpleEnemyProjectileBehavior*>& Pieces() const { return projectiles; }

protected:
    void Awake() override;

private:
    engine::Routine Behaviour();
    void OnProjectileFinished(SimpleEnemyProjectileBehavior& projectile);

    std::unique_ptr<PoolComponent<SimpleEnemyProjectileBehavior>> projectilePool;
    std::unique_ptr<PoolComponent<EnemyMaskHandBehavior>> handPool;
    std::vector<SimpleEnemyProjectileBehavior*> projectiles;
    bool charging = false;
};

}  // namespace nf
