// The wooden wand on a field with real enemies from the spawner: where it aims, its cooldown and catch-up,
// bolts that deactivate themselves in their own contact handler while the enemy still takes the hit,
// kills that drop gems, upgrades that restart the attack, the pause, and the player's stats.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "AbilityFixture.h"
#include "game/abilities/WandWeaponAbilityBehavior.h"
#include "game/enemy/EnemiesSpawner.h"
#include "game/enemy/EnemyBehavior.h"
#include "game/enemy/EnemyData.h"
#include "game/player/CharactersDatabase.h"
#include "game/player/PlayerBehavior.h"
#include "game/progression/DropType.h"
#include "platform/physics/Collider2D.h"

using namespace abilitytest;
using namespace nf;

namespace {

// Level 0: a bolt a second at 4 units/s, damage x2; level 1: twice as often, faster, bigger.
constexpr const char* kWandData = R"({ "abilities": [ {
  "type": "WoodenWand", "title": "Wand", "description": "", "titleCh": "魔杖", "descriptionCh": "",
  "icon": "abilities/wooden_wand", "prefab": "Abilities/WoodenWand", "isActiveAbility": true,
  "levels": [
    { "abilityCooldown": 1.0, "projectileSpeed": 4, "damage": 2, "projectileSize": 1, "projectileLifetime": 3 },
    { "abilityCooldown": 0.5, "projectileSpeed": 8, "damage": 3, "projectileSize": 2, "projectileLifetime": 3 } ] } ] })";

constexpr const char* kEnemies = R"({ "enemies": [
  { "type": "Bat", "prefab": "Tests/Abilities/Enemy", "icon": "enemies/bat", "enemyDrop": [] },
  { "type": "Slime", "prefab": "Tests/Abilities/FragileEnemy", "icon": "enemies/slime",
    "enemyDrop": [ { "dropType": "SmallGem", "chance": 100 } ] } ] })";

void BuildEnemy(engine::GameObject& root, float hp) {
    root.SetLayer(7);
    auto* enemy = root.AddComponent<EnemyBehavior>();
    enemy->hp = hp;
    enemy->speed = 0;  // they stand still, so the geometry below stays exact
    enemy->enemyCollider = root.AddComponent<engine::CircleCollider2D>(0.3f);
}

class Drops : public IDropTarget {
public:
    bool CheckDropCooldown(int32_t) override { return true; }
    void Drop(int32_t type, glm::vec2 position) override { drops.push_back({type, position}); }
    std::vector<std::pair<int32_t, glm::vec2>> drops;
};

class WandTest : public AbilityTest {
protected:
    void SetUp() override {
        AbilityTest::SetUp();
        engine::Resources::Put<engine::Template>("Tests/Abilities/Enemy",
            std::make_shared<engine::Template>("Enemy", [](engine::GameObject& r) { BuildEnemy(r, 10); }));
        engine::Resources::Put<engine::Template>("Tests/Abilities/FragileEnemy",
            std::make_shared<engine::Template>("Fragile", [](engine::GameObject& r) { BuildEnemy(r, 2); }));
        spawner = engine::GameObject::Create("Spawner")->AddComponent<EnemiesSpawner>();
        spawner->database = EnemiesDatabase::Parse(kEnemies, "enemies.json");
        spawner->dropTarget = &drops;
        targets.spawner = spawner;
        stage->SetResetStageData(true);
        manager = MakeManager(AbilitiesDatabase::Parse(kWandData, "wand.json"));
    }
    void TearDown() override {
        AbilityTest::TearDown();
        engine::Resources::Unregister("Tests/Abilities/Enemy");
        engine::Resources::Unregister("Tests/Abilities/FragileEnemy");
    }
    WandWeaponAbilityBehavior* AddWand() {
        auto* w = dynamic_cast<WandWeaponAbilityBehavior*>(
            manager->AddAbility(manager->GetAbilityData(AbilityType::WoodenWand), 0));
        EXPECT_NE(w, nullptr);
        return w;
    }
    // The bolts out now (active copies of the wand's pool), oldest use first.
    std::vector<SimplePlayerProjectileBehavior*> Bolts(WandWeaponAbilityBehavior* w) {
        std::vector<SimplePlayerProjectileBehavior*> out;
        auto* pool = w->ProjectilePool();
        for (int i = 0; i < pool->Count(); ++i)
            if (auto* p = pool->EntityAt(i); p && p->GetGameObject().ActiveSelf()) out.push_back(p);
        std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->SpawnTime() < b->SpawnTime(); });
        return out;
    }
    EnemyBehavior* Spawn(EnemyType type, glm::vec2 at) { return spawner->Spawn(type, at); }

    EnemiesSpawner* spawner = nullptr;
    AbilityManager* manager = nullptr;
    Drops drops;
};

}  // namespace

