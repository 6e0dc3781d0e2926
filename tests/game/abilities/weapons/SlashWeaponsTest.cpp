// The steel sword and the sacred blade on a small stage with real enemies: slashes that hurt what they
// begin touching in their first tenth of a second, the directions of a series (clamped past the authored
// list), series timing, upgrades that cancel a series, and the blade's waves passing through enemies.
#include <gtest/gtest.h>

#include <cmath>

#include "../StageAbilityFixture.h"
#include "game/abilities/weapons/SacredBladeAbilityBehavior.h"
#include "game/abilities/weapons/SwordWeaponAbilityBehavior.h"

using namespace abilitytest;
using namespace nf;

namespace {

// Level 0: one slash a second; level 1: two slashes; level 2: eight slashes (more than the six authored
// directions) with a cooldown shorter than the series.
constexpr const char* kWeaponsData = R"({ "abilities": [
  { "type": "SteelSword", "title": "Sword", "description": "", "titleCh": "剑", "descriptionCh": "",
    "icon": "abilities/steel_sword", "prefab": "Abilities/SteelSword", "isActiveAbility": true,
    "levels": [
      { "abilityCooldown": 1.0, "slashesCount": 1, "damage": 2, "slashSize": 1, "timeBetweenSlashes": 0.2 },
      { "abilityCooldown": 1.0, "slashesCount": 2, "damage": 3, "slashSize": 1, "timeBetweenSlashes": 0.2 },
      { "abilityCooldown": 0.3, "slashesCount": 8, "damage": 1, "slashSize": 1, "timeBetweenSlashes": 0.1 } ] },
  { "type": "SacredBlade", "title": "Blade", "description": "", "titleCh": "刃", "descriptionCh": "",
    "icon": "abilities/sacred_blade", "prefab": "Abilities/SacredBlade", "isActiveAbility": true,
    "isEvolution": true, "evolutionRequirements": [ { "abilityType": "SteelSword", "requiredAbilityLevel": 0 } ],
    "levels": [
      { "abilityCooldown": 2.0, "slashesCount": 1, "damage": 2, "waveDamage": 1.5, "slashSize": 1,
        "timeBetweenSlashes": 0.2 } ] } ] })";

class SlashWeaponsTest : public StageAbilityTest {
protected:
    void SetUp() override {
        StageAbilityTest::SetUp();
        manager = MakeManager(AbilitiesDatabase::Parse(kWeaponsData, "weapons.json"));
    }
    template <class T>
    T* Add(AbilityType type, int level = 0) {
        auto* a = dynamic_cast<T*>(manager->AddAbility(manager->GetAbilityData(type), level));
        EXPECT_NE(a, nullptr);
        return a;
    }
    // The live slashes of a weapon's pool.
    template <class W>
    static std::vector<SwordSlashBehavior*> LiveSlashes(W* w) {
        std::vector<SwordSlashBehavior*> out;
        auto* pool = w->SlashPool();
        for (int i = 0; i < pool->Count(); ++i)
            if (auto* s = pool->EntityAt(i); s && s->GetGameObject().ActiveSelf()) out.push_back(s);
        return out;
    }
    static float Wrap(float degrees) { return std::remainder(degrees, 360.0f); }

    AbilityManager* manager = nullptr;
};

}  // namespace

