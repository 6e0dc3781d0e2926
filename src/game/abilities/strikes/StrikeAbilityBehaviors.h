#pragma once
// The lightning and mine abilities: they hit without a flying projectile of their own. Their routine
// starts in Init and runs for as long as the ability is held, reading the level in force at every step,
// so an upgrade changes counts and damage from the next strike or placement without a restart.
//
// Strikes (LightningAmuletAbilityBehavior, ThunderRingAbilityBehavior), in game time: each strike of a
// series is preceded by durationBetweenHits; a series has lightningsCount strikes; after it the routine
// waits abilityCooldown x CooldownMultiplier - durationBetweenHits, so one series starts the scaled
// cooldown after the last began. A strike takes a random living enemy the camera sees (asked of the
// stage) and shows its bolt there; the enemy takes damage x the player's damage. The amulet's splash then
// hurts every other living enemy within additionalDamageRadius of it with additionalDamage (never the
// struck one a second time). The thunder ring has no splash; from every strike point it releases
// ballLightningCount balls evenly around a random starting angle in [0, 180), each a straight projectile
// with ballDamage and no knock-back. Without a visible enemy the bolt strikes beside the character (up
// and to the left) and hurts nobody, and the ring still releases its balls from there. A bolt shows for
// 1 s and goes back to its pool by itself; Clear() stops the routine and destroys the pools.
//
// Mines (MagicRuneAbilityBehavior, SpikyTrapAbilityBehavior): minesCount mines at once when acquired,
// then every abilityCooldown x CooldownMultiplier s, each at the player's centre + a random direction x
// mineSpawnRadius x [0.9, 1.1]. A placed mine keeps the level it was placed with (see MineBehavior).
// Mines already placed stay when the ability goes (an evolution takes the rune away) and explode as
// usual; the spiky trap's spike pool lives as long as a mine that may throw from it.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "game/abilities/AbilityBehavior.h"
#include "game/abilities/IAbilityStage.h"
#include "game/abilities/PlayerStats.h"
#include "game/abilities/strikes/StrikeAbilityData.h"
#include "platform/render/SpriteRenderer.h"
#include "game/abilities/SimplePlayerProjectileBehavior.h"
#include "game/abilities/launched/AbilityFx.h"
#include "game/services/PoolComponent.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"

namespace engine {
class CircleCollider2D;
}

namespace nf {

class EnemyBehavior;

// [SECTION] mines

// A mine on the field (the rune's and, with spikes, the trap's). SetData(level values): scale s =
// mineSize x SizeMultiplier; the trigger covers mineTriggerRadius world units whatever the scale; damage
// multiplier and radius (mineDamageRadius x SizeMultiplier) kept; visuals shown; the trigger armed 0.2 s
// later (an enemy already inside then sets it off); mineLifetime s later it explodes by itself.
// Explode(), once: trigger off, visuals hidden, every living enemy within the radius takes the damage,
// the explosion plays, spikes (when it has any) fly out evenly around a random angle in [0, 180); 1 s
// later the mine goes back to its pool.
class MineBehavior : public engine::Component {
public:
    static constexpr float kArmingDelay = 0.2f;
    static constexpr float kExplosionTime = 1.0f;

    struct Settings {
        float mineSize = 1, mineTriggerRadius = 1, mineDamageRadius = 1, mineLifetime = 10, damage = 10;
        int32_t spikesCount = 0;
        float spikeDamage = 0;
    };

    // ---- authored
    engine::CircleCollider2D* mineTriggerCollider = nullptr;
    engine::GameObject* mineVisuals = nullptr;
    FlipbookEffect* explosionParticle = nullptr;

    float DamageMultiplier = 1;
    float DamageRadius = 1;
    int32_t damageSource = -1;
    IAbilityStage* stage = nullptr;

    void SetData(const Settings& settings, std::shared_ptr<PoolComponent<SimplePlayerProjectileBehavior>> spikesPool = nullptr);
    void Explode();
    bool IsArmed() const { return state == State::Armed; }
    bool IsPlaced() const { return state == State::Placed || state == State::Armed; }
    bool HasExploded() const { return state == State::Exploded; }
    int SpikesCount() const { return spikesCount; }

protected:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    enum class State { Idle, Placed, Armed, Exploded };
    State state = State::Idle;
    float elapsed = 0, lifetime = 0;
    int32_t spikesCount = 0;
    float spikeDamageMultiplier = 0;
    std::shared_ptr<PoolComponent<SimplePlayerProjectileBehavior>> spikesPool;
    std::vector<EnemyBehavior*> hits;
};

class MagicRuneMineBehavior final : public MineBehavior {};
class SpikyTrapBehavior final : public MineBehavior {};

template <class TData, class TLevel, class TMine>
class MineAbilityBehavior : public AbilityBehavior<TData, TLevel> {
    using Base = AbilityBehavior<TData, TLevel>;

public:
    // ---- authored
    std::shared_ptr<const engine::Template> minePrefab;  // carries a TMine

