// The bouncing, orbiting, field and ray abilities with the shipped data and templates, on a small stage
// with real enemies: every one of them hurts enemies at its first and its last level (and the tally puts
// the damage on it), bouncing shots stay inside the view and inside a field narrower than the view, the
// time field slows an enemy to its stated fraction and lets it go at full speed when it leaves, stars
// orbit evenly spaced, and a sun ray moves on when its target dies, never to an enemy that is not alive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "../StageAbilityFixture.h"
#include "game/abilities/bouncing/BouncingAbilityBehaviors.h"
#include "game/abilities/fields/FieldAbilityBehaviors.h"
#include "game/abilities/fields/RayAbilityBehaviors.h"
#include "game/camera/CameraManager.h"
#include "game/enemy/DamageTally.h"
#include "game/field/StageChunkBehavior.h"
#include "game/field/StageFieldManager.h"
#include "game/flow/StageType.h"
#include "platform/render/SpriteRenderer.h"

using namespace abilitytest;
using namespace nf;

namespace {

// The stage as the abilities ask it, over the fixture's spawner; the "visible" enemy the rays start on
// is the one the test names (the standing test enemies have no picture, so none is seen by the camera).
struct RayTargets final : IAbilityStage {
    EnemiesSpawner* spawner = nullptr;
    EnemyBehavior* visible = nullptr;
    EnemyBehavior* GetClosestEnemy(glm::vec2 p) override { return spawner->GetClosestEnemy(p); }
    EnemyBehavior* GetRandomVisibleEnemy() override {
        return visible && visible->IsAlive() ? visible : spawner->GetClosestEnemy(PlayerBehavior::CenterPosition());
    }
    void GetEnemiesInRadius(glm::vec2 position, float radius, std::vector<EnemyBehavior*>& out) override {
        out.clear();
        spawner->GetEnemiesInRadius(position, radius, out);
    }
    ICoinStore* Coins() override { return RunProgression().Coins(); }
    ICoinLabel* CoinLabel() override { return nullptr; }
    IAbilityScreen* Screen() override { return nullptr; }
};

class BouncingFieldAbilitiesTest : public StageAbilityTest {
protected:
    void SetUp() override {
        StageAbilityTest::SetUp();
        tally = spawner->GetGameObject().AddComponent<DamageTally>();
        // The stage camera the bouncing shots read the view from (portrait, half size 5 high).
        engine::GameObject* cam = engine::GameObject::Create("Stage Camera", nullptr, false);
        cam->GetTransform().SetPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>()->SetOrthographicSize(5.f);
        cam->AddComponent<CameraManager>();
        cam->SetActive(true);
        manager = MakeManager();
        rays.spawner = spawner;
        manager->stage = &rays;
    }
    IAbilityBehavior* Add(AbilityType type, int level) {
        IAbilityBehavior* a = manager->AddAbility(manager->GetAbilityData(type), level);
        EXPECT_NE(a, nullptr) << AbilityTypeName(type);
        return a;
    }
    int LastLevel(AbilityType type) { return manager->GetAbilityData(type)->LevelsCount() - 1; }
    double DamageBy(AbilityType type) const {
        for (const DamageTally::Line& line : tally->Lines())
            if (line.source == static_cast<int32_t>(type)) return line.damage;
        return 0;
    }
    // Tough standing enemies on rings around the player.
    std::vector<EnemyBehavior*> Ring(std::initializer_list<float> radii, int perRing, float hp = 1000) {
        std::vector<EnemyBehavior*> out;
        for (float r : radii)
            for (int i = 0; i < perRing; ++i) {
                const float a = 6.2831853f * (static_cast<float>(i) + 0.5f * (r > 1.5f)) / static_cast<float>(perRing);
                EnemyBehavior* e = EnemyAt({r * std::cos(a), r * std::sin(a)});
                if (!e) continue;
                Revive(e, hp, 0);
                out.push_back(e);
            }
        return out;
    }
    // Restarts an enemy with other numbers (where it stands).
    static void Revive(EnemyBehavior* e, float hp, float speed) {
        const glm::vec3 at = e->GetTransform().GetPosition();
        e->hp = hp;
        e->speed = speed;
        e->Play();
        e->GetTransform().SetPosition(at);
    }
    static float HalfWidth() { return CameraManager::HalfWidth(); }

