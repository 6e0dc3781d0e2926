/*
 * Launches pooled projectiles from the player's centre and looks after them until they go back.
 * Each component builds its pool in Awake, takes projectiles from it when it is initialised, given
 * a level or woken by its routine, and keeps only weak references, which are checked before use.
 * Shards get their numbers at launch and then move themselves; stars have no motion of their own
 * and are positioned here after every frame. The timed abilities run one routine at a time, so the
 * old one is stopped and its projectiles dropped before the next starts.
 */
#include "game/abilities/bouncing/BouncingAbilityBehaviors.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "game/abilities/AbilitySound.h"
#include "game/abilities/PlayerStats.h"
#include "game/services/EasingExtensions.h"
#include "game/services/EasingManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace nf {

namespace {

template <class T>
std::unique_ptr<PoolComponent<T>> MakePool(const std::shared_ptr<const engine::Template>& prefab, const char* name,
                                           int size, const engine::GameObject& owner) {
    // A missing template leaves the owner without a pool rather than failing. Every use of a pool
    // in this file therefore has to allow for null.
    if (!prefab) {
        engine::Log::Error("{}: no projectile template; the ability cannot fire", owner.GetName());
        return nullptr;
    }
    return std::make_unique<PoolComponent<T>>(name, *prefab, size);
}

// One shard out of the pool, on the player's centre, heading somewhere at random.
IceShardProjectileBehavior* LaunchShard(PoolComponent<IceShardProjectileBehavior>& pool, float size, float damage,
                                        float speed, int32_t source) {
    // The pool may have nothing to give; callers skip the null and launch the rest.
    IceShardProjectileBehavior* shard = pool.GetEntity();
    if (!shard) return nullptr;
    shard->Init();
    shard->GetTransform().SetPosition(glm::vec3(PlayerStats::CenterPosition(), 0));
    // SizeMultiplier is applied once in here, so a later change to it does not resize a shard in
    // flight. The speed multiplier is read every frame by the shard's Move.
    shard->SetData(size, damage, speed);
    shard->SetDirection(CameraSpaceProjectile::RandomPlanarDirection());
    shard->SetDamageSource(source);
    return shard;
}

}  // namespace

// [SECTION] ice shards

void IceShardAbilityBehavior::Awake() {
    projectilePool = MakePool<IceShardProjectileBehavior>(iceShardPrefab, kPoolName, kPoolSize, GetGameObject());
}

// The list is only forgotten, without switching the shards off, because their pool is destroyed
// right after.
void IceShardAbilityBehavior::OnDestroy() {
    projectiles.clear();
    if (projectilePool) projectilePool->Destroy();
    Base::OnDestroy();
}

void IceShardAbilityBehavior::SetAbilityLevel(int levelId) {
    Base::SetAbilityLevel(levelId);
    // An id that yields no level returns before Disable, so the shards and the routine already
    // running are left alone.
    if (!GetAbilityLevel()) return;
    Disable();
    abilityCoroutine = StartRoutine(AbilityRoutine());
}

void IceShardAbilityBehavior::Clear() {
    Disable();
    Base::Clear();
}

void IceShardAbilityBehavior::Disable() {
    // Every batch goes at once: a batch timer left behind would later take back a shard that a newer
    // batch has taken out of the pool again.
    for (const LiveShard& live : projectiles)
        if (IceShardProjectileBehavior* shard = live.shard.Get()) shard->GetGameObject().SetActive(false);
    projectiles.clear();
    StopRoutine(abilityCoroutine);
}

// Skips shards that no longer exist, so the result can be shorter than LiveShardCount until the
// next Update drops their entries.
std::vector<IceShardProjectileBehavior*> IceShardAbilityBehavior::LiveShards() const {
    std::vector<IceShardProjectileBehavior*> out;
    for (const LiveShard& live : projectiles)
        if (IceShardProjectileBehavior* shard = live.shard.Get()) out.push_back(shard);
    return out;
}

engine::Routine IceShardAbilityBehavior::AbilityRoutine() {
    // The loop has no exit of its own; Disable is what ends it.
    while (true) {
        SpawnBatch();
        const IceShardAbilityLevel* level = GetAbilityLevel();
        // The wait does not depend on the lifetime. With a cooldown of 2, a lifetime of 3 and
        // multipliers of 1, the batch from second 0 is still out when the second one leaves at 2,
        // and goes back at 3. Without a level the routine tries again after about a second instead
        // of ending.
        co_await engine::WaitSeconds{(level ? level->abilityCooldown : 1.0f) * PlayerStats::CooldownMultiplier()};
    }
}

void IceShardAbilityBehavior::SpawnBatch() {
    const IceShardAbilityLevel* level = GetAbilityLevel();
    if (!level || !projectilePool) return;
    // One expiry for the whole batch, fixed at launch: at game time 10, a lifetime of 3 and a
    // multiplier of 1.5 give 14.5, whatever the multiplier does later.
    const float expiresAt = engine::Time::GetTime() + level->projectileLifetime * PlayerStats::DurationMultiplier();
    const auto source = static_cast<int32_t>(GetAbilityType());
    for (int i = 0; i < level->projectilesCount; ++i) {
        IceShardProjectileBehavior* shard =
            LaunchShard(*projectilePool, level->projectileSize, level->damage, level->projectileSpeed, source);
        if (shard) projectiles.push_back(LiveShard{engine::WeakRef<IceShardProjectileBehavior>(shard), expiresAt});
    }
    ++batchCount;
    PlayAbilitySound(kSound);
}

