// The launched-projectile, lightning and mine abilities on a small headless stage: a field of sturdy
// enemies (seen by the camera, so the strikes find them) around a player that stands still.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../StageAbilityFixture.h"
#include "game/abilities/launched/LaunchedAbilityBehaviors.h"
#include "game/abilities/strikes/StrikeAbilityBehaviors.h"
#include "game/enemy/DamageTally.h"
#include "platform/render/SpriteRenderer.h"

using namespace abilitytest;
using namespace nf;

namespace {

constexpr const char* kSturdyEnemy = "Tests/Abilities/SturdyEnemy";
inline float gEnemyHP = 1000;

// How far an ability's routine has gone: launches, strikes or mines placed.
using Progress = std::function<int(IAbilityBehavior*)>;

template <class T>
Progress Launches() {
    return [](IAbilityBehavior* b) { return dynamic_cast<T*>(b)->LaunchCount(); };
}
template <class T>
Progress Strikes() {
    return [](IAbilityBehavior* b) { return dynamic_cast<T*>(b)->StrikeCount(); };
}
template <class T>
Progress Placements() {
    return [](IAbilityBehavior* b) { return dynamic_cast<T*>(b)->PlacedCount(); };
}

struct Kind {
    AbilityType type;
    Progress progress;
    enum Shape { Series, Burst, Strike, Mine } shape;
};

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {AbilityType::Fireball, Launches<FireballAbilityBehavior>(), Kind::Series},
        {AbilityType::Meteor, Launches<MeteorAbilityBehavior>(), Kind::Series},
        {AbilityType::Boomerang, Launches<BoomerangAbilityBehavior>(), Kind::Series},
        {AbilityType::FlyingDagger, Launches<FlyingDaggerAbilityBehavior>(), Kind::Series},
        {AbilityType::TwinDagger, Launches<TwinDaggerAbilityBehavior>(), Kind::Burst},
        {AbilityType::Recoiler, Launches<RecoilerAbilityBehavior>(), Kind::Burst},
        {AbilityType::LightningAmulet, Strikes<LightningAmuletAbilityBehavior>(), Kind::Strike},
        {AbilityType::ThunderRing, Strikes<ThunderRingAbilityBehavior>(), Kind::Strike},
        {AbilityType::MagicRune, Placements<MagicRuneAbilityBehavior>(), Kind::Mine},
        {AbilityType::SpikyTrap, Placements<SpikyTrapAbilityBehavior>(), Kind::Mine},
    };
    return kinds;
}

// A level record's numbers, read through the kind's own record.
float Cooldown(const AbilityData& d, int level) {
    const AbilityLevel* l = d.GetLevel(level);
    if (auto* x = dynamic_cast<const FireballAbilityLevel*>(l)) return x->abilityCooldown;
    if (auto* x = dynamic_cast<const MeteorAbilityLevel*>(l)) return x->abilityCooldown;
    if (auto* x = dynamic_cast<const BoomerangAbilityLevel*>(l)) return x->abilityCooldown;
    if (auto* x = dynamic_cast<const FlyingDaggerAbilityLevel*>(l)) return x->abilityCooldown;
    if (auto* x = dynamic_cast<const TwinDaggerAbilityLevel*>(l)) return x->abilityCooldown;
    if (auto* x = dynamic_cast<const RecoilerAbilityLevel*>(l)) return x->abilityCooldown;
    if (auto* x = dynamic_cast<const LightningAmuletAbilityLevel*>(l)) return x->abilityCooldown;
    if (auto* x = dynamic_cast<const ThunderRingAbilityLevel*>(l)) return x->abilityCooldown;
    if (auto* x = dynamic_cast<const MagicRuneAbilityLevel*>(l)) return x->abilityCooldown;
    if (auto* x = dynamic_cast<const SpikyTrapAbilityLevel*>(l)) return x->abilityCooldown;
    return 0;
}
// Launches (strikes, mines) per cycle and the time between them within a cycle.
int PerCycle(const AbilityData& d, int level) {
    const AbilityLevel* l = d.GetLevel(level);
    if (auto* x = dynamic_cast<const FireballAbilityLevel*>(l)) return x->projectilesCount;
    if (auto* x = dynamic_cast<const MeteorAbilityLevel*>(l)) return x->projectilesCount;
    if (auto* x = dynamic_cast<const BoomerangAbilityLevel*>(l)) return x->projectileCount;
    if (auto* x = dynamic_cast<const FlyingDaggerAbilityLevel*>(l)) return x->projectileCount;
    if (auto* x = dynamic_cast<const TwinDaggerAbilityLevel*>(l)) return x->projectileCount;
    if (dynamic_cast<const RecoilerAbilityLevel*>(l)) return 2;
    if (auto* x = dynamic_cast<const LightningAmuletAbilityLevel*>(l)) return x->lightningsCount;
    if (auto* x = dynamic_cast<const ThunderRingAbilityLevel*>(l)) return x->lightningsCount;
    if (auto* x = dynamic_cast<const MagicRuneAbilityLevel*>(l)) return x->minesCount;
    if (auto* x = dynamic_cast<const SpikyTrapAbilityLevel*>(l)) return x->minesCount;
    return 0;
}

