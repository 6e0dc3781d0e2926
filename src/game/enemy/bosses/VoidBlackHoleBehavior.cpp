/*
 * Runs one pooled hazard that hurts a player standing in it and fires delayed rings of shots.
 * Trigger events start and stop the damage routine, while Charge schedules FireRing through a task
 * that OnDisable cancels. Each tracked shot sits in projectiles with its subscription id at the
 * same index in subscriptions, and both entries must be added and removed together. Hide and Clear
 * both end by deactivating the object, Hide by way of OnHidden.
 */
#include "game/enemy/bosses/VoidBlackHoleBehavior.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "game/enemy/SimpleEnemyProjectileBehavior.h"
#include "game/enemy/bosses/BossPieces.h"
#include "game/player/PlayerBehavior.h"
#include "game/services/EasingManager.h"
#include "game/services/PoolComponent.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace nf {

VoidBlackHoleBehavior::VoidBlackHoleBehavior() { OfferAnimationEvent("Hidden", [this] { OnHidden(); }); }

void VoidBlackHoleBehavior::OnEnable() {
    isHiding = false;
    playerInside = false;
}

void VoidBlackHoleBehavior::OnDisable() {
    // Routines stop with the object; the pending ring is dropped too (its pool may be gone with the void).
    if (chargeTask.IsActive()) chargeTask.Stop();
    damageCoroutine.Reset();
    playerInside = false;
}

void VoidBlackHoleBehavior::OnTriggerEnter2D(engine::Collider2D& other) {
    // The playerInside check keeps a repeated enter from starting a second damage routine beside
    // the first.
    if (!bosses::IsPlayerBody(other) || playerInside) return;
    playerInside = true;
    damageCoroutine = StartRoutine(DamageRoutine());
}

void VoidBlackHoleBehavior::OnTriggerExit2D(engine::Collider2D& other) {
    if (!bosses::IsPlayerBody(other)) return;
    playerInside = false;
    StopRoutine(damageCoroutine);
}

engine::Routine VoidBlackHoleBehavior::DamageRoutine() {
    while (true) {
        // The wait comes before the hit, so 2.5 s inside means two hits, at about 1 s and 2 s.
        co_await engine::WaitSeconds{kDamageInterval};
        if (PlayerBehavior* player = PlayerBehavior::Player()) player->TakeDamage(Damage);
    }
}

void VoidBlackHoleBehavior::Charge(PoolComponent<SimpleEnemyProjectileBehavior>& pool, float enemyDamage) {
    if (chargeParticle) chargeParticle->Play();
    // The damage factor is fixed now although the ring leaves later. The weak reference covers a
    // hole destroyed meanwhile; the pool is held by plain pointer and must outlive the pending
    // task.
    engine::WeakRef<VoidBlackHoleBehavior> self(this);
    PoolComponent<SimpleEnemyProjectileBehavior>* p = &pool;
    chargeTask = EasingManager::For(*this).DoAfter(kChargeDelay, [self, p, enemyDamage] {
        if (VoidBlackHoleBehavior* hole = self.Get()) hole->FireRing(*p, enemyDamage);
    });
}

void VoidBlackHoleBehavior::FireRing(PoolComponent<SimpleEnemyProjectileBehavior>& pool, float enemyDamage) {
    if (!GetGameObject().ActiveInHierarchy()) return;
    const glm::vec3 at = GetTransform().GetPosition();
    for (int i = 0; i < kRingShots; ++i) {
        SimpleEnemyProjectileBehavior* shot = pool.GetEntity();
        if (!shot) continue;
        subscriptions.push_back(shot->onFinished.Subscribe([this](SimpleEnemyProjectileBehavior& s) { OnProjectileFinished(s); }));
        shot->Damage = projectileDamage * enemyDamage;
        projectiles.push_back(shot);
        // Both lists already hold the shot when Init launches it, so OnProjectileFinished can find
        // it however soon it ends. The angles run 0, 36, 72 and so on to 324 degrees, and ten
        // steps close the circle.
        shot->Init({at.x, at.y}, bosses::TurnedUp(kRingStep * static_cast<float>(i)));
    }
}

void VoidBlackHoleBehavior::OnProjectileFinished(SimpleEnemyProjectileBehavior& projectile) {
    for (size_t i = 0; i < projectiles.size(); ++i) {
        if (projectiles[i] != &projectile) continue;
        projectile.onFinished.Unsubscribe(subscriptions[i]);
        projectiles.erase(projectiles.begin() + static_cast<std::ptrdiff_t>(i));
        subscriptions.erase(subscriptions.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

void VoidBlackHoleBehavior::ReleaseProjectiles() {
    // Swapping into locals empties the members first, and unsubscribing before Disable keeps a
    // finishing shot from calling back into this hole.
    std::vector<SimpleEnemyProjectileBehavior*> shots;
    shots.swap(projectiles);
    std::vector<uint64_t> ids;
    ids.swap(subscriptions);
    for (size_t i = 0; i < shots.size(); ++i) {
        shots[i]->onFinished.Unsubscribe(ids[i]);
        if (shots[i]->GetGameObject().ActiveSelf()) shots[i]->Disable();
    }
}

void VoidBlackHoleBehavior::Hide() {
    // Shots in flight are left alone, and the hole goes on tracking them even after it is
    // deactivated.
    isHiding = true;
    if (animator) animator->SetTrigger("Hide");
    else OnHidden();
}

void VoidBlackHoleBehavior::OnHidden() {
    // A closing event that Hide did not ask for, or that comes after Clear, is ignored.
    if (!isHiding) return;
    isHiding = false;
    GetGameObject().SetActive(false);
}

void VoidBlackHoleBehavior::Clear() {
    ReleaseProjectiles();
    isHiding = false;
    GetGameObject().SetActive(false);
}

bool VoidBlackHoleBehavior::Contains(glm::vec2 position) const {
    // A hole without a collider contains no point and, below, intersects no other hole.
    return holeCollider && holeCollider->GetBounds().Contains(position);
}

bool VoidBlackHoleBehavior::Intersects(const VoidBlackHoleBehavior& other) const {
    return holeCollider && other.holeCollider && holeCollider->GetBounds().Intersects(other.holeCollider->GetBounds());
}

}  // namespace nf
