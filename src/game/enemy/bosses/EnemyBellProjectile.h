#pragma once
// EnemyBellProjectile: one of the bell's orbs. It gathers on a placement beside the bell before it is
// hurled: StickToTransform(placement) puts it there, grows it from nothing over 0.3 s and keeps it on the
// placement (moving with the bell) until Init launches it as an ordinary enemy shot. A gathered orb is
// harmless (its trigger is off until the launch). Successful says the orb ended on the player (the bell
// then plays the burst there, else where the orb vanished).
#include "game/enemy/SimpleEnemyProjectileBehavior.h"
#include "game/services/EasingCoroutine.h"
#include "platform/core/WeakRef.h"

namespace engine {
class Collider2D;
class Transform;
}  // namespace engine

namespace nf {

class EnemyBellProjectile : public SimpleEnemyProjectileBehavior {
public:
    // ---- authored
    engine::Collider2D* orbCollider = nullptr;

    static constexpr float kAppearDuration = 0.3f;

    void StickToTransform(engine::Transform& hiddenParent);
    void Init(glm::vec2 position, glm::vec2 direction) override;
    void SuccessfulHit() override;
    void Disable() override;

    bool Successful() const { return successful; }
    bool IsGathered() const { return !IsActive() && hiddenParent.Get() != nullptr; }

protected:
    void Update() override;

private:
    IEasingCoroutine scaleCoroutine;
    engine::WeakRef<engine::Transform> hiddenParent;
    glm::vec3 localPosition{0, 0, 0};
    bool successful = false;
};

}  // namespace nf
