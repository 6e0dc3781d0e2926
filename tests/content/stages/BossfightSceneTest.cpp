// A boss fight in the stage scene as the game builds it: the fight's steps as a timeline of events, what
// each step leaves on the stage, the player held inside the fence, and the spoils.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "content/GameContent.h"
#include "content/scenes/GameScene.h"
#include "game/enemy/EnemiesSpawner.h"
#include "game/field/BossFenceBehavior.h"
#include "game/field/StageFieldManager.h"
#include "game/flow/PresetData.h"
#include "game/player/PlayerBehavior.h"
#include "game/progression/DropBehavior.h"
#include "game/progression/DropManager.h"
#include "game/shell/panels/PanelFixture.h"
#include "game/stage/BossfightController.h"
#include "game/stage/StageController.h"
#include "game/ui/BossfightHealthbarBehavior.h"
#include "game/ui/GamePanel.h"
#include "game/ui/GameScreenBehavior.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/timeline/PlayableDirector.h"

namespace {

using namespace nf;

struct Event {
    BossfightStep step;
    double gameTime;
    double timelineTime;
    engine::PlayState director;
    int alive;
    bool fence;
};

// Fixture for fights started straight at a stage's first boss clip. SetUp registers the game
// content on top of the panel fixture, StartAtFirstBoss loads the scene with a preset, and the
// tests then step frames by hand.
class BossfightSceneTest : public paneltest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        RegisterGameContent();
    }
    void TearDown() override {
        // The injected key and the requested level are held outside the fixture, so both are reset
        // here. This also covers a test that stops at a failed ASSERT while D is still held down.
        engine::InputSystem::Get().InjectKey(engine::Key::D, false);
        StageController::SetRequestedLevel(0);
        PanelTest::TearDown();
    }
    // Stage `level` from the start of its first boss clip, as `--preset` with "bossClip": 0 starts it.
    static void StartAtFirstBoss(int level) {
        StageController::SetRequestedLevel(level);
        auto preset = std::make_shared<PresetData>();
        preset->bossClip = 0;
        preset->xpLevel = 5;
        // Handed to the stage after its creation steps, before its start reads it.
        const uint64_t id = engine::SceneManager::onSceneLoaded.Subscribe([preset](engine::Scene&) {
            // The lambda holds its own shared pointer to the preset. The subscription lasts for
            // this one load, so scenes loaded later do not receive it.
            if (StageController* c = StageController::Instance()) c->testingPreset = preset;
        });
        ASSERT_TRUE(engine::SceneManager::LoadScene(kGameSceneName));
        Frames(1);
        engine::SceneManager::onSceneLoaded.Unsubscribe(id);
        ASSERT_NE(StageController::Instance(), nullptr);
        // Compares pointers, not contents: the stage must still hold this very preset after its
        // first frame.
        ASSERT_EQ(StageController::Instance()->testingPreset, preset);
    }
};

}  // namespace