void IceShardAbilityBehavior::Update() {
    // A batch's time is game time: it stands still while the game is paused.
    const float now = engine::Time::GetTime();
    // Drops entries whose shard is gone as well as expired ones. A shard is switched off in the
    // same pass that forgets it, so Disable cannot later touch one that has been handed out again.
    std::erase_if(projectiles, [now](const LiveShard& live) {
        IceShardProjectileBehavior* shard = live.shard.Get();
        if (!shard) return true;
        if (now < live.expiresAt) return false;
        shard->GetGameObject().SetActive(false);
        return true;
    });
}

// [SECTION] silver stakes

void SilverStakesAbilityBehavior::Awake() {
    projectilePool = MakePool<IceShardProjectileBehavior>(silverShardPrefab, kPoolName, kPoolSize, GetGameObject());
}

void SilverStakesAbilityBehavior::OnDestroy() {
    projectiles.clear();
    if (projectilePool) projectilePool->Destroy();
    Base::OnDestroy();
}

void SilverStakesAbilityBehavior::Init(const std::shared_ptr<AbilityData>& data, int levelId) {
    // Takes back the shards of an earlier Init, so initialising twice does not double them.
    Disable();
    Base::Init(data, levelId);
    // Read only after Base::Init, which is given the data and the level id.
    const SilverStakesAbilityLevel* level = GetAbilityLevel();
    if (!level || !projectilePool) return;
    const auto source = static_cast<int32_t>(GetAbilityType());
    for (int i = 0; i < level->projectilesCount; ++i)
        if (IceShardProjectileBehavior* shard = LaunchShard(*projectilePool, level->projectileSize, level->damage,
                                                            level->projectileSpeed, source))
            projectiles.emplace_back(shard);
    PlayAbilitySound(kSound);
}

void SilverStakesAbilityBehavior::Clear() {
    Disable();
    Base::Clear();
}

void SilverStakesAbilityBehavior::Disable() {
    for (const auto& ref : projectiles)
        if (IceShardProjectileBehavior* shard = ref.Get()) shard->GetGameObject().SetActive(false);
    projectiles.clear();
}

// [SECTION] star orbits

template <class TData, class TLevel>
void StarOrbitAbilityBehavior<TData, TLevel>::Awake() {
    projectilesPool = MakePool<ShootingStarProjectile>(starPrefab, PoolName(), 6, this->GetGameObject());
}

template <class TData, class TLevel>
void StarOrbitAbilityBehavior<TData, TLevel>::OnDestroy() {
    EasingExtensions::StopIfExists(radiusEasing);
    stars.clear();
    DestroyPool();
    Base::OnDestroy();
}

template <class TData, class TLevel>
void StarOrbitAbilityBehavior<TData, TLevel>::DestroyPool() {
    if (projectilesPool) projectilesPool->Destroy();
}

// Star Clear stops the scaling, restores full scale and switches the star off at once, unlike
// Hide, which shrinks it first.
template <class TData, class TLevel>
void StarOrbitAbilityBehavior<TData, TLevel>::ClearStars() {
    for (const auto& ref : stars)
        if (ShootingStarProjectile* star = ref.Get()) star->Clear();
    stars.clear();
}

// Appends to the list, so callers empty it first; leftover entries would take up slots on the
// orbit.
template <class TData, class TLevel>
void StarOrbitAbilityBehavior<TData, TLevel>::SpawnStars(int count, float damage) {
    if (!projectilesPool) return;
    const auto source = static_cast<int32_t>(this->GetAbilityType());
    for (int i = 0; i < count; ++i) {
        ShootingStarProjectile* star = projectilesPool->GetEntity();
        // A star the pool cannot give leaves no gap, because spacing follows the list: 3 asked for
        // and 2 received stand 180 degrees apart.
        if (!star) continue;
        star->Init();
        star->SetKickBack(true);
        star->SetDamageMultiplier(damage);
        star->SetDamageSource(source);
        star->Spawn();
        stars.emplace_back(star);
    }
    // The stars are placed at once, so none is seen for a frame where its pool left it.
    PlaceStars();
    if (count > 0) PlayAbilitySound(kSound);
}

template <class TData, class TLevel>
void StarOrbitAbilityBehavior<TData, TLevel>::EaseRadius(float from, float to) {
    // Two easings alive together would both write radiusMultiplier.
    EasingExtensions::StopIfExists(radiusEasing);
    // Set at once, so a placement before the easing's first step does not use the old value. The
    // stars themselves move only at the next PlaceStars.
    radiusMultiplier = from;
    radiusEasing = EasingManager::For(this)
                       .DoFloat(from, to, kFlyOutDuration,
                                [self = engine::WeakRef<StarOrbitAbilityBehavior>(this)](float v) {
                                    if (auto* a = self.Get()) a->radiusMultiplier = v;
                                })
                       .SetEasing(EasingType::SineOut);
}

