/*
 * Builds the run services over an emptied data folder, then checks that the managers are
 * registered and that losing focus writes the save file. The fixture redirects the global data
 * path before the base setup and restores it afterwards, so later tests do not inherit it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "content/RunServices.h"
#include "game/flow/GameController.h"
#include "platform/core/Application.h"
#include "platform/core/CoreFixture.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"

namespace {

class RunServicesTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        dir = std::filesystem::path(NIGHTFIELD_TEST_TMP) / "run-services";
        // Leftovers of an earlier run would otherwise be loaded as the current save.
        std::filesystem::remove_all(dir);
        engine::Paths::SetPersistentDataPath(dir.string());
        // Must follow the path change, so that the preferences come from the new folder.
        engine::Prefs::Reload();
        CoreTest::SetUp();
    }
    void TearDown() override {
        CoreTest::TearDown();
        // The registry is static and would carry this test's managers into the next one.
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
