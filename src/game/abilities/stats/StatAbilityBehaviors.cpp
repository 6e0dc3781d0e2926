/*
 * Passes the values of stat ability levels on to the player and implements the two abilities that
 * do more than that. The Apply overrides are one-line adapters, called by StatAbilityBehavior once
 * it has both a level and a player, so they need no null checks. RestoreHP instead runs a
 * coroutine from Init, and GoldEndgame overrides SetAbilityLevel itself because it must pay even
 * without a player.
 */
#include "game/abilities/stats/StatAbilityBehaviors.h"

#include "game/abilities/PlayerStats.h"
#include "game/player/PlayerBehavior.h"
#include "game/abilities/IAbilityStage.h"
#include "game/progression/ProgressionStage.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace nf {

void MagnetAbilityBehavior::Apply(PlayerBehavior& p, const MagnetAbilityLevel& l) {
    p.RecalculateMagnetRadius(l.radiusMultiplier);
}
void SportShoesAbilityBehavior::Apply(PlayerBehavior& p, const MoveSpeedAbilityLevel& l) {
    p.RecalculateMoveSpeed(l.speedMultiplier);
}
void DamageAbilityBehavior::Apply(PlayerBehavior& p, const DamageAbilityLevel& l) {
    p.RecalculateDamage(l.damageMultiplier);
}
void MaxHPAbilityBehavior::Apply(PlayerBehavior& p, const MaxHPAbilityLevel& l) { p.RecalculateMaxHP(l.maxHPMultiplier); }
void XPAbilityBehavior::Apply(PlayerBehavior& p, const XPAbilityLevel& l) { p.RecalculateXPMuliplier(l.xpMultiplier); }
void CooldownAbilityBehavior::Apply(PlayerBehavior& p, const CooldownAbilityLevel& l) {
    p.RecalculateCooldownMuliplier(l.cooldownMultiplier);
}
void DamageReductionAbilityBehavior::Apply(PlayerBehavior& p, const DamageReductionAbilityLevel& l) {
    // Handed over as a percentage, not divided by 100 here.
    p.RecalculateDamageReduction(static_cast<float>(l.damageReductionPercent));
}
void ProjectileSpeedAbilityBehavior::Apply(PlayerBehavior& p, const ProjectileSpeedAbilityLevel& l) {
    p.RecalculateProjectileSpeedMultiplier(l.projectileSpeedMultiplier);
}
void SizeAbilityBehavior::Apply(PlayerBehavior& p, const SizeAbilityLevel& l) { p.RecalculateSizeMultiplier(l.sizeMultiplier); }
void DurationAbilityBehavior::Apply(PlayerBehavior& p, const DurationAbilityLevel& l) {
    p.RecalculateDurationMultiplier(l.durationMultiplier);
}
void GoldAbilityBehavior::Apply(PlayerBehavior& p, const GoldAbilityLevel& l) { p.RecalculateGoldMultiplier(l.goldMultiplier); }
void HealEndgameAbilityBehavior::Apply(PlayerBehavior& p, const HealEndgameAbilityLevel& l) {
    p.RestoreHP(static_cast<float>(l.healPersentage));
}

// [SECTION] restore HP

void RestoreHPAbilityBehavior::Init(const std::shared_ptr<AbilityData>& data, int levelId) {
    AbilityBehavior::Init(data, levelId);
    // Without a level there is nothing to heal by, so no routine is started.
    if (!GetAbilityLevel()) return;
    // A repeated Init would otherwise leave two loops running and heal twice as often.
    StopRoutine(healCoroutine);
    healCoroutine = StartRoutine(HealRoutine());
}

engine::Routine RestoreHPAbilityBehavior::HealRoutine() {
    while (true) {
        // Fetched anew on each pass and not used after the wait, so an upgrade made meanwhile
        // counts from the next heal.
        const RestoreHPAbilityLevel* level = GetAbilityLevel();
        if (!level) co_return;
        if (PlayerBehavior* player = PlayerBehavior::Player()) {
            player->RestoreHP(static_cast<float>(level->restoredHPPercent));
            // Counts the calls made, whether or not any HP was gained; a pass without a player is
            // not counted.
            ++healCount;
        }
        // Worked out once per pass: a cooldown of 10 with multiplier 0.8 waits 8 seconds, and a
        // multiplier changed during the wait affects the next one.
        const float wait = level->cooldown * PlayerStats::CooldownMultiplier();
        // Both branches suspend at least once, without which this endless loop would never hand
        // control back.
        if (wait > 0) {
            co_await engine::WaitSeconds{wait};
        } else {
            // A zero cooldown multiplier: once per frame that is not paused.
            do co_await engine::NextFrame{};
            while (!(engine::Time::GetTimeScale() > 0));
        }
    }
}

// [SECTION] gold reward

int GoldEndgameAbilityBehavior::Reward(float goldMultiplier, int goldAmount) {
    // Halves go to the even neighbour: 1.25 x 10 = 12.5 pays 12, while 1.5 x 25 = 37.5 pays 38.
    return engine::RoundToInt(goldMultiplier * static_cast<float>(goldAmount));
}

void GoldEndgameAbilityBehavior::SetAbilityLevel(int levelId) {
    // Must come first, so that GetAbilityLevel below returns the level just set.
    AbilityBehavior::SetAbilityLevel(levelId);
    const GoldEndgameAbilityLevel* level = GetAbilityLevel();
    if (!level) return;
    const PlayerBehavior* player = PlayerBehavior::Player();
    // Holds the latest payment, not a running total.
    lastReward = Reward(player ? player->GoldMultiplier() : 1.0f, level->goldAmount);
    IAbilityStage* stage = Stage();
    (stage ? stage->Coins() : RunProgression().Coins())->AddCoins(lastReward);
    engine::Log::Info("金币奖励:{}", lastReward);
    // Refreshed after the coins are added; without a stage there is no label to update.
    if (ICoinLabel* label = stage ? stage->CoinLabel() : nullptr) label->ChangeCoins();
}

}  // namespace nf