TEST_F(SlashWeaponsTest, ASlashHurtsTheEnemyInFrontOnceAndNotTheOneBehind) {
    EnemyBehavior* front = EnemyAt({0.8f, 0});
    EnemyBehavior* behind = EnemyAt({-0.8f, 0});
    auto* sword = Add<SwordWeaponAbilityBehavior>(AbilityType::SteelSword);
    ASSERT_EQ(sword->SlashCount(), 1);  // the first slash comes at once
    auto live = LiveSlashes(sword);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0]->GetGameObject().GetLayer(), 2);  // meets enemies only
    EXPECT_EQ(glm::vec2(live[0]->GetTransform().GetPosition()), PlayerBehavior::CenterPosition());
    EXPECT_NEAR(Wrap(live[0]->GetTransform().GetRotation()), 0, 1e-4f);  // along the look direction (1, 0)

    Frames(20);  // the slash stays out 0.25 s; its collider only hurts for the first 0.1 s
    EXPECT_FLOAT_EQ(Lost(front), player->Damage() * 2);
    EXPECT_FLOAT_EQ(Lost(behind), 0);
    EXPECT_FALSE(front->IsKnockedBack());  // slashes do not push
    Frames(10);
    EXPECT_TRUE(LiveSlashes(sword).empty());  // back in the pool after its duration
    EXPECT_EQ(sword->LiveSlashCount(), 0);

    Frames(35);  // t = 1.08 s: the next series has slashed once more
    EXPECT_EQ(sword->SlashCount(), 2);
    EXPECT_FLOAT_EQ(Lost(front), player->Damage() * 4);
    EXPECT_FLOAT_EQ(Lost(behind), 0);
}

TEST_F(SlashWeaponsTest, AnEnemyThatArrivesAfterTheFirstTenthOfASecondIsNotHurt) {
    auto* sword = Add<SwordWeaponAbilityBehavior>(AbilityType::SteelSword);
    Frames(9);  // 0.15 s: the slash is still out, its collider already off
    ASSERT_EQ(sword->LiveSlashCount(), 1);
    EnemyBehavior* late = EnemyAt({0.8f, 0});
    Frames(6);
    EXPECT_FLOAT_EQ(Lost(late), 0);
    Frames(60);  // the next slash starts with its collider on again
    EXPECT_FLOAT_EQ(Lost(late), player->Damage() * 2);
}

TEST_F(SlashWeaponsTest, AnUpgradeCancelsTheSeriesAndAddsTheSecondSlashBehind) {
    EnemyBehavior* behind = EnemyAt({-0.8f, 0});
    auto* sword = Add<SwordWeaponAbilityBehavior>(AbilityType::SteelSword);
    Frames(5);
    ASSERT_EQ(sword->LiveSlashCount(), 1);
    ASSERT_TRUE(manager->UpgradeAbility(AbilityType::SteelSword));
    EXPECT_EQ(sword->SlashCount(), 2);          // the new series starts at once
    EXPECT_EQ(sword->LiveSlashCount(), 1);      // the old slash was taken back
    EXPECT_EQ(LiveSlashes(sword).size(), 1u);
    Frames(8);
    EXPECT_FLOAT_EQ(Lost(behind), 0);           // slash 0 goes forward
    Frames(10);                                 // 0.2 s later slash 1 goes back (180 degrees)
    EXPECT_EQ(sword->SlashCount(), 3);
    EXPECT_FLOAT_EQ(Lost(behind), player->Damage() * 3);
    EXPECT_FLOAT_EQ(std::fabs(Wrap(sword->SlashAngle(1, player->LookDirection()))), 180);
    EXPECT_FLOAT_EQ(Wrap(sword->SlashAngle(0, {0, 1})), 90);  // the look direction turns the series
}

TEST_F(SlashWeaponsTest, SlashesBeyondTheAuthoredDirectionsTakeTheLastOneAndAShortCooldownFollowsTheSeries) {
    auto* sword = Add<SwordWeaponAbilityBehavior>(AbilityType::SteelSword, 2);
    const int directions = static_cast<int>(sword->shashDirections.size());
    ASSERT_EQ(directions, 6);
    EXPECT_EQ(Count(engine::LogLevel::Error, "8 slashes but 6 slash directions"), 1);
    const float last = sword->SlashAngle(directions - 1, {1, 0});
    EXPECT_FLOAT_EQ(sword->SlashAngle(6, {1, 0}), last);
    EXPECT_FLOAT_EQ(sword->SlashAngle(7, {1, 0}), last);

    const float start = engine::Time::GetTime();
    float nextSeries = -1;
    bool lastSlashChecked = false;
    for (int i = 0; i < 120 && nextSeries < 0; ++i) {
        Frames(1);
        if (sword->SlashCount() == 8 && !lastSlashChecked) {  // slash index 7 was just made
            SwordSlashBehavior* newest = nullptr;
            for (SwordSlashBehavior* s : LiveSlashes(sword))
                if (!newest || s->StartTime() > newest->StartTime()) newest = s;
            ASSERT_NE(newest, nullptr);
            EXPECT_NEAR(Wrap(newest->GetTransform().GetRotation()), Wrap(last), 1e-3f);
            lastSlashChecked = true;
        }
        if (sword->SlashCount() == 9) nextSeries = engine::Time::GetTime() - start;
    }
    EXPECT_TRUE(lastSlashChecked);
    // Eight slashes 0.1 s apart end at 0.7 s; the cooldown (0.3 s) is shorter than the series, so the next
    // series follows the usual time between slashes plus one frame later.
    ASSERT_GT(nextSeries, 0);
    EXPECT_NEAR(nextSeries, 0.8f + 1.0f / 60, 1.5f / 60);
    EXPECT_EQ(Count(engine::LogLevel::Error, "slash directions"), 1);  // logged once per level
}

