// What the bot sees of a running stage: the enemy shots inside the camera's view, each with the way it
// flies, and nothing that lies outside the view, however close it is to coming in.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "content/GameContent.h"
#include "content/scenes/GameScene.h"
#include "game/bot/BotSight.h"
#include "game/camera/CameraManager.h"
#include "game/enemy/SimpleEnemyProjectileBehavior.h"
#include "game/player/PlayerBehavior.h"
#include "game/shell/panels/PanelFixture.h"
#include "game/stage/StageController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using namespace nf;

class BotSightSceneTest : public paneltest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        RegisterGameContent();
    }
    void TearDown() override {
        StageController::SetRequestedLevel(0);
        PanelTest::TearDown();
    }
    static SimpleEnemyProjectileBehavior* Fire(glm::vec2 from, glm::vec2 direction) {
        std::shared_ptr<engine::Template> shot = engine::Resources::Load<engine::Template>("Bosses/Void/Shot");
        if (!shot) return nullptr;
        engine::GameObject* go = engine::Instantiate(*shot, glm::vec3(from, 0));
        auto* s = go->GetComponent<SimpleEnemyProjectileBehavior>();
        if (s) s->Init(from, direction);
        return s;
    }
};

}  // namespace

TEST_F(BotSightSceneTest, TheBotSeesTheShotsInViewWithTheirFlightAndNothingOutside) {
    StageController::SetRequestedLevel(1);
    ASSERT_TRUE(engine::SceneManager::LoadScene(kGameSceneName));
    Frames(3);
    PlayerBehavior* player = PlayerBehavior::Player();
    ASSERT_NE(player, nullptr);
    const glm::vec2 p(player->GetTransform().GetPosition());
    const float halfWidth = CameraManager::HalfWidth();
    // One shot in view, flying away from the player; one just outside the view, flying towards it.
    SimpleEnemyProjectileBehavior* seen = Fire(p + glm::vec2(-0.5f * halfWidth, 1), {0, 1});
    SimpleEnemyProjectileBehavior* unseen = Fire(p + glm::vec2(halfWidth + 2.5f, 0), {-1, 0});
    ASSERT_NE(seen, nullptr);
    ASSERT_NE(unseen, nullptr);
    ASSERT_GT(seen->Speed, 0.f);

    BotSight sight;
    std::vector<glm::vec2> seenAt;
    for (int frame = 0; frame <= BotSight::kReactionFrames + 1; ++frame) {
        Frames(1);
        sight.Observe();
        seenAt.push_back(glm::vec2(seen->GetTransform().GetPosition()));
    }
    // The picture the bot acts on is the second one it took: by then it had followed the shot a frame.
    const BotSight::Snapshot& s = sight.Seen();
    ASSERT_TRUE(s.valid);
    ASSERT_EQ(s.hazards.size(), 1u) << "only the shot in view";
    const BotSight::Hazard& h = s.hazards[0];
    EXPECT_NEAR(glm::length(h.position - seenAt[1]), 0.f, 1e-3f);
    EXPECT_GT(h.radius, 0.05f);
    EXPECT_NEAR(h.velocity.x, 0.f, 0.05f * seen->Speed);
    EXPECT_NEAR(h.velocity.y, seen->Speed, 0.05f * seen->Speed);
    // The shot outside was there all along and is still outside: none of the pictures holds it.
    EXPECT_GT(unseen->GetTransform().GetPosition().x, s.viewMax.x);
}
