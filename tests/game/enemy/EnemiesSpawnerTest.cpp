// The enemy spawner with real pooled enemies: pools from the timeline, the cap, where enemies appear,
// the straggler stride, the wipes (bosses spared, kills counted, dying enemies invisible to queries) and
// the kill count kept in the stage record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <set>

#include <glm/geometric.hpp>

#include "game/enemy/DamageTally.h"
#include "game/enemy/EnemiesSpawner.h"
#include "game/enemy/EnemyBehavior.h"
#include "game/enemy/EnemyData.h"
#include "game/enemy/SpawnTally.h"
#include "game/camera/CameraManager.h"
#include "game/flow/GameController.h"
#include "game/player/PlayerBehavior.h"
#include "game/save/SaveService.h"
#include "game/flow/StageSave.h"
#include "game/services/EasingManager.h"
#include "game/services/PoolComponent.h"
#include "game/timeline/StageTimeline.h"
#include "platform/core/CoreFixture.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/core/TextHash.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/timeline/PlayableDirector.h"

using namespace engine;
using namespace nf;

namespace {

constexpr const char* kEnemies = R"({ "enemies": [
  { "type": "Bat", "prefab": "Tests/Spawner/Enemy", "icon": "enemies/bat", "enemyDrop": [] },
  { "type": "Slime", "prefab": "Tests/Spawner/Enemy", "icon": "enemies/slime", "enemyDrop": [] } ] })";

constexpr const char* kTimeline = R"({ "duration": 300, "tracks": [
  { "kind": "WaveTrack", "data": {"enemyType": "Bat"}, "clips": [
    {"kind": "BurstWave", "start": 0, "duration": 10, "data": {"enemiesCount": 10}},
    {"kind": "ContinuousWave", "start": 10, "duration": 290, "data": {"continuousSpawnPerSecond": 2}} ] },
  { "kind": "WaveTrack", "data": {"enemyType": "Slime"}, "clips": [
    {"kind": "MaintainWave", "start": 0, "duration": 20, "data": {"enemiesCount": 3}} ] },
  { "kind": "WaveTrack", "data": {"enemyType": "Pumpkin"} } ] })";

class EnemiesSpawnerTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        dataDir = std::filesystem::temp_directory_path() /
                  (std::string("nf_spawner_test_") + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        Paths::SetPersistentDataPath(dataDir.string());
        RegisterStageTimelineKinds();
        Resources::Put("Tests/Spawner/Enemy", std::make_shared<Template>("Enemy", [](GameObject& root) {
            root.AddComponent<EnemyBehavior>()->hp = 10;
        }));
        saves = std::make_unique<SaveService>(SaveSettings{true, false, 30});
        saves->Start();
        GameController::RegisterSaveManager(saves.get());
        record = saves->GetSave<StageSave>("Stage");

        GameObject* cam = GameObject::Create("Main Camera", nullptr, false);
        cam->AddComponent<Camera>()->SetOrthographicSize(5.f);
        cam->AddComponent<CameraManager>();
        cam->SetActive(true);

        director = GameObject::Create("Timeline")->AddComponent<PlayableDirector>();
        director->SetAsset(TimelineAsset::Parse(kTimeline, "spawner.json"));
        spawner = GameObject::Create("Spawner")->AddComponent<EnemiesSpawner>();
        spawner->database = EnemiesDatabase::Parse(kEnemies, "enemies.json");
    }
    void TearDown() override {
        CoreTest::TearDown();
        GameController::ClearRegistry();
        saves.reset();
        Resources::Unregister("Tests/Spawner/Enemy");
        Paths::SetPersistentDataPath("");
        std::filesystem::remove_all(dataDir);
    }
    PlayerBehavior* MakePlayer() {
        GameObject* p = GameObject::Create("Player");
        return p->AddComponent<PlayerBehavior>();
    }
    void KillAll() {
        spawner->KillEveryEnemy();
        coretest::RunFrames(60);  // dissolves end, the copies go back to their pools
    }
    int SpawnWave(int amount, bool circular = false) {
        return spawner->Spawn(EnemyType::Bat, waveOverride, circular, amount, {});
    }
    std::filesystem::path dataDir;
    std::unique_ptr<SaveService> saves;
    std::shared_ptr<StageSave> record;
    PlayableDirector* director = nullptr;
    EnemiesSpawner* spawner = nullptr;
    WaveOverride waveOverride;
};