    DamageTally* tally = nullptr;
    AbilityManager* manager = nullptr;
    RayTargets rays;
};

struct LevelCase {
    AbilityType type;
    bool last;  // the last level, else the first
};

class EveryLevelTest : public BouncingFieldAbilitiesTest, public ::testing::WithParamInterface<LevelCase> {};

std::vector<LevelCase> AllCases() {
    std::vector<LevelCase> out;
    for (AbilityType t : {AbilityType::IceShard, AbilityType::SilverStakes, AbilityType::MaceBall,
                          AbilityType::RollingStone, AbilityType::ShootingStar, AbilityType::VoidStar,
                          AbilityType::GuardianEye, AbilityType::TimeGazer, AbilityType::LunarProjector,
                          AbilityType::SolarMagnifier})
        for (bool last : {false, true}) out.push_back({t, last});
    return out;
}

}  // namespace

TEST_P(EveryLevelTest, HurtsEnemiesAndTheTallyPutsTheDamageOnIt) {
    const LevelCase c = GetParam();
    const std::vector<EnemyBehavior*> enemies = Ring({0.9f, 1.6f, 2.4f}, 8);
    const int level = c.last ? LastLevel(c.type) : 0;
    IAbilityBehavior* ability = Add(c.type, level);
    ASSERT_NE(ability, nullptr);
    EXPECT_EQ(ability->LevelId(), level);
    EXPECT_TRUE(FramesUntil([&] { return DamageBy(c.type) > 0; }, 6 * 60)) << AbilityTypeName(c.type) << " level " << level;
    double lost = 0;
    for (const EnemyBehavior* e : enemies) lost += Lost(e);
    EXPECT_GT(lost, 0);
    EXPECT_NEAR(DamageBy(c.type), lost, 1e-3 * lost + 1e-3);  // every hit point lost is the ability's
}

INSTANTIATE_TEST_SUITE_P(Abilities, EveryLevelTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                             return std::string(AbilityTypeName(info.param.type)) + (info.param.last ? "Last" : "First");
                         });

// [SECTION] bouncing

namespace {

struct Box {
    glm::vec2 min, max;
};

// Every bouncing projectile an ability has out now, with its bounds.
std::vector<Box> BouncingBounds(IAbilityBehavior* ability) {
    std::vector<Box> out;
    auto add = [&](const CameraSpaceProjectile* p) {
        if (!p || !p->GetGameObject().ActiveInHierarchy()) return;
        const CameraSpaceProjectile::Rect r = p->GetBounds();
        out.push_back({r.min, r.max});
    };
    if (auto* ice = dynamic_cast<IceShardAbilityBehavior*>(ability))
        for (auto* s : ice->LiveShards()) add(s);
    if (auto* silver = dynamic_cast<SilverStakesAbilityBehavior*>(ability))
        for (const auto& s : silver->Shards()) add(s.Get());
    if (auto* mace = dynamic_cast<MaceBallAbilityBehavior*>(ability)) add(mace->Boulder());
    if (auto* stone = dynamic_cast<RollingStoneAbilityBehavior*>(ability)) add(stone->Boulder());
    return out;
}

}  // namespace

