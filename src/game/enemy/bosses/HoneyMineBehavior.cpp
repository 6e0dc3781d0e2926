/*
 * Carries a mine from throw to blast and back to its pool, each stage started by the end of the
 * one before. Spawn starts flight and growth, the flight's end calls Land, and the trigger enabled
 * there lets a touch light the fuse for Explode. The handle named coroutine holds the flight, the
 * fuse or the final delay in turn, so StopTasks can break the chain at any stage.
 */
#include "game/enemy/bosses/HoneyMineBehavior.h"

#include <glm/geometric.hpp>

#include "game/enemy/bosses/BossPieces.h"
#include "game/player/PlayerBehavior.h"
#include "game/services/BKMusic.h"
#include "game/services/EasingManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"

namespace nf {

void HoneyMineBehavior::Awake() {
    if (mineCollider) mineCollider->SetEnabled(false);
}

glm::vec2 HoneyMineBehavior::FlightPoint(glm::vec2 position, glm::vec2 direction, glm::vec2 landing, float t) {
    // From (0, 0) with direction (1, 0) to a landing at (3, 0), the curve's points are -0.3, 1 and
    // 3 on x; at t = 0.5 the mine is at 0.25 x -0.3 + 0.5 x 1 + 0.25 x 3 = 1.175.
    return bosses::Bezier(position - direction * kBackOffset, position + direction, landing, t);
}

bool HoneyMineBehavior::IsLanded() const { return mineCollider && mineCollider->IsEnabled(); }

void HoneyMineBehavior::StopTasks() {
    if (coroutine.IsActive()) coroutine.Stop();
    if (scaleTask.IsActive()) scaleTask.Stop();
}

void HoneyMineBehavior::Spawn(glm::vec2 position, glm::vec2 direction, glm::vec2 landingPosition) {
    // A task left from an earlier use would go on moving or scaling the mine against the new
    // flight.
    StopTasks();
    if (mineCollider) mineCollider->SetEnabled(false);
    const glm::vec2 start = FlightPoint(position, direction, landingPosition, 0);
    engine::Transform& t = GetTransform();
    t.SetPosition({start.x, start.y, 0});
    t.SetLocalScale({kStartScale, kStartScale, 1});
    const EasingRequests tasks = EasingManager::For(*this);
    engine::WeakRef<HoneyMineBehavior> self(this);
    scaleTask = tasks.DoFloat(kStartScale, 1.f, kGrowDuration, [self](float s) {
        if (HoneyMineBehavior* m = self.Get()) m->GetTransform().SetLocalScale({s, s, 1});
    });
    coroutine = tasks.DoFloat(0.f, 1.f, kFlightDuration, [self, position, direction, landingPosition](float v) {
        if (HoneyMineBehavior* m = self.Get()) {
            const glm::vec2 p = FlightPoint(position, direction, landingPosition, v);
            m->GetTransform().SetPosition({p.x, p.y, 0});
        }
    });
    if (movementCurve) coroutine.SetEasingCurve(movementCurve);
    else coroutine.SetEasing(EasingType::Linear);
    coroutine.SetOnFinish([self] {
        if (HoneyMineBehavior* m = self.Get()) m->Land();
    });
    flying = true;
    exploded = false;
    if (blobObject) blobObject->SetActive(true);
    isShaking = false;
}

void HoneyMineBehavior::Land() {
    flying = false;
    if (animator) animator->SetTrigger("Land");
    if (mineCollider) mineCollider->SetEnabled(true);
}

void HoneyMineBehavior::OnTriggerEnter2D(engine::Collider2D& other) {
    // isShaking stays set from the first touch until Clear, so touching the mine after the blast,
    // while its trigger is still on, lights no second fuse.
    if (isShaking || !IsLanded() || !bosses::IsPlayerBody(other)) return;
    isShaking = true;
    if (animator) animator->SetTrigger("Shake");
    engine::WeakRef<HoneyMineBehavior> self(this);
    coroutine = EasingManager::For(*this).DoAfter(kFuse, [self] {
        if (HoneyMineBehavior* m = self.Get()) m->Explode();
    });
}

void HoneyMineBehavior::Explode() {
    exploded = true;
    if (explosionParticle) explosionParticle->Play();
    if (BKMusic* music = BKMusic::Instance()) music->PlaySound(kBurstSound);
    if (blobObject) blobObject->SetActive(false);
    if (PlayerBehavior* player = PlayerBehavior::Player()) {
        const glm::vec3 p = player->GetTransform().GetPosition();
        const glm::vec3 m = GetTransform().GetPosition();
        // Measured at the blast, not at the touch, so the player can escape during the fuse; at
        // exactly damageRadius there is no damage.
        if (glm::length(glm::vec2(p.x - m.x, p.y - m.y)) < damageRadius) player->TakeDamage(Damage);
    }
    engine::WeakRef<HoneyMineBehavior> self(this);
    // The mine stays active with its blob hidden, which gives the explosion effect time to play.
    coroutine = EasingManager::For(*this).DoAfter(kAfterExplosion, [self] {
        if (HoneyMineBehavior* m = self.Get()) {
            // Cleared first, so onExploded handlers receive a mine that is already reset and
            // inactive.
            m->Clear();
            m->onExploded.Invoke(*m);
        }
    });
}

void HoneyMineBehavior::Clear() {
    StopTasks();
    if (mineCollider) mineCollider->SetEnabled(false);
    GetGameObject().SetActive(false);
    // Explode may have hidden the blob; a pooled mine has to return with it shown.
    if (blobObject) blobObject->SetActive(true);
    isShaking = false;
    flying = false;
    exploded = false;
}

void HoneyMineBehavior::OnDisable() {
    StopTasks();
    flying = false;
}

}  // namespace nf
