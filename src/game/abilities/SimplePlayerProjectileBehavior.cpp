/*
 * Flies one pooled shot in a straight line from Init until it leaves the view, outlives its
 * lifetime or hits something. Init resets what the previous use left behind, Update moves the shot
 * and checks for its end, and each way of ending goes through Clear, which deactivates the object.
 * Expiry and contact also raise onFinished after Clear; leaving the view does not, so an owner
 * that tracks its shots must drop those itself.
 */
#include "game/abilities/SimplePlayerProjectileBehavior.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "game/abilities/PlayerStats.h"
#include "game/services/EasingExtensions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace nf {

namespace {

// The z angle that turns the up axis (0, 1) onto dir; none for a zero direction.
float UpToDirectionAngle(glm::vec2 dir) {
    if (dir.x == 0 && dir.y == 0) return 0;
    // atan2 measures from the x axis, while the angle wanted here starts at the up axis, hence the
    // 90 degrees: (1, 0) gives -90 and (0, 1) gives 0.
    return glm::degrees(std::atan2(dir.y, dir.x)) - 90.0f;
}

}  // namespace

void SimplePlayerProjectileBehavior::Init(glm::vec2 position, glm::vec2 dir) {
    ProjectileBehavior::Init();
    engine::Transform& t = GetTransform();
    t.SetPosition(glm::vec3(position, 0));
    const float size = PlayerStats::SizeMultiplier();
    t.SetLocalScale(glm::vec3(size, size, size));
    direction = glm::vec3(dir, 0);
    for (engine::ParticleSystem* p : particles) {
        if (!p) continue;
        p->Stop();
        p->Clear();
        p->Play();
    }
    if (rotatingPart) rotatingPart->SetRotation(UpToDirectionAngle(dir));
    currentSpeed = speed * PlayerStats::ProjectileSpeedMultiplier();
    spawnTime = engine::Time::GetTime();
    currentLifetime = lifetime * PlayerStats::DurationMultiplier();
    // Emptied only after the move above, so no streak joins the place where the last use ended to
    // the new start.
    if (trail) trail->Clear();
}

IEasingCoroutine SimplePlayerProjectileBehavior::ScaleRotatingPart(glm::vec3 initialScale, glm::vec3 targetScale) {
    if (!rotatingPart) return {};
    // An earlier ease still running would go on writing the same scale.
    EasingExtensions::StopIfExists(scaleCoroutine);
    rotatingPart->SetLocalScale(initialScale);
    scaleCoroutine = EasingExtensions::DoLocalScale(*rotatingPart, targetScale, kScaleDuration).SetEasing(EasingType::SineOut);
    return scaleCoroutine;
}

void SimplePlayerProjectileBehavior::Clear() {
    for (engine::ParticleSystem* p : particles) {
        if (!p) continue;
        p->Stop();
        p->Clear();
    }
    EasingExtensions::StopIfExists(scaleCoroutine);
    GetGameObject().SetActive(false);
}

void SimplePlayerProjectileBehavior::Update() {
    if (spriteRenderer && !spriteRenderer->IsVisible()) {
        Clear();
        return;
    }
    engine::Transform& t = GetTransform();
    t.SetPosition(t.GetPosition() + direction * (engine::Time::DeltaTime() * currentSpeed));
    if (currentLifetime > 0 && engine::Time::GetTime() - spawnTime > currentLifetime) {
        // Put away first, so handlers of onFinished find the object already inactive.
        Clear();
        onFinished.Invoke(*this);
    }
}

void SimplePlayerProjectileBehavior::OnTriggerEnter2D(engine::Collider2D&) {
    // A shot already put away earlier in this step (it touched two things at once) does not finish twice.
    if (!selfDestructOnHit || !GetGameObject().ActiveSelf()) return;
    Clear();
    onFinished.Invoke(*this);
}

}  // namespace nf
