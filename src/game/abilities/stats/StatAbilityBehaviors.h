#pragma once
// The behaviours of the twelve stat abilities and the two endgame rewards. None spawns anything: each
// does its work whenever its level is set (acquisition and every upgrade) by handing the level's value to
// the player (PlayerBehavior owns the formulas), and RestoreHP also heals on a timer.
//
//   Magnet -> RecalculateMagnetRadius       MoveSpeed (SportShoes) -> RecalculateMoveSpeed
//   Damage -> RecalculateDamage             MaxHP -> RecalculateMaxHP (current HP scaled with it)
//   XP -> RecalculateXPMuliplier            Cooldown -> RecalculateCooldownMuliplier
//   DamageReduction -> RecalculateDamageReduction (percent)
//   ProjectileSpeed / Size / Duration / IncreasedGold -> the matching Recalculate...Multiplier
//   RestoreHP: from acquisition on, RestoreHP(restoredHPPercent) at once and then after every
//     cooldown x CooldownMultiplier seconds of game time, reading the level live (an upgrade does not
//     restart the timer). A dead player is not healed (PlayerBehavior::RestoreHP).
//   HealEndgame: RestoreHP(healPersentage) each time its level is set - every time it is chosen.
//   GoldEndgame: each time its level is set, GoldMultiplier x goldAmount coins rounded to the nearest
//     integer (halves to even) go to the shell's coin store (the stage's, IAbilityStage), the log gets
//     "金币奖励:" and the number, and the in-stage coin label is refreshed (the stage's).
// Each value replaces the player's previous one; nothing accumulates. Removing a stat ability (an
// evolution consumed it) leaves the player's number where it was. Without a player (a test scene, the
// stage being torn down) a level has nothing to change: a warning is logged; the gold reward still pays
// with a gold multiplier of 1.
#include "game/abilities/AbilityBehavior.h"
#include "game/abilities/stats/StatAbilityData.h"
#include "game/player/PlayerBehavior.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"

namespace nf {

// Applies the level to the player whenever it is set.
template <class TData, class TLevel>
class StatAbilityBehavior : public AbilityBehavior<TData, TLevel> {
    using Base = AbilityBehavior<TData, TLevel>;

protected:
    virtual void Apply(PlayerBehavior& player, const TLevel& level) = 0;

    void SetAbilityLevel(int levelId) override {
        Base::SetAbilityLevel(levelId);
        const TLevel* level = this->GetAbilityLevel();
        if (!level) return;
        PlayerBehavior* player = PlayerBehavior::Player();
        if (!player) {
            engine::Log::Warning("{}: no player; level {} changes nothing", AbilityTypeName(this->GetAbilityType()),
                                 this->LevelId());
            return;
        }
        Apply(*player, *level);
    }
};

class MagnetAbilityBehavior final : public StatAbilityBehavior<MagnetAbilityData, MagnetAbilityLevel> {
protected:
    void Apply(PlayerBehavior& player, const MagnetAbilityLevel& level) override;
};

class SportShoesAbilityBehavior final : public StatAbilityBehavior<MoveSpeedAbilityData, MoveSpeedAbilityLevel> {
protected:
    void Apply(PlayerBehavior& player, const MoveSpeedAbilityLevel& level) override;
};

class DamageAbilityBehavior final : public StatAbilityBehavior<DamageAbilityData, DamageAbilityLevel> {
protected:
    void Apply(PlayerBehavior& player, const DamageAbilityLevel& level) override;
};

class MaxHPAbilityBehavior final : public StatAbilityBehavior<MaxHPAbilityData, MaxHPAbilityLevel> {
protected:
    void Apply(PlayerBehavior& player, const MaxHPAbilityLevel& level) override;
};

class XPAbilityBehavior final : public StatAbilityBehavior<XPAbilityData, XPAbilityLevel> {
protected:
    void Apply(PlayerBehavior& player, const XPAbilityLevel& level) override;
};

class CooldownAbilityBehavior final : public StatAbilityBehavior<CooldownAbilityData, CooldownAbilityLevel> {
protected:
    void Apply(PlayerBehavior& player, const CooldownAbilityLevel& level) override;
};

class DamageReductionAbilityBehavior final
    : public StatAbilityBehavior<DamageReductionAbilityData, DamageReductionAbilityLevel> {
protected:
    void Apply(PlayerBehavior& player, const DamageReductionAbilityLevel& level) override;
};

class ProjectileSpeedAbilityBehavior final
    : public StatAbilityBehavior<ProjectileSpeedAbilityData, ProjectileSpeedAbilityLevel> {
protected:
    void Apply(PlayerBehavior& player, const ProjectileSpeedAbilityLevel& level) override;
};

class SizeAbilityBehavior final : public StatAbilityBehavior<SizeAbilityData, SizeAbilityLevel> {
protected:
    void Apply(PlayerBehavior& player, const SizeAbilityLevel& level) override;
};

class DurationAbilityBehavior final : public StatAbilityBehavior<DurationAbilityData, DurationAbilityLevel> {
protected:
    void Apply(PlayerBehavior& player, const DurationAbilityLevel& level) override;
};

class GoldAbilityBehavior final : public StatAbilityBehavior<GoldAbilityData, GoldAbilityLevel> {
protected:
    void Apply(PlayerBehavior& player, const GoldAbilityLevel& level) override;
};

class HealEndgameAbilityBehavior final : public StatAbilityBehavior<HealEndgameAbilityData, HealEndgameAbilityLevel> {
protected:
    void Apply(PlayerBehavior& player, const HealEndgameAbilityLevel& level) override;
};

// Heals on a timer from acquisition on.
class RestoreHPAbilityBehavior final : public AbilityBehavior<RestoreHPAbilityData, RestoreHPAbilityLevel> {
public:
    void Init(const std::shared_ptr<AbilityData>& data, int levelId) override;
    int HealCount() const { return healCount; }

private:
    engine::Routine HealRoutine();

    engine::RoutineHandle healCoroutine;
    int healCount = 0;
};

// Pays coins each time its level is set.
class GoldEndgameAbilityBehavior final : public AbilityBehavior<GoldEndgameAbilityData, GoldEndgameAbilityLevel> {
public:
    // GoldMultiplier x goldAmount, rounded half to even.
    static int Reward(float goldMultiplier, int goldAmount);
    int LastReward() const { return lastReward; }

protected:
    void SetAbilityLevel(int levelId) override;

private:
    int lastReward = 0;
};

}  // namespace nf
