/*
 * Moves a pooled shot along a fixed direction and retires it on timeout or contact. Activation
 * only restores the settings and leaves the shot idle; Init arms it. Update and SuccessfulHit both
 * end the flight through the virtual Disable.
 */
#include "game/enemy/SimpleEnemyProjectileBehavior.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/TrailRenderer.h"

namespace nf {

void SimpleEnemyProjectileBehavior::Awake() {
    LifeTime = lifetime;
    Speed = speed;
}

void SimpleEnemyProjectileBehavior::OnEnable() {
    // Taken from the pool: whatever the last firer set, the shot starts from the template's values.
    LifeTime = lifetime;
    Speed = speed;
    active = false;
}

void SimpleEnemyProjectileBehavior::Init(glm::vec2 position, glm::vec2 dir) {
    GetTransform().SetPosition({position.x, position.y, 0});
    direction = {dir.x, dir.y, 0};
    active = true;
    // LifeTime is read only here, so a change must come before Init, whereas Speed is read each
    // frame.
    endTime = engine::Time::GetTime() + LifeTime;
    if (trail) trail->Clear();
}

void SimpleEnemyProjectileBehavior::Update() {
    if (!active) return;
    if (engine::Time::GetTime() > endTime) {
        Disable();
        return;
    }
    if (Speed > 0) {
        engine::Transform& t = GetTransform();
        t.SetPosition(t.GetPosition() + direction * (engine::Time::DeltaTime() * Speed));
    }
}

void SimpleEnemyProjectileBehavior::OnTriggerEnter2D(engine::Collider2D&) {
    if (active && hideOnHit) SuccessfulHit();
}

void SimpleEnemyProjectileBehavior::SuccessfulHit() { Disable(); }

void SimpleEnemyProjectileBehavior::Disable() {
    Speed = speed;
    LifeTime = lifetime;
    active = false;
    if (trail) trail->Clear();
    GetGameObject().SetActive(false);
    // Raised last, so listeners see an inactive shot with its template values already restored.
    onFinished.Invoke(*this);
}

}  // namespace nf
