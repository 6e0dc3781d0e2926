#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/RunServices.h"
#include "game/flow/GameController.h"
#include "game/input/InputManager.h"
#include "game/save/SaveManager.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationManager.h"
#include "platform/core/Application.h"
#include "platform/core/CoreFixture.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"

namespace {

class RunServicesTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        // A folder per test: CTest runs the cases of this file side by side, and each empties its own.
        dir = std::filesystem::path(NIGHTFIELD_TEST_TMP) /
              (std::string("run-services-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        engine::Paths::SetPersistentDataPath(dir.string());
        engine::Prefs::Reload();
        CoreTest::SetUp();
    }
    void TearDown() override {
        CoreTest::TearDown();
        nf::GameController::ClearRegistry();
        engine::Paths::SetPersistentDataPath("");
        engine::Prefs::Reload();
    }
    std::filesystem::path dir;
};

}  // namespace

TEST_F(RunServicesTest, RegistersEveryServiceAndSavesWhenFocusIsLost) {
    engine::GameObject* root = nf::CreateRunServices();
    ASSERT_NE(root, nullptr);
    Frames(2);
    EXPECT_NE(nf::GameController::SaveManager(), nullptr);
    EXPECT_NE(nf::GameController::AudioManager(), nullptr);
    EXPECT_NE(nf::GameController::VibrationManager(), nullptr);
    EXPECT_NE(nf::GameController::InputManager(), nullptr);
    EXPECT_NE(nf::GameController::UpgradesManager(), nullptr);
    EXPECT_NE(nf::GameController::StageRecord(), nullptr);

    // With the file deleted first, finding it later proves that it was written after this point.
    std::filesystem::remove(dir / "game_save");
    engine::Application::NotifyFocus(false);
    Frames(30);  // the forced save may be written by the background writer
    engine::Application::NotifyFocus(true);
    EXPECT_TRUE(std::filesystem::exists(dir / "game_save"));
}

// The services do not register themselves: the run services put the one instance of each in
// GameController's slots, with its saved record, a second service object takes no slot, and the slots
// are emptied when the object goes.
TEST_F(RunServicesTest, RegistersTheInstancesOnlyAndEmptiesTheSlotsWhenItGoes) {
    engine::GameObject* root = nf::CreateRunServices();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(nf::GameController::SaveManager(), nf::SaveManager::Instance());
    EXPECT_EQ(nf::GameController::AudioManager(), nf::AudioManager::Instance());
    EXPECT_EQ(nf::GameController::VibrationManager(), nf::VibrationManager::Instance());
    ASSERT_NE(nf::InputManager::Instance(), nullptr);
    EXPECT_EQ(nf::GameController::InputManager(), &nf::InputManager::Instance()->Service());
    ASSERT_NE(nf::SaveManager::Instance(), nullptr);
    EXPECT_EQ(nf::InputManager::Instance()->Service().Save().get(),
              nf::SaveManager::Instance()->GetSave<nf::InputSave>(nf::InputSave::kKey).get())
        << "the input service keeps its choice in the save file's live record";

    engine::GameObject* again = nf::CreateRunServices();
    Frames(1);
    EXPECT_EQ(nf::GameController::SaveManager(), nf::SaveManager::Instance());
    EXPECT_EQ(nf::GameController::InputManager(), &nf::InputManager::Instance()->Service());
    EXPECT_NE(again, root);

    engine::Destroy(root);
    Frames(1);
    EXPECT_EQ(nf::GameController::SaveManager(), nullptr);
    EXPECT_EQ(nf::GameController::AudioManager(), nullptr);
    EXPECT_EQ(nf::GameController::VibrationManager(), nullptr);
    EXPECT_EQ(nf::GameController::InputManager(), nullptr);
}
