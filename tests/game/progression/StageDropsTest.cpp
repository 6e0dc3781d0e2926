// Drops with the stage's real enemy spawner: killed enemies roll their drop tables into the drop manager
// (installed as the spawner's drop target by Init), and a bomb hurts every ordinary enemy but spares
// bosses.
#include <gtest/gtest.h>

#include <memory>

#include "ProgressionFixture.h"
#include "content/templates/DropTemplates.h"
#include "game/enemy/EnemiesSpawner.h"
#include "game/enemy/EnemyBehavior.h"
#include "game/enemy/EnemyData.h"
#include "game/camera/CameraManager.h"
#include "game/stage/StageController.h"
#include "game/progression/DropBehavior.h"
#include "game/progression/DropManager.h"
#include "game/timeline/StageTimeline.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/timeline/PlayableDirector.h"

using namespace nf;

namespace {

// Chances of 100 and 0 take the luck out of the rolls: a dead bat gives exactly one gem and one
// coin and never a chest, so the tests can count drops as two per kill.
constexpr const char* kEnemies = R"({ "enemies": [
  { "type": "Bat", "prefab": "Tests/Progression/Enemy", "icon": "enemies/bat",
    "enemyDrop": [ {"dropType": "SmallGem", "chance": 100}, {"dropType": "Coin", "chance": 100},
                   {"dropType": "Chest", "chance": 0} ] } ] })";

// The counts the tests expect hold only enemies spawned by hand, so this burst of five must not
// run while a test is counting.
constexpr const char* kTimeline = R"({ "duration": 300, "tracks": [
  { "kind": "WaveTrack", "data": {"enemyType": "Bat"}, "clips": [
    {"kind": "BurstWave", "start": 0, "duration": 10, "data": {"enemiesCount": 5}} ] } ] })";

class StageDropsTest : public nftest::ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        ASSERT_TRUE(content::RegisterDropTemplates());
        RegisterStageTimelineKinds();
        engine::Resources::Put("Tests/Progression/Enemy", std::make_shared<engine::Template>("Enemy", [](engine::GameObject& root) {
            root.AddComponent<EnemyBehavior>()->hp = 10;
        }));
        engine::GameObject* cam = engine::GameObject::Create("Main Camera", nullptr, false);
        cam->AddComponent<engine::Camera>()->SetOrthographicSize(5.f);
        cam->AddComponent<CameraManager>();
        cam->SetActive(true);
        director = engine::GameObject::Create("Timeline")->AddComponent<engine::PlayableDirector>();
        director->SetAsset(engine::TimelineAsset::Parse(kTimeline, "timeline.json"));
        spawner = engine::GameObject::Create("Spawner")->AddComponent<EnemiesSpawner>();
        spawner->database = EnemiesDatabase::Parse(kEnemies, "enemies.json");
        // The stage registry only (its start-up is not under test here).
        auto* stageObject = engine::GameObject::Create("Stage");
        StageController* controller = stageObject->AddComponent<StageController>();
        controller->SetEnabled(false);
        controller->spawner = spawner;
        progression.enemies = controller->Context().Enemies();  // the stage's answer: its spawner

        spawner->Init(director);
        drops = engine::GameObject::Create("Drops")->AddComponent<DropManager>(
            DropDatabase::Load(engine::Paths::Asset("data/drops.json")));
        drops->stage = &progression;
        drops->Init(spawner);  // as the stage starts it: the spawner's drop target
        player.object->GetTransform().SetPosition({50, 50, 0});  // far away: nothing is picked up
    }
    void TearDown() override {
        ProgressionTest::TearDown();
        engine::Resources::Unregister("Tests/Progression/Enemy");
    }
    engine::PlayableDirector* director = nullptr;
    EnemiesSpawner* spawner = nullptr;
    DropManager* drops = nullptr;
};

}  // namespace

TEST_F(StageDropsTest, KilledEnemiesRollTheirTablesIntoTheDropManager) {
    EXPECT_EQ(spawner->dropTarget, drops) << "Init made the drop manager the spawner's target";
    engine::Random::InitState(3);
    ASSERT_EQ(spawner->Spawn(EnemyType::Bat, WaveOverride{}, false, 3, {}), 3);
    // No frame runs between this call and the checks, so the deaths and their drop rolls must be
    // finished when it returns: 3 bats x 2 drops = 6.
    spawner->DealDamageToAllEnemies(1000);
    EXPECT_EQ(spawner->AliveCount(), 0);
    EXPECT_EQ(drops->DropsOnField(), 6) << "a gem and a coin each; the chest's chance is 0";
    int gems = 0;
    for (const auto& ref : drops->DropList()) gems += ref.Get()->GetDropType() == DropType::SmallGem ? 1 : 0;
    EXPECT_EQ(gems, 3);
}

TEST_F(StageDropsTest, ABombHurtsOrdinaryEnemiesAndSparesBosses) {
    spawner->Spawn(EnemyType::Bat, WaveOverride{}, false, 4, {});
    // Spawned from the same record as the four others, so it has the same 10 hp; only the missing
    // data set on the next line makes it a boss.
    EnemyBehavior* boss = spawner->Spawn(EnemyType::Bat, glm::vec2{0, 3});
    boss->SetData(nullptr);  // bosses carry no enemy record
    player.damage = 0.05f;   // 100 x 0.05 = 5: hurts, does not kill
    auto* bomb = dynamic_cast<BombDropBehavior*>(drops->Drop(DropType::Bomb, {}));
    ASSERT_NE(bomb, nullptr);
    // Called directly, without the player reaching the drop, so only the bomb's own effect is
    // tested.
    bomb->OnPickedUp();
    EXPECT_EQ(spawner->AliveCount(), 5);
    // The four bats go from 10 to 5 hp, and the boss keeps its 10.
    for (const auto& ref : spawner->Enemies())
        EXPECT_FLOAT_EQ(ref.Get()->HP(), ref.Get() == boss ? 10 : 5);

    player.damage = 1;  // 100: kills every ordinary enemy, with their drops
    drops->Drop(DropType::Bomb, {})->OnPickedUp();
    // A fatal check, because the next line reads element 0 of the list.
    ASSERT_EQ(spawner->AliveCount(), 1);
    EXPECT_EQ(spawner->Enemies()[0].Get(), boss);
    EXPECT_FLOAT_EQ(boss->HP(), 10);
    EXPECT_EQ(spawner->EnemiesDiedCounter(), 4);
    int lying = 0;  // the two bombs were consumed by hand, not collected: they are off but still listed
    for (const auto& ref : drops->DropList()) lying += ref.Get()->GetGameObject().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(lying, 8) << "a gem and a coin for each of the four";
}
