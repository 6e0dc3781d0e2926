/*
 * Sends waves along with the slashes of the base attack routine. The base calls OnSlash once a
 * slash is placed; that takes a wave from the pool, aims it and lists it in waves. A wave leaves
 * the list when onFinished reports its end, when its copy is reused, or when Disable takes all of
 * them back.
 */
#include "game/abilities/weapons/SacredBladeAbilityBehavior.h"

#include <algorithm>
#include <cmath>

namespace nf {

void SacredBladeAbilityBehavior::Awake() {
    // The slash pool is made first, so a missing wave template does not stop the slashes: wavePool
    // stays null and OnSlash returns early.
    Base::Awake();
    if (!wavePrefab) {
        engine::Log::Error("SacredBladeAbilityBehavior: no wave template; the blade's slashes send no waves");
        return;
    }
    wavePool = std::make_unique<PoolComponent<SimplePlayerProjectileBehavior>>(kWavePoolName, *wavePrefab, kWavePoolSize);
}

void SacredBladeAbilityBehavior::OnSlash(int, float angle) {
    const SacredBladeAbilityLevel* level = GetAbilityLevel();
    if (!wavePool || !level) return;
    SimplePlayerProjectileBehavior* wave = wavePool->GetEntity();
    if (!wave) return;
    Forget(*wave);  // the copy may still be listed from a use that ended off screen
    wave->SetKickBack(false);
    wave->SetDamageMultiplier(level->waveDamage);
    wave->SetDamageSource(static_cast<int32_t>(GetAbilityType()));
    // The angle arrives in degrees: 90 gives roughly (0, 1), straight up.
    const float radians = glm::radians(angle);
    const glm::vec2 direction(std::cos(radians), std::sin(radians));
    wave->Init(PlayerStats::CenterPosition(), direction);
    // Width grows from nothing (the visual's x runs across the flight); z stays 1 in this flat world.
    wave->ScaleRotatingPart(glm::vec3(0, 1, 1), glm::vec3(1, 1, 1));
    wave->onFinished.Subscribe(this, &SacredBladeAbilityBehavior::OnWaveFinished);
    waves.emplace_back(wave);
    ++waveCount;
}

void SacredBladeAbilityBehavior::OnWaveFinished(SimplePlayerProjectileBehavior& wave) { Forget(wave); }

// Drops the subscription and every entry for this copy, so OnSlash can list a reused wave afresh.
void SacredBladeAbilityBehavior::Forget(SimplePlayerProjectileBehavior& wave) {
    wave.onFinished.Unsubscribe(this, &SacredBladeAbilityBehavior::OnWaveFinished);
    const engine::WeakRef<SimplePlayerProjectileBehavior> ref(&wave);
    waves.erase(std::remove(waves.begin(), waves.end(), ref), waves.end());
}

void SacredBladeAbilityBehavior::Disable() {
    Base::Disable();
    std::vector<engine::WeakRef<SimplePlayerProjectileBehavior>> live;
    // Emptying the member first keeps the loop's list untouched by whatever w->Clear() sets off.
    live.swap(waves);
    for (const auto& ref : live) {
        SimplePlayerProjectileBehavior* w = ref.Get();
        if (!w) continue;
        w->onFinished.Unsubscribe(this, &SacredBladeAbilityBehavior::OnWaveFinished);
        if (w->GetGameObject().ActiveSelf()) w->Clear();
    }
}

void SacredBladeAbilityBehavior::Clear() {
    Disable();
    DestroySlashPool();
    // Bypasses Base::Clear, which would call Disable a second time.
    AbilityBehavior::Clear();
}

void SacredBladeAbilityBehavior::OnDestroy() {
    // Unsubscribes before the pool goes, so a wave being destroyed does not call back into this
    // component.
    for (const auto& ref : waves)
        if (SimplePlayerProjectileBehavior* w = ref.Get())
            w->onFinished.Unsubscribe(this, &SacredBladeAbilityBehavior::OnWaveFinished);
    waves.clear();
    if (wavePool) wavePool->Destroy();
    Base::OnDestroy();
}

}  // namespace nf
