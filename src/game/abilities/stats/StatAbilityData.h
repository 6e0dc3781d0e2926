#pragma once
// The data of the twelve stat abilities and the two endgame rewards: one level record per level and the
// data class the database reads it into. Each value is the level's total, not an increment: a level
// passes it whole to the player's matching Recalculate... operation (StatAbilityBehaviors.h).
// Validation refuses values that would turn a bonus into harm or hang a routine: negative multipliers,
// percentages outside 0..100 (a reduction above 100 would heal on every hit), a heal interval not above 0,
// negative rewards.
#include "game/abilities/AbilityData.h"

namespace nf {

struct MagnetAbilityLevel : AbilityLevel {
    float radiusMultiplier = 1;  // pick-up radius = default radius x this

    float RadiusMultiplier() const { return radiusMultiplier; }

    template <class V>
    void Describe(V& v) {
        v("radiusMultiplier", radiusMultiplier);
    }
    void Validate(const engine::DataNode& node) const;
};

class MagnetAbilityData final : public GenericAbilityData<MagnetAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::Magnet;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "MagnetAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

struct MoveSpeedAbilityLevel : AbilityLevel {
    float speedMultiplier = 1;  // move speed = base speed x this

    float SpeedMultiplier() const { return speedMultiplier; }

    template <class V>
    void Describe(V& v) {
        v("speedMultiplier", speedMultiplier);
    }
    void Validate(const engine::DataNode& node) const;
};

class MoveSpeedAbilityData final : public GenericAbilityData<MoveSpeedAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::MoveSpeed;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "MoveSpeedAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

struct DamageAbilityLevel : AbilityLevel {
    float damageMultiplier = 1;  // damage = the character's base damage x this

    float DamageMultiplier() const { return damageMultiplier; }

    template <class V>
    void Describe(V& v) {
        v("damageMultiplier", damageMultiplier);
    }
    void Validate(const engine::DataNode& node) const;
};

class DamageAbilityData final : public GenericAbilityData<DamageAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::Damage;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "DamageAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

struct MaxHPAbilityLevel : AbilityLevel {
    float maxHPMultiplier = 1;  // max HP = (base HP + health upgrade) x this

    float MaxHPMultiplier() const { return maxHPMultiplier; }

    template <class V>
    void Describe(V& v) {
        v("maxHPMultiplier", maxHPMultiplier);
    }
    void Validate(const engine::DataNode& node) const;
};

class MaxHPAbilityData final : public GenericAbilityData<MaxHPAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::MaxHP;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "MaxHPAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

struct XPAbilityLevel : AbilityLevel {
    float xpMultiplier = 1;  // experience multiplier = base x this

    float XPMultiplier() const { return xpMultiplier; }

    template <class V>
    void Describe(V& v) {
        v("xpMultiplier", xpMultiplier);
    }
    void Validate(const engine::DataNode& node) const;
};

class XPAbilityData final : public GenericAbilityData<XPAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::XP;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "XPAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

struct CooldownAbilityLevel : AbilityLevel {
    float cooldownMultiplier = 1;  // cooldown multiplier = base x this (below 1 = shorter)

    float CooldownMultiplier() const { return cooldownMultiplier; }

    template <class V>
    void Describe(V& v) {
        v("cooldownMultiplier", cooldownMultiplier);
    }
    void Validate(const engine::DataNode& node) const;
};

class CooldownAbilityData final : public GenericAbilityData<CooldownAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::Cooldown;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "CooldownAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

struct RestoreHPAbilityLevel : AbilityLevel {
    int32_t restoredHPPercent = 1;  // percent of max HP restored per heal
    float cooldown = 10;  // seconds between heals (times the cooldown multiplier)

    int32_t RestoredHPPercent() const { return restoredHPPercent; }
    float Cooldown() const { return cooldown; }