TEST_F(WandTest, AimsAtTheNearestLivingEnemyAndStraightUpOnAnEmptyField) {
    WandWeaponAbilityBehavior* wand = AddWand();
    ASSERT_EQ(wand->ShotCount(), 1);  // the first bolt leaves at once
    auto bolts = Bolts(wand);
    ASSERT_EQ(bolts.size(), 1u);
    EXPECT_EQ(bolts[0]->Direction(), glm::vec3(0, 1, 0));
    EXPECT_EQ(bolts[0]->GetGameObject().GetLayer(), 2);  // meets enemies only

    Spawn(EnemyType::Bat, {2.0f, 0.0f});
    EnemyBehavior* near = Spawn(EnemyType::Bat, {-0.6f, -0.8f});
    Spawn(EnemyType::Bat, {0.0f, 2.5f});
    Frames(62);  // the second bolt is due after one second
    ASSERT_EQ(wand->ShotCount(), 2);
    bolts = Bolts(wand);
    ASSERT_FALSE(bolts.empty());
    const glm::vec2 expected = glm::normalize(near->Center());
    EXPECT_NEAR(bolts.back()->Direction().x, expected.x, 1e-5f);
    EXPECT_NEAR(bolts.back()->Direction().y, expected.y, 1e-5f);
    EXPECT_FLOAT_EQ(bolts.back()->DamageMultiplier(), 2);
    EXPECT_FLOAT_EQ(bolts.back()->Speed(), 4);
    EXPECT_FLOAT_EQ(bolts.back()->LifeTime(), 3);
}

TEST_F(WandTest, FiresOncePerCooldownCatchesUpAfterALongFrameAndWaitsWhilePaused) {
    WandWeaponAbilityBehavior* wand = AddWand();
    Frames(30);
    EXPECT_EQ(wand->ShotCount(), 1);
    Frames(60);  // t = 1.5
    EXPECT_EQ(wand->ShotCount(), 2);
    Frames(60);  // t = 2.5
    EXPECT_EQ(wand->ShotCount(), 3);

    engine::Time::SetTimeScale(0);
    Frames(240);
    EXPECT_EQ(wand->ShotCount(), 3);

    // One frame of 2.2 s of game time: the bolts due at 3 s and 4 s both leave now, each placed along its
    // path by how late it is (1.7 s and 0.7 s at 4 units/s, straight up from the origin).
    engine::Time::SetTimeScale(132);
    const float before = engine::Time::GetTime();
    Frames(1);
    engine::Time::SetTimeScale(1);
    const float now = engine::Time::GetTime();
    ASSERT_NEAR(now - before, 2.2f, 1e-3f);
    EXPECT_EQ(wand->ShotCount(), 5);
    auto bolts = Bolts(wand);
    ASSERT_GE(bolts.size(), 2u);
    const float first = (now - 3.0f) * 4, second = (now - 4.0f) * 4;
    EXPECT_NEAR(bolts[bolts.size() - 2]->GetTransform().GetPosition().y, first, 1e-3f);
    EXPECT_NEAR(bolts.back()->GetTransform().GetPosition().y, second, 1e-3f);
}

TEST_F(WandTest, ABoltPutsItselfAwayInItsOwnContactHandlerWhileTheEnemyTakesTheHit) {
    EnemyBehavior* bat = Spawn(EnemyType::Bat, {0.0f, 1.2f});
    ASSERT_NE(bat, nullptr);
    WandWeaponAbilityBehavior* wand = AddWand();
    SimplePlayerProjectileBehavior* bolt = Bolts(wand).at(0);
    ASSERT_EQ(wand->LiveProjectileCount(), 1);
    float hpSeen = bat->HP();
    bat->onHealthChanged.Subscribe([&](float hp, float) { hpSeen = hp; });

    for (int i = 0; i < 40 && bolt->GetGameObject().ActiveSelf(); ++i) Frames(1);
    EXPECT_FALSE(bolt->GetGameObject().ActiveSelf());  // back in its pool
    EXPECT_EQ(wand->LiveProjectileCount(), 0);          // and no longer listed as out
    EXPECT_FLOAT_EQ(bat->HP(), 10 - 2);                  // the player's damage (1 without one) x 2
    EXPECT_FLOAT_EQ(hpSeen, 8);
    EXPECT_TRUE(bat->IsAlive());
    EXPECT_TRUE(bat->IsKnockedBack());  // the bolt pushes
}

