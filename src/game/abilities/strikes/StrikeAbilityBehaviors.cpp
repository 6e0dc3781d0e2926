/*
 * Mines run a small state machine driven by Update: SetData places a mine, the arming delay
 * switches its trigger on, and an enemy's touch or the end of its lifetime calls Explode, after
 * which it waits out the effect and deactivates itself. Lightning strikes arrive through the Hit
 * overrides, which apply damage at a point the base class has already chosen. The spiky trap and
 * the thunder ring both hand their secondary projectiles to ThrowRing. Damage is tagged with the
 * ability's type as its source, so the tally can credit it.
 */
#include "game/abilities/strikes/StrikeAbilityBehaviors.h"

#include <glm/geometric.hpp>

#include "game/abilities/IAbilityStage.h"
#include "game/enemy/DamageTally.h"
#include "game/enemy/EnemyBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"

namespace nf {

namespace {

// Spaces the projectiles 360 / count degrees apart from a random start: with count 4 and a start
// of 30 they leave at 120, 210, 300 and 390 degrees. If the pool yields nothing, the rest of the
// ring is dropped.
void ThrowRing(PoolComponent<SimplePlayerProjectileBehavior>& pool, glm::vec2 from, int count, float damage,
               int32_t source) {
    // Also keeps the division below from seeing zero.
    if (count <= 0) return;
    float angle = engine::Random::Range(0.0f, 180.0f);
    const float step = 360.0f / static_cast<float>(count);
    for (int j = 0; j < count; ++j) {
        angle += step;
        SimplePlayerProjectileBehavior* p = pool.GetEntity();
        if (!p) return;
        p->Init(from, UpRotated(angle));
        p->SetKickBack(false);
        p->SetDamageMultiplier(damage);
        p->SetDamageSource(source);
    }
}

}  // namespace

glm::vec2 StrikeTargetPosition(const EnemyBehavior& target) {
    const glm::vec3 p = target.GetTransform().GetPosition();
    return {p.x, p.y};
}

// [SECTION] mines

void MineBehavior::Awake() { hits.reserve(64); }

// Size multipliers are read here once, so a mine already placed ignores later upgrades.
void MineBehavior::SetData(const Settings& s, std::shared_ptr<PoolComponent<SimplePlayerProjectileBehavior>> spikes) {
    const float scale = s.mineSize * PlayerStats::SizeMultiplier();
    GetTransform().SetLocalScale(glm::vec3(scale, scale, scale));
    if (mineTriggerCollider) {
        // The collider's radius is scaled by the transform, so dividing cancels that: trigger
        // radius 3 at scale 2 is set as 1.5 and still covers 3 world units.
        mineTriggerCollider->SetRadius(scale > 0 ? s.mineTriggerRadius / scale : s.mineTriggerRadius);
        mineTriggerCollider->SetEnabled(false);
    }
    DamageMultiplier = s.damage;
    DamageRadius = s.mineDamageRadius * PlayerStats::SizeMultiplier();
    spikesCount = s.spikesCount;
    spikeDamageMultiplier = s.spikeDamage;
    spikesPool = std::move(spikes);
    if (mineVisuals) mineVisuals->SetActive(true);
    if (explosionParticle) explosionParticle->Stop();
    lifetime = s.mineLifetime;
    elapsed = 0;
    state = State::Placed;
}

void MineBehavior::Update() {
    if (state == State::Idle) return;
    elapsed += engine::Time::DeltaTime();
    if (state == State::Placed && elapsed >= kArmingDelay) {
        state = State::Armed;
        if (mineTriggerCollider) mineTriggerCollider->SetEnabled(true);
    }
    // Explode resets elapsed, so the check below cannot also pass in this frame.
    if (state == State::Armed && elapsed >= lifetime) Explode();
    if (state == State::Exploded && elapsed >= kExplosionTime) {
        state = State::Idle;
        // Gives up this mine's share of the spike pool, which may be the last one once the ability
        // is gone.
        spikesPool.reset();
        GetGameObject().SetActive(false);
    }
}

void MineBehavior::OnTriggerEnter2D(engine::Collider2D& other) {
    if (state != State::Armed || !other.GetGameObject().GetComponent<EnemyBehavior>()) return;
    Explode();
}

void MineBehavior::Explode() {
    // Lets a mine explode only once per placement; the state changes before damage is dealt, so a
    // nested call returns here.
    if (state != State::Placed && state != State::Armed) return;
    state = State::Exploded;
    elapsed = 0;
    if (mineTriggerCollider) mineTriggerCollider->SetEnabled(false);
    if (mineVisuals) mineVisuals->SetActive(false);
    const glm::vec3 p = GetTransform().GetPosition();
    const glm::vec2 at(p.x, p.y);
    DealAreaDamage(stage, at, DamageRadius, DamageMultiplier, damageSource, hits);
    if (explosionParticle) {
        const float parent = GetTransform().GetLocalScale().x;
        const float r = DamageRadius;
        // Cancels the mine's own scale, as for the trigger: radius 3 under scale 2 gives 1.5.
        explosionParticle->GetTransform().SetLocalScale(glm::vec3(parent > 0 ? r / parent : r));
        explosionParticle->Play();
    }
    if (spikesPool) ThrowRing(*spikesPool, at, spikesCount, spikeDamageMultiplier, damageSource);
    PlayAbilitySound("Sounds/Explosion");
}

void SpikyTrapAbilityBehavior::Awake() {
    MineAbilityBehavior::Awake();
    if (!spikeBehavior) {
        engine::Log::Error("SpikyTrapAbilityBehavior: no spike template; the traps throw no spikes");
        return;
    }
    // Shared, not unique, because each placed mine holds the pool too.
    spikePool = std::make_shared<PoolComponent<SimplePlayerProjectileBehavior>>(kSpikePoolName, *spikeBehavior, 6);
}

// [SECTION] lightning

void LightningAmuletAbilityBehavior::Hit(const LightningAmuletAbilityLevel& level, EnemyBehavior* target, glm::vec2 at) {
    // A miss has no splash either.
    if (!target) return;
    const int32_t source = static_cast<int32_t>(GetAbilityType());
    const float damage = PlayerStats::Damage();
    {
        const DamageTally::Attribution by(source);
        target->TakeDamage(damage * level.damage);
    }
    // Without a stage, hits stays empty from the previous clear and only the target is hurt.
    if (IAbilityStage* stage = Stage()) stage->GetEnemiesInRadius(at, level.additionalDamageRadius, hits);
    const DamageTally::Attribution by(source);
    for (EnemyBehavior* enemy : hits)
        if (enemy != target && enemy->IsAlive()) enemy->TakeDamage(damage * level.additionalDamage);
    hits.clear();
}

void ThunderRingAbilityBehavior::Awake() {
    StrikeAbilityBehavior::Awake();
    if (!ballLightningPrefab) {
        engine::Log::Error("ThunderRingAbilityBehavior: no ball template; the strikes release no balls");
        return;
    }
    ballLightningPool = std::make_unique<PoolComponent<SimplePlayerProjectileBehavior>>(kBallPoolName, *ballLightningPrefab, 6);
}

void ThunderRingAbilityBehavior::Hit(const ThunderRingAbilityLevel& level, EnemyBehavior* target, glm::vec2 at) {
    const int32_t source = static_cast<int32_t>(GetAbilityType());
    if (target) {
        const DamageTally::Attribution by(source);
        target->TakeDamage(PlayerStats::Damage() * level.damage);
    }
    if (!ballLightningPool) return;
    ThrowRing(*ballLightningPool, at, level.ballLightningCount, level.ballDamage, source);
    // A negative count adds nothing, matching ThrowRing's early return.
    ballCount += std::max(0, level.ballLightningCount);
}

// Runs from the base's Clear and OnDestroy alike.
void ThunderRingAbilityBehavior::DestroyPools() {
    StrikeAbilityBehavior::DestroyPools();
    if (ballLightningPool) ballLightningPool->Destroy();
}

}  // namespace nf
