#pragma once
// SacredBladeAbilityBehavior: the sacred blade - the sword's slash series (SlashWeaponAbilityBehavior)
// where every slash also sends a wave straight out along the slash's own direction.
//
// The wave (pool "Blade Wave", 12 prepared; a SimplePlayerProjectileBehavior) starts at the player's
// centre with no knock-back and the level's waveDamage; its speed, lifetime and passing through enemies
// come from its template and the player's multipliers (Init). Its visual widens from nothing to full
// width over 0.25 s (sine out). Slashes come from the pool "Blade Slash" (6 prepared).
// Disable takes back the live waves as well as the slashes; Clear also destroys the slash copies at once,
// before the ability object goes. Both pools are destroyed with the component.
#include <memory>
#include <vector>

#include "game/abilities/SimplePlayerProjectileBehavior.h"
#include "game/abilities/weapons/SlashWeaponAbilityBehavior.h"
#include "game/abilities/weapons/WeaponData.h"

namespace nf {

class SacredBladeAbilityBehavior final : public SlashWeaponAbilityBehavior<SacredBladeAbilityData, SacredBladeAbilityLevel> {
    using Base = SlashWeaponAbilityBehavior<SacredBladeAbilityData, SacredBladeAbilityLevel>;

public:
    static constexpr const char* kSlashPoolName = "Blade Slash";
    static constexpr int kSlashPoolSize = 6;
    static constexpr const char* kWavePoolName = "Blade Wave";
    static constexpr int kWavePoolSize = 12;

    // ---- authored
    std::shared_ptr<const engine::Template> wavePrefab;  // carries a SimplePlayerProjectileBehavior

    const std::shared_ptr<const engine::Template>& WavePrefab() const { return wavePrefab; }

    void Clear() override;
    void Disable() override;

    int LiveWaveCount() const { return static_cast<int>(waves.size()); }
    int WaveCount() const { return waveCount; }
    PoolComponent<SimplePlayerProjectileBehavior>* WavePool() const { return wavePool.get(); }

protected:
    const char* SlashPoolName() const override { return kSlashPoolName; }
    int SlashPoolSize() const override { return kSlashPoolSize; }
    void OnSlash(int i, float angle) override;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnWaveFinished(SimplePlayerProjectileBehavior& wave);
    void Forget(SimplePlayerProjectileBehavior& wave);

    std::unique_ptr<PoolComponent<SimplePlayerProjectileBehavior>> wavePool;
    std::vector<engine::WeakRef<SimplePlayerProjectileBehavior>> waves;
    int waveCount = 0;
};

}  // namespace nf
