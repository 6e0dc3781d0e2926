#pragma once
// SimplePlayerProjectileBehavior: a player projectile that flies straight (the wand's bolt, the blade's
// wave). Pooled: taken from its pool (activated), Init(position, direction), flying, then Clear()
// (deactivated = back in the pool).
//
// Init: fresh effects; placed at (position, 0) with scale SizeMultiplier; particles restarted; the
// rotating part turned so that its up axis points along the flight; Speed = speed x
// ProjectileSpeedMultiplier, LifeTime = lifetime x DurationMultiplier (a negative lifetime stays negative:
// unlimited); the trail emptied. Owners may override Speed, LifeTime and the scale right after Init.
// Every frame while active: a projectile whose sprite is no longer seen by the camera is cleared (no
// onFinished); it moves by direction x Speed x scaled frame time; once LifeTime > 0 seconds of game time
// have passed since Init it is cleared and onFinished is raised.
// Trigger begin with anything its layer meets: with selfDestructOnHit it clears itself and raises
// onFinished inside its own contact handler. The enemy of the same contact still hears the contact and
// applies the damage (the physics step delivers a contact to both parties whatever the first handler
// does), so deactivating here never swallows a hit.
// Clear: particles stopped and cleared, the scale ease stopped, the object deactivated.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/abilities/ProjectileBehavior.h"
#include "game/services/EasingCoroutine.h"
#include "platform/core/Event.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
class TrailRenderer;
class Transform;
}  // namespace engine

namespace nf {

class SimplePlayerProjectileBehavior : public ProjectileBehavior {
public:
    static constexpr float kScaleDuration = 0.25f;

    // ---- authored
    float speed = 5;                                  // units per second
    engine::SpriteRenderer* spriteRenderer = nullptr;  // optional: off screen = cleared
    engine::TrailRenderer* trail = nullptr;           // optional: emptied at Init
    float lifetime = -1;                              // seconds; negative = unlimited
    engine::Transform* rotatingPart = nullptr;        // optional child turned along the flight
    bool selfDestructOnHit = true;
    std::vector<engine::ParticleSystem*> particles;

    void Init(glm::vec2 position, glm::vec2 direction);
    // Scales the rotating part from initialScale to targetScale over 0.25 s (sine out); an absent
    // handle without a rotating part.
    IEasingCoroutine ScaleRotatingPart(glm::vec3 initialScale, glm::vec3 targetScale);
    void Clear();

    float Speed() const { return currentSpeed; }
    void SetSpeed(float s) { currentSpeed = s; }
    float LifeTime() const { return currentLifetime; }
    void SetLifeTime(float t) { currentLifetime = t; }
    glm::vec3 Direction() const { return direction; }
    float SpawnTime() const { return spawnTime; }

    engine::Event<SimplePlayerProjectileBehavior&> onFinished;

protected:
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    glm::vec3 direction{0, 0, 0};
    float spawnTime = 0;
    float currentSpeed = 0;
    float currentLifetime = -1;
    IEasingCoroutine scaleCoroutine;
};

}  // namespace nf
