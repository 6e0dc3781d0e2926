/*
 * Drives a boss through two routines that overlap in time and meet only in shared state.
 * HoleRoutine fills blackHoles, raises holesActive and summons the shades; TeleportRoutine reads
 * the same list to choose a landing point and to fire rings. Two flags form the handshake between
 * them: a charge starts only while holesActive is set, and the holes are not closed while charging
 * is set. Die stops both routines before it takes the holes, shots and shades away.
 */
#include "game/enemy/bosses/VoidBehavior.h"

#include <algorithm>

#include "game/enemy/SimpleEnemyProjectileBehavior.h"
#include "game/enemy/bosses/BossSupport.h"
#include "game/enemy/bosses/VoidBlackHoleBehavior.h"
#include "game/services/BKMusic.h"
#include "game/services/PoolComponent.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace nf {

namespace {
constexpr int kHolePoolSize = 5;
constexpr int kProjectilePoolSize = 5;

void PlaySound(const char* path) {
    if (BKMusic* music = BKMusic::Instance()) music->PlaySound(path);
}
}  // namespace

VoidBehavior::VoidBehavior() { OfferAnimationEvent("Teleport", [this] { Teleport(); }); }
// Defined here because destroying the unique_ptr pools needs the complete PoolComponent type,
// which the header only declares.
VoidBehavior::~VoidBehavior() = default;

void VoidBehavior::Awake() {
    EnemyBehavior::Awake();
    if (blackHolePrefab)
        blackHolesPool = std::make_unique<PoolComponent<VoidBlackHoleBehavior>>("Void Black Hole", *blackHolePrefab, kHolePoolSize);
    if (projectilePrefab)
        projectilesPool = std::make_unique<PoolComponent<SimpleEnemyProjectileBehavior>>("Void Projectile", *projectilePrefab,
                                                                                         kProjectilePoolSize);
}

void VoidBehavior::Play() {
    EnemyBehavior::Play();
    SetMoving(false);
    // The flags are cleared before the routines start, so neither routine acts on a value left
    // from an earlier run.
    holesActive = false;
    charging = false;
    isTeleporting = false;
    behaviorCoroutine = StartRoutine(HoleRoutine());
    teleportCoroutine = StartRoutine(TeleportRoutine());
}

std::vector<EnemyBehavior*> VoidBehavior::Shades() const {
    std::vector<EnemyBehavior*> out;
    for (const Shade& s : shades)
        if (EnemyBehavior* e = s.enemy.Get()) out.push_back(e);
    return out;
}

void VoidBehavior::SetChargingFlag(bool value) {
    if (animator) animator->SetBool("Is Charging", value);
}

// Counted from Play, the holes become active at 0.5 s (five waits of 0.1 s) and the last shade is
// due at 10.5 s (2 s, then four gaps of 2 s). A charge begun at 9 s lasts three waits of 0.6 s, to
// about 10.8 s, so closing is held back until then.
engine::Routine VoidBehavior::HoleRoutine() {
    while (true) {
        for (int i = 0; i < kHoles; ++i) {
            OpenHole();
            co_await engine::WaitSeconds{kBetweenHoles};
        }
        if (!blackHoles.empty()) PlaySound(kHoleSound);
        holesActive = true;
        co_await engine::WaitSeconds{kBeforeShades};
        for (int i = 0; i < kShades; ++i) {
            SpawnShade(i);
            if (i < kShades - 1) co_await engine::WaitSeconds{kBetweenShades};
        }
        co_await engine::WaitUntil{[this] { return IsNotCharging(); }};
        holesActive = false;
        for (VoidBlackHoleBehavior* hole : blackHoles) hole->Hide();
        // The list is emptied while the holes may still be playing their closing animation; from
        // here on they no longer block a teleport and get no order to charge.
        blackHoles.clear();
        co_await engine::WaitSeconds{kAfterHiding};
    }
}

void VoidBehavior::OpenHole() {
    if (!blackHolesPool) return;
    VoidBlackHoleBehavior* hole = blackHolesPool->GetEntity();
    if (!hole) return;
    hole->Damage = blackHoleDamage * StageDamageMultiplier();
    const glm::vec3 self = GetTransform().GetPosition();
    const glm::vec2 player = bosses::PlayerPosition();
    // The pooled hole itself is moved to each candidate point, because both tests measure with its
    // own bounds. It joins blackHoles only once accepted, so it is not compared with itself.
    for (int attempt = 0; attempt < kPlaceTries; ++attempt) {
        const glm::vec2 p = bosses::ArenaPoint(1.f);
        hole->GetTransform().SetPosition({p.x, p.y, 0});
        if (hole->Contains({self.x, self.y}) || hole->Contains(player)) continue;
        const bool overlaps = std::any_of(blackHoles.begin(), blackHoles.end(),
                                          [hole](const VoidBlackHoleBehavior* other) { return hole->Intersects(*other); });
        if (overlaps) continue;
        blackHoles.push_back(hole);
        return;
    }
    hole->GetGameObject().SetActive(false);  // no room this time
}

