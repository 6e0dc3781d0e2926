/*
 * Takes a pooled spike through warning, eruption, hiding and return. Spawn goes straight to
 * ShowVisuals or waits for the warning circle's callback; ShowVisuals starts the lifetime timer
 * that leads to Hide. Hide ends in OnHidden, reached by the animation event or called directly
 * when there is no animator. Clear cuts this chain at any stage and does not raise onHidden.
 */
#include "game/enemy/bosses/EarthSpikeBehavior.h"

#include "game/enemy/WarningCircleBehavior.h"
#include "game/services/EasingManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace nf {

EarthSpikeBehavior::EarthSpikeBehavior() {
    hideOnHit = false;
    OfferAnimationEvent("OnHidden", [this] { OnHidden(); });
}

bool EarthSpikeBehavior::IsOut() const { return spikeCollider && spikeCollider->IsEnabled(); }

void EarthSpikeBehavior::Spawn(float lifetime, WarningCircleBehavior* circle) {
    if (visuals) visuals->SetEnabled(false);
    if (spikeCollider) spikeCollider->SetEnabled(false);
    isHiding = false;
    Lifetime = lifetime;
    if (!circle) {
        ShowVisuals();
        return;
    }
    warningCircle = circle;
    const glm::vec3 p = GetTransform().GetPosition();
    circle->GetTransform().SetPosition({p.x, p.y, 0});
    engine::WeakRef<EarthSpikeBehavior> self(this);
    circle->Play(kCircleSize, kCircleSpawn, kCircleStay, [self] {
        if (EarthSpikeBehavior* s = self.Get()) {
            // The circle is pooled: keeping the reference after it ends would let a later Clear
            // switch off a circle that serves another spike.
            s->warningCircle = nullptr;
            s->ShowVisuals();
        }
    });
}

void EarthSpikeBehavior::ShowVisuals() {
    // The circle's callback may arrive after the spike was put away; starting the hide timer then
    // would touch a spike that is out of play.
    if (!GetGameObject().ActiveInHierarchy()) return;
    if (visuals) visuals->SetEnabled(true);
    if (spikeCollider) spikeCollider->SetEnabled(true);
    if (animator) animator->Play("Appear");
    if (particle) particle->Play();
    if (Lifetime > 0) {
        engine::WeakRef<EarthSpikeBehavior> self(this);
        hideTask = EasingManager::For(*this).DoAfter(Lifetime, [self] {
            if (EarthSpikeBehavior* s = self.Get()) s->Hide();
        });
    }
}

void EarthSpikeBehavior::Hide() {
    if (animator) animator->SetTrigger("Hide");
    isHiding = true;
    // Harmless from the moment it starts sinking.
    if (spikeCollider) spikeCollider->SetEnabled(false);
    if (!animator) OnHidden();
}

void EarthSpikeBehavior::OnHidden() {
    // A hide event counts only after Hide, and the flag is dropped before the event is raised, so
    // one hide gives one onHidden.
    if (!isHiding) return;
    isHiding = false;
    onHidden.Invoke(*this);
    GetGameObject().SetActive(false);
}

void EarthSpikeBehavior::Clear() {
    if (WarningCircleBehavior* c = warningCircle.Get(); c && c->GetGameObject().ActiveInHierarchy()) c->GetGameObject().SetActive(false);
    warningCircle = nullptr;
    isHiding = false;
    GetGameObject().SetActive(false);
}

void EarthSpikeBehavior::OnDisable() {
    if (hideTask.IsActive()) hideTask.Stop();
    SimpleEnemyProjectileBehavior::OnDisable();
}

}  // namespace nf