class LaunchedTest : public StageAbilityTest {
protected:
    void SetUp() override {
        StageAbilityTest::SetUp();
        // Sturdy enemies with a body sprite, so the camera sees them and the strikes can pick them; they
        // stand still and are not pushed.
        engine::Resources::Put<engine::Template>(kSturdyEnemy,
            std::make_shared<engine::Template>("Sturdy Enemy", [](engine::GameObject& root) {
                root.SetLayer(7);
                auto* enemy = root.AddComponent<EnemyBehavior>();
                enemy->hp = gEnemyHP;
                enemy->speed = 0;
                enemy->canBeKickedBack = false;  // the field stays as laid out, hit after hit
                enemy->enemyCollider = root.AddComponent<engine::CircleCollider2D>(0.3f);
                engine::GameObject* body = engine::GameObject::Create("Body", &root.GetTransform());
                auto* sprite = body->AddComponent<engine::SpriteRenderer>();
                sprite->SetSprite(engine::Atlas::Find("projectiles/scepter_orb"));
                enemy->spriteRenderer = sprite;
            }));
        spawner->database = EnemiesDatabase::Parse(R"({ "enemies": [
            { "type": "Bat", "prefab": "Tests/Abilities/SturdyEnemy", "icon": "enemies/bat", "enemyDrop": [] } ] })",
                                                   "enemies.json");
        tally = spawner->GetGameObject().AddComponent<DamageTally>();
        manager = MakeManager();
    }
    void TearDown() override {
        StageAbilityTest::TearDown();
        engine::Resources::Unregister(kSturdyEnemy);
        gEnemyHP = 1000;
    }

    // Enemies on a grid over the view (1.2 apart), all but the one on the player.
    std::vector<EnemyBehavior*> FillTheView() {
        std::vector<EnemyBehavior*> out;
        for (float x = -7.2f; x <= 7.21f; x += 1.2f)
            for (float y = -4.8f; y <= 4.81f; y += 1.2f)
                if (x * x + y * y > 0.5f) out.push_back(EnemyAt({x, y}));
        return out;
    }
    const DamageTally::Line* LineOf(AbilityType t) const {
        for (const DamageTally::Line& l : tally->Lines())
            if (l.source == static_cast<int32_t>(t)) return &l;
        return nullptr;
    }
    double DamageBy(AbilityType t) const {
        const DamageTally::Line* l = LineOf(t);
        return l ? l->damage : 0;
    }
    // Frames until the progress count moves past `from`; the number of frames it took (-1: never).
    static int FramesUntilProgress(const Progress& p, IAbilityBehavior* b, int from, int limit) {
        for (int i = 0; i <= limit; ++i) {
            if (p(b) > from) return i;
            Frames(1);
        }
        return -1;
    }

    DamageTally* tally = nullptr;
    AbilityManager* manager = nullptr;
};

}  // namespace

// Every ability, at its first and its last level, hurts the enemies around the player; its hits count
// for it in the damage tally.
TEST_F(LaunchedTest, EachAbilityDamagesEnemiesAtItsFirstAndLastLevel) {
    for (const Kind& k : Kinds()) {
        auto data = manager->GetAbilityData(k.type);
        ASSERT_NE(data, nullptr);
        for (int level : {0, data->LevelsCount() - 1}) {
            SCOPED_TRACE(std::string(AbilityTypeName(k.type)) + " level " + std::to_string(level));
            TearDown();
            SetUp();
            FillTheView();
            IAbilityBehavior* ability = manager->AddAbility(manager->GetAbilityData(k.type), level);
            ASSERT_NE(ability, nullptr);
            EXPECT_TRUE(FramesUntil([&] { return DamageBy(k.type) > 0; }, 60 * 12));
            EXPECT_GT(k.progress(ability), 0);
        }
    }
}