    void Init(const std::shared_ptr<AbilityData>& data, int levelId) override {
        Base::Init(data, levelId);
        if (!this->GetAbilityLevel()) return;
        this->StopRoutine(routine);
        routine = this->StartRoutine(MineRoutine());
    }

    int PlacedCount() const { return placedCount; }
    PoolComponent<TMine>* MinePool() const { return minePool.get(); }

protected:
    virtual const char* PoolName() const = 0;
    virtual MineBehavior::Settings SettingsOf(const TLevel& level) const = 0;
    virtual std::shared_ptr<PoolComponent<SimplePlayerProjectileBehavior>> Spikes() const { return nullptr; }

    void Awake() override {
        if (!minePrefab) {
            engine::Log::Error("{}: no mine template; the ability places nothing", this->GetGameObject().GetName());
            return;
        }
        minePool = std::make_unique<PoolComponent<TMine>>(PoolName(), *minePrefab, 6);
    }

private:
    static engine::Routine Wait(float seconds) {
        if (seconds > 0) co_await engine::WaitSeconds{seconds};
        else co_await engine::NextFrame{};
    }

    engine::Routine MineRoutine() {
        while (true) {
            const TLevel* level = this->GetAbilityLevel();
            if (!level) co_return;
            for (int i = 0; i < level->minesCount; ++i) Place(*level);
            co_await Wait(level->abilityCooldown * PlayerStats::CooldownMultiplier());
        }
    }

    void Place(const TLevel& level) {
        if (!minePool) return;
        TMine* mine = minePool->GetEntity();
        if (!mine) return;
        const glm::vec2 direction = RandomPlanarDirection();
        const glm::vec2 at = PlayerStats::CenterPosition() +
                             direction * (level.mineSpawnRadius * engine::Random::Range(0.9f, 1.1f));
        mine->GetTransform().SetPosition(glm::vec3(at, 0));
        mine->damageSource = static_cast<int32_t>(this->GetAbilityType());
        mine->stage = this->Stage();
        mine->SetData(SettingsOf(level), Spikes());
        ++placedCount;
    }

    // Not destroyed with the ability: placed mines stay until they have exploded.
    std::unique_ptr<PoolComponent<TMine>> minePool;
    engine::RoutineHandle routine;
    int placedCount = 0;
};

class MagicRuneAbilityBehavior final
    : public MineAbilityBehavior<MagicRuneAbilityData, MagicRuneAbilityLevel, MagicRuneMineBehavior> {
public:
    static constexpr const char* kPoolName = "Magic Rune Ability";

protected:
    const char* PoolName() const override { return kPoolName; }
    MineBehavior::Settings SettingsOf(const MagicRuneAbilityLevel& l) const override {
        return {l.mineSize, l.mineTriggerRadius, l.mineDamageRadius, l.mineLifetime, l.damage, 0, 0};
    }
};

class SpikyTrapAbilityBehavior final
    : public MineAbilityBehavior<SpikyTrapAbilityData, SpikyTrapAbilityLevel, SpikyTrapBehavior> {
public:
    static constexpr const char* kPoolName = "Spiky Trap Mine";
    static constexpr const char* kSpikePoolName = "Spiky Trap Mine Spike";

    // ---- authored
    std::shared_ptr<const engine::Template> spikeBehavior;  // carries a SimplePlayerProjectileBehavior

protected:
    void Awake() override;
    const char* PoolName() const override { return kPoolName; }
    MineBehavior::Settings SettingsOf(const SpikyTrapAbilityLevel& l) const override {
        return {l.mineSize, l.mineTriggerRadius, l.mineDamageRadius, l.mineLifetime, l.damage, l.spikesCount, l.spikeDamage};
    }
    std::shared_ptr<PoolComponent<SimplePlayerProjectileBehavior>> Spikes() const override { return spikePool; }

private:
    std::shared_ptr<PoolComponent<SimplePlayerProjectileBehavior>> spikePool;
};

// [SECTION] lightning

template <class TData, class TLevel>
class StrikeAbilityBehavior : public AbilityBehavior<TData, TLevel> {
    using Base = AbilityBehavior<TData, TLevel>;

public:
    static constexpr float kEffectTime = 1.0f;

    // ---- authored
    std::shared_ptr<const engine::Template> lightningPrefab;  // carries a FlipbookEffect