TEST_F(BouncingFieldAbilitiesTest, BouncingShotsStayInsideTheViewAndInsideAFieldNarrowerThanTheView) {
    // Fast shots (a quick projectile-speed bonus would do the same) over 20 s: many reflections off each edge.
    // The evolutions first: acquired after their base, they would take it away.
    const std::vector<AbilityType> bouncing = {AbilityType::SilverStakes, AbilityType::MaceBall, AbilityType::IceShard,
                                               AbilityType::RollingStone};
    std::vector<IAbilityBehavior*> held;
    for (AbilityType t : bouncing) held.push_back(Add(t, LastLevel(t)));

    auto check = [&](float left, float right, float bottom, float top, int frames, const char* what) {
        int seen = 0;
        std::vector<int> flipsX(held.size(), 0);
        for (int f = 0; f < frames; ++f) {
            Frames(1);
            for (size_t i = 0; i < held.size(); ++i)
                for (const Box& b : BouncingBounds(held[i])) {
                    ++seen;
                    ASSERT_GE(b.min.x, left - 1e-3f) << what << " " << AbilityTypeName(bouncing[i]) << " frame " << f;
                    ASSERT_LE(b.max.x, right + 1e-3f) << what << " " << AbilityTypeName(bouncing[i]) << " frame " << f;
                    ASSERT_GE(b.min.y, bottom - 1e-3f) << what << " " << AbilityTypeName(bouncing[i]) << " frame " << f;
                    ASSERT_LE(b.max.y, top + 1e-3f) << what << " " << AbilityTypeName(bouncing[i]) << " frame " << f;
                    if (b.max.x > right - 0.05f || b.min.x < left + 0.05f) ++flipsX[i];
                }
        }
        EXPECT_GT(seen, frames);
        for (size_t i = 0; i < held.size(); ++i) EXPECT_GT(flipsX[i], 0) << what << ": " << AbilityTypeName(bouncing[i]) << " never met a side";
    };

    const float hw = HalfWidth(), hh = CameraManager::HalfHeight();
    ASSERT_GT(hw, 2.1f);
    check(-hw, hw, -hh, hh, 20 * 60, "view");

    // A vertical strip 4 units wide (narrower than the view): the shots turn at its walls instead.
    auto data = std::make_shared<StageFieldData>();
    data->name = "strip";
    data->backgroundPrefab = std::make_shared<engine::Template>("Strip Chunk", [](engine::GameObject& root) {
        auto* r = root.AddComponent<engine::SpriteRenderer>();
        r->SetSprite(engine::Atlas::Find("fx/shadow"));
        r->SetDrawMode(engine::SpriteDrawMode::Tiled);
        r->SetSize({4, 8});
        root.AddComponent<StageChunkBehavior>()->SetSprite(r);
    });
    StageFieldManager* field = engine::GameObject::Create("Field Manager")->AddComponent<StageFieldManager>();
    StageFieldManager::SetPlayer(&player->GetTransform());
    field->Init(StageType::VerticalEndless, data, false);
    float d = 0;
    ASSERT_TRUE(field->IsPointOutsideFieldRight({2.2f, 0}, d));
    ASSERT_FALSE(field->IsPointOutsideFieldRight({1.9f, 0}, d));
    check(-2, 2, -hh, hh, 20 * 60, "field");
    StageFieldManager::SetPlayer(nullptr);
}

TEST_F(BouncingFieldAbilitiesTest, AShotPastAnEdgeTurnsAndComesBackInByItsOvershoot) {
    auto* stone = dynamic_cast<RollingStoneAbilityBehavior*>(Add(AbilityType::RollingStone, 0));
    ASSERT_NE(stone, nullptr);
    BoulderProjectileBehavior* boulder = stone->Boulder();
    Frames(1);
    const float hw = HalfWidth();
    const float half = boulder->Size() / 2;
    // Past the right edge by 0.3 and heading out: it turns left and is placed 0.3 inside along its new path.
    boulder->GetTransform().SetPosition({hw - half + 0.3f, 0, 0});
    boulder->SetDirection(glm::normalize(glm::vec3(1, 1, 0)));
    boulder->SetSpeed(0);
    Frames(1);
    EXPECT_LT(boulder->Direction().x, 0);
    EXPECT_GT(boulder->Direction().y, 0);
    EXPECT_NEAR(boulder->GetBounds().max.x, hw, 1e-4f);
    EXPECT_NEAR(boulder->GetTransform().GetPosition().y, 0.3f, 1e-4f);  // moved back along (-1, 1)
    // Outside on the left but already heading in: not turned again, only moved in.
    boulder->GetTransform().SetPosition({-hw + half - 0.2f, 0, 0});
    Frames(1);
    EXPECT_GT(boulder->Direction().x, 0);
    EXPECT_NEAR(boulder->GetBounds().min.x, -hw, 1e-4f);
}