TEST_F(BossfightSceneTest, AFightRunsBannerPauseClearFenceCircleBossDeathAndResumeInThatOrder) {
    StartAtFirstBoss(1);
    BossfightController* fights = BossfightController::Instance();
    ASSERT_NE(fights, nullptr);
    engine::PlayableDirector* director = StageController::Director();
    EnemiesSpawner* spawner = StageController::EnemiesSpawner();
    StageFieldManager* field = StageController::FieldManager();
    ASSERT_TRUE(director && spawner && field);
    std::vector<Event> events;
    // Runs inside the step's notification, so each record holds the clock, director state, enemy
    // count and fence as they were at that instant, not at the end of the frame.
    fights->onStep.Subscribe([&](BossfightStep step) {
        events.push_back({step, engine::Time::TimeAsDouble(), director->GetTime(), director->State(),
                          spawner->AliveCount(), field->Fence() != nullptr});
    });
    const double clipStart = StageController::Instance()->StartTime();

    // The first frame plays the clip: the banner.
    Frames(2);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].step, BossfightStep::Warning);
    EXPECT_EQ(fights->CurrentBoss(), BossType::Mask);
    // Some enemies on the field, for the clearing to take away.
    for (int i = 0; i < 5; ++i) spawner->Spawn(EnemyType::Bat, PlayerBehavior::CenterPosition() + glm::vec2(3 + i, 0));
    ASSERT_GE(spawner->AliveCount(), 5);

    // The steps take about 2 + 1 + 2 = 5 s, so 6 s reaches the boss with some time to spare, and
    // nothing has hurt it yet to add further steps.
    Seconds(6);  // banner 2 s, circle 1 s + 2 s
    std::vector<BossfightStep> steps;
    for (const Event& e : events) steps.push_back(e.step);
    // Fence and Circle come before Cleared, because the clearing waits for the frame after the
    // pause. The indices used below, 0 to 5, rely on this exact order.
    const std::vector<BossfightStep> expected = {BossfightStep::Warning, BossfightStep::Paused, BossfightStep::Fence,
                                                 BossfightStep::Circle,  BossfightStep::Cleared, BossfightStep::Spawned};
    ASSERT_EQ(steps, expected);
    const double warned = events[0].gameTime;
    EXPECT_NEAR(events[1].gameTime - warned, 2.0, 0.05) << "the banner's two seconds";
    EXPECT_EQ(events[1].director, engine::PlayState::Paused);
    EXPECT_TRUE(events[2].fence);
    // With the tolerance, gaps up to about 0.037 s pass, which is two frames at 60 a second.
    EXPECT_NEAR(events[4].gameTime - events[1].gameTime, 1.0 / 60, 0.02) << "cleared the frame after the pause";
    EXPECT_EQ(events[4].alive, 0) << "every ordinary enemy gone";
    EXPECT_NEAR(events[5].gameTime - events[1].gameTime, 3.0, 0.05) << "the circle grows 1 s and stays 2 s";
    // The count was 0 at Cleared, so the one enemy alive now is the boss, which the spawner counts
    // too.
    EXPECT_EQ(events[5].alive, 1) << "the boss alone";
    EXPECT_EQ(events[5].director, engine::PlayState::Paused);
    // Game time moved on 3 s between these two records while the director's time did not move at
    // all.
    EXPECT_NEAR(events[5].timelineTime, events[1].timelineTime, 1e-9) << "the timeline stands still";
    EXPECT_GE(events[1].timelineTime, clipStart);

    EnemyBehavior* boss = fights->Boss();
    ASSERT_NE(boss, nullptr);
    // Null is the expected value here, not a failed lookup.
    EXPECT_EQ(boss->Data(), nullptr);
    EXPECT_TRUE(boss->ShouldSpawnChestOnDeath) << "stage 1's clip asks for a chest";
    GamePanel* panel = GameScreenBehavior::Panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->bossHealthbar, nullptr);
    EXPECT_TRUE(panel->bossHealthbar->GetGameObject().ActiveSelf()) << "the health bar is up";
    EXPECT_EQ(panel->bossHealthbar->Boss(), boss);

    // While the fence stands the player walks into it and stays inside, however long it pushes.
    BossFenceBehavior* fence = field->Fence();
    ASSERT_NE(fence, nullptr);
    // The distance check below needs a radius, which only makes sense if this stage's fence is a
    // circle.
    auto* circle = dynamic_cast<CircleFenceBehavior*>(fence);
    ASSERT_NE(circle, nullptr);
    PlayerBehavior* player = PlayerBehavior::Player();
    // Puts the boss left of the fence's centre, while the held D key drives the player to the
    // right.
    boss->GetTransform().SetPosition({fence->Center().x - 3, fence->Center().y, 0});
    engine::InputSystem::Get().InjectKey(engine::Key::D, true);
    const float startX = player->GetTransform().GetPosition().x;
    float farthest = 0;
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        const glm::vec2 p(player->GetTransform().GetPosition());
        // Measured after every frame, so even a brief step past the fence counts, not just where
        // the player ends up.
        farthest = std::max(farthest, glm::length(p - fence->Center()));
    }
    engine::InputSystem::Get().InjectKey(engine::Key::D, false);
    // Without this, a player who never moved would pass the fence check below.
    EXPECT_GT(player->GetTransform().GetPosition().x, startX + 1) << "it did walk";
    EXPECT_LT(farthest, circle->Radius()) << "never past the fence";

    // The boss falls: bar and fence go, the timeline plays on from where it stood.
    const double pausedAt = director->GetTime();
    boss->TakeDamage(boss->HP() + 1);
    Frames(2);
    // At least 8, not exactly: only records 6 and 7 are read, and later steps may follow them.
    ASSERT_GE(events.size(), 8u);
    EXPECT_EQ(events[6].step, BossfightStep::Died);
    EXPECT_EQ(events[7].step, BossfightStep::Resumed);
    EXPECT_EQ(field->Fence(), nullptr);
    EXPECT_EQ(director->State(), engine::PlayState::Playing);
    EXPECT_FALSE(fights->InFight());
    EXPECT_EQ(spawner->BossesKilled(), 1);
    Seconds(1);
    // The two frames after the blow add about 0.03 s to the second waited, well within the 0.1
    // allowed.
    EXPECT_NEAR(director->GetTime(), pausedAt + 1, 0.1) << "resumed from the paused time";
    // Checked only after that second, unlike the fence, because the bar takes time to fade.
    EXPECT_FALSE(panel->bossHealthbar->GetGameObject().ActiveSelf()) << "the bar faded out";
    // Its spoils: a magnet and a food, and the chest the clip asked for.
    int magnets = 0, foods = 0, chests = 0;
    // Without a drop manager the counts stay at 0 and the checks below fail. List entries whose
    // object is gone are skipped.
    if (DropManager* drops = StageController::DropManager())
        for (const auto& ref : drops->DropList())
            if (DropBehavior* d = ref.Get()) {
                magnets += d->GetDropType() == DropType::Magnet;
                foods += d->GetDropType() == DropType::Food;
                chests += d->GetDropType() == DropType::Chest;
            }
    // Exact counts, so a spoil dropped twice fails just as a missing one does.
    EXPECT_EQ(magnets, 1);
    EXPECT_EQ(foods, 1);
    EXPECT_EQ(chests, 1);
}