TEST_F(WandTest, KilledEnemiesDropTheirGemsAndTheNextBoltSeeksTheNextEnemy) {
    EnemyBehavior* first = Spawn(EnemyType::Slime, {0.0f, 1.0f});
    EnemyBehavior* second = Spawn(EnemyType::Slime, {1.5f, 1.5f});
    WandWeaponAbilityBehavior* wand = AddWand();
    for (int i = 0; i < 40 && first->IsAlive(); ++i) Frames(1);
    EXPECT_FALSE(first->IsAlive());
    EXPECT_EQ(spawner->EnemiesDiedCounter(), 1);
    ASSERT_EQ(drops.drops.size(), 1u);
    EXPECT_EQ(drops.drops[0].first, static_cast<int32_t>(DropType::SmallGem));
    EXPECT_LE(glm::length(drops.drops[0].second - glm::vec2(0, 1)), 0.21f);

    Frames(60);  // the next bolt goes for the one left
    ASSERT_EQ(wand->ShotCount(), 2);
    const glm::vec2 dir = glm::normalize(second->Center());
    EXPECT_NEAR(Bolts(wand).back()->Direction().x, dir.x, 1e-5f);
    for (int i = 0; i < 60 && second->IsAlive(); ++i) Frames(1);
    EXPECT_FALSE(second->IsAlive());
    EXPECT_EQ(drops.drops.size(), 2u);
}

TEST_F(WandTest, AnUpgradeTakesTheBoltsBackAndRestartsWithTheNewLevel) {
    WandWeaponAbilityBehavior* wand = AddWand();
    Frames(10);
    auto old = Bolts(wand);
    ASSERT_EQ(old.size(), 1u);
    ASSERT_TRUE(manager->UpgradeAbility(AbilityType::WoodenWand));
    EXPECT_EQ(wand->LevelId(), 1);
    EXPECT_EQ(wand->ShotCount(), 2);  // the new series starts at once
    auto bolts = Bolts(wand);
    ASSERT_EQ(bolts.size(), 1u);      // the old bolt was taken back, its copy reused
    EXPECT_EQ(wand->LiveProjectileCount(), 1);
    EXPECT_FLOAT_EQ(bolts[0]->Speed(), 8);
    EXPECT_FLOAT_EQ(bolts[0]->DamageMultiplier(), 3);
    EXPECT_EQ(bolts[0]->GetTransform().GetLocalScale(), glm::vec3(2, 2, 2));
    EXPECT_EQ(bolts[0]->GetTransform().GetPosition(), glm::vec3(0, 0, 0));
    Frames(32);  // half a second later
    EXPECT_EQ(wand->ShotCount(), 3);
}

TEST_F(WandTest, ThePlayersStatsScaleDamageCooldownSizeAndSpeed) {
    const char* characters = R"({ "characters": [ { "name": {"zh": "猎人", "en": "Hunter"}, "cost": 0,
        "icon": "portraits/hunter", "prefab": "Tests/Abilities/NoVisual", "hasStartingAbility": true,
        "startingAbility": 1000, "baseHP": 100, "baseDamage": 3 } ] })";
    engine::GameObject* p = engine::GameObject::Create("Player", nullptr, false);
    auto* player = p->AddComponent<PlayerBehavior>();
    player->charactersDatabase = CharactersDatabase::Parse(characters, "characters.json");
    engine::GameObject* center = engine::GameObject::Create("Center", &p->GetTransform());
    center->GetTransform().SetLocalPosition({0, 0.5f, 0});
    player->centerPoint = &center->GetTransform();
    p->GetTransform().SetPosition({1, 0, 0});
    p->SetActive(true);
    player->SetMovingAlowed(false);
    player->RecalculateCooldownMuliplier(0.5f);
    player->RecalculateSizeMultiplier(1.5f);
    player->RecalculateProjectileSpeedMultiplier(2);

    EnemyBehavior* bat = Spawn(EnemyType::Bat, {1.0f, 2.5f});
    WandWeaponAbilityBehavior* wand = AddWand();
    auto bolts = Bolts(wand);
    ASSERT_EQ(bolts.size(), 1u);
    EXPECT_EQ(bolts[0]->GetTransform().GetPosition(), glm::vec3(1, 0.5f, 0));  // from the player's centre
    EXPECT_EQ(bolts[0]->Direction(), glm::vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(bolts[0]->Speed(), 8);
    EXPECT_EQ(bolts[0]->GetTransform().GetLocalScale(), glm::vec3(1.5f, 1.5f, 1.5f));
    EXPECT_FLOAT_EQ(wand->AbilityCooldown(), 0.5f);
    for (int i = 0; i < 30 && bat->HP() == bat->MaxHP(); ++i) Frames(1);
    EXPECT_FLOAT_EQ(bat->HP(), 10 - 3 * 2);  // player damage 3 x the level's 2
    Frames(20);  // t > 0.5 s: the halved cooldown has released the next bolt
    EXPECT_EQ(wand->ShotCount(), 2);
}