// The pause between cycles is the level's cooldown times the player's cooldown multiplier; the waits
// inside a series are not scaled. Measured as the frames from the first launch (strike, mine) of one
// cycle to the first of the next, at a multiplier of 1 and of 0.5.
TEST_F(LaunchedTest, EachRoutineHonoursTheCooldownMultiplier) {
    for (const Kind& k : Kinds()) {
        for (float multiplier : {1.0f, 0.5f}) {
            SCOPED_TRACE(std::string(AbilityTypeName(k.type)) + " x" + std::to_string(multiplier));
            TearDown();
            SetUp();
            player->RecalculateCooldownMuliplier(multiplier);
            auto data = manager->GetAbilityData(k.type);
            const int level = 0;
            IAbilityBehavior* ability = manager->AddAbility(data, level);
            ASSERT_NE(ability, nullptr);
            const float cycle = Cooldown(*data, level) * player->CooldownMultiplier();
            const int perCycle = PerCycle(*data, level);
            const int start = k.progress(ability);
            // Strikes wait before their first hit; everything else launches at once.
            if (k.shape == Kind::Strike) ASSERT_GE(FramesUntilProgress(k.progress, ability, 0, 60), 0);
            else ASSERT_GT(start, 0);
            int firstCycleStart = engine::Time::FrameCount();
            // Run to the end of the first cycle, then time the first launch of the second. A series of
            // strikes is timed from its last strike: each strike, the first included, waits its gap.
            ASSERT_TRUE(FramesUntil([&] { return k.progress(ability) >= perCycle; }, 60 * 10));
            if (k.shape == Kind::Strike) firstCycleStart = engine::Time::FrameCount();
            ASSERT_GE(FramesUntilProgress(k.progress, ability, perCycle, 60 * 10), 0);
            const float measured = static_cast<float>(engine::Time::FrameCount() - firstCycleStart) / 60.0f;
            EXPECT_NEAR(measured, cycle, 2.5f / 60.0f) << "cycle of " << cycle << " s";
        }
    }
}

// The launched abilities restart at once with an upgrade: the first launch of the new level happens in
// the upgrade itself and the projectiles in flight are taken back. The strikes and mines keep their
// routine and read the new level from their next step: the upgrade launches nothing by itself, and the
// next whole cycle brings the new level's count. Raised from the first level to the last in one frame.
TEST_F(LaunchedTest, AnUpgradeTakesEffectAtOnceOrFromTheNextStep) {
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(AbilityTypeName(k.type));
        TearDown();
        SetUp();
        auto data = manager->GetAbilityData(k.type);
        const int last = data->LevelsCount() - 1;
        IAbilityBehavior* ability = manager->AddAbility(data, 0);
        ASSERT_NE(ability, nullptr);
        ASSERT_GE(FramesUntilProgress(k.progress, ability, 0, 60), 0);
        Frames(3);
        const int before = k.progress(ability);
        int firstLaunches = 0;  // what the restarts launch at once
        for (int l = 1; l <= last; ++l) {
            ASSERT_TRUE(manager->UpgradeAbility(k.type));
            firstLaunches += k.shape == Kind::Burst ? PerCycle(*data, l) : 1;
        }
        const int after = k.progress(ability);
        if (k.shape == Kind::Series || k.shape == Kind::Burst) {
            EXPECT_EQ(after - before, firstLaunches) << "restarted at once";
            int live = 0;
            if (auto* f = dynamic_cast<FireballAbilityBehavior*>(ability)) live = f->LiveProjectileCount();
            if (auto* f = dynamic_cast<MeteorAbilityBehavior*>(ability)) live = f->LiveProjectileCount();
            if (auto* f = dynamic_cast<BoomerangAbilityBehavior*>(ability)) live = f->LiveProjectileCount();
            if (auto* f = dynamic_cast<FlyingDaggerAbilityBehavior*>(ability)) live = f->LiveProjectileCount();
            if (auto* f = dynamic_cast<TwinDaggerAbilityBehavior*>(ability)) live = f->LiveProjectileCount();
            if (auto* f = dynamic_cast<RecoilerAbilityBehavior*>(ability)) live = f->LiveProjectileCount();
            EXPECT_EQ(live, k.shape == Kind::Burst ? PerCycle(*data, last) : 1) << "the earlier ones were taken back";
        } else {
            EXPECT_EQ(after, before) << "no restart";
            // Let the cycle under way end (no progress for half a second), then count the next one.
            int quiet = 0, seen = k.progress(ability);
            for (int i = 0; i < 60 * 10 && quiet < 30; ++i) {
                Frames(1);
                quiet = k.progress(ability) == seen ? quiet + 1 : 0;
                seen = k.progress(ability);
            }
            ASSERT_GE(FramesUntilProgress(k.progress, ability, seen, 60 * 10), 0);
            Frames(60);  // the whole series (strikes are 0.1 s apart; mines are placed at once)
            EXPECT_EQ(k.progress(ability) - seen, PerCycle(*data, last));
            EXPECT_GT(PerCycle(*data, last), PerCycle(*data, 0));
        }
    }
}