    void Init(const std::shared_ptr<AbilityData>& data, int levelId) override {
        Base::Init(data, levelId);
        if (!this->GetAbilityLevel()) return;
        this->StopRoutine(routine);
        routine = this->StartRoutine(StrikeRoutine());
    }
    void Clear() override {
        this->StopRoutine(routine);
        DestroyPools();
        Base::Clear();
    }

    int StrikeCount() const { return strikeCount; }
    PoolComponent<FlipbookEffect>* LightningPool() const { return lightningPool.get(); }

protected:
    virtual const char* PoolName() const = 0;
    // The strike's damage at the struck enemy (nullptr: a miss beside the character) and what follows.
    virtual void Hit(const TLevel& level, EnemyBehavior* target, glm::vec2 at) = 0;
    virtual void DestroyPools() {
        if (lightningPool) lightningPool->Destroy();
    }

    void Awake() override {
        hits.reserve(64);
        if (!lightningPrefab) {
            engine::Log::Error("{}: no lightning template; the strikes show nothing", this->GetGameObject().GetName());
            return;
        }
        lightningPool = std::make_unique<PoolComponent<FlipbookEffect>>(PoolName(), *lightningPrefab, 6);
    }
    void OnDestroy() override {
        DestroyPools();
        Base::OnDestroy();
    }

    std::vector<EnemyBehavior*> hits;

private:
    static engine::Routine Wait(float seconds) {
        if (seconds > 0) co_await engine::WaitSeconds{seconds};
        else co_await engine::NextFrame{};
    }

    engine::Routine StrikeRoutine() {
        while (true) {
            for (int i = 0;; ++i) {
                const TLevel* level = this->GetAbilityLevel();
                if (!level) co_return;
                if (i >= level->lightningsCount) break;
                co_await Wait(level->durationBetweenHits);
                Strike();
            }
            const TLevel* level = this->GetAbilityLevel();
            if (!level) co_return;
            co_await Wait(level->abilityCooldown * PlayerStats::CooldownMultiplier() - level->durationBetweenHits);
        }
    }

    void Strike() {
        const TLevel* level = this->GetAbilityLevel();
        if (!level) return;
        IAbilityStage* stage = this->Stage();
        EnemyBehavior* target = stage ? stage->GetRandomVisibleEnemy() : nullptr;
        const glm::vec2 at = target ? TargetPosition(*target) : PlayerStats::CenterPosition() + glm::vec2(-1, 1);
        if (lightningPool)
            if (FlipbookEffect* fx = lightningPool->GetEntity()) {
                fx->GetTransform().SetPosition(glm::vec3(at, 0));
                fx->lifetime = kEffectTime;
                fx->Play();
            }
        Hit(*level, target, at);
        PlayAbilitySound("Sounds/Thunder");
        ++strikeCount;
    }

    static glm::vec2 TargetPosition(const EnemyBehavior& target);

    std::unique_ptr<PoolComponent<FlipbookEffect>> lightningPool;
    engine::RoutineHandle routine;
    int strikeCount = 0;
};

glm::vec2 StrikeTargetPosition(const EnemyBehavior& target);

template <class TData, class TLevel>
glm::vec2 StrikeAbilityBehavior<TData, TLevel>::TargetPosition(const EnemyBehavior& target) {
    return StrikeTargetPosition(target);
}

class LightningAmuletAbilityBehavior final
    : public StrikeAbilityBehavior<LightningAmuletAbilityData, LightningAmuletAbilityLevel> {
public:
    static constexpr const char* kPoolName = "Lightning ability particle";

protected:
    const char* PoolName() const override { return kPoolName; }
    void Hit(const LightningAmuletAbilityLevel& level, EnemyBehavior* target, glm::vec2 at) override;
};

class ThunderRingAbilityBehavior final : public StrikeAbilityBehavior<ThunderRingAbilityData, ThunderRingAbilityLevel> {
public:
    static constexpr const char* kPoolName = "Ball Lightning ability particle";
    static constexpr const char* kBallPoolName = "Ball Lightning Secondary Projectile";

    // ---- authored
    std::shared_ptr<const engine::Template> ballLightningPrefab;  // carries a SimplePlayerProjectileBehavior

    int BallCount() const { return ballCount; }

protected:
    void Awake() override;
    const char* PoolName() const override { return kPoolName; }
    void Hit(const ThunderRingAbilityLevel& level, EnemyBehavior* target, glm::vec2 at) override;
    void DestroyPools() override;

private:
    std::unique_ptr<PoolComponent<SimplePlayerProjectileBehavior>> ballLightningPool;
    int ballCount = 0;
};

}  // namespace nf
