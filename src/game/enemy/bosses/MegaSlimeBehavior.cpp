/*
 * Runs a boss as one looping coroutine that alternates sword volleys with summon waves, walking in
 * between. Volleys and waves are routines of their own, so they can run on while the main loop
 * waits. Each sword rises by easing, aims with a warning circle borrowed from the stage, falls by
 * easing and then ends itself, while the slime tracks it in a list until its onFinished signal.
 * Circles are held by weak reference, as the stage hands them out and they may vanish during a
 * wait. Die relies on the sword list and the circle list to find what is still out.
 */
#include "game/enemy/bosses/MegaSlimeBehavior.h"

#include <algorithm>

#include "game/camera/CameraManager.h"
#include "game/enemy/WarningCircleBehavior.h"
#include "game/enemy/bosses/BossSupport.h"
#include "game/player/PlayerBehavior.h"
#include "game/services/BKMusic.h"
#include "game/services/EasingExtensions.h"
#include "game/services/PoolComponent.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace nf {

namespace {
void PlaySound(const char* path) {
    if (BKMusic* music = BKMusic::Instance()) music->PlaySound(path);
}
// Accepts null, so callers can pass the result of a weak reference directly; a circle that is
// already inactive is left alone.
void PutAway(WarningCircleBehavior* circle) {
    if (circle && circle->GetGameObject().ActiveInHierarchy()) circle->GetGameObject().SetActive(false);
}
}  // namespace

// [SECTION] sword

void EnemyMegaSlimeProjectileBehavior::Launch(glm::vec2 position, IEnemyStage* enemyStage) {
    // The direction is zero because easing moves the sword, and Update is overridden to do
    // nothing. The lines below reset what an earlier use of the pooled sword may have left behind.
    Init(position, {0, 0});
    stage = enemyStage;
    warningCircle = nullptr;
    falling = false;
    landed = false;
    if (projectileCollider) projectileCollider->SetEnabled(false);
    if (visuals) visuals->SetEnabled(true);
    if (animator) animator->SetBool("Is Flying Down", false);
    const glm::vec3 p = GetTransform().GetPosition();
    engine::WeakRef<EnemyMegaSlimeProjectileBehavior> self(this);
    // The height is taken from the camera at launch: with the top of the view at 5 the sword rises
    // to 7. Attack reads the bound again, since the view can have moved by then.
    easingCoroutine = EasingExtensions::DoPosition(GetTransform(), {p.x, CameraManager::TopBound() + kAboveView, p.z}, kRise)
                          .SetEasing(EasingType::SineIn)
                          .SetOnFinish([self] {
                              EnemyMegaSlimeProjectileBehavior* s = self.Get();
                              if (!s) return;
                              if (s->visuals) s->visuals->SetEnabled(false);
                              // Started from the end of the rise, so the aim time begins once the
                              // sword is hidden.
                              s->StartRoutine(s->Attack());
                          });
}

// Asks the collider itself instead of keeping a flag, so the answer follows each place that
// switches it.
bool EnemyMegaSlimeProjectileBehavior::IsHarmful() const { return projectileCollider && projectileCollider->IsEnabled(); }

