/*
 * Holds an orb on its placement while it grows, then hands it over to the ordinary shot logic.
 * StickToTransform comes first and Init launches; until then Update copies the placement's
 * position. Init and Disable both drop hiddenParent, which ends the gathered state.
 */
#include "game/enemy/bosses/EnemyBellProjectile.h"

#include "game/services/EasingManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"

namespace nf {

void EnemyBellProjectile::StickToTransform(engine::Transform& placement) {
    hiddenParent = &placement;
    GetTransform().SetPosition(placement.GetPosition());
    localPosition = {0, 0, 0};
    // Set at once, so the orb is not seen at the size left from its last use.
    GetTransform().SetLocalScale({0, 0, 1});
    if (scaleCoroutine.IsActive()) scaleCoroutine.Stop();
    engine::WeakRef<EnemyBellProjectile> self(this);
    scaleCoroutine = EasingManager::For(*this).DoFloat(0.f, 1.f, kAppearDuration, [self](float s) {
        if (EnemyBellProjectile* orb = self.Get()) orb->GetTransform().SetLocalScale({s, s, 1});
    });
    SetActiveFlag(false);
    // A reused orb would otherwise still report the hit of its previous flight.
    successful = false;
    if (orbCollider) orbCollider->SetEnabled(false);
}

void EnemyBellProjectile::Init(glm::vec2 position, glm::vec2 direction) {
    hiddenParent = nullptr;
    if (orbCollider) orbCollider->SetEnabled(true);
    SimpleEnemyProjectileBehavior::Init(position, direction);
}

void EnemyBellProjectile::Update() {
    SimpleEnemyProjectileBehavior::Update();
    if (IsActive()) return;
    if (engine::Transform* parent = hiddenParent.Get()) GetTransform().SetPosition(parent->GetPosition() + localPosition);
}

void EnemyBellProjectile::SuccessfulHit() {
    // Set before the base call, so a handler that runs during it already reads the right result.
    successful = true;
    SimpleEnemyProjectileBehavior::SuccessfulHit();
}

void EnemyBellProjectile::Disable() {
    hiddenParent = nullptr;
    if (orbCollider) orbCollider->SetEnabled(false);
    SimpleEnemyProjectileBehavior::Disable();
    if (scaleCoroutine.IsActive()) scaleCoroutine.Stop();
}

}  // namespace nf