TEST_F(EnemiesSpawnerTest, InitMakesOnePoolPerWaveTypeSizedByTheLargestEstimate) {
    spawner->Init(director);
    // Bat: max(12, 290 s x 2/s x 0.5 = 290) capped at 100; Slime: 3; Pumpkin has no clips: 1. Each
    // pool has room for its estimate twice over (living and dissolving): a starting size of 2 x the
    // estimate, and a pool of starting size n holds n + 1 copies.
    struct Case {
        EnemyType type;
        const char* name;
        int copies;
    };
    for (const Case& c : {Case{EnemyType::Bat, "Enemy Bat", 201}, Case{EnemyType::Slime, "Enemy Slime", 7}}) {
        SCOPED_TRACE(c.name);
        auto* pool = spawner->GetPool(c.type);
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->Count(), c.copies);
        EXPECT_TRUE(pool->CompareHash(TextHash(c.name)));
    }
    // No record for Pumpkin: no pool, and its waves spawn nothing instead of failing.
    EXPECT_EQ(spawner->GetPool(EnemyType::Pumpkin), nullptr);
    EXPECT_EQ(spawner->Spawn(EnemyType::Pumpkin, waveOverride, false, 3, {}), 0);
}

// A maintain wave wiped out again and again: the dead keep their copies while they dissolve, and the
// wave replaces them at once; the replacements come from the copies prepared at Init.
TEST_F(EnemiesSpawnerTest, AWaveReplacedWhileItsDeadDissolveNeedsNoNewCopies) {
    spawner->Init(director);
    PoolComponent<EnemyBehavior>* pool = spawner->GetPool(EnemyType::Slime);
    ASSERT_NE(pool, nullptr);
    const int prepared = pool->Count();
    auto refill = [&] { spawner->Spawn(EnemyType::Slime, waveOverride, false, 3 - spawner->AliveCount(), {}); };
    for (int round = 0; round < 5; ++round) {
        refill();  // the wave's 3 (a maintain wave's estimate)
        spawner->KillEveryEnemy();
        refill();  // 3 living beside 3 dissolving
        EXPECT_EQ(spawner->AliveCount(), 3);
        coretest::RunFrames(40);  // the dissolves end
    }
    EXPECT_EQ(pool->Count(), prepared);
}

// The stage's director given another timeline after Init (a preset, a benchmark): the next frame
// prepares the pools for its waves, growing those that exist and adding the new types.
TEST_F(EnemiesSpawnerTest, PoolsFollowANewTimelineOfTheDirector) {
    spawner->Init(director);
    director->SetAsset(TimelineAsset::Parse(R"({ "duration": 60, "tracks": [
      { "kind": "WaveTrack", "data": {"enemyType": "Slime"}, "clips": [
        {"kind": "MaintainWave", "start": 0, "duration": 60, "data": {"enemiesCount": 20}} ] } ] })",
                                            "bigger.json"));
    EXPECT_EQ(spawner->GetPool(EnemyType::Slime)->Count(), 7);  // not before the next frame
    coretest::RunFrames(1);
    EXPECT_EQ(spawner->GetPool(EnemyType::Slime)->Count(), 41);
    EXPECT_EQ(spawner->GetPool(EnemyType::Bat)->Count(), 201);  // pools only grow
    coretest::RunFrames(3);
    EXPECT_EQ(spawner->GetPool(EnemyType::Slime)->Count(), 41);  // prepared once per timeline
}

TEST_F(EnemiesSpawnerTest, TheCapStopsWavesEarlyAndSingleSpawnsReturnNothing) {
    spawner->Init(director);
    spawner->enemiesCap = 5;
    EXPECT_EQ(SpawnWave(8), 5);
    EXPECT_EQ(SpawnWave(3), 0);
    EXPECT_EQ(spawner->AliveCount(), 5);
    EXPECT_EQ(spawner->Spawn(EnemyType::Slime, glm::vec2{1, 1}), nullptr);
    spawner->enemiesCap = 6;
    EnemyBehavior* one = spawner->Spawn(EnemyType::Slime, glm::vec2{1, 1});
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->GetTransform().GetPosition(), glm::vec3(1, 1, 0));
    EXPECT_EQ(one->GetWaveOverride(), nullptr);
    EXPECT_TRUE(one->IsAlive());
}

