/*
 * Runs a boss as one looping coroutine that chases the player, makes a series of dashes, chases
 * again and then shoots honey mines. Each phase is awaited in turn, so phases do not overlap. A
 * dash first grows a warning line toward the player, then flies along the last aimed direction.
 * Mines are shot by an animation event, or by a timed loop when there is no animator, and both
 * ways go through Shoot. Live mines and their subscription ids sit in two parallel vectors that
 * have to change together.
 */
#include "game/enemy/bosses/QueenWaspBehavior.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "game/enemy/bosses/BossSupport.h"
#include "game/enemy/bosses/HoneyMineBehavior.h"
#include "game/services/BKMusic.h"
#include "game/services/PoolComponent.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace nf {

namespace {
constexpr int kMinePoolSize = 10;

void PlaySound(const char* path) {
    if (BKMusic* music = BKMusic::Instance()) music->PlaySound(path);
}
}  // namespace

QueenWaspBehavior::QueenWaspBehavior() { OfferAnimationEvent("Shoot", [this] { Shoot(); }); }
// Out of line so the mine pool is destroyed where its type is complete.
QueenWaspBehavior::~QueenWaspBehavior() = default;

void QueenWaspBehavior::Awake() {
    EnemyBehavior::Awake();
    if (minePrefab) minesPool = std::make_unique<PoolComponent<HoneyMineBehavior>>("Queen Wasp Honey Mine", *minePrefab, kMinePoolSize);
    if (chargeSprite) {
        // The authored rest position is saved once, because AimLine places the line relative to
        // it; measuring from the current position would add up the offsets frame by frame.
        lineBase = chargeSprite->GetTransform().GetLocalPosition();
        chargeSprite->SetEnabled(false);
    }
}

void QueenWaspBehavior::SetFlag(const char* name, bool value) {
    if (animator) animator->SetBool(name, value);
}

void QueenWaspBehavior::Play() {
    EnemyBehavior::Play();
    // Clears what an earlier run may have left, so the wasp starts with no warning, dash or attack
    // in progress.
    warning = dashing = shooting = false;
    placedMines = 0;
    if (chargeSprite) chargeSprite->SetEnabled(false);
    behaviorCoroutine = StartRoutine(Behaviour());
}

engine::Routine QueenWaspBehavior::Behaviour() {
    while (IsAlive()) {
        co_await Follow();
        // Each dash aims anew, with its own warning.
        for (int i = 0; i < chargesCount; ++i) co_await Dash();
        co_await Follow();
        co_await MinePhase();
    }
}

engine::Routine QueenWaspBehavior::Follow() {
    SetMovingToCustomPoint(false);
    SetMoving(true);
    co_await engine::WaitSeconds{followingPlayerDuration};
    SetMoving(false);
}

// Turns the wasp by the sign of its x scale and keeps the size: with scale -1.2 and x = 3 it
// becomes 1.2. An x of 0 keeps the present side. Nothing is changed during a squash.
void QueenWaspBehavior::FaceX(float x) {
    if (IsSquashing()) return;
    engine::Transform& t = GetTransform();
    glm::vec3 s = t.GetLocalScale();
    if ((x > 0 && s.x < 0) || (x < 0 && s.x > 0)) {
        s.x = -s.x;
        t.SetLocalScale(s);
    }
}

void QueenWaspBehavior::AimLine(glm::vec2 d, float length) {
    if (!chargeSprite) return;
    // The line is a child of the wasp: a flipped wasp mirrors it, so it is aimed in the wasp's own frame.
    const bool flipped = GetTransform().GetLocalScale().x < 0;
    const glm::vec2 local = flipped ? glm::vec2(-d.x, d.y) : d;
    engine::Transform& line = chargeSprite->GetTransform();
    // The line's length runs along its local y axis, so the angle is measured from up: (1, 0)
    // gives -90 degrees. For a flipped wasp aiming at (-1, 0) the local vector is (1, 0), and the
    // parent's mirroring turns it back to the left.
    line.SetLocalRotation(glm::degrees(std::atan2(-local.x, local.y)));
    line.SetLocalPosition(lineBase + glm::vec3(local * (length * 0.5f), 0));
    const glm::vec2 size = chargeSprite->GetSize();
    chargeSprite->SetSize({size.x, length});
}