// From launch to end a sword takes 0.3 s rising, 2 s aiming and 2 s from the start of the fall,
// 4.3 s in all.
engine::Routine EnemyMegaSlimeProjectileBehavior::Attack() {
    PlayerBehavior* player = PlayerBehavior::Player();
    WarningCircleBehavior* circle = stage ? stage->TakeWarningCircle() : nullptr;
    // Kept in a member as well, so that Clear and OnDisable can put the circle away if the sword
    // ends during the aim.
    warningCircle = circle;
    if (circle) {
        const glm::vec2 at = bosses::PlayerPosition();
        circle->GetTransform().SetPosition({at.x, at.y, 0});
        circle->Play(1, 0.3f, 100);
        if (player) circle->Follow(player->GetTransform(), {0, 0, 0}, 3 * engine::Time::DeltaTime());
    }
    co_await engine::WaitSeconds{kAim};
    // Fetched again because the raw pointer from before the wait may no longer be valid.
    circle = warningCircle.Get();
    // The fallback target when there is no circle; otherwise the circle's own position replaces
    // it, which can lag behind the player.
    glm::vec2 q = bosses::PlayerPosition();
    if (circle) {
        circle->StopFollowing();
        q = glm::vec2(circle->GetTransform().GetPosition());
    }
    // The jump to above the target happens while the sprite is still off, so the sideways move is
    // not seen.
    GetTransform().SetPosition({q.x, CameraManager::TopBound() + kAboveView, 0});
    if (visuals) visuals->SetEnabled(true);
    if (animator) animator->SetBool("Is Flying Down", true);
    falling = true;
    engine::WeakRef<EnemyMegaSlimeProjectileBehavior> self(this);
    easingCoroutine = EasingExtensions::DoPosition(GetTransform(), {q.x, q.y, 0}, kFall).SetOnFinish([self] {
        EnemyMegaSlimeProjectileBehavior* s = self.Get();
        if (!s) return;
        s->falling = false;
        s->landed = true;
        if (s->animator) s->animator->SetBool("Is Flying Down", false);
        // On from the moment of landing, so neither the fall nor the flight up can hurt.
        if (s->projectileCollider) s->projectileCollider->SetEnabled(true);
        if (s->hitParticle) s->hitParticle->Play();
        PutAway(s->warningCircle.Get());
        s->warningCircle = nullptr;
        PlaySound(kLandSound);
        // The timer reuses the member that held the fall, so stopping that one handle in Clear or
        // OnDisable also cancels a pending switch-off.
        s->easingCoroutine = EasingManager::For(*s).DoAfter(kHarmful, [self] {
            EnemyMegaSlimeProjectileBehavior* s2 = self.Get();
            if (s2 && s2->projectileCollider) s2->projectileCollider->SetEnabled(false);
        });
    });
    // Runs alongside the fall, not after it: of the 2 s, 0.5 s go to falling and 0.3 s to the
    // harmful moment, which leaves 1.2 s of lying harmlessly.
    co_await engine::WaitSeconds{kLying};
    Disable();
}

// The abrupt end used when the slime dies, without going through Disable. Routines stop first so
// Attack cannot resume on a sword that has been put away.
void EnemyMegaSlimeProjectileBehavior::Clear() {
    StopAllRoutines();
    PutAway(warningCircle.Get());
    warningCircle = nullptr;
    if (easingCoroutine.IsActive()) easingCoroutine.Stop();
    GetGameObject().SetActive(false);
}

// Repeats parts of Clear for a sword switched off by another path. The activity and null checks
// make a second pass do nothing.
void EnemyMegaSlimeProjectileBehavior::OnDisable() {
    if (easingCoroutine.IsActive()) easingCoroutine.Stop();
    if (projectileCollider) projectileCollider->SetEnabled(false);
    PutAway(warningCircle.Get());
    warningCircle = nullptr;
    SimpleEnemyProjectileBehavior::OnDisable();
}

// [SECTION] slime

EnemyMegaSlimeBehavior::EnemyMegaSlimeBehavior() {
    OfferAnimationEvent("SwordsAttack", [this] { SwordsAttack(); });
}
// Defined where PoolComponent is complete, which deleting the pool requires.
EnemyMegaSlimeBehavior::~EnemyMegaSlimeBehavior() = default;

void EnemyMegaSlimeBehavior::Awake() {
    EnemyBehavior::Awake();
    if (swordProjectilePrefab)
        swordsPool = std::make_unique<PoolComponent<EnemyMegaSlimeProjectileBehavior>>(*swordProjectilePrefab, 6);
}

void EnemyMegaSlimeBehavior::Play() {
    EnemyBehavior::Play();
    StartRoutine(Behaviour());
}

// With the defaults a round is 3 x 1 s of swords, 3 s walking, 2 x 1 s of summoning and 3 s
// walking, 11 s in all.
engine::Routine EnemyMegaSlimeBehavior::Behaviour() {
    while (IsAlive()) {
        SetMoving(false);
        for (int i = 0; i < swordsWavesCount; ++i) {
            // The charge clip raises the event that calls SwordsAttack; without an animator the
            // volley is started directly.
            if (animator) animator->SetTrigger("Charge");
            else SwordsAttack();
            co_await engine::WaitSeconds{durationBetweenSwordWaves};
        }
        SetMoving(true);
        co_await engine::WaitSeconds{movingDuration};
        SetMoving(false);
        for (int i = 0; i < spawningWavesCount; ++i) {
            // Not awaited, so the spacing is measured from start to start. If the warning lasts
            // longer than that spacing, waves overlap.
            StartRoutine(SummonWave());
            co_await engine::WaitSeconds{durationBetweenSpawning};
        }
        SetMoving(true);
        co_await engine::WaitSeconds{movingDuration};
    }
}

