#pragma once
// EarthSpikeBehavior: one spike of the crab's stars. Spawn(lifetime) hides it and plays a warning circle
// (size 1, 0.3 s growth, 0.3 s stay) where it stands; when the circle ends the spike bursts out: sprite
// shown, collider on (it hurts the player once on touch, like any enemy shot), appear animation from its
// first frame, dust played, and, with a lifetime > 0, Hide() after it. Hide() plays the hide animation,
// whose end (OnHidden, an animation event) raises onHidden and puts the spike back in its pool. Clear()
// puts circle and spike away at once. A spike never flies (it is not Init'ed as a shot).
#include "game/enemy/SimpleEnemyProjectileBehavior.h"
#include "game/services/EasingCoroutine.h"
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/core/Event.h"
#include "platform/core/WeakRef.h"

namespace engine {
class Animator;
class Collider2D;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace nf {

class WarningCircleBehavior;

class EarthSpikeBehavior : public SimpleEnemyProjectileBehavior, public engine::AnimationEventReceiver {
public:
    // ---- authored
    engine::Animator* animator = nullptr;
    engine::SpriteRenderer* visuals = nullptr;
    engine::Collider2D* spikeCollider = nullptr;
    engine::ParticleSystem* particle = nullptr;

    static constexpr float kCircleSize = 1.f, kCircleSpawn = 0.3f, kCircleStay = 0.3f;

    EarthSpikeBehavior();

    // circle: the warning circle taken from the stage's pool (nullptr: the spike bursts out at once).
    void Spawn(float lifetime, WarningCircleBehavior* circle);
    void ShowVisuals();
    void Hide();
    void OnHidden();
    void Clear();

    bool IsOut() const;  // visible and harmful
    bool IsHiding() const { return isHiding; }
    float Lifetime = 0;

    engine::Event<EarthSpikeBehavior&> onHidden;

protected:
    void OnDisable() override;

private:
    bool isHiding = false;
    engine::WeakRef<WarningCircleBehavior> warningCircle;
    IEasingCoroutine hideTask;
};

}  // namespace nf
