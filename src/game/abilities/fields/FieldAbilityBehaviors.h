#pragma once
// The damage fields around the character: GuardianEyeAbilityBehavior and TimeZoneAbilityBehavior (the
// time gazer).
//
// After every frame update the field sits on the player's centre; its picture is 2 x fieldRadius x
// SizeMultiplier across and its trigger circle fieldRadius x SizeMultiplier. An enemy whose body begins
// touching the trigger takes damage x PlayerBehavior::Damage at once, then again each time more than
// damageCooldown x CooldownMultiplier seconds of game time have passed since its last hit while it stays;
// one that leaves is forgotten, so coming back hurts it at once again. The current level record is read
// every frame, so an upgrade needs no restart. Touching colliders that are not enemies are ignored.
// The time field also slows the enemies inside: each carries the field's one speed effect while it is in
// (so all of them are slowed alike) and loses it when it leaves, dies, or the field goes. The slow's
// strength is the slowDownMultiplier of the level at which the ability was acquired; upgrades change the
// radius, the damage and the rate, never the slow.
// Hits count for the ability in the damage tally.
#include <memory>
#include <vector>

#include "game/abilities/AbilityBehavior.h"
#include "game/abilities/fields/FieldAbilityData.h"
#include "game/enemy/EnemyBehavior.h"
#include "game/enemy/EnemyEffect.h"
#include "platform/core/WeakRef.h"

namespace engine {
class CircleCollider2D;
class Collider2D;
class Transform;
}  // namespace engine

namespace nf {

class EnemyBehavior;

template <class TData, class TLevel>
class DamageFieldAbilityBehavior : public AbilityBehavior<TData, TLevel> {
    using Base = AbilityBehavior<TData, TLevel>;

public:
    // ---- authored
    engine::CircleCollider2D* abilityCollider = nullptr;  // the trigger, on the player-field layer
    engine::Transform* visuals = nullptr;                 // the field's picture (1 x 1 at scale 1)

    // Enemies inside now.
    int EnemiesInside() const { return static_cast<int>(enemies.size()); }
    bool IsInside(const EnemyBehavior& enemy) const;

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    // The time field's slow comes and goes with these.
    virtual void OnEnemyEntered(EnemyBehavior& enemy) { (void)enemy; }
    virtual void OnEnemyLeft(EnemyBehavior& enemy) { (void)enemy; }

private:
    struct Inside {
        engine::WeakRef<EnemyBehavior> enemy;
        float lastHit = 0;
    };
    void Hit(EnemyBehavior& enemy);
    // Places the field and sizes its picture and trigger.
    void Place();

    std::vector<Inside> enemies;
};

class GuardianEyeAbilityBehavior final
    : public DamageFieldAbilityBehavior<GuardianEyeAbilityData, GuardianEyeAbilityLevel> {};

class TimeZoneAbilityBehavior final : public DamageFieldAbilityBehavior<TimeGazerAbilityData, TimeGazerAbilityLevel> {
    using Base = DamageFieldAbilityBehavior<TimeGazerAbilityData, TimeGazerAbilityLevel>;

public:
    void Init(const std::shared_ptr<AbilityData>& data, int levelId) override;
    const EffectRef& SlowDownEffect() const { return slowDownEffect; }

protected:
    void OnEnemyEntered(EnemyBehavior& enemy) override;
    void OnEnemyLeft(EnemyBehavior& enemy) override;

private:
    EffectRef slowDownEffect = std::make_shared<Effect>(EffectType::Speed, 1.0f);
};

}  // namespace nf