TEST_F(EnemiesSpawnerTest, WaveEnemiesAppearJustOutsideTheViewOrOnACircleAroundThePlayer) {
    spawner->Init(director);
    const float hw = CameraManager::HalfWidth(), hh = CameraManager::HalfHeight();
    SpawnWave(50);
    for (const auto& ref : spawner->Enemies()) {
        const glm::vec3 p = ref.Get()->GetTransform().GetPosition();
        EXPECT_TRUE(std::abs(p.x) >= hw + 0.5f - 1e-4f || std::abs(p.y) >= hh + 0.5f - 1e-4f) << p.x << ", " << p.y;
    }
    KillAll();
    SpawnWave(50, true);
    const float r = std::sqrt(hw * hw + hh * hh) * 1.05f;
    for (const auto& ref : spawner->Enemies()) {
        const glm::vec3 p = ref.Get()->GetTransform().GetPosition();
        EXPECT_NEAR(glm::length(glm::vec2(p)), r, 1e-3f);
    }
}

TEST_F(EnemiesSpawnerTest, StragglerStrideTable) {
    struct Case {
        int alive, stride;
    };
    for (Case c : {Case{0, 1}, Case{19, 1}, Case{20, 1}, Case{40, 2}, Case{100, 5}, Case{2000, 100}, Case{5000, 100}})
        EXPECT_EQ(EnemiesSpawner::TeleportStride(c.alive), c.stride) << c.alive;
}

TEST_F(EnemiesSpawnerTest, StragglersBehindThePlayerComeBackInFrontOneStrideAFrame) {
    MakePlayer();  // at the origin, looking along +x
    spawner->Init(director);
    const float hw = CameraManager::HalfWidth(), hh = CameraManager::HalfHeight();
    const float reach = std::sqrt(1.3f * (hw * hw + hh * hh));
    struct Case {
        int waveEnemies;
        bool summonedFirst;
        int expectedMoved;
    };
    for (Case c : {Case{19, false, 19}, Case{100, false, 20}, Case{19, true, 19}}) {
        SCOPED_TRACE(testing::Message() << c.waveEnemies << (c.summonedFirst ? " after a summoned one" : ""));
        KillAll();
        // A summoned enemy (no wave override) early in the list must not end the pass for the rest.
        if (c.summonedFirst) spawner->Spawn(EnemyType::Slime, glm::vec2{-50, 0});
        SpawnWave(c.waveEnemies);
        for (const auto& ref : spawner->Enemies()) ref.Get()->GetTransform().SetPosition({-50, 0, 0});
        coretest::RunFrames(1);
        const int frame = Time::FrameCount();
        const int stride = EnemiesSpawner::TeleportStride(spawner->AliveCount());
        int moved = 0;
        std::set<int> residues;
        for (int i = 0; i < spawner->AliveCount(); ++i) {
            EnemyBehavior* e = spawner->Enemies()[static_cast<size_t>(i)].Get();
            const glm::vec2 p(e->GetTransform().GetPosition());
            if (p.x < -40) continue;
            ++moved;
            residues.insert(i % stride);
            EXPECT_NE(e->GetWaveOverride(), nullptr);
            EXPECT_NEAR(glm::length(p), reach, 0.05f);  // plus one frame of walking
            EXPECT_GT(p.x, 0.f);                         // within 45 degrees of the look direction
        }
        EXPECT_EQ(moved, c.expectedMoved);
        if (stride > 1) {
            ASSERT_EQ(residues.size(), 1u);
            EXPECT_EQ(*residues.begin(), frame % stride);
        }
    }
}

TEST_F(EnemiesSpawnerTest, WipesSpareBossesCountKillsAndHideTheDyingFromQueries) {
    spawner->Init(director);
    SpawnWave(4);
    EnemyBehavior* boss = spawner->Spawn(EnemyType::Slime, glm::vec2{0, 3});
    boss->SetData(nullptr);  // bosses carry no enemy record
    spawner->DealDamageToAllEnemies(4);
    EXPECT_EQ(spawner->AliveCount(), 5);
    EXPECT_EQ(spawner->EnemiesDiedCounter(), 0);
    EXPECT_FLOAT_EQ(boss->HP(), 10);
    for (const auto& ref : spawner->Enemies())
        if (ref.Get() != boss) {
            EXPECT_FLOAT_EQ(ref.Get()->HP(), 6);
        }

    // A death handler that asks for a target during the wipe never gets a dying enemy.
    int asked = 0;
    for (const auto& ref : spawner->Enemies()) {
        ref.Get()->onEnemyDied.Subscribe([&](EnemyBehavior&) {
            ++asked;
            EnemyBehavior* target = spawner->GetClosestEnemy({0, 0});
            if (target) {
                EXPECT_TRUE(target->IsAlive());
            }
            for (EnemyBehavior* e : spawner->GetEnemiesInRadius({0, 0}, 1000)) EXPECT_TRUE(e->IsAlive());
        });
    }
    spawner->DealDamageToAllEnemies(6);
    EXPECT_EQ(asked, 4);
    ASSERT_EQ(spawner->AliveCount(), 1);
    EXPECT_EQ(spawner->Enemies()[0].Get(), boss);
    EXPECT_FLOAT_EQ(boss->HP(), 10);
    EXPECT_EQ(spawner->EnemiesDiedCounter(), 4);
    EXPECT_EQ(record->EnemiesKilled(), 4);

    SpawnWave(2);
    spawner->KillEveryEnemy();  // bosses included; no drops
    EXPECT_EQ(spawner->AliveCount(), 0);
    EXPECT_EQ(spawner->EnemiesDiedCounter(), 7);
    EXPECT_EQ(record->EnemiesKilled(), 7);
    EXPECT_EQ(spawner->GetClosestEnemy({0, 0}), nullptr);
    EXPECT_EQ(spawner->GetRandomVisibleEnemy(), nullptr);
}