    template <class V>
    void Describe(V& v) {
        v("restoredHPPercent", restoredHPPercent);
        v("cooldown", cooldown);
    }
    void Validate(const engine::DataNode& node) const;
};

class RestoreHPAbilityData final : public GenericAbilityData<RestoreHPAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::RestoreHP;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "RestoreHPAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

struct DamageReductionAbilityLevel : AbilityLevel {
    int32_t damageReductionPercent = 10;  // percent of every hit taken away

    int32_t DamageReductionPercent() const { return damageReductionPercent; }

    template <class V>
    void Describe(V& v) {
        v("damageReductionPercent", damageReductionPercent);
    }
    void Validate(const engine::DataNode& node) const;
};

class DamageReductionAbilityData final : public GenericAbilityData<DamageReductionAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::DamageReduction;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "DamageReductionAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

struct ProjectileSpeedAbilityLevel : AbilityLevel {
    float projectileSpeedMultiplier = 1;  // projectile speed multiplier = initial x this

    float ProjectileSpeedMultiplier() const { return projectileSpeedMultiplier; }

    template <class V>
    void Describe(V& v) {
        v("projectileSpeedMultiplier", projectileSpeedMultiplier);
    }
    void Validate(const engine::DataNode& node) const;
};

class ProjectileSpeedAbilityData final : public GenericAbilityData<ProjectileSpeedAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::ProjectileSpeed;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "ProjectileSpeedAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

struct SizeAbilityLevel : AbilityLevel {
    float sizeMultiplier = 1;  // ability size multiplier = initial x this

    float SizeMultiplier() const { return sizeMultiplier; }

    template <class V>
    void Describe(V& v) {
        v("sizeMultiplier", sizeMultiplier);
    }
    void Validate(const engine::DataNode& node) const;
};

class SizeAbilityData final : public GenericAbilityData<SizeAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::Size;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "SizeAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

struct DurationAbilityLevel : AbilityLevel {
    float durationMultiplier = 1;  // ability duration multiplier = initial x this

    float DurationMultiplier() const { return durationMultiplier; }

    template <class V>
    void Describe(V& v) {
        v("durationMultiplier", durationMultiplier);
    }
    void Validate(const engine::DataNode& node) const;
};

class DurationAbilityData final : public GenericAbilityData<DurationAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::Duration;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "DurationAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

struct GoldAbilityLevel : AbilityLevel {
    float goldMultiplier = 1;  // gold multiplier = initial x this

    float GoldMultiplier() const { return goldMultiplier; }

    template <class V>
    void Describe(V& v) {
        v("goldMultiplier", goldMultiplier);
    }
    void Validate(const engine::DataNode& node) const;
};

class GoldAbilityData final : public GenericAbilityData<GoldAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::IncreasedGold;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "GoldAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

struct HealEndgameAbilityLevel : AbilityLevel {
    int32_t healPersentage = 40;  // percent of max HP healed each time it is chosen

    int32_t HealPersentage() const { return healPersentage; }

    template <class V>
    void Describe(V& v) {
        v("healPersentage", healPersentage);
    }
    void Validate(const engine::DataNode& node) const;
};

class HealEndgameAbilityData final : public GenericAbilityData<HealEndgameAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::HealEndgame;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "HealEndgameAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

struct GoldEndgameAbilityLevel : AbilityLevel {
    int32_t goldAmount = 40;  // coins each time it is chosen (times the gold multiplier)

    int32_t GoldAmount() const { return goldAmount; }

    template <class V>
    void Describe(V& v) {
        v("goldAmount", goldAmount);
    }
    void Validate(const engine::DataNode& node) const;
};

class GoldEndgameAbilityData final : public GenericAbilityData<GoldEndgameAbilityLevel> {
public:
    static constexpr AbilityType kType = AbilityType::GoldEndgame;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "GoldEndgameAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

// Registers the fourteen data classes above with AbilityKinds.
void RegisterStatAbilityKinds();

}  // namespace nf