// An enemy that dies during a routine is not hit again: the next strikes, and the shots launched after
// it died, look for living enemies only. One weak enemy in view takes exactly one hit.
TEST_F(LaunchedTest, ATargetThatDiesMidRoutineIsNotHitAgain) {
    for (AbilityType type : {AbilityType::LightningAmulet, AbilityType::ThunderRing, AbilityType::Fireball,
                             AbilityType::Meteor}) {
        SCOPED_TRACE(AbilityTypeName(type));
        gEnemyHP = 1;
        TearDown();
        gEnemyHP = 1;
        SetUp();
        EnemyBehavior* weak = EnemyAt({2.0f, 0.5f});
        ASSERT_NE(weak, nullptr);
        auto data = manager->GetAbilityData(type);
        IAbilityBehavior* ability = manager->AddAbility(data, data->LevelsCount() - 1);
        ASSERT_NE(ability, nullptr);
        if (type == AbilityType::Meteor) {
            // Meteors fall on random points: put the weak one where the first lands.
            auto* meteor = dynamic_cast<MeteorAbilityBehavior*>(ability);
            MeteorProjectileBehavior* first = nullptr;
            for (int i = 0; i < meteor->ProjectilePool()->Count(); ++i)
                if (auto* p = meteor->ProjectilePool()->EntityAt(i); p && p->IsFalling()) first = p;
            ASSERT_NE(first, nullptr);
            const glm::vec2 shift = first->ImpactPosition() - weak->Center();
            weak->GetTransform().SetPosition(weak->GetTransform().GetPosition() + glm::vec3(shift, 0));
        }
        ASSERT_TRUE(FramesUntil([&] { return !weak->IsAlive(); }, 60 * 6));
        Frames(60 * 3);  // the rest of the series and the next ones
        const DamageTally::Line* line = LineOf(type);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->hits, 1);
        EXPECT_EQ(line->kills, 1);
    }
}

// The amulet's splash hurts the enemies around the struck one with its own multiplier and never the
// struck enemy a second time.
TEST_F(LaunchedTest, TheAmuletsSplashSparesTheStruckEnemy) {
    EnemyBehavior* a = EnemyAt({2.0f, 1.0f});
    EnemyBehavior* b = EnemyAt({2.3f, 1.0f});
    auto data = manager->GetAbilityData(AbilityType::LightningAmulet);
    const auto* level = static_cast<const LightningAmuletAbilityLevel*>(data->GetLevel(0));
    auto* amulet = dynamic_cast<LightningAmuletAbilityBehavior*>(manager->AddAbility(data, 0));
    ASSERT_NE(amulet, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return amulet->StrikeCount() == 1; }, 60));
    const float hit = player->Damage() * level->damage, splash = player->Damage() * level->additionalDamage;
    const float la = Lost(a), lb = Lost(b);
    auto near = [](float a, float b) { return std::abs(a - b) < 1e-3f; };
    EXPECT_TRUE((near(la, hit) && near(lb, splash)) || (near(la, splash) && near(lb, hit))) << la << " " << lb;
}