TEST_F(EnemiesSpawnerTest, AKilledEnemyLeavesTheListCountsAndCallsItsWaveOnce) {
    spawner->Init(director);
    int calls = 0;
    spawner->Spawn(EnemyType::Bat, waveOverride, false, 1, [&](EnemyBehavior&) { ++calls; });
    EnemyBehavior* e = spawner->Enemies()[0].Get();
    e->TakeDamage(100);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(spawner->AliveCount(), 0);
    EXPECT_EQ(spawner->EnemiesDiedCounter(), 1);
    // The pooled copy comes back for the next spawn without the old subscriptions.
    coretest::RunFrames(60);
    spawner->Spawn(EnemyType::Bat, waveOverride, false, 1, {});
    spawner->Enemies()[0].Get()->TakeDamage(100);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(spawner->EnemiesDiedCounter(), 2);
}

// The straggler pass and the random pick walk the list by index, so deaths anywhere in it leave the
// others in the order they were placed; an entry whose enemy was destroyed reads empty and is not
// mistaken for a dying one.
TEST_F(EnemiesSpawnerTest, DeathsAnywhereInTheListKeepTheOthersInOrder) {
    spawner->Init(director);
    spawner->Spawn(EnemyType::Bat, waveOverride, false, 7, {});
    ASSERT_EQ(spawner->AliveCount(), 7);
    std::vector<EnemyBehavior*> placed;
    for (const auto& ref : spawner->Enemies()) placed.push_back(ref.Get());
    engine::Destroy(&placed[6]->GetGameObject());
    for (int i : {4, 0, 2}) placed[static_cast<size_t>(i)]->TakeDamage(100);
    ASSERT_EQ(spawner->AliveCount(), 4);
    EXPECT_EQ(spawner->Enemies()[0].Get(), placed[1]);
    EXPECT_EQ(spawner->Enemies()[1].Get(), placed[3]);
    EXPECT_EQ(spawner->Enemies()[2].Get(), placed[5]);
    EXPECT_EQ(spawner->Enemies()[3].Get(), nullptr) << "the destroyed one's entry stays until a query drops it";
    EXPECT_EQ(spawner->EnemiesDiedCounter(), 3);
}

TEST_F(EnemiesSpawnerTest, AMaintainWaveRefillsAfterDeathsAndStopsWithItsClip) {
    director->SetAsset(TimelineAsset::Parse(R"({ "duration": 10, "tracks": [
      { "kind": "WaveTrack", "data": {"enemyType": "Slime"}, "clips": [
        {"kind": "MaintainWave", "start": 0, "duration": 2, "data": {"enemiesCount": 5}} ] } ] })",
                                            "maintain.json"));
    spawner->Init(director);
    director->Play();
    coretest::RunFrames(3);
    ASSERT_EQ(spawner->AliveCount(), 5);
    spawner->Enemies()[0].Get()->TakeDamage(100);
    spawner->Enemies()[0].Get()->TakeDamage(100);
    EXPECT_EQ(spawner->AliveCount(), 3);
    coretest::RunFrames(1);
    EXPECT_EQ(spawner->AliveCount(), 5);
    coretest::RunFrames(120);  // past the clip's end: deaths are still heard, nothing more is spawned
    spawner->Enemies()[0].Get()->TakeDamage(100);
    coretest::RunFrames(2);
    EXPECT_EQ(spawner->AliveCount(), 4);
    EXPECT_EQ(spawner->EnemiesDiedCounter(), 3);
}

