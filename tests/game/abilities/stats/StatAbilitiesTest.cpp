// The stat abilities change the number they name on the real player (each level's value is the total,
// not an increment), regeneration heals on its timer, and the endgame rewards heal or pay every time
// they are chosen (gold rounded half to even).
#include <gtest/gtest.h>

#include <functional>

#include "../StageAbilityFixture.h"
#include "game/abilities/stats/StatAbilityBehaviors.h"
#include "game/player/HealthbarBehavior.h"
#include "game/progression/ProgressionStage.h"

using namespace abilitytest;
using namespace nf;

namespace {

// The player's number a stat ability changes, and what it must be for a level value.
struct StatCase {
    // Key used to fetch the ability's data from the manager, and then to upgrade and clear it.
    AbilityType type;
    // Reads the live number off the player, after the ability has been applied.
    std::function<float(const PlayerBehavior&)> read;
    // Works out the wanted number from the unmodified base and the level's value. It runs while
    // the ability is already active, so it must start from a field or captured number that the
    // ability leaves alone.
    std::function<float(const PlayerBehavior&, float value)> expected;
};

// Finds the level's concrete type by trying one cast after another. A null level fails all of them
// too, so it ends in the same test failure. That failure does not stop the caller, which goes on
// with 0. A new stat ability needs its own line here as well as a row in the case table.
float LevelValue(const AbilityData& data, int level) {
    const AbilityLevel* l = data.GetLevel(level);
    if (auto* x = dynamic_cast<const MagnetAbilityLevel*>(l)) return x->radiusMultiplier;
    if (auto* x = dynamic_cast<const MoveSpeedAbilityLevel*>(l)) return x->speedMultiplier;
    if (auto* x = dynamic_cast<const DamageAbilityLevel*>(l)) return x->damageMultiplier;
    if (auto* x = dynamic_cast<const MaxHPAbilityLevel*>(l)) return x->maxHPMultiplier;
    if (auto* x = dynamic_cast<const XPAbilityLevel*>(l)) return x->xpMultiplier;
    if (auto* x = dynamic_cast<const CooldownAbilityLevel*>(l)) return x->cooldownMultiplier;
    // This one is a percentage to subtract, not a multiplier: 10 means a tenth less damage.
    if (auto* x = dynamic_cast<const DamageReductionAbilityLevel*>(l)) return static_cast<float>(x->damageReductionPercent);
    if (auto* x = dynamic_cast<const ProjectileSpeedAbilityLevel*>(l)) return x->projectileSpeedMultiplier;
    if (auto* x = dynamic_cast<const SizeAbilityLevel*>(l)) return x->sizeMultiplier;
    if (auto* x = dynamic_cast<const DurationAbilityLevel*>(l)) return x->durationMultiplier;
    if (auto* x = dynamic_cast<const GoldAbilityLevel*>(l)) return x->goldMultiplier;
    ADD_FAILURE() << "no value for " << data.DataClassName();
    return 0;
}

// Plays both the coin store and its label, so a test can compare the coins paid with the number of
// times the label was told to refresh.
class CoinsProbe : public ICoinStore, public ICoinLabel {
public:
    void AddCoins(int32_t amount) override { coins += amount; }
    int32_t Coins() const override { return coins; }
    void ChangeCoins() override { ++refreshes; }
    int32_t coins = 0;
    int refreshes = 0;
};

}  // namespace