engine::Routine QueenWaspBehavior::Dash() {
    SetMoving(false);
    warning = true;
    float time = 0;
    if (chargeSprite) chargeSprite->SetEnabled(true);
    glm::vec2 d{0, 0};
    while (time < chargeWarningDuration) {
        // Time advances before it is used, so the line has some length in its first frame. Halfway
        // through the warning it has half of chargeSpriteDistance, and the clamp keeps the last
        // frame from overshooting.
        time += engine::Time::DeltaTime();
        // Aimed from the wasp itself (the line's own centre moves as it grows).
        const glm::vec2 origin = glm::vec2(GetTransform().GetPosition());
        d = bosses::Normalised(bosses::PlayerPosition() - origin);
        // Before AimLine, which reads the sign of the scale that this call may flip.
        FaceX(d.x);
        AimLine(d, std::min(time / chargeWarningDuration, 1.f) * chargeSpriteDistance);
        co_await engine::NextFrame{};
    }
    warning = false;
    if (chargeSprite) chargeSprite->SetEnabled(false);
    // Fixed from here on: the dash does not steer, so a player who moves aside after the warning
    // is missed.
    dashDirection = d;
    SetFlag("IsCharging", true);
    dashing = true;
    PlaySound(kDashSound);
    time = 0;
    while (time < chargeMovementDuration) {
        const float dt = engine::Time::DeltaTime();
        const glm::vec3 p = GetTransform().GetPosition();
        const glm::vec2 candidate = glm::vec2(p) + dashDirection * (dt * chargeMovementSpeed);
        // A step the arena refuses is dropped, but its time still counts. A wasp at the fence
        // therefore waits there until the dash time is over.
        if (bosses::ArenaAccepts(candidate, fenceOffset)) GetTransform().SetPosition({candidate.x, candidate.y, 0});
        time += dt;
        co_await engine::NextFrame{};
    }
    dashing = false;
    SetFlag("IsCharging", false);
}

// The animated and the timed variant differ just in who calls Shoot; both go on once MinesPlaced
// reports true.
engine::Routine QueenWaspBehavior::MinePhase() {
    SetMoving(false);
    for (int attack = 0; attack < attacksCount; ++attack) {
        placedMines = 0;
        // Raised before the animator flag, because Shoot ignores events while it is false.
        shooting = true;
        SetFlag("IsShooting", true);
        if (animator) {
            co_await engine::WaitUntil{[this] { return MinesPlaced(); }};
        } else {
            while (!MinesPlaced()) {
                Shoot();
                co_await engine::WaitSeconds{kShootInterval};
            }
        }
        SetFlag("IsShooting", false);
        shooting = false;
        co_await engine::WaitSeconds{timeBetweenAttacks};
    }
    // The wasp kept its side while shooting, so it turns to the player before the next chase.
    FaceX(bosses::PlayerCenterPosition().x - GetTransform().GetPosition().x);
}

void QueenWaspBehavior::Shoot() {
    if (!shooting || MinesPlaced()) return;  // an event of a clip still blending out
    if (shootParticle) shootParticle->Play();
    // Counted before the pool is asked, so a shot for which no mine is available still counts
    // toward the attack.
    ++placedMines;
    if (!minesPool) return;
    HoneyMineBehavior* mine = minesPool->GetEntity();
    if (!mine) return;
    mine->Damage = mineDamageMultiplier * StageDamageMultiplier();
    // Falls back to the wasp's own position when no spawn point is set.
    const glm::vec3 from = mineSpawnPosition ? mineSpawnPosition->GetPosition() : GetTransform().GetPosition();
    const float facing = GetTransform().GetLocalScale().x < 0 ? -1.f : 1.f;
    mine->Spawn({from.x, from.y}, {facing, 0}, bosses::PlayerCenterPosition());
    // The id goes to the same index as its mine in activeMines, which is how OnMineExploded and
    // Die find the matching subscription.
    mineSubscriptions.push_back(mine->onExploded.Subscribe([this](HoneyMineBehavior& m) { OnMineExploded(m); }));
    activeMines.push_back(mine);
    PlaySound(kShotSound);
}

void QueenWaspBehavior::OnMineExploded(HoneyMineBehavior& mine) {
    for (size_t i = 0; i < activeMines.size(); ++i) {
        if (activeMines[i] != &mine) continue;
        mine.onExploded.Unsubscribe(mineSubscriptions[i]);
        activeMines.erase(activeMines.begin() + static_cast<std::ptrdiff_t>(i));
        mineSubscriptions.erase(mineSubscriptions.begin() + static_cast<std::ptrdiff_t>(i));
        // Stops at the match, as both vectors have just shifted and a mine is entered once per
        // shot.
        return;
    }
}

void QueenWaspBehavior::Die(bool flash) {
    if (IsDying()) return;
    // First, so no dash or mine attack resumes during the cleanup.
    StopAllRoutines();
    std::vector<HoneyMineBehavior*> mines;
    // Swapping leaves the members empty before any mine is cleared, and each handler is removed
    // ahead of its Clear, so no explosion signal reaches this wasp halfway through.
    mines.swap(activeMines);
    std::vector<uint64_t> ids;
    ids.swap(mineSubscriptions);
    for (size_t i = 0; i < mines.size(); ++i) {
        mines[i]->onExploded.Unsubscribe(ids[i]);
        mines[i]->Clear();
    }
    if (chargeSprite) chargeSprite->SetEnabled(false);
    warning = dashing = shooting = false;
    SetFlag("IsCharging", false);
    SetFlag("IsShooting", false);
    // The base class's death comes last, after the line, the flags and the mines are settled; the
    // IsDying check at the top makes a second call do nothing.
    EnemyBehavior::Die(flash);
}

}  // namespace nf