TEST_F(BouncingFieldAbilitiesTest, StarsOrbitEvenlySpacedAndAnUpgradeReplacesTheVoidStars) {
    auto* voidStar = dynamic_cast<VoidStarAbilityBehavior*>(Add(AbilityType::VoidStar, 0));  // 3 stars
    ASSERT_NE(voidStar, nullptr);
    Frames(40);  // flown out
    auto angles = [&] {
        std::vector<float> out;
        for (const auto& ref : voidStar->Stars()) {
            const glm::vec2 d = glm::vec2(ref.Get()->GetTransform().GetPosition()) - PlayerBehavior::CenterPosition();
            EXPECT_NEAR(glm::length(d), 2.5f * player->SizeMultiplier(), 1e-3f);
            out.push_back(std::atan2(d.y, d.x) * 57.29578f);
        }
        return out;
    };
    std::vector<float> a = angles();
    ASSERT_EQ(a.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(std::fabs(std::remainder(a[(i + 1) % 3] - a[i], 360.0f)), 120.0f, 1e-2f);
    const float before = voidStar->Angle();
    Frames(6);
    EXPECT_LT(std::remainder(voidStar->Angle() - before, 360.0f), 0);  // negative speed: clockwise

    manager->UpgradeAbility(AbilityType::VoidStar);  // 4 stars, flying out again
    EXPECT_EQ(voidStar->Stars().size(), 4u);
    EXPECT_LT(voidStar->RadiusMultiplier(), 0.1f);
    Frames(40);
    a = angles();
    ASSERT_EQ(a.size(), 4u);
    EXPECT_NEAR(std::fabs(std::remainder(a[2] - a[0], 360.0f)), 180.0f, 1e-2f);  // opposite sides

    auto* shooting = dynamic_cast<ShootingStarsAbilityBehavior*>(Add(AbilityType::ShootingStar, 0));
    ASSERT_NE(shooting, nullptr);
    // Out for the lifetime (the last 0.5 s shrinking back into the player), then the routine waits the
    // rest of the cooldown, at least 0.5 s, from the start of the shrinking; then the next cycle.
    const ShootingStartAbilityLevel* level = shooting->GetAbilityLevel();
    const float lifetime = level->projectileLifetime, away = std::max(level->abilityCooldown - lifetime, 0.5f);
    const float next = lifetime - 0.5f + away;
    ASSERT_GT(next, lifetime + 0.3f);  // the shipped level has a hidden phase to look at
    const auto count = static_cast<size_t>(level->projectilesCount);
    ASSERT_EQ(shooting->Stars().size(), count);
    int frame = 0;
    auto until = [&](float t) {
        const int to = static_cast<int>(std::lround(t * 60));
        Frames(to - frame);
        frame = to;
    };
    until(lifetime - 0.25f);
    EXPECT_LT(shooting->RadiusMultiplier(), 1.0f);
    EXPECT_GT(shooting->RadiusMultiplier(), 0.0f);
    until(lifetime + 0.1f);  // hidden: back in the pool
    for (const auto& ref : shooting->Stars()) EXPECT_FALSE(ref.Get() && ref.Get()->GetGameObject().ActiveSelf());
    until(next + 0.1f);
    ASSERT_EQ(shooting->Stars().size(), count);  // the next cycle
    EXPECT_TRUE(shooting->Stars()[0].Get()->GetGameObject().ActiveSelf());
}

// [SECTION] fields

TEST_F(BouncingFieldAbilitiesTest, TheTimeFieldSlowsAnEnemyToItsFractionAndItRecoversWhenItLeaves) {
    auto* field = dynamic_cast<TimeZoneAbilityBehavior*>(Add(AbilityType::TimeGazer, 0));
    ASSERT_NE(field, nullptr);
    const float slow = field->GetAbilityLevel()->slowDownMultiplier;
    ASSERT_LT(slow, 1.0f);
    ASSERT_NE(manager->GetAbilityData(AbilityType::TimeGazer)->LevelsCount(), 1);
    ASSERT_FLOAT_EQ(field->SlowDownEffect()->Modifier(), slow);
    EnemyBehavior* e = EnemyAt({field->GetAbilityLevel()->fieldRadius + 1.5f, 0});
    Revive(e, 100000, 1.0f);  // walks at the player, 1 unit a second
    auto step = [&] {
        const glm::vec3 from = e->GetTransform().GetPosition();
        Frames(1);
        return glm::length(glm::vec2(e->GetTransform().GetPosition() - from));
    };
    const float full = step();
    EXPECT_NEAR(full, 1.0f / 60, 1e-4f);
    const float hpOutside = e->HP();
    ASSERT_TRUE(FramesUntil([&] { return field->IsInside(*e); }, 5 * 60));
    EXPECT_LT(e->HP(), hpOutside);  // hurt on entering
    Frames(2);
    EXPECT_NEAR(step(), slow / 60, 1e-4f);
    EXPECT_FLOAT_EQ(e->EffectMultiplier(EffectType::Speed), slow);

    // An upgrade keeps the slow of the level the field was acquired at.
    manager->UpgradeAbility(AbilityType::TimeGazer);
    Frames(1);
    EXPECT_NEAR(step(), slow / 60, 1e-4f);

    // The player jumps away: the enemy is outside, loses the slow and walks at full speed again.
    player->GetTransform().SetPosition(player->GetTransform().GetPosition() + glm::vec3(0, 8, 0));
    Frames(3);
    EXPECT_FALSE(field->IsInside(*e));
    EXPECT_EQ(e->EffectCount(EffectType::Speed), 0);
    EXPECT_NEAR(step(), 1.0f / 60, 1e-4f);
}

TEST_F(BouncingFieldAbilitiesTest, AFieldHurtsOnEnteringThenOncePerCooldownAndAgainOnComingBack) {
    auto* eye = dynamic_cast<GuardianEyeAbilityBehavior*>(Add(AbilityType::GuardianEye, 0));
    ASSERT_NE(eye, nullptr);
    const GuardianEyeAbilityLevel* level = eye->GetAbilityLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_GT(level->fieldRadius, 1.0f);
    const int cooldownFrames = static_cast<int>(std::ceil(level->damageCooldown * 60));
    EnemyBehavior* e = EnemyAt({0.8f, 0});
    Revive(e, 1000, 0);
    Frames(2);
    const float hit = level->damage * player->Damage();
    EXPECT_FLOAT_EQ(Lost(e), hit);
    Frames(cooldownFrames - 2);  // not yet a full cooldown since the first hit
    EXPECT_FLOAT_EQ(Lost(e), hit);
    Frames(3);  // just over it
    EXPECT_FLOAT_EQ(Lost(e), 2 * hit);
    Frames(cooldownFrames + 1);
    EXPECT_FLOAT_EQ(Lost(e), 3 * hit);
    player->GetTransform().SetPosition(player->GetTransform().GetPosition() + glm::vec3(0, 8, 0));
    Frames(3);
    EXPECT_FALSE(eye->IsInside(*e));
    player->GetTransform().SetPosition(player->GetTransform().GetPosition() - glm::vec3(0, 8, 0));
    Frames(3);
    EXPECT_FLOAT_EQ(Lost(e), 4 * hit);  // at once on coming back
}

// [SECTION] rays

TEST_F(BouncingFieldAbilitiesTest, ASunRayMovesOnWhenItsTargetDiesAndNeverTargetsADeadEnemy) {
    EnemyBehavior* first = EnemyAt({2.0f, 0});
    EnemyBehavior* near = EnemyAt({2.6f, 0.3f});
    EnemyBehavior* far = EnemyAt({-3.0f, 0});
    for (EnemyBehavior* e : {first, near, far}) Revive(e, 1000, 0);
    rays.visible = first;
    auto* solar = dynamic_cast<SolarMagnifierAbilityBehavior*>(Add(AbilityType::SolarMagnifier, 0));
    ASSERT_NE(solar, nullptr);
    ASSERT_EQ(solar->Rays().size(), 1u);
    SunRayProjectileBehavior* ray = solar->Rays()[0].Get();
    EXPECT_EQ(ray->Target(), first);
    EXPECT_TRUE(ray->IsTargetLocked());
    Frames(1);
    EXPECT_GT(Lost(first), 0);  // the first tick on its first frame
    const float nearBefore = Lost(near);

    auto neverDead = [&] {
        EnemyBehavior* t = ray->Target();
        return t == nullptr || (t->IsAlive() && !t->IsDying());
    };
    first->Kill();
    EXPECT_TRUE(neverDead());
    EXPECT_EQ(ray->Target(), near);  // the closest to the ray, not to the player
    EXPECT_FALSE(ray->IsTargetLocked());
    ASSERT_TRUE(FramesUntil([&] {
        EXPECT_TRUE(neverDead());
        return ray->IsTargetLocked();
    }, 120));
    Frames(1);
    EXPECT_LT(glm::length(glm::vec2(ray->GetTransform().GetPosition() - near->GetTransform().GetPosition())), 0.08f);

    // A wipe kills every enemy in one pass: the ray never follows one of the dying.
    spawner->KillEveryEnemy();
    EXPECT_TRUE(neverDead());
    EXPECT_EQ(ray->Target(), nullptr);
    EXPECT_TRUE(ray->IsWaiting());
    Frames(2);
    EXPECT_TRUE(neverDead());
    EnemyBehavior* fresh = EnemyAt({1.0f, -1.0f});
    Revive(fresh, 1000, 0);
    ASSERT_TRUE(FramesUntil([&] {
        EXPECT_TRUE(neverDead());
        return ray->IsTargetLocked();
    }, 120));
    EXPECT_EQ(ray->Target(), fresh);
    (void)nearBefore;
}

TEST_F(BouncingFieldAbilitiesTest, ASunRaySpawnedWithNoEnemyWaitsBesideThePlayer) {
    rays.visible = nullptr;
    // No enemy at all when it is spawned: it waits one unit left and one up of the player's centre.
    auto* solar = dynamic_cast<SolarMagnifierAbilityBehavior*>(Add(AbilityType::SolarMagnifier, LastLevel(AbilityType::SolarMagnifier)));
    ASSERT_NE(solar, nullptr);
    SunRayProjectileBehavior* ray = solar->Rays()[0].Get();
    EXPECT_EQ(ray->Target(), nullptr);
    EXPECT_TRUE(ray->IsWaiting());
    EXPECT_EQ(glm::vec2(ray->GetTransform().GetPosition()), PlayerBehavior::CenterPosition() + glm::vec2(-1, 1));
}

namespace {

// A sun ray ticking twice a second with a splash, and two eclipse rays, on numbers the tests pick.
constexpr const char* kRaysData = R"({ "abilities": [
  { "type": "SolarMagnifier", "title": "Sun", "description": "", "titleCh": "日", "descriptionCh": "",
    "icon": "abilities/solar_magnifier", "prefab": "Abilities/SolarMagnifier", "isActiveAbility": true,
    "levels": [ { "abilityCooldown": 100, "projectileLifetime": 10, "timeBetweenProjectiles": 0.2,
                  "projectileCount": 1, "damagePerSecond": 4, "damageRate": 2, "additionalDamagePerSecond": 1,
                  "additionalDamageRadius": 0.5, "projectileSpeed": 3 } ] },
  { "type": "LunarProjector", "title": "Moon", "description": "", "titleCh": "月", "descriptionCh": "",
    "icon": "abilities/lunar_projector", "prefab": "Abilities/LunarProjector", "isActiveAbility": true,
    "levels": [ { "projectileCount": 2, "projectileLifetime": 2, "abilityCooldown": 100, "initialRadius": 2,
                  "angularSpeed": 90, "damage": 1 } ] } ] })";

}  // namespace