TEST_F(StageAbilityTest, EachStatAbilitySetsItsNumberToTheLevelsTotal) {
    // Both bases are taken before any ability is added, and the lambdas below capture them by
    // value. MaxHP() itself changes with the ability, so reading it later would count the
    // multiplier twice.
    const float baseDamage = player->Data()->BaseDamage();
    const float baseHP = player->MaxHP();
    // Two rows are not a plain base times value. The magnet compares squared radii, so a radius of
    // 2 with a value of 1.5 gives 9. Damage reduction becomes the share still taken: with no
    // initial reduction, a value of 10 gives (100 - 0 - 10) / 100 = 0.9.
    const StatCase cases[] = {
        {AbilityType::Magnet, [](auto& p) { return p.MagnetRadiusSqr(); },
         [](auto& p, float v) { return (p.defaultMagnetRadius * v) * (p.defaultMagnetRadius * v); }},
        {AbilityType::MoveSpeed, [](auto& p) { return p.Speed(); }, [](auto& p, float v) { return p.speed * v; }},
        {AbilityType::Damage, [](auto& p) { return p.Damage(); }, [=](auto&, float v) { return baseDamage * v; }},
        {AbilityType::MaxHP, [](auto& p) { return p.MaxHP(); }, [=](auto&, float v) { return baseHP * v; }},
        {AbilityType::XP, [](auto& p) { return p.XPMultiplier(); }, [](auto& p, float v) { return p.xpMultiplier * v; }},
        {AbilityType::Cooldown, [](auto& p) { return p.CooldownMultiplier(); },
         [](auto& p, float v) { return p.cooldownMultiplier * v; }},
        {AbilityType::DamageReduction, [](auto& p) { return p.DamageReductionMultiplier(); },
         [](auto& p, float v) { return (100.0f - static_cast<float>(p.initialDamageReductionPercent) - v) / 100.0f; }},
        {AbilityType::ProjectileSpeed, [](auto& p) { return p.ProjectileSpeedMultiplier(); },
         [](auto& p, float v) { return p.initialProjectileSpeedMultiplier * v; }},
        {AbilityType::Size, [](auto& p) { return p.SizeMultiplier(); },
         [](auto& p, float v) { return p.initialSizeMultiplier * v; }},
        {AbilityType::Duration, [](auto& p) { return p.DurationMultiplier(); },
         [](auto& p, float v) { return p.initialDurationMultiplier * v; }},
        {AbilityType::IncreasedGold, [](auto& p) { return p.GoldMultiplier(); },
         [](auto& p, float v) { return p.initialGoldMultiplier * v; }},
    };
    // One manager and one player serve all the rows, so earlier abilities have already changed the
    // player when a later row runs.
    AbilityManager* m = MakeManager();
    for (const StatCase& c : cases) {
        SCOPED_TRACE(AbilityTypeName(c.type));
        auto data = m->GetAbilityData(c.type);
        ASSERT_NE(data, nullptr);
        EXPECT_FALSE(data->IsActiveAbility());
        // The loop below upgrades twice from level 0, so levels 0, 1 and 2 must exist.
        ASSERT_GE(data->LevelsCount(), 3);
        ASSERT_NE(m->AddAbility(data, 0), nullptr);
        EXPECT_FLOAT_EQ(c.read(*player), c.expected(*player, LevelValue(*data, 0)));
        // Two upgrades: each level's value replaces the number, it never multiplies the previous one.
        for (int level = 1; level <= 2; ++level) {
            ASSERT_TRUE(m->UpgradeAbility(c.type));
            EXPECT_FLOAT_EQ(c.read(*player), c.expected(*player, LevelValue(*data, level))) << level;
        }
        // Taken away (an evolution could consume it), it leaves the number where it was.
        const float kept = c.read(*player);
        // The frame after Clear() gives any deferred removal time to happen before the number is
        // read again.
        m->GetAquiredAbility(c.type)->Clear();
        Frames(1);
        EXPECT_FLOAT_EQ(c.read(*player), kept);
    }
}

TEST_F(StageAbilityTest, MaxHPScalesTheCurrentHealthAndDamageReductionOfTenTakesATenthOff) {
    const float max = player->MaxHP();
    // Starting at half health tells scaling apart from a refill or an untouched value: with 100 HP
    // and a value of 1.2, 50 must become 60, not 120 or 50.
    player->TakeDamage(max / 2);  // no reduction yet
    ASSERT_FLOAT_EQ(player->HP(), max / 2);
    AbilityManager* m = MakeManager();
    auto maxHP = m->GetAbilityData(AbilityType::MaxHP);
    ASSERT_NE(m->AddAbility(maxHP, 0), nullptr);
    const float value = LevelValue(*maxHP, 0);
    EXPECT_FLOAT_EQ(player->MaxHP(), max * value);
    EXPECT_FLOAT_EQ(player->HP(), max * value / 2);  // still half

    auto reduction = m->GetAbilityData(AbilityType::DamageReduction);
    // Searched by value rather than by a fixed index, so reordering the levels does not break the
    // test; -1 means none was found.
    int tenPercent = -1;
    for (int i = 0; i < reduction->LevelsCount(); ++i)
        if (LevelValue(*reduction, i) == 10) tenPercent = i;
    ASSERT_GE(tenPercent, 0) << "the shipped reduction has a level of 10 percent";
    ASSERT_NE(m->AddAbility(reduction, tenPercent), nullptr);
    EXPECT_FLOAT_EQ(player->DamageReductionMultiplier(), 0.9f);
    const float before = player->HP();
    player->TakeDamage(10);
    // 10 damage times 0.9 takes 9.
    EXPECT_FLOAT_EQ(player->HP(), before - 9);
}

