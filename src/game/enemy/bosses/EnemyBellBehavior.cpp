/*
 * Runs the bell's wandering and its attack cycle as two independent routines, so it keeps moving
 * while it fires. Awake builds the pools and Play starts both routines. Shots put to use pass
 * through Track, which lists them with their onFinished subscription; OnProjectileFinished removes
 * that pair and, for orbs, shows a burst with its own timer. Die relies on these lists to withdraw
 * whatever is still out before it destroys the pools.
 */
#include "game/enemy/bosses/EnemyBellBehavior.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "game/enemy/SimpleEnemyProjectileBehavior.h"
#include "game/enemy/bosses/BossPieces.h"
#include "game/enemy/bosses/BossSupport.h"
#include "game/enemy/bosses/EnemyBellProjectile.h"
#include "game/services/BKMusic.h"
#include "game/services/EasingManager.h"
#include "game/services/PoolComponent.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"

namespace nf {

EnemyBellBehavior::EnemyBellBehavior() = default;
EnemyBellBehavior::~EnemyBellBehavior() = default;

void EnemyBellBehavior::Awake() {
    EnemyBehavior::Awake();
    // A missing prefab leaves its pool null. The attacks check for that and still run their waits,
    // so the cycle keeps its rhythm without those shots.
    if (projectilePrefab)
        projectilePool = std::make_unique<PoolComponent<EnemyBellProjectile>>("Bell Enemy Projectile", *projectilePrefab, 5);
    if (smallProjectilePrefab)
        smallProjectilePool =
            std::make_unique<PoolComponent<SimpleEnemyProjectileBehavior>>("Bell Enemy Small Projectile", *smallProjectilePrefab, 30);
    if (spikeProjectilePrefab)
        spikeProjectilePool =
            std::make_unique<PoolComponent<SimpleEnemyProjectileBehavior>>("Bell Enemy Spike Projectile", *spikeProjectilePrefab, 10);
    if (explosionParticlePrefab)
        explosionParticlePool =
            std::make_unique<PoolComponent<engine::ParticleSystem>>("Bell Enemy Projectile Explosion", *explosionParticlePrefab, 5);
}

void EnemyBellBehavior::Play() {
    EnemyBehavior::Play();
    attack = Attack::None;
    attackCoroutine = StartRoutine(AttackRoutine());
    movementCoroutine = StartRoutine(WanderRoutine());
}

int EnemyBellBehavior::ExplosionsShown() const {
    int shown = 0;
    if (explosionParticlePool)
        for (int i = 0; i < explosionParticlePool->Count(); ++i)
            if (engine::ParticleSystem* p = explosionParticlePool->EntityAt(i); p && p->GetGameObject().ActiveSelf()) ++shown;
    return shown;
}

// ---- wandering

bool EnemyBellBehavior::Arrived() const {
    const glm::vec3 p = GetTransform().GetPosition();
    // The timeout counts from movementStarted, so WanderRoutine has to set that before it waits on
    // this.
    return glm::length(glm::vec2(p) - CustomPoint()) < kArriveDistance ||
           engine::Time::GetTime() - movementStarted > kWanderTimeout;
}

engine::Routine EnemyBellBehavior::WanderRoutine() {
    while (true) {
        SetMoving(true);
        SetMovingToCustomPoint(true, bosses::ArenaPoint(1.f));
        // Restarted for each leg; with the old value, a leg begun more than kWanderTimeout after
        // it would count as arrived at once.
        movementStarted = engine::Time::GetTime();
        co_await engine::WaitUntil{[this] { return Arrived(); }};
        SetMoving(false);
        SetMovingToCustomPoint(false);
        co_await engine::WaitSeconds{movementCooldown};
    }
}

// ---- attacks

void EnemyBellBehavior::StartAttack(Attack which) {
    attack = which;
    if (animator) animator->SetBool("Is Charging", true);
    if (BKMusic* music = BKMusic::Instance()) music->PlaySound(kTollSound);
}

void EnemyBellBehavior::EndAttack() {
    attack = Attack::None;
    if (animator) animator->SetBool("Is Charging", false);
}

// Each attack is awaited to its end, so attacks never overlap and attackCooldown counts from the
// end of one to the start of the next. SpikeAttack also waits after its last ring: with the
// defaults, the burst starts about 1 + 5 = 6 s after that ring.
engine::Routine EnemyBellBehavior::AttackRoutine() {
    co_await engine::WaitSeconds{attackCooldown};
    while (true) {
        StartAttack(Attack::Orbs);
        co_await OrbAttack();
        EndAttack();
        co_await engine::WaitSeconds{attackCooldown};
        StartAttack(Attack::Spikes);
        co_await SpikeAttack();
        EndAttack();
        co_await engine::WaitSeconds{attackCooldown};
        StartAttack(Attack::Burst);
        co_await BurstAttack();
        EndAttack();
        co_await engine::WaitSeconds{attackCooldown};
    }
}

// Both vectors grow together, so subscriptions[i] always belongs to projectiles[i]; any removal
// must take the same index from both. Orbs are tracked while still gathering, which lets Die reach
// those not yet launched.
void EnemyBellBehavior::Track(SimpleEnemyProjectileBehavior& projectile) {
    subscriptions.push_back(projectile.onFinished.Subscribe([this](SimpleEnemyProjectileBehavior& p) { OnProjectileFinished(p); }));
    projectiles.push_back(&projectile);
}

engine::Routine EnemyBellBehavior::OrbAttack() {
    // Read once for the whole attack, while spikes and burst shots read the multiplier anew for
    // each shot.
    const float enemyDamage = StageDamageMultiplier();
    for (int w = 0; w < simpleAttackWavesCount; ++w) {
        wave.clear();
        for (engine::Transform* placement : projectilePositions) {
            EnemyBellProjectile* orb = projectilePool ? projectilePool->GetEntity() : nullptr;
            if (orb && placement) {
                orb->StickToTransform(*placement);
                Track(*orb);
                wave.push_back(orb);
            } else if (orb) {
                // An orb taken for an empty placement is switched off untracked. The wait below
                // still runs, so the gap in the row also leaves a gap in time.
                orb->GetGameObject().SetActive(false);
            }
            co_await engine::WaitSeconds{simpleAttackProjectileCooldown};
        }
        // With three placements and the default times, orbs appear at about 0, 0.2 and 0.4 s, this
        // wait runs from 0.6 to 1.6 s, and launches follow at 1.6, 1.8 and 2.0 s: each orb spends
        // about 1.6 s on the bell.
        co_await engine::WaitSeconds{simpleAttackStayDuration};
        for (size_t i = 0; i < wave.size(); ++i) {
            EnemyBellProjectile* orb = wave[i];
            // An orb already put away (the bell's death clears the wave) is skipped.
            if (orb->GetGameObject().ActiveSelf() && orb->IsGathered()) {
                const glm::vec2 from(orb->GetTransform().GetPosition());
                const glm::vec2 to = bosses::PlayerCenterPosition();
                const float distance = glm::length(to - from);
                // An orb 6 units from its target with Speed 3 gets 2 s. A Speed of zero or less
                // gives 0 instead of a division by zero.
                orb->LifeTime = orb->Speed > 0 ? distance / orb->Speed : 0.f;
                orb->Damage = enemyDamage * simpleAttackDamage;
                orb->Init(from, bosses::Normalised(to - from));
            }
            co_await engine::WaitSeconds{simpleAttackProjectileCooldown};
        }
        wave.clear();
    }
}

engine::Routine EnemyBellBehavior::SpikeAttack() {
    for (int w = 0; w < slowAttackWavesAmount; ++w) {
        // Taken once per ring, so its spikes share one centre while the next ring starts from
        // wherever the bell has wandered.
        const glm::vec2 at(GetTransform().GetPosition());
        // The step is fixed, not derived from the amount: 10 spikes x 36 degrees close the circle,
        // fewer leave a gap, and more repeat the first directions.
        for (int i = 0; i < slowAttackRadialAmount && spikeProjectilePool; ++i) {
            SimpleEnemyProjectileBehavior* spike = spikeProjectilePool->GetEntity();
            if (!spike) continue;
            spike->Damage = StageDamageMultiplier() * slowAttackDamage;
            Track(*spike);
            // The spike is drawn pointing right: turned to fly point first.
            spike->GetTransform().SetRotation(90.f + kRadialStep * static_cast<float>(i));
            spike->Init(at, bosses::TurnedUp(kRadialStep * static_cast<float>(i)));
        }
        co_await engine::WaitSeconds{slowAttackWaveCooldown};
    }
}

// Shots of one direction follow each other before the sweep turns a step. With the defaults it
// lasts about 10 x 3 x 0.05 = 1.5 s. The origin is read at each shot, so the sweep travels with
// the bell.
engine::Routine EnemyBellBehavior::BurstAttack() {
    for (int i = 0; i < burstAttackRadialAmount; ++i) {
        const glm::vec2 direction = bosses::TurnedUp(kRadialStep * static_cast<float>(i));
        for (int j = 0; j < burstAttackSingleBurstAmount; ++j) {
            if (SimpleEnemyProjectileBehavior* shot = smallProjectilePool ? smallProjectilePool->GetEntity() : nullptr) {
                shot->Damage = StageDamageMultiplier() * burstAttackDamage;
                Track(*shot);
                shot->Init(glm::vec2(GetTransform().GetPosition()), direction);
            }
            co_await engine::WaitSeconds{burstAttackProjectileCooldown};
        }
    }
}

void EnemyBellBehavior::OnProjectileFinished(SimpleEnemyProjectileBehavior& projectile) {
    for (size_t i = 0; i < projectiles.size(); ++i) {
        if (projectiles[i] != &projectile) continue;
        // Shots are pooled and tracked again on reuse; a subscription left here would make the
        // next finish call this handler twice.
        projectile.onFinished.Unsubscribe(subscriptions[i]);
        projectiles.erase(projectiles.begin() + static_cast<std::ptrdiff_t>(i));
        subscriptions.erase(subscriptions.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    // Only orbs go on to a burst; spikes and small shots are done once they are off the lists.
    auto* orb = dynamic_cast<EnemyBellProjectile*>(&projectile);
    if (!orb || !explosionParticlePool) return;
    engine::ParticleSystem* effect = explosionParticlePool->GetEntity();
    if (!effect) return;
    glm::vec3 at = orb->GetTransform().GetPosition();
    if (orb->Successful()) at = glm::vec3(bosses::PlayerPosition(), 0);
    effect->GetTransform().SetPosition({at.x, at.y, 0});
    effect->Play();
    // The timer holds weak references, so it does nothing to an effect or a bell that is gone by
    // the time it ends.
    engine::WeakRef<engine::ParticleSystem> shown(effect);
    engine::WeakRef<EnemyBellBehavior> self(this);
    IEasingCoroutine task = EasingManager::For(*this).DoAfter(kExplosionLifetime, [shown, self] {
        if (engine::ParticleSystem* e = shown.Get()) e->GetGameObject().SetActive(false);
        if (EnemyBellBehavior* bell = self.Get()) {
            auto& tasks = bell->explosionCoroutines;
            // Each ending timer sweeps out the inactive ones, which keeps the list from growing
            // through a long fight.
            tasks.erase(std::remove_if(tasks.begin(), tasks.end(), [](const IEasingCoroutine& t) { return !t.IsActive(); }),
                        tasks.end());
        }
    });
    explosionCoroutines.push_back(task);
}

void EnemyBellBehavior::Die(bool flash) {
    // A repeated call while dying must not run the cleanup again on pools already destroyed.
    if (IsDying()) return;
    EnemyBehavior::Die(flash);
    StopAllRoutines();
    // The routines may have been stopped in mid-walk or mid-attack, before their own resets, so
    // the movement and charging flags are cleared here.
    SetMoving(false);
    SetMovingToCustomPoint(false);
    attack = Attack::None;
    if (animator) animator->SetBool("Is Charging", false);
    wave.clear();
    std::vector<SimpleEnemyProjectileBehavior*> out;
    // The lists are emptied before the loop, so nothing called from it can change what is being
    // walked.
    out.swap(projectiles);
    std::vector<uint64_t> ids;
    ids.swap(subscriptions);
    for (size_t i = 0; i < out.size(); ++i) {
        // Unsubscribed before Disable, so a shot withdrawn by the death cannot come back through
        // OnProjectileFinished and start a new burst.
        out[i]->onFinished.Unsubscribe(ids[i]);
        if (out[i]->GetGameObject().ActiveSelf()) out[i]->Disable();
    }
    if (projectilePool) projectilePool->Destroy();
    if (smallProjectilePool) smallProjectilePool->Destroy();
    if (spikeProjectilePool) spikeProjectilePool->Destroy();
    // Stopped because the effects are switched off right below, leaving these timers nothing to
    // do.
    for (const IEasingCoroutine& task : explosionCoroutines)
        if (task.IsActive()) task.Stop();
    explosionCoroutines.clear();
    if (explosionParticlePool) {
        explosionParticlePool->DisableAllEntities();
        explosionParticlePool->Destroy();
    }
}

}  // namespace nf