template <class TData, class TLevel>
void StarOrbitAbilityBehavior<TData, TLevel>::LateUpdate() {
    // The angle turns even while no stars are out, so a new set starts wherever it has got to.
    // fmod keeps the sign: at -359, a step of -3.2 gives -362.2, which wraps to -2.2.
    if (const TLevel* level = this->GetAbilityLevel())
        angle = std::fmod(angle + level->angularSpeed * PlayerStats::ProjectileSpeedMultiplier() * engine::Time::DeltaTime(),
                          360.0f);
    PlaceStars();
}

template <class TData, class TLevel>
void StarOrbitAbilityBehavior<TData, TLevel>::PlaceStars() {
    const glm::vec2 centre = PlayerStats::CenterPosition();
    // The ability's object follows the player even with no level or no stars.
    this->GetTransform().SetPosition(glm::vec3(centre, 0));
    const TLevel* level = this->GetAbilityLevel();
    if (!level || stars.empty()) return;
    // Lost stars still count here, so the others keep their places: of 3 stars with the middle one
    // gone, the rest stay 240 degrees apart by index.
    const float n = static_cast<float>(stars.size());
    const float distance = level->radius * radiusMultiplier * PlayerStats::SizeMultiplier();
    for (size_t i = 0; i < stars.size(); ++i) {
        ShootingStarProjectile* star = stars[i].Get();
        if (!star) continue;
        // With 2 stars and angle -90, star 0 is at -90, offset (1, 0), to the right; star 1 is at
        // 90, offset (-1, 0), to the left.
        const float a = glm::radians(360.0f / n * static_cast<float>(i) + angle);
        // The up axis turned counter-clockwise by a.
        const glm::vec2 offset(-std::sin(a), std::cos(a));
        star->GetTransform().SetPosition(glm::vec3(centre + offset * distance, 0));
    }
}

// The template's member bodies live in this source file, so each data and level pair in use must
// be instantiated here or it will not link.
template class StarOrbitAbilityBehavior<ShootingStarAbilityData, ShootingStartAbilityLevel>;
template class StarOrbitAbilityBehavior<VoidStarAbilityData, VoidStartAbilityLevel>;

// [SECTION] shooting stars

void ShootingStarsAbilityBehavior::SetAbilityLevel(int levelId) {
    Base::SetAbilityLevel(levelId);
    if (!GetAbilityLevel()) return;
    // Stopped before the stars are cleared, so the old cycle cannot hide or forget the new cycle's
    // stars.
    StopRoutine(abilityCoroutine);
    ClearStars();
    abilityCoroutine = StartRoutine(AbilityRoutine());
}

void ShootingStarsAbilityBehavior::Clear() {
    StopRoutine(abilityCoroutine);
    ClearStars();
    DestroyPool();
    Base::Clear();
}

engine::Routine ShootingStarsAbilityBehavior::AbilityRoutine() {
    while (true) {
        const ShootingStartAbilityLevel* level = GetAbilityLevel();
        if (!level) co_return;
        // Both times are fixed for the whole cycle; a multiplier that changes midway counts from
        // the next one.
        const float lifetime = level->projectileLifetime * PlayerStats::DurationMultiplier();
        const float cooldown = level->abilityCooldown * PlayerStats::CooldownMultiplier();
        SpawnStars(level->projectilesCount, level->damage);
        EaseRadius(0, 1);
        co_await engine::WaitSeconds{lifetime - kFlyOutDuration};
        // Hidden stars stay in the list, since PlaceStars must carry them inward while they
        // shrink.
        for (const auto& ref : stars)
            if (ShootingStarProjectile* star = ref.Get()) star->Hide();
        EaseRadius(1, 0);
        // The shrinking happens inside this wait. Lifetime 3 and cooldown 4 hide the stars at 2.5
        // s, wait 1 s and start again at 3.5 s. With lifetime 4.5 the difference is negative, and
        // the 0.5 s floor leaves time to shrink.
        co_await engine::WaitSeconds{std::max(cooldown - lifetime, kFlyOutDuration)};
        // The stars have put themselves back in the pool by now (their hide is as long as the shortest wait).
        stars.clear();
    }
}

// [SECTION] void star

void VoidStarAbilityBehavior::SetAbilityLevel(int levelId) {
    Base::SetAbilityLevel(levelId);
    const VoidStartAbilityLevel* level = GetAbilityLevel();
    if (!level) return;
    // Count and damage reach the stars only in SpawnStars, so an upgrade has to replace them. The
    // angle carries over.
    ClearStars();
    SpawnStars(level->projectilesCount, level->damage);
    EaseRadius(0, 1);
}

void VoidStarAbilityBehavior::Clear() {
    ClearStars();
    DestroyPool();
    Base::Clear();
}

}  // namespace nf
