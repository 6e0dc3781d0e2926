#pragma once
// HoneyMineBehavior: a honey mine the queen wasp lobs at the player.
//
// - Spawn(position, direction, landing): the mine leaves from position - direction x 0.3 and flies for
//   0.5 s along the quadratic Bezier curve through position + direction to `landing`, its progress shaped
//   by movementCurve (progress 0..1 -> curve parameter; no curve: linear); it grows from 0.1 to full size in
//   0.3 s meanwhile. Harmless in flight; on landing it plays "Land" and its trigger turns on.
// - The player's body touching a landed mine that is not already shaking starts it: "Shake", and 1 s
//   later it explodes - blob hidden, explosion played, and the player is hurt by Damage only when still
//   closer than damageRadius. 5 s after the explosion the mine clears itself and raises onExploded.
//   Touching a shaking mine again changes nothing.
// - Clear(): every pending step stops, the trigger goes off, the blob is shown again and the mine goes
//   back to its pool (the wasp's death clears mines landed or flying).
#include <memory>

#include <glm/vec2.hpp>

#include "game/services/EasingCoroutine.h"
#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/Event.h"

namespace engine {
class Animator;
class Collider2D;
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace nf {

class HoneyMineBehavior : public engine::Component {
public:
    // ---- authored
    engine::Animator* animator = nullptr;
    engine::ParticleSystem* explosionParticle = nullptr;
    engine::Collider2D* mineCollider = nullptr;
    std::shared_ptr<const engine::AnimationCurve> movementCurve;
    float damageRadius = 1;
    engine::GameObject* blobObject = nullptr;

    static constexpr float kFlightDuration = 0.5f;
    static constexpr float kGrowDuration = 0.3f;
    static constexpr float kStartScale = 0.1f;
    static constexpr float kBackOffset = 0.3f;
    static constexpr float kFuse = 1.f;
    static constexpr float kAfterExplosion = 5.f;
    static constexpr const char* kBurstSound = "Sounds/HoneyBurst";

    float Damage = 0;
    engine::Event<HoneyMineBehavior&> onExploded;

    void Spawn(glm::vec2 position, glm::vec2 direction, glm::vec2 landingPosition);
    void Clear();

    // Where the flight puts the mine at eased progress t (0..1) of a spawn from position/direction.
    static glm::vec2 FlightPoint(glm::vec2 position, glm::vec2 direction, glm::vec2 landing, float t);

    bool IsFlying() const { return flying; }
    bool IsLanded() const;  // its trigger is on
    bool IsShaking() const { return isShaking; }
    bool HasExploded() const { return exploded; }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    void Land();
    void Explode();
    void StopTasks();

    IEasingCoroutine coroutine;
    IEasingCoroutine scaleTask;
    bool isShaking = false;
    bool flying = false;
    bool exploded = false;
};

}  // namespace nf