TEST_F(BouncingFieldAbilitiesTest, ASunRayTicksAtItsRateAndItsSplashSparesItsTarget) {
    AbilityManager* own = MakeManager(AbilitiesDatabase::Parse(kRaysData, "rays.json"));
    own->stage = &rays;
    EnemyBehavior* target = EnemyAt({2.0f, 0});
    EnemyBehavior* beside = EnemyAt({2.3f, 0});  // within the 0.5 splash
    EnemyBehavior* away = EnemyAt({3.5f, 0});
    for (EnemyBehavior* e : {target, beside, away}) Revive(e, 1000, 0);
    rays.visible = target;
    ASSERT_NE(own->AddAbility(own->GetAbilityData(AbilityType::SolarMagnifier), 0), nullptr);
    const float pd = player->Damage();
    Frames(1);  // the first tick on the first frame: half a second's worth
    EXPECT_FLOAT_EQ(Lost(target), 0.5f * 4 * pd);
    EXPECT_FLOAT_EQ(Lost(beside), 0.5f * 1 * pd);
    EXPECT_FLOAT_EQ(Lost(away), 0);
    Frames(29);  // 0.5 s since: not yet past the interval
    EXPECT_FLOAT_EQ(Lost(target), 0.5f * 4 * pd);
    Frames(2);
    EXPECT_FLOAT_EQ(Lost(target), 2 * 0.5f * 4 * pd);
    EXPECT_FLOAT_EQ(Lost(beside), 2 * 0.5f * 1 * pd);
    EXPECT_FLOAT_EQ(DamageBy(AbilityType::SolarMagnifier), Lost(target) + Lost(beside));
}