void EnemyMegaSlimeBehavior::SwordsAttack() {
    if (IsAlive()) StartRoutine(Volley());
}

engine::Routine EnemyMegaSlimeBehavior::Volley() {
    PlaySound(kThrowSound);
    for (size_t i = 0; i < swordSpawnPoints.size(); ++i) {
        // A missing sword still uses its 0.2 s slot, so the others keep their rhythm. Five spawn
        // points fill the default 1 s between charges; with more, volleys overlap.
        EnemyMegaSlimeProjectileBehavior* sword = swordsPool ? swordsPool->GetEntity() : nullptr;
        if (sword) {
            sword->Damage = StageDamageMultiplier() * swordDamage;
            const glm::vec3 p = swordSpawnPoints[i]->GetPosition();
            sword->Launch({p.x, p.y}, Stage());
            sword->onFinished.Subscribe(this, &EnemyMegaSlimeBehavior::OnSwordFinished);
            swords.push_back(sword);
        }
        co_await engine::WaitSeconds{kBetweenSwords};
    }
}

engine::Routine EnemyMegaSlimeBehavior::SummonWave() {
    if (spawningParticle) spawningParticle->Play();
    if (animator) animator->SetTrigger("Spawn");
    PlaySound(kSummonSound);
    // Holds this wave's circles alone, so overlapping waves do not summon on each other's marks.
    // The member list gathers the circles of all waves for Die.
    std::vector<engine::WeakRef<WarningCircleBehavior>> wave;
    for (int i = 0; i < spawnedEnemiesCount; ++i) {
        WarningCircleBehavior* circle = Stage() ? Stage()->TakeWarningCircle() : nullptr;
        // Without a circle there is no enemy either: if the stage gives 3 of 4, the wave brings 3.
        if (!circle) continue;
        const glm::vec2 p = bosses::ArenaPoint(0.5f);
        circle->GetTransform().SetPosition({p.x, p.y, 0});
        circle->Play(1, 0.3f, 100);
        wave.emplace_back(circle);
        warningCircles.emplace_back(circle);
    }
    co_await engine::WaitSeconds{durationBetweenWarningAndSpawning};
    for (const auto& ref : wave) {
        WarningCircleBehavior* circle = ref.Get();
        if (!circle) continue;
        // The position is read before the circle is put away, and a circle lost during the wait
        // summons nothing.
        if (Stage()) Stage()->SummonEnemy(spawnedEnemyType, glm::vec2(circle->GetTransform().GetPosition()));
        PutAway(circle);
        std::erase_if(warningCircles, [circle](const auto& r) { return r.Get() == circle; });
    }
    if (spawningParticle) spawningParticle->Stop(engine::ParticleStopBehavior::StopEmitting);
}

void EnemyMegaSlimeBehavior::OnSwordFinished(SimpleEnemyProjectileBehavior& sword) {
    sword.onFinished.Unsubscribe(this, &EnemyMegaSlimeBehavior::OnSwordFinished);
    // The cast holds because this handler is subscribed to swords alone, in Volley.
    std::erase(swords, static_cast<EnemyMegaSlimeProjectileBehavior*>(&sword));
}

void EnemyMegaSlimeBehavior::Die(bool flash) {
    if (IsDying()) return;
    EnemyBehavior::Die(flash);
    // Moved out first, so a sword that finishes during the loop cannot alter the vector being
    // walked.
    std::vector<EnemyMegaSlimeProjectileBehavior*> out = std::move(swords);
    swords.clear();
    for (EnemyMegaSlimeProjectileBehavior* s : out) {
        s->onFinished.Unsubscribe(this, &EnemyMegaSlimeBehavior::OnSwordFinished);
        s->Clear();
    }
    for (const auto& ref : warningCircles) PutAway(ref.Get());
    warningCircles.clear();
    // Ends pending Volley and SummonWave routines too, since they were started on this same
    // object; otherwise a wave could still summon after death.
    StopAllRoutines();
    if (spawningParticle) spawningParticle->Stop();
}

}  // namespace nf