TEST_F(SlashWeaponsTest, TheBladesWavePassesThroughEveryEnemyAlongTheSlash) {
    EnemyBehavior* near = EnemyAt({2.5f, 0});
    EnemyBehavior* far = EnemyAt({3.5f, 0});
    EnemyBehavior* aside = EnemyAt({0, 2.5f});
    auto* blade = Add<SacredBladeAbilityBehavior>(AbilityType::SacredBlade);
    ASSERT_EQ(blade->WaveCount(), 1);
    ASSERT_EQ(blade->LiveWaveCount(), 1);
    SimplePlayerProjectileBehavior* wave = nullptr;
    for (int i = 0; i < blade->WavePool()->Count(); ++i)
        if (auto* w = blade->WavePool()->EntityAt(i); w && w->GetGameObject().ActiveSelf()) wave = w;
    ASSERT_NE(wave, nullptr);
    EXPECT_NEAR(wave->Direction().x, 1, 1e-6f);
    EXPECT_NEAR(wave->Direction().y, 0, 1e-6f);
    EXPECT_FALSE(wave->KickBack());
    engine::Transform* part = wave->rotatingPart;
    ASSERT_NE(part, nullptr);
    EXPECT_LT(part->GetLocalScale().x, 0.2f);  // the wave widens from nothing

    Frames(20);
    EXPECT_FLOAT_EQ(part->GetLocalScale().x, 1);
    EXPECT_FLOAT_EQ(Lost(near), player->Damage() * 1.5f);  // out of the slash's reach: the wave only
    Frames(20);
    EXPECT_FLOAT_EQ(Lost(far), player->Damage() * 1.5f);   // it did not stop at the first enemy
    EXPECT_FLOAT_EQ(Lost(aside), 0);
    Frames(30);  // past the view and its lifetime: back in its pool
    EXPECT_FALSE(wave->GetGameObject().ActiveSelf());
}

TEST_F(SlashWeaponsTest, ClearingTheBladeTakesItsWavesBackAndDestroysItsSlashesAtOnce) {
    auto* blade = Add<SacredBladeAbilityBehavior>(AbilityType::SacredBlade);
    ASSERT_EQ(blade->LiveWaveCount(), 1);
    ASSERT_GT(blade->SlashPool()->Count(), 0);
    std::vector<engine::WeakRef<SimplePlayerProjectileBehavior>> waves;
    for (int i = 0; i < blade->WavePool()->Count(); ++i) waves.emplace_back(blade->WavePool()->EntityAt(i));
    blade->Clear();
    EXPECT_EQ(blade->SlashPool()->Count(), 0);
    EXPECT_EQ(blade->LiveWaveCount(), 0);
    for (auto& w : waves)
        if (w.Get()) {
            EXPECT_FALSE(w->GetGameObject().ActiveSelf());
        }
    Frames(2);
    EXPECT_TRUE(engine::FindObjectsOfType<SacredBladeAbilityBehavior>().empty());
    EXPECT_TRUE(engine::FindObjectsOfType<SwordSlashBehavior>(true).empty());
    EXPECT_TRUE(engine::FindObjectsOfType<SimplePlayerProjectileBehavior>(true).empty());
}
