// The stage scene as the game builds it, for each of the stages: the camera's spotlight and its
// shadow are in the scene, tinted with that stage's colours; the light stays on the player as it moves and
// the shadow covers the whole view, also after the view is resized; and the in-stage screen is hidden when
// the stage is lost and shown again by the revive.
#include <gtest/gtest.h>

#include "content/scenes/GameScene.h"
#include "game/camera/CameraManager.h"
#include "game/camera/FollowPlayerBehavior.h"
#include "game/stage/StageController.h"
#include "game/flow/StageData.h"
#include "game/player/PlayerBehavior.h"
#include "game/shell/panels/PanelFixture.h"
#include "content/GameContent.h"
#include "game/ui/GameScreenBehavior.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"


namespace {

using namespace nf;

class StageSceneTest : public paneltest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        RegisterGameContent();
    }
    void TearDown() override {
        StageController::SetRequestedLevel(0);
        PanelTest::TearDown();
    }
    static engine::SpriteRenderer* Sprite(const char* object) {
        engine::GameObject* go = engine::GameObject::Find(object);
        return go ? go->GetComponent<engine::SpriteRenderer>() : nullptr;
    }
};

}  // namespace

TEST_F(StageSceneTest, TheSpotlightFollowsThePlayerInEachStagesColours) {
    for (int level = 1; level <= 8; ++level) {
        SCOPED_TRACE(testing::Message() << "stage " << level);
        StageController::SetRequestedLevel(level);
        ASSERT_TRUE(engine::SceneManager::LoadScene(kGameSceneName));
        Frames(3);
        const StageData* stage = StageController::Stage();
        ASSERT_NE(stage, nullptr);
        PlayerBehavior* player = PlayerBehavior::Player();
        ASSERT_NE(player, nullptr);
        engine::SpriteRenderer* light = Sprite("Spotlight");
        engine::SpriteRenderer* shadow = Sprite("Spotlight Shadow");
        ASSERT_NE(light, nullptr);
        ASSERT_NE(shadow, nullptr);
        EXPECT_NE(light->GetSprite(), nullptr);
        EXPECT_NE(shadow->GetSprite(), nullptr);
        EXPECT_EQ(light->GetColor(), stage->SpotlightColor());
        EXPECT_EQ(shadow->GetColor(), stage->SpotlightShadowColor());
        ASSERT_NE(light->GetGameObject().GetComponent<FollowPlayerBehavior>(), nullptr);

        // Wherever the player goes, the light is on it and the shadow over the whole view.
        player->GetTransform().SetPosition({1.5f, -2.f, 0});
        Frames(1);
        const glm::vec3 p = player->GetTransform().GetPosition();
        EXPECT_NEAR(light->GetTransform().GetPosition().x, p.x, 1e-4f);
        EXPECT_NEAR(light->GetTransform().GetPosition().y, p.y, 1e-4f);
        const engine::Bounds view = shadow->GetBounds();
        EXPECT_NEAR(view.center.x, CameraManager::Position().x, 1e-3f);
        EXPECT_NEAR(view.center.y, CameraManager::Position().y, 1e-3f);
        EXPECT_NEAR(view.extents.x, CameraManager::HalfWidth(), 1e-3f);
        EXPECT_NEAR(view.extents.y, CameraManager::HalfHeight(), 1e-3f);
        CameraManager::Instance()->SetSize(7.f);
        EXPECT_NEAR(shadow->GetBounds().extents.y, 7.f, 1e-3f);
        EXPECT_NEAR(shadow->GetBounds().extents.x, CameraManager::HalfWidth(), 1e-3f);
    }
}

TEST_F(StageSceneTest, TheInStageScreenHidesWhenTheStageEndsAndComesBackWithTheRevive) {
    StageController::SetRequestedLevel(1);
    ASSERT_TRUE(engine::SceneManager::LoadScene(kGameSceneName));
    Frames(3);
    GameScreenBehavior* screen = StageController::GameScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsShown());
    PlayerBehavior::Player()->TakeDamage(1e9f);
    Seconds(1.f);
    ASSERT_EQ(StageController::Instance()->Outcome(), StageOutcome::Lost);
    EXPECT_FALSE(screen->IsShown());
    StageController::ResurrectPlayer();
    EXPECT_TRUE(screen->IsShown());
    EXPECT_EQ(StageController::Instance()->Outcome(), StageOutcome::None);
}
