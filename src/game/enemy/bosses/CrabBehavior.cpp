/*
 * Runs the crab boss as one looping routine: walk, spike stars, walk, burrowed chase. The attacks
 * switch movement, speed, animator flags and invulnerability on and back off in sequence, so a
 * routine cut short leaves them half set and Die has to undo what matters. Planted spikes are
 * listed in `spikes` until a delayed routine hides them or ClearSpikes removes them at death.
 */
#include "game/enemy/bosses/CrabBehavior.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "game/enemy/bosses/BossSupport.h"
#include "game/enemy/bosses/EarthSpikeBehavior.h"
#include "game/services/BKMusic.h"
#include "game/services/PoolComponent.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"

namespace nf {

namespace {
constexpr int kSpikePoolSize = 50;
constexpr float kArriveDistance = 0.2f;
constexpr float kSpikeHideDelay = 1.f;
constexpr float kBetweenStars = 0.3f;
constexpr float kAfterStars = 0.7f;
constexpr float kBurrowPause = 0.7f;
constexpr int kArms = 5;

void PlaySound(const char* path) {
    if (BKMusic* music = BKMusic::Instance()) music->PlaySound(path);
}
}  // namespace

CrabBehavior::CrabBehavior() { OfferAnimationEvent("ClawHit", [this] { ClawHit(); }); }
CrabBehavior::~CrabBehavior() = default;

float CrabBehavior::Distance(glm::vec2 a, glm::vec2 b) { return glm::length(a - b); }

void CrabBehavior::Awake() {
    EnemyBehavior::Awake();
    // Without a prefab there is no pool, and SpawnRing then plants nothing while the attack keeps
    // its timing.
    if (spikePrefab)
        spikesPool = std::make_unique<PoolComponent<EarthSpikeBehavior>>("Crab Earth Spike", *spikePrefab, kSpikePoolSize);
}

void CrabBehavior::SetFlag(const char* name, bool value) {
    if (animator) animator->SetBool(name, value);
}

// The flags are reset because a crab that died in mid-attack may have left them set.
void CrabBehavior::Play() {
    EnemyBehavior::Play();
    isHittingClaw = false;
    isBurrowed = false;
    behaviorCoroutine = StartRoutine(Behaviour());
}

engine::Routine CrabBehavior::Behaviour() {
    // Life is tested only between full cycles; a death inside one is handled by StopAllRoutines in
    // Die.
    while (IsAlive()) {
        co_await Movement();
        co_await SpikeAttack();
        co_await Movement();
        co_await BurrowAttack();
    }
}

engine::Routine CrabBehavior::Movement() {
    SetMoving(true);
    const glm::vec2 player = bosses::PlayerPosition();
    const glm::vec2 point = ChooseMovementPoint(player, kMovementDraws, [] { return bosses::ArenaPoint(1.f, 2.f); });
    SetMovingToCustomPoint(true, point);
    // Kept in a member rather than a local so that Arrived can read it through the crab alone.
    movementStarted = engine::Time::GetTime();
    // The wait captures only the crab (a larger capture would not fit the awaiter's inline storage).
    co_await engine::WaitUntil{[this] { return Arrived(); }};
    SetMoving(false);
    SetMovingToCustomPoint(false);
}

// The timeout ends the walk even when the point cannot be reached; otherwise the attack cycle
// would stall here.
bool CrabBehavior::Arrived() const {
    const glm::vec3 p = GetTransform().GetPosition();
    return Distance({p.x, p.y}, CustomPoint()) < kArriveDistance ||
           engine::Time::GetTime() - movementStarted > kMovementTimeout;
}

// Plants one spike per arm at the same distance from start. With five arms 72 degrees apart, an
// offset of (0, 3) and startAngle 0 put the first spike 3 units straight up. Points the arena
// rejects are skipped, so a ring may be partial. Each spike goes into `wave` for its timed hiding
// and into `spikes` for clearing at death.
void CrabBehavior::SpawnRing(glm::vec2 start, glm::vec2 offset, float startAngle, std::vector<EarthSpikeBehavior*>& wave) {
    if (!spikesPool) return;
    bool planted = false;
    for (int j = 0; j < kArms; ++j) {
        const glm::vec2 p = start + bosses::Rotate(offset, 72.f * static_cast<float>(j) + startAngle);
        if (!bosses::ArenaAccepts(p, {0.2f, 0.2f})) continue;
        EarthSpikeBehavior* spike = spikesPool->GetEntity();
        if (!spike) continue;
        spike->GetTransform().SetPosition({p.x, p.y, 0});
        spike->Damage = spikeDamage * StageDamageMultiplier();
        spike->Spawn(0, Stage() ? Stage()->TakeWarningCircle() : nullptr);
        wave.push_back(spike);
        spikes.push_back(spike);
        planted = true;
    }
    // One sound per ring, and none when no spike was planted.
    if (planted) PlaySound(kSpikeSound);
}

engine::Routine CrabBehavior::SpikeAttack() {
    SetMoving(false);
    SetFlag("Is Charging", true);
    isHittingClaw = true;
    // The count is compared as a float, so 2.5 gives three stars.
    for (int i = 0; static_cast<float>(i) < chargingWavesCount; ++i) {
        glm::vec2 start{GetTransform().GetPosition()};
        if (spikeStartPoint) start = glm::vec2(spikeStartPoint->GetPosition());
        // The arms reach one unit past the player and at least 3 units: a player 1 away gives 3, a
        // player 6 away gives 7.
        const float r = std::max(Distance(start, bosses::PlayerPosition()), 2.f) + 1.f;
        // A speed of 0 or less gives duration 0, so the loop below is skipped and progress never
        // divides by zero.
        const float duration = spikeSpeed > 0 ? r / spikeSpeed : 0.f;
        const float began = engine::Time::GetTime();
        float lastSpawn = began;
        // Each star is turned 24 degrees from the last; the fourth, at 72, lines up with the first
        // again.
        const float startAngle = 24.f * static_cast<float>(i);
        std::vector<EarthSpikeBehavior*> wave;
        // The arms grow from the start point for r / spikeSpeed seconds; a ring every timeBetweenSpikes.
        while (engine::Time::GetTime() - began < duration) {
            co_await engine::NextFrame{};
            const float now = engine::Time::GetTime();
            const float progress = std::min((now - began) / duration, 1.f);
            if (spikeStartPoint) spikeStartPoint->SetPosition({start.x, start.y + r * progress, 0});
            // At most one ring is planted per frame, and a slow frame does not make up for missed
            // ones.
            if (now > lastSpawn + timeBetweenSpikes) {
                lastSpawn = now;
                SpawnRing(start, {0, r * progress}, startAngle, wave);
            }
        }
        // The next star reads its start from this transform, so it must go back or that star would
        // begin at the tip of this one.
        if (spikeStartPoint) spikeStartPoint->SetPosition({start.x, start.y, 0});
        // Hiding runs in its own routine, so the next star can start after 0.3 s while this one
        // still stands for its 1 s.
        StartRoutine(HideWaveLater(std::move(wave)));
        co_await engine::WaitSeconds{kBetweenStars};
    }
    co_await engine::WaitSeconds{kAfterStars};
    SetFlag("Is Charging", false);
    isHittingClaw = false;
    SetMoving(true);
}

engine::Routine CrabBehavior::HideWaveLater(std::vector<EarthSpikeBehavior*> wave) {
    co_await engine::WaitSeconds{kSpikeHideDelay};
    for (EarthSpikeBehavior* spike : wave) {
        // Membership in `spikes` is the test for a spike still being out, so it is erased before
        // Hide and not handled twice.
        auto it = std::find(spikes.begin(), spikes.end(), spike);
        if (it == spikes.end()) continue;  // already cleared
        spikes.erase(it);
        spike->Hide();
    }
}

engine::Routine CrabBehavior::BurrowAttack() {
    SetFlag("Is Burrowed", true);
    isBurrowed = true;
    SetMoving(false);
    if (burrowingParticle) burrowingParticle->Play();
    PlaySound(kBurrowSound);
    co_await engine::WaitSeconds{kBurrowPause};
    // With the custom point off and movement on, the crab leaves its chosen destination and moves
    // at the burrowed speed set below.
    SetMovingToCustomPoint(false);
    SetMoving(true);
    SetInvulnerable(true);
    if (burrowingTrail) burrowingTrail->Play();
    // Saved before the change so that surfacing restores the speed the crab had, whatever it was.
    const float previousSpeed = Speed();
    SetSpeed(burrowedMoveSpeed);
    co_await engine::WaitSeconds{burrowedDuration};
    SetInvulnerable(false);
    SetMoving(false);
    SetFlag("Is Burrowed", false);
    isBurrowed = false;
    SetSpeed(previousSpeed);
    if (burrowingTrail) burrowingTrail->Stop(engine::ParticleStopBehavior::StopEmitting);
    PlaySound(kBurrowSound);
    co_await engine::WaitSeconds{kBurrowPause};
}

void CrabBehavior::ClawHit() {
    // The event can also fire outside the spike attack, where the flag suppresses the particles.
    if (hitParticle && isHittingClaw) hitParticle->Play();
}

void CrabBehavior::ClearSpikes() {
    for (EarthSpikeBehavior* spike : spikes) spike->Clear();
    spikes.clear();
}

// The routines stop first, so none can plant or hide spikes after the list is cleared.
// Invulnerability is lifted because a stopped BurrowAttack no longer does it. The IsDying test
// makes a repeated call harmless.
void CrabBehavior::Die(bool flash) {
    if (IsDying()) return;
    StopAllRoutines();
    ClearSpikes();
    SetInvulnerable(false);
    if (burrowingTrail) burrowingTrail->Stop();
    EnemyBehavior::Die(flash);
}

}  // namespace nf