void VoidBehavior::SpawnShade(int index) {
    if (blackHoles.empty() || !Stage()) return;
    // The empty check above keeps the modulo from dividing by zero. With three open holes, shades
    // 0 to 4 come from holes 0, 1, 2, 0, 1.
    const glm::vec3 at = blackHoles[static_cast<size_t>(index) % blackHoles.size()]->GetTransform().GetPosition();
    EnemyBehavior* shade = Stage()->SummonEnemy(EnemyType::Shade, {at.x, at.y});
    if (!shade) return;
    const uint64_t id = shade->onEnemyDied.Subscribe([this](EnemyBehavior& e) { OnShadeDied(e); });
    shades.push_back({engine::WeakRef<EnemyBehavior>(shade), id});
}

void VoidBehavior::OnShadeDied(EnemyBehavior& shade) {
    for (size_t i = 0; i < shades.size(); ++i) {
        if (shades[i].enemy.Get() != &shade) continue;
        shade.onEnemyDied.Unsubscribe(shades[i].subscription);
        shades.erase(shades.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

engine::Routine VoidBehavior::TeleportRoutine() {
    while (true) {
        co_await engine::WaitSeconds{kBeforeTeleport};
        for (int attempt = 0; attempt < kTeleportTries; ++attempt) {
            const glm::vec2 p = bosses::ArenaPoint(1.f);
            const bool inHole = std::any_of(blackHoles.begin(), blackHoles.end(),
                                            [p](const VoidBlackHoleBehavior* hole) { return hole->Contains(p); });
            if (inHole) continue;
            // Destination and flag must be set before the trigger: Teleport does nothing unless
            // isTeleporting is set, and without an animator it runs at once.
            teleportDestination = p;
            isTeleporting = true;
            PlaySound(kTeleportSound);
            if (animator) animator->SetTrigger("Teleport");
            else Teleport();
            break;
        }
        co_await engine::WaitSeconds{kBeforeCharge};
        // With no active holes the charge is skipped, and the loop starts over with the full wait
        // before the next teleport.
        if (!holesActive) continue;
        charging = true;
        SetChargingFlag(true);
        for (int i = 0; i < kCharges; ++i) {
            if (i > 0) co_await engine::WaitSeconds{kBetweenCharges};
            if (projectilesPool)
                for (VoidBlackHoleBehavior* hole : blackHoles) hole->Charge(*projectilesPool, StageDamageMultiplier());
            if (!blackHoles.empty()) PlaySound(kRingSound);
        }
        // Each hole fires only some time after its order, so charging stays set for one more gap
        // to keep the holes from being closed right after the last order.
        co_await engine::WaitSeconds{kBetweenCharges};
        SetChargingFlag(false);
        charging = false;
    }
}

void VoidBehavior::Teleport() {
    // Only the first event of a pending teleport moves the void; a repeated or stray one finds the
    // flag cleared.
    if (!isTeleporting) return;
    isTeleporting = false;
    GetTransform().SetPosition({teleportDestination.x, teleportDestination.y, 0});
}

void VoidBehavior::Die(bool flash) {
    if (IsDying()) return;
    StopAllRoutines();
    // Every hole goes, the closing ones too, with every shot still flying.
    blackHoles.clear();
    if (blackHolesPool)
        for (int i = 0; i < blackHolesPool->Count(); ++i)
            if (VoidBlackHoleBehavior* hole = blackHolesPool->EntityAt(i)) hole->Clear();
    if (projectilesPool) projectilesPool->DisableAllEntities();
    std::vector<Shade> living;
    // The list is moved out first and each handler is removed before Kill, so these deaths do not
    // reach OnShadeDied while the loop runs.
    living.swap(shades);
    for (Shade& s : living)
        if (EnemyBehavior* shade = s.enemy.Get()) {
            shade->onEnemyDied.Unsubscribe(s.subscription);
            shade->Kill();
        }
    holesActive = false;
    charging = false;
    isTeleporting = false;
    SetChargingFlag(false);
    EnemyBehavior::Die(flash);
}

}  // namespace nf