TEST_F(StageAbilityTest, RegenerationHealsAtOnceAndThenOnItsTimerWithoutRestartingOnUpgrade) {
    AbilityManager* m = MakeManager();
    auto data = m->GetAbilityData(AbilityType::RestoreHP);
    const auto* l0 = static_cast<const RestoreHPAbilityLevel*>(data->GetLevel(0));
    const auto* l1 = static_cast<const RestoreHPAbilityLevel*>(data->GetLevel(1));
    const float max = player->MaxHP();
    // Leaves a fifth of the health, so that the two heals have room and the maximum does not cut
    // them short.
    player->TakeDamage(max * 0.8f);
    const float low = player->HP();
    auto* regen = dynamic_cast<RestoreHPAbilityBehavior*>(m->AddAbility(data, 0));
    ASSERT_NE(regen, nullptr);
    EXPECT_EQ(regen->HealCount(), 1);
    EXPECT_FLOAT_EQ(player->HP(), low + max * l0->restoredHPPercent / 100);

    // Seconds to frames at 60 a second, with the fraction dropped.
    const int cooldownFrames = static_cast<int>(l0->cooldown * 60);
    Frames(cooldownFrames / 2);
    ASSERT_TRUE(m->UpgradeAbility(AbilityType::RestoreHP));  // the timer goes on
    EXPECT_EQ(regen->HealCount(), 1);
    const float beforeSecond = player->HP();
    // The rest of the first cooldown plus two frames for rounding. With a cooldown of 5 s that is
    // 150 frames before the upgrade and 152 after; a timer restarted by the upgrade would not have
    // fired yet.
    Frames(cooldownFrames - cooldownFrames / 2 + 2);
    EXPECT_EQ(regen->HealCount(), 2);  // one cooldown of level 0 after the first heal, with level 1's amount
    EXPECT_FLOAT_EQ(player->HP(), beforeSecond + max * l1->restoredHPPercent / 100);

    engine::Time::SetTimeScale(0);  // no healing while the game is paused
    // Three cooldowns' worth of frames still run, but scaled time stands still.
    Frames(static_cast<int>(l1->cooldown * 60) * 3);
    EXPECT_EQ(regen->HealCount(), 2);
}

TEST_F(StageAbilityTest, TheHealRewardHealsFortyPercentEachTimeItIsChosen) {
    AbilityManager* m = MakeManager();
    auto heal = m->GetAbilityData(AbilityType::HealEndgame);
    ASSERT_TRUE(heal->IsEndgameAbility());
    // The sums below have 40 percent written in, so changed data should fail here first.
    ASSERT_EQ(static_cast<const HealEndgameAbilityLevel*>(heal->GetLevel(0))->healPersentage, 40);
    const float max = player->MaxHP();
    // From a tenth of the maximum the heals lead to 50, then 90 percent, and the third would reach
    // 130 but stops at 100.
    player->TakeDamage(max * 0.9f);
    const float low = player->HP();
    ASSERT_NE(m->AddAbility(heal, 0), nullptr);
    EXPECT_FLOAT_EQ(player->HP(), low + max * 0.4f);
    ASSERT_TRUE(m->UpgradeAbility(AbilityType::HealEndgame));  // chosen again: same level, heals again
    EXPECT_EQ(m->GetAbilityLevel(AbilityType::HealEndgame), 0);
    EXPECT_FLOAT_EQ(player->HP(), low + max * 0.8f);
    ASSERT_TRUE(m->UpgradeAbility(AbilityType::HealEndgame));
    EXPECT_FLOAT_EQ(player->HP(), max);  // never beyond the maximum
}

TEST_F(StageAbilityTest, TheGoldRewardPaysTheRoundedMultipleEachTimeItIsChosen) {
    struct Case {
        float multiplier;
        int amount, coins;
    };
    // The multipliers are exact in binary, so the halves are true ties: 2.5 goes down to 2, 3.5 up
    // to 4, and 0.5 x 3 = 1.5 up to 2. Rounding halves up would give 3 for the second case.
    for (const Case& c : {Case{1.25f, 40, 50}, Case{2.5f, 1, 2}, Case{3.5f, 1, 4}, Case{1, 40, 40}, Case{0.5f, 3, 2}})
        EXPECT_EQ(GoldEndgameAbilityBehavior::Reward(c.multiplier, c.amount), c.coins) << c.multiplier << " x " << c.amount;

    CoinsProbe coins;
    targets.coins = &coins;
    targets.coinLabel = &coins;
    player->RecalculateGoldMultiplier(1.25f);
    AbilityManager* m = MakeManager();
    auto gold = m->GetAbilityData(AbilityType::GoldEndgame);
    ASSERT_TRUE(gold->IsEndgameAbility());
    ASSERT_NE(m->AddAbility(gold, 0), nullptr);
    EXPECT_EQ(coins.coins, 50);
    EXPECT_EQ(coins.refreshes, 1);
    // Counted before the second choice, which pays the same sum again.
    EXPECT_EQ(Count(engine::LogLevel::Info, "金币奖励:50"), 1);
    ASSERT_TRUE(m->UpgradeAbility(AbilityType::GoldEndgame));
    // The store adds up both payments, 50 + 50.
    EXPECT_EQ(coins.coins, 100);
    EXPECT_EQ(coins.refreshes, 2);
}