// A mine arms 0.2 s after it is placed (an enemy already on it then sets it off) and, untouched, goes
// off by itself when its lifetime is over; the spiky trap throws its spikes either way.
TEST_F(LaunchedTest, AMineArmsAfterAMomentAndExplodesOnTouchOrTimeOut) {
    auto rune = manager->GetAbilityData(AbilityType::MagicRune);
    auto* runes = dynamic_cast<MagicRuneAbilityBehavior*>(manager->AddAbility(rune, 0));
    ASSERT_NE(runes, nullptr);
    MagicRuneMineBehavior* mine = nullptr;
    for (int i = 0; i < runes->MinePool()->Count(); ++i)
        if (auto* m = runes->MinePool()->EntityAt(i); m && m->IsPlaced()) mine = m;
    ASSERT_NE(mine, nullptr);
    const glm::vec3 at = mine->GetTransform().GetPosition();
    EnemyBehavior* onTop = EnemyAt(glm::vec2(at.x, at.y) - PlayerBehavior::CenterPosition());
    Frames(6);  // 0.1 s: not armed yet
    EXPECT_TRUE(mine->IsPlaced());
    EXPECT_FALSE(mine->HasExploded());
    EXPECT_FLOAT_EQ(Lost(onTop), 0);
    ASSERT_TRUE(FramesUntil([&] { return mine->HasExploded(); }, 30));
    EXPECT_GT(Lost(onTop), 0);

    auto trap = manager->GetAbilityData(AbilityType::SpikyTrap);
    auto* traps = dynamic_cast<SpikyTrapAbilityBehavior*>(manager->AddAbility(trap, 0));
    ASSERT_NE(traps, nullptr);
    const auto* level = static_cast<const SpikyTrapAbilityLevel*>(trap->GetLevel(0));
    SpikyTrapBehavior* lonely = nullptr;
    for (int i = 0; i < traps->MinePool()->Count(); ++i)
        if (auto* m = traps->MinePool()->EntityAt(i); m && m->IsPlaced()) lonely = m;
    ASSERT_NE(lonely, nullptr);
    if (onTop->IsAlive()) onTop->Kill();
    const int frames = static_cast<int>(level->mineLifetime * 60) - 3;
    Frames(frames);
    EXPECT_TRUE(lonely->IsPlaced()) << "untouched, it waits out its lifetime";
    ASSERT_TRUE(FramesUntil([&] { return lonely->HasExploded(); }, 12));
    EXPECT_EQ(lonely->SpikesCount(), level->spikesCount);
}

// Balance guard: alone at its last level, on a field of sturdy enemies filling the view, each of these
// abilities deals at least a third of the median damage per second of the active abilities (game
// time, 20 s each). The table goes to the log of the test run.
TEST_F(LaunchedTest, EachAbilityAtItsLastLevelDealsAThirdOfTheMedianActiveDamagePerSecond) {
    constexpr float kSeconds = 20;
    std::vector<std::pair<AbilityType, double>> dps;
    std::vector<AbilityType> actives;
    for (const auto& a : AbilitiesDatabase::LoadShared()->abilities)
        if (a->isActiveAbility && !a->isEndgameAbility) actives.push_back(a->type);
    for (AbilityType type : actives) {
        TearDown();
        SetUp();
        FillTheView();
        auto data = manager->GetAbilityData(type);
        ASSERT_NE(manager->AddAbility(data, data->LevelsCount() - 1), nullptr) << AbilityTypeName(type);
        Frames(static_cast<int>(kSeconds * 60));
        dps.emplace_back(type, DamageBy(type) / kSeconds);
    }
    std::vector<double> values;
    for (auto& [t, v] : dps) values.push_back(v);
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    ASSERT_GT(n, 0u);
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    std::string table = "damage per second at the last level (median " + std::to_string(median) + "):";
    for (auto& [t, v] : dps) table += std::string("\n  ") + AbilityTypeName(t) + " " + std::to_string(v);
    std::printf("%s\n", table.c_str());
    for (const Kind& k : Kinds()) {
        const auto it = std::find_if(dps.begin(), dps.end(), [&](const auto& p) { return p.first == k.type; });
        ASSERT_NE(it, dps.end());
        EXPECT_GE(it->second, median / 3) << AbilityTypeName(k.type);
    }
}