TEST_F(BouncingFieldAbilitiesTest, EclipseRaysSpiralIntoTheirLaunchSpotOverTheirLifetime) {
    AbilityManager* own = MakeManager(AbilitiesDatabase::Parse(kRaysData, "rays.json"));
    own->stage = &rays;
    auto* lunar = dynamic_cast<LunarProjectorAbilityBehavior*>(own->AddAbility(own->GetAbilityData(AbilityType::LunarProjector), 0));
    ASSERT_NE(lunar, nullptr);
    ASSERT_EQ(lunar->Rays().size(), 2u);
    const glm::vec2 spot = PlayerBehavior::CenterPosition();
    EclipseRayProjectileBehavior* a = lunar->Rays()[0].Get();
    EclipseRayProjectileBehavior* b = lunar->Rays()[1].Get();
    // The player walks off: the rays keep circling the spot they were launched from.
    player->GetTransform().SetPosition(player->GetTransform().GetPosition() + glm::vec3(1, 0, 0));
    const float size = player->SizeMultiplier();
    for (int f = 1; f <= 110; ++f) {
        Frames(1);
        const float t = static_cast<float>(f) / 60;
        const glm::vec2 da = glm::vec2(a->GetTransform().GetPosition()) - spot;
        const glm::vec2 db = glm::vec2(b->GetTransform().GetPosition()) - spot;
        ASSERT_NEAR(glm::length(da), 2 * size * (1 - t / 2), 2e-3f) << "frame " << f;
        ASSERT_NEAR(glm::length(da + db), 0, 2e-3f) << "frame " << f;  // evenly spaced: opposite sides
    }
    Frames(15);  // past the 2 s lifetime: both back in the pool
    EXPECT_TRUE(lunar->Rays().empty());
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
}