TEST_F(EnemiesSpawnerTest, AContinuedStageKeepsItsKillCountAFreshOneStartsAtZero) {
    record->SetEnemiesKilled(7);
    record->SetResetStageData(false);
    spawner->Init(director);
    EXPECT_EQ(spawner->EnemiesDiedCounter(), 7);
    record->SetResetStageData(true);
    int shown = -1;
    spawner->onKillsChanged.Subscribe([&](int n) { shown = n; });
    spawner->Init(director);
    EXPECT_EQ(spawner->EnemiesDiedCounter(), 0);
    EXPECT_EQ(shown, 0);
}

}  // namespace

// The difficulty report's tally: every placed enemy with the hit points it lives with (wave overrides
// included), booked under its minute of stage time; series padded to the stage's length; a capped wave
// counts only what was placed.
TEST_F(EnemiesSpawnerTest, SpawnTallyCountsPlacedEnemiesAndTheirHitPointsPerMinute) {
    auto* tally = spawner->GetGameObject().AddComponent<SpawnTally>();
    double now = 0;
    tally->clock = [&now] { return now; };
    tally->stageLength = [] { return 300.0; };
    spawner->Init(director);
    MakePlayer();

    EXPECT_EQ(SpawnWave(3), 3);  // minute 1, template hit points (10)
    now = 125;
    waveOverride.useHPOverride = true;
    waveOverride.hpOverride = 25;
    EXPECT_EQ(SpawnWave(2), 2);  // minute 3, overridden
    now = 179.99;
    spawner->enemiesCap = spawner->AliveCount() + 1;
    EXPECT_EQ(SpawnWave(4), 1);  // cut by the cap: one more in minute 3

    EXPECT_EQ(tally->Spawned(), 6);
    EXPECT_DOUBLE_EQ(tally->SpawnedHP(), 3 * 10 + 3 * 25);
    EXPECT_EQ(SpawnTally::Join(tally->SpawnedPerMinute()), "3,0,3,0,0");
    EXPECT_EQ(SpawnTally::Join(tally->HPPerMinute()), "30,0,75,0,0");
    EXPECT_EQ(SpawnTally::Instance(), tally);
}

// The damage tally's lines add up to the hit points the enemies lost (overkill excluded), each hit
// under the source that was open when it landed - an ability's contact, the bomb's wipe, or none.
TEST_F(EnemiesSpawnerTest, DamageTallyLinesAddUpToTheHitPointsEnemiesLost) {
    auto* tally = spawner->GetGameObject().AddComponent<DamageTally>();
    spawner->Init(director);
    MakePlayer();
    ASSERT_EQ(SpawnWave(4), 4);
    std::vector<EnemyBehavior*> e;
    for (const auto& ref : spawner->Enemies()) e.push_back(ref.Get());
    {
        const DamageTally::Attribution wand(1000);
        e[0]->TakeDamage(3);
        {
            const DamageTally::Attribution sword(1001);
            e[1]->TakeDamage(25);  // 10 left: 15 of it is overkill
        }
        EXPECT_EQ(DamageTally::CurrentSource(), 1000);
    }
    EXPECT_EQ(DamageTally::CurrentSource(), DamageTally::kOther);
    e[2]->TakeDamage(4);
    {
        const DamageTally::Attribution bomb(DamageTally::kBomb);
        spawner->DealDamageToAllEnemies(8);  // kills e0 (7 left) and e2 (6 left), hurts e3
    }
    e[3]->TakeDamage(0);  // no loss, no line change

    double lost = 0;
    for (EnemyBehavior* enemy : e) lost += enemy->MaxHP() - std::max(0.f, enemy->HP());
    EXPECT_DOUBLE_EQ(lost, 38);
    EXPECT_DOUBLE_EQ(tally->TotalDamage(), lost);
    EXPECT_EQ(tally->TotalKills(), spawner->EnemiesDiedCounter());

    struct Expected {
        int32_t source;
        double damage;
        int hits, kills;
    };
    const Expected expected[] = {{1000, 3, 1, 0}, {1001, 10, 1, 1}, {DamageTally::kOther, 4, 1, 0}, {DamageTally::kBomb, 21, 3, 2}};
    ASSERT_EQ(tally->Lines().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const DamageTally::Line& line = tally->Lines()[i];
        EXPECT_EQ(line.source, expected[i].source) << i;
        EXPECT_DOUBLE_EQ(line.damage, expected[i].damage) << i;
        EXPECT_EQ(line.hits, expected[i].hits) << i;
        EXPECT_EQ(line.kills, expected[i].kills) << i;
    }
    EXPECT_STREQ(DamageTally::SpecialSourceName(DamageTally::kBomb), "Bomb");
    EXPECT_EQ(DamageTally::SpecialSourceName(1000), nullptr);
    EXPECT_EQ(DamageTally::Instance(), tally);
}
