/*
 * Runs a boss as one looping coroutine that alternates hands laid around the player with a charge,
 * during which an animation event fires a ring of shots. Hands and shots come from two pools made
 * in Awake and share one list of non-owning pointers, which their onFinished signal shortens
 * again. A hand advances by callbacks: Init starts the appear animation, its event starts the
 * sweep, the end of the sweep starts the hide, and the hide event disables it. Two flags mark the
 * stage a hand is in, so an event arriving outside its stage does nothing.
 */
#include "game/enemy/bosses/MaskBehavior.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "game/enemy/bosses/BossSupport.h"
#include "game/services/BKMusic.h"
#include "game/services/EasingExtensions.h"
#include "game/services/PoolComponent.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"

namespace nf {

namespace {
void PlaySound(const char* path) {
    if (BKMusic* music = BKMusic::Instance()) music->PlaySound(path);
}
// Counterclockwise angle from +x, from -180 to 180; the factor is 180 / pi. (0, 1) gives 90.
float DegreesOf(glm::vec2 d) { return std::atan2(d.y, d.x) * 57.29578f; }
}  // namespace

// [SECTION] hand

EnemyMaskHandBehavior::EnemyMaskHandBehavior() {
    hideOnHit = false;
    // Bound by string: with an animator set, the clips have to raise exactly these names, or the
    // hand stays in its appear or hide stage.
    OfferAnimationEvent("HandAppeared", [this] { OnAppeared(); });
    OfferAnimationEvent("HandHidden", [this] { OnHidden(); });
}

// The hand must already stand at its start, because direction and duration are measured from its
// current position. From (2, 0) to (-2, 0) at speed 5 the distance is 4 and the sweep takes 0.8 s.
// A speed of 0 or less gives duration 0 instead of a division by zero.
void EnemyMaskHandBehavior::Init(glm::vec3 destination, float speed) {
    Destination = destination;
    const glm::vec3 p = GetTransform().GetPosition();
    const glm::vec2 d = bosses::Normalised(glm::vec2(destination - p));
    SimpleEnemyProjectileBehavior::Init({p.x, p.y}, d);
    const float distance = glm::length(glm::vec2(destination - p));
    Duration = speed > 0 ? distance / speed : 0.f;
    IsAppearing = true;
    IsHiding = false;
    // Has to come before the end of this method: without an animator OnAppeared runs inside Init
    // and switches the collider on again.
    if (handCollider) handCollider->SetEnabled(false);
    // The palm leads: the art points right, turned along the sweep.
    if (visuals) {
        // A leftward sweep mirrors the art and turns it by the opposite vector, so it is not
        // upside down. For d = (-0.6, 0.8) the angle is that of (0.6, -0.8), about -53 degrees,
        // and the mirrored art points along d again.
        const bool left = d.x < 0;
        visuals->SetLocalScale({left ? -1.f : 1.f, 1, 1});
        visuals->SetLocalRotation(left ? DegreesOf(-d) : DegreesOf(d));
    }
    if (animator) animator->Play("Appear");
    if (!animator) OnAppeared();
}

void EnemyMaskHandBehavior::OnAppeared() {
    // Clearing the flag at once keeps a repeated event from starting a second sweep.
    if (!IsAppearing) return;
    IsAppearing = false;
    if (handCollider) handCollider->SetEnabled(true);
    // The easing callback may run after the hand is gone; the weak reference then yields null and
    // nothing is called.
    engine::WeakRef<EnemyMaskHandBehavior> self(this);
    sweepTask = EasingExtensions::DoPosition(GetTransform(), Destination, Duration)
                    .SetEasing(EasingType::SineInOut)
                    .SetOnFinish([self] {
                        if (EnemyMaskHandBehavior* h = self.Get()) h->Hide();
                    });
}

void EnemyMaskHandBehavior::Hide() {
    if (handCollider) handCollider->SetEnabled(false);
    // Set before the trigger and before the direct call, since OnHidden returns at once without
    // it.
    IsHiding = true;
    if (animator) animator->SetTrigger("Hide");
    else OnHidden();
}

void EnemyMaskHandBehavior::OnHidden() {
    if (!IsHiding) return;
    IsHiding = false;
    Disable();
}

// Reached from OnHidden at the normal end and from the mask's Die at any stage. Stopping the sweep
// keeps it from moving a hand that has been put away, and clearing both flags makes late animation
// events harmless.
void EnemyMaskHandBehavior::Disable() {
    if (sweepTask.IsActive()) sweepTask.Stop();
    IsAppearing = false;
    IsHiding = false;
    SimpleEnemyProjectileBehavior::Disable();
}

void EnemyMaskHandBehavior::OnDisable() {
    // Covers a hand that is switched off without passing through Disable; after Disable the sweep
    // is already inactive and this is skipped.
    if (sweepTask.IsActive()) sweepTask.Stop();
    SimpleEnemyProjectileBehavior::OnDisable();
}

// [SECTION] shot

void EnemyMaskProjectile::Init(glm::vec2 position, glm::vec2 direction) {
    // The base class sets up the flight; the rest just turns the art and its shadow by the same
    // angle. A shot flying up, (0, 1), gets the angle of (0, -1), which is -90 degrees and brings
    // the left side to the top.
    SimpleEnemyProjectileBehavior::Init(position, direction);
    // The art's left side (-1, 0) leads.
    const float degrees = DegreesOf(-direction);
    if (visuals) visuals->SetLocalRotation(degrees);
    if (shadow) shadow->SetLocalRotation(degrees);
}

// [SECTION] mask

EnemyMaskBehavior::EnemyMaskBehavior() { OfferAnimationEvent("WaveAttack", [this] { WaveAttack(); }); }
// Defined here because the header only forward-declares PoolComponent, and deleting the pools
// needs the complete type.
EnemyMaskBehavior::~EnemyMaskBehavior() = default;

void EnemyMaskBehavior::Awake() {
    EnemyBehavior::Awake();
    // Sized for three full rings: 4 shots per ring ask for 12. The lower bound of 1 covers a count
    // of zero.
    if (projectilePrefab)
        projectilePool = std::make_unique<PoolComponent<SimpleEnemyProjectileBehavior>>(
            "Mask Enemy Projectile", *projectilePrefab, std::max(1, projectilesCount * 3));
    if (handPrefab) handPool = std::make_unique<PoolComponent<EnemyMaskHandBehavior>>("Mask Enemy Hand", *handPrefab, 6);
}

void EnemyMaskBehavior::Play() {
    EnemyBehavior::Play();
    charging = false;
    StartRoutine(Behaviour());
}

// With the default cooldown of 3 s a round lasts 3 x 0.7 + 3 x 3 = 11.1 s, after one extra
// cooldown at the start. The pause after the third hand counts too, so the mask stands for 2.1 s.
engine::Routine EnemyMaskBehavior::Behaviour() {
    if (!IsAlive()) co_return;
    co_await engine::WaitSeconds{attackCooldown};
    while (IsAlive()) {
        SetMoving(false);
        for (int i = 0; i < 3; ++i) {
            SpawnHand();
            co_await engine::WaitSeconds{kBetweenHands};
        }
        SetMoving(true);
        co_await engine::WaitSeconds{attackCooldown};
        SetMoving(false);
        // No shot is fired from here: the charge clip's event calls WaveAttack while this wait
        // runs.
        charging = true;
        if (animator) animator->SetBool("Is Charging", true);
        co_await engine::WaitSeconds{attackCooldown};
        charging = false;
        if (animator) animator->SetBool("Is Charging", false);
        SetMoving(true);
        if (!IsAlive()) co_return;
        co_await engine::WaitSeconds{attackCooldown};
    }
}

EnemyMaskHandBehavior* EnemyMaskBehavior::SpawnHand() {
    if (!handPool) return nullptr;
    const glm::vec2 p = bosses::PlayerPosition();
    for (int attempt = 0; attempt < kHandTries; ++attempt) {
        const glm::vec2 d = bosses::Normalised(engine::Random::InsideUnitCircle());
        const glm::vec2 c = p + kHandDistance * d;
        if (!bosses::ArenaAccepts(c, {0.2f, 0.2f})) continue;
        // Taken from the pool after the spot is accepted, so refused tries use up no hand.
        EnemyMaskHandBehavior* hand = handPool->GetEntity();
        if (!hand) return nullptr;
        hand->GetTransform().SetPosition({c.x, c.y, 0});
        hand->Damage = handDamage * StageDamageMultiplier();
        // The point opposite the start, seen from the player: with the player at (0, 0) and the
        // hand at (2, 0) it is (-2, 0).
        const glm::vec2 destination = p + kHandDistance * bosses::Normalised(p - c);
        hand->Init(glm::vec3(destination, 0), kHandSpeed);
        hand->onFinished.Subscribe(this, &EnemyMaskBehavior::OnProjectileFinished);
        projectiles.push_back(hand);
        PlaySound(kHandSound);
        return hand;
    }
    return nullptr;
}

void EnemyMaskBehavior::WaveAttack() {
    if (!projectilePool || !IsAlive()) return;
    const glm::vec3 at = GetTransform().GetPosition();
    const glm::vec2 d0 = bosses::Normalised(bosses::PlayerCenterPosition() - glm::vec2(at));
    for (int i = 0; i < projectilesCount; ++i) {
        // Even steps around the circle: 4 shots fly at 0, 90, 180 and 270 degrees from the first.
        // If the pool runs out, the ring stays incomplete but the shots already sent fly on.
        const glm::vec2 direction = bosses::Rotate(d0, 360.f / static_cast<float>(projectilesCount) * static_cast<float>(i));
        SimpleEnemyProjectileBehavior* shot = projectilePool->GetEntity();
        if (!shot) break;
        shot->Damage = GetDamage();
        shot->Init({at.x, at.y}, direction);
        shot->onFinished.Subscribe(this, &EnemyMaskBehavior::OnProjectileFinished);
        projectiles.push_back(shot);
    }
    PlaySound(kWaveSound);
}

void EnemyMaskBehavior::OnProjectileFinished(SimpleEnemyProjectileBehavior& projectile) {
    // Pieces are reused, and SpawnHand and WaveAttack subscribe again each time; a handler left
    // behind would be called twice.
    projectile.onFinished.Unsubscribe(this, &EnemyMaskBehavior::OnProjectileFinished);
    auto it = std::find(projectiles.begin(), projectiles.end(), &projectile);
    if (it != projectiles.end()) projectiles.erase(it);
}

void EnemyMaskBehavior::Die(bool flash) {
    if (IsDying()) return;
    EnemyBehavior::Die(flash);
    StopAllRoutines();
    charging = false;
    // The list is emptied before the walk, so a piece that finishes while being disabled cannot
    // change the vector being iterated. Unsubscribing each piece first serves the same end.
    std::vector<SimpleEnemyProjectileBehavior*> out = std::move(projectiles);
    projectiles.clear();
    for (SimpleEnemyProjectileBehavior* p : out) {
        p->onFinished.Unsubscribe(this, &EnemyMaskBehavior::OnProjectileFinished);
        if (p->GetGameObject().ActiveInHierarchy()) p->Disable();
    }
    // After the loop, because the pieces it disables come from these pools.
    if (projectilePool) projectilePool->Destroy();
    if (handPool) handPool->Destroy();
}

}  // namespace nf
