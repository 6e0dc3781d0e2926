#pragma once
// The projectiles of the launched abilities. Each is pooled: taken from its ability's pool (active),
// started, and deactivated (back in the pool) when done, raising onFinished - except when its ability
// takes it back (Clear/Disable), which raises nothing. All motion runs in scaled game time.
//
// FireballProjectileBehavior (not a ProjectileBehavior: touching it hurts nobody). Init(): scale = Size x
// SizeMultiplier; flies along its up axis Speed x Lifetime x DurationMultiplier units in Lifetime /
// ProjectileSpeedMultiplier seconds (a faster projectile bonus shortens the flight, a duration bonus
// lengthens it); the first enemy it touches, or the end of the flight, sets it off: collider off, visuals
// hidden, every living enemy within ExplosionRadius takes DamageMultiplier x the player's damage, the
// explosion plays, and 1 s later the fireball goes and raises onFinished.
//
// MeteorProjectileBehavior (not a ProjectileBehavior). Init(impact): starts HalfHeight x 2.2 units away
// from the impact point along its visuals' up axis (well outside the view), falls to it at `speed`, and
// explodes there as the fireball does (the radius is not scaled by any bonus); it goes 2.5 s later.
//
// BoomerangProjectileBehavior. Spawn(direction): scale Size x SizeMultiplier; position = start + (far -
// start) x trajectory(elapsed / duration), far = start + direction x distance x SizeMultiplier x
// DurationMultiplier, duration = Lifetime / ProjectileSpeedMultiplier; the curve goes out and back, so
// the boomerang returns to where it was thrown from (it does not follow the player). It passes through
// enemies, hurting each it touches, without knock-back; at the end it goes and raises onFinished.
//
// FlyingDaggerProjectileBehavior. Spawn(impulse): scale Size x SizeMultiplier, knock-back on, the body
// stopped and unturned, then the impulse applied; the physics body carries it (gravity and drag from
// the template) and its art turns to face its flight; after Lifetime s it raises onFinished and goes.
//
// RecoilerProjectileBehavior. Spawn(startingAngle): scale Size x SizeMultiplier, no knock-back; spirals
// out around the player's centre as it was at launch: angle = start + t x AngularSpeed x
// ProjectileSpeedMultiplier, the radius growing by distance / lifetime per second times (0.5 + 0.5 |cos
// angle|) (fastest across the vertical axis), distance = TravelDistance x SizeMultiplier, lifetime =
// Lifetime x DurationMultiplier; when the lifetime is over it goes and raises onFinished.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "game/abilities/ProjectileBehavior.h"
#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/Event.h"

namespace engine {
class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;
}  // namespace engine

namespace nf {

class EnemyBehavior;
class FlipbookEffect;
class IAbilityStage;

class FireballProjectileBehavior : public engine::Component {
public:
    static constexpr float kExplosionTime = 1.0f;

    // ---- authored
    engine::Collider2D* fireballCollider = nullptr;
    FlipbookEffect* explosionParticle = nullptr;  // sized to the explosion radius when it plays
    engine::GameObject* visuals = nullptr;
    const char* explosionSound = "Sounds/Explosion";

    float DamageMultiplier = 1;
    float ExplosionRadius = 1;
    float Lifetime = 1;
    float Speed = 1;
    float Size = 1;
    int32_t damageSource = -1;
    IAbilityStage* stage = nullptr;

    engine::Event<FireballProjectileBehavior&> onFinished;

    void Init();
    void Explode();
    void Clear();
    bool IsFlying() const { return state == State::Flying; }
    bool IsExploding() const { return state == State::Exploding; }

protected:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    enum class State { Idle, Flying, Exploding };
    State state = State::Idle;
    glm::vec2 start{0}, travel{0};
    float flightTime = 0, elapsed = 0;
    std::vector<EnemyBehavior*> hits;
};

class MeteorProjectileBehavior : public engine::Component {
public:
    static constexpr float kExplosionTime = 2.5f;
    static constexpr float kStartDistanceInHalfHeights = 2.2f;

    // ---- authored
    FlipbookEffect* explosionParticle = nullptr;
    engine::GameObject* visuals = nullptr;  // its rotation sets the direction the meteor comes from
    float speed = 4;
    const char* explosionSound = "Sounds/Explosion";

    float DamageMultiplier = 1;
    float ExplosionRadius = 1;
    int32_t damageSource = -1;
    IAbilityStage* stage = nullptr;

    engine::Event<MeteorProjectileBehavior&> onFinished;

    void Init(glm::vec2 impactPosition);
    void Explode();
    void Clear();
    bool IsFalling() const { return state == State::Falling; }
    glm::vec2 ImpactPosition() const { return impact; }

protected:
    void Awake() override;
    void Update() override;

private:
    enum class State { Idle, Falling, Exploding };
    State state = State::Idle;
    glm::vec2 start{0}, impact{0};
    float fallTime = 0, elapsed = 0;
    std::vector<EnemyBehavior*> hits;
};

class BoomerangProjectileBehavior : public ProjectileBehavior {
public:
    // ---- authored
    engine::AnimationCurve trajectiory;   // elapsed fraction -> travelled fraction (out and back)
    engine::Transform* spinningPart = nullptr;
    float spinSpeed = 720;                // degrees per second, art only

    float ProjectileTravelDistance = 3;
    float ProjectileLifetime = 2;
    float Size = 1;

    engine::Event<BoomerangProjectileBehavior&> onFinished;

    void Spawn(glm::vec2 direction);
    void Disable();

protected:
    void Update() override;

private:
    glm::vec2 start{0}, far{0};
    float duration = 0, elapsed = 0;
    bool moving = false;
};

class FlyingDaggerProjectileBehavior : public ProjectileBehavior {
public:
    // ---- authored
    engine::Rigidbody2D* rigidBody = nullptr;
    engine::Transform* rotatingPart = nullptr;  // art turned along the flight

    float ProjectileLifetime = 2;
    float Size = 1;

    engine::Event<FlyingDaggerProjectileBehavior&> onFinished;

    void Spawn(glm::vec2 force);
    void Disable();

protected:
    void Update() override;

private:
    float elapsed = 0;
    bool flying = false;
};

class RecoilerProjectileBehavior : public ProjectileBehavior {
public:
    // ---- authored
    engine::Transform* spinningPart = nullptr;
    float spinSpeed = 900;  // degrees per second, art only

    float ProjectileTravelDistance = 3;
    float ProjectileLifetime = 2;
    float Size = 1;
    float AngularSpeed = 360;

    engine::Event<RecoilerProjectileBehavior&> onFinished;

    void Spawn(float startingAngle);
    void Disable();
    glm::vec2 Centre() const { return centre; }

protected:
    void Update() override;

private:
    glm::vec2 centre{0};
    float angle0 = 0, t = 0, lifetime = 0, distance = 0, radius = 0;
    bool flying = false;
};

}  // namespace nf
