#include "game/abilities/bouncing/BouncingProjectiles.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "game/abilities/PlayerStats.h"
#include "game/camera/CameraManager.h"
#include "game/field/StageFieldManager.h"
#include "game/services/EasingExtensions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace nf {

// [SECTION] camera-space projectile

glm::vec3 CameraSpaceProjectile::RandomPlanarDirection() {
    const glm::vec3 p = engine::Random::OnUnitSphere();
    const glm::vec2 planar(p.x, p.y);
    const float length = glm::length(planar);
    if (!(length > 1e-5f)) return {0, 0, 0};
    return {planar.x / length, planar.y / length, 0};
}

void CameraSpaceProjectile::Update() {
    Move();
    Reflect();
}

void CameraSpaceProjectile::Move() {
    engine::Transform& t = GetTransform();
    const float step = engine::Time::DeltaTime() * speed * PlayerStats::ProjectileSpeedMultiplier();
    t.SetPosition(t.GetPosition() + direction * step);
}

namespace {

// Moves the projectile back inside along its (already turned) path by `overshoot` on one axis. A path
// without motion on that axis cannot bring it back, so it is pushed straight in (sign: which side).
void MoveBackInside(engine::Transform& t, glm::vec3 direction, float component, float overshoot, float inward,
                    int axis) {
    glm::vec3 p = t.GetPosition();
    if (std::fabs(component) > 1e-6f)
        p += direction * std::fabs(overshoot / component);
    else
        p[axis] += inward * overshoot;
    t.SetPosition(p);
}

}  // namespace

bool CameraSpaceProjectile::ReflectAxis(int axis) {
    const StageFieldManager* field = StageFieldManager::Instance();
    // Without a stage camera there is no view to keep to (a scene that is no stage): only the field counts.
    const CameraManager* camera = CameraManager::Instance();
    const bool view = camera && camera->GetCamera();
    const Rect bounds = GetBounds();
    float overshoot = 0;
    float inward = 0;
    float& component = direction[axis];
    const bool outsideHigh =
        axis == 0 ? (view && CameraManager::IsPointOutsideCameraRight(bounds.max, overshoot)) ||
                        (field && field->IsPointOutsideFieldRight(bounds.max, overshoot))
                  : (view && CameraManager::IsPointOutsideCameraTop(bounds.max, overshoot)) ||
                        (field && field->IsPointOutsideFieldTop(bounds.max, overshoot));
    if (outsideHigh) {
        if (component > 0) component = -component;
        inward = -1;
    } else if (axis == 0 ? (view && CameraManager::IsPointOutsideCameraLeft(bounds.min, overshoot)) ||
                               (field && field->IsPointOutsideFieldLeft(bounds.min, overshoot))
                         : (view && CameraManager::IsPointOutsideCameraBottom(bounds.min, overshoot)) ||
                               (field && field->IsPointOutsideFieldBottom(bounds.min, overshoot))) {
        if (component < 0) component = -component;
        inward = 1;
    }
    if (!(overshoot > 0)) return false;
    MoveBackInside(GetTransform(), direction, component, overshoot, inward, axis);
    return true;
}

void CameraSpaceProjectile::Reflect() {
    ReflectAxis(0);
    // Coming back in vertically moves along the path, which may carry the projectile out sideways again
    // near a corner; one more horizontal pass puts it back.
    if (ReflectAxis(1)) ReflectAxis(0);
}

// [SECTION] shards

CameraSpaceProjectile::Rect IceShardProjectileBehavior::GetBounds() const {
    if (!boxCollider) {
        const glm::vec3 p = GetTransform().GetPosition();
        return {{p.x, p.y}, {p.x, p.y}};
    }
    const engine::Bounds2D b = boxCollider->GetBounds();
    return {b.Min(), b.Max()};
}

void IceShardProjectileBehavior::SetData(float size, float damage, float newSpeed) {
    const float s = size * PlayerStats::SizeMultiplier();
    GetTransform().SetLocalScale(glm::vec3(s, s, s));
    SetDamageMultiplier(damage);
    speed = newSpeed;
}

void IceShardProjectileBehavior::FaceDirection() {
    if (direction.x == 0 && direction.y == 0) return;
    const float degrees = glm::degrees(std::atan2(direction.y, direction.x)) - 90.0f;
    GetTransform().SetRotation(degrees);
}

void IceShardProjectileBehavior::Update() {
    // The shard is turned to its flight before its bounds are taken, so the box that is kept inside is
    // the one drawn this frame; a reflection mirrors the box, which keeps its extents.
    Move();
    FaceDirection();
    Reflect();
    FaceDirection();
}

// [SECTION] boulders

CameraSpaceProjectile::Rect BoulderProjectileBehavior::GetBounds() const {
    const engine::Transform& picture = boulderTransform ? *boulderTransform : GetTransform();
    const glm::vec3 p = picture.GetPosition();
    const float half = size * 0.5f;
    return {{p.x - half, p.y - half}, {p.x + half, p.y + half}};
}

void BoulderProjectileBehavior::SetData(float newSize, float damage, float newSpeed, float newAngularSpeed) {
    GetTransform().SetLocalScale(glm::vec3(newSize, newSize, newSize));
    SetDamageMultiplier(damage);
    size = newSize;
    angularSpeed = newAngularSpeed;
    speed = newSpeed;
    SetKickBack(kickBack);
}

void BoulderProjectileBehavior::Update() {
    CameraSpaceProjectile::Update();
    const float s = size * PlayerStats::SizeMultiplier();
    GetTransform().SetLocalScale(glm::vec3(s, s, s));
    if (!boulderTransform) return;
    const float sign = direction.x > 0 ? 1.0f : (direction.x < 0 ? -1.0f : 0.0f);
    const float turn = -sign * engine::Time::DeltaTime() * angularSpeed * PlayerStats::ProjectileSpeedMultiplier();
    boulderTransform->SetLocalRotation(std::fmod(boulderTransform->GetLocalRotation() + turn, 360.0f));
}

// [SECTION] stars

void ShootingStarProjectile::Spawn() {
    EasingExtensions::StopIfExists(scaleEasing);
    engine::Transform& t = GetTransform();
    t.SetLocalScale(glm::vec3(0, 0, 0));
    const float s = PlayerStats::SizeMultiplier();
    scaleEasing = EasingExtensions::DoLocalScale(t, glm::vec3(s, s, s), kScaleDuration).SetEasing(EasingType::SineOut);
}

void ShootingStarProjectile::Hide() {
    EasingExtensions::StopIfExists(scaleEasing);
    scaleEasing = EasingExtensions::DoLocalScale(GetTransform(), glm::vec3(0, 0, 0), kScaleDuration)
                      .SetEasing(EasingType::SineIn)
                      .SetOnFinish([self = engine::WeakRef<ShootingStarProjectile>(this)] {
                          if (ShootingStarProjectile* star = self.Get()) star->GetGameObject().SetActive(false);
                      });
}

void ShootingStarProjectile::Clear() {
    EasingExtensions::StopIfExists(scaleEasing);
    scaleEasing = {};
    GetTransform().SetLocalScale(glm::vec3(1, 1, 1));
    GetGameObject().SetActive(false);
}

bool ShootingStarProjectile::IsScaling() const { return scaleEasing.IsActive(); }

}  // namespace nf
