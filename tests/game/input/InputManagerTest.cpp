// The input service's scene object inside the engine's frame: one instance for the run (registering it
// with GameController is the run services' part, tested with them), its saved record as given, input
// taken in the platform-events phase and applied in the same frame's update.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/input/InputManager.h"
#include "game/save/SaveService.h"
#include "platform/core/Paths.h"
#include "platform/core/CoreFixture.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputFrame.h"

using namespace nf;

namespace {

class InputManagerTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::InputFrame::Install(engine::Engine::Get(), false, system);
    }
    void TearDown() override {
        CoreTest::TearDown();  // destroys the scenes (and the managers) first
        engine::InputFrame::Uninstall(engine::Engine::Get());
    }
    InputManager* Create(const char* name, std::shared_ptr<InputSave> record = nullptr) {
        return engine::GameObject::Create(name)->AddComponent<InputManager>(nullptr, &system, std::move(record));
    }
    engine::InputSystem system;
};

}  // namespace

TEST_F(InputManagerTest, OneInstanceSurvivesAndADuplicateRemovesItself) {
    InputManager* first = Create("Input");
    ASSERT_EQ(InputManager::Instance(), first);
    EXPECT_TRUE(first->GetGameObject().GetScene()->IsPersistent());
    EXPECT_TRUE(first->Service().InputAsset()->IsEnabled()) << "enabled with the component";

    InputManager* second = Create("Input again");
    engine::WeakRef<engine::GameObject> secondObject(&second->GetGameObject());
    Frames(1);
    // The duplicate removed its own object (by the end of the frame it is gone for good).
    EXPECT_EQ(secondObject.Get(), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Input again"), nullptr);
    EXPECT_EQ(InputManager::Instance(), first) << "the duplicate takes nothing over";

    first->SetEnabled(false);
    EXPECT_FALSE(first->Service().InputAsset()->IsEnabled());
    first->SetEnabled(true);
    EXPECT_TRUE(first->Service().InputAsset()->IsEnabled());
}

TEST_F(InputManagerTest, InputInjectedBeforeAFrameSwitchesInThatFrame) {
    InputManager* manager = Create("Input");
    Frames(1);
    std::vector<std::pair<InputType, InputType>> changes;
    manager->Service().onInputChanged.Subscribe([&](InputType a, InputType b) { changes.emplace_back(a, b); });
    int settings = 0, back = 0;
    auto* asset = manager->Service().InputAsset();
    asset->UI.Settings.performed.Subscribe([&](const engine::InputActionContext&) { ++settings; });
    asset->UI.Back.performed.Subscribe([&](const engine::InputActionContext&) { ++back; });

    system.InjectKey(engine::Key::Escape, true);
    Frames(1);
    EXPECT_EQ(settings, 1);
    EXPECT_EQ(back, 1);
    EXPECT_EQ(manager->Service().ActiveInput(), InputType::Keyboard);
    EXPECT_EQ(changes.size(), 1u);

    system.InjectKey(engine::Key::Escape, false);
    system.InjectKey(engine::Key::A, true);
    Frames(1);
    EXPECT_EQ(manager->Service().MovementValue(), glm::vec2(-1, 0));
}

TEST_F(InputManagerTest, InstallsTheInputFrameWhenTheApplicationHasNot) {
    engine::InputFrame::Uninstall(engine::Engine::Get());
    ASSERT_FALSE(engine::InputFrame::IsInstalled());
    InputManager* manager = Create("Input");
    EXPECT_TRUE(engine::InputFrame::IsInstalled());
    system.InjectKey(engine::Key::D, true);
    Frames(1);
    EXPECT_EQ(manager->Service().MovementValue(), glm::vec2(1, 0));
}

// The choice the player made last time comes back at the next start, through the real save file.
TEST_F(InputManagerTest, TheInputRecordSurvivesARestart) {
    std::string dir = std::string(NIGHTFIELD_TEST_TMP) + "/input-record";
    std::filesystem::remove_all(dir);
    engine::Paths::SetPersistentDataPath(dir);
    {
        SaveService saves;
        saves.Start();
        InputManager* manager = Create("Input", saves.GetSave<InputSave>(InputSave::kKey));
        Frames(1);
        EXPECT_EQ(manager->Service().ActiveInput(), InputType::UIJoystick);
        system.InjectKey(engine::Key::Space, true);
        Frames(1);
        EXPECT_EQ(saves.GetSave<InputSave>(InputSave::kKey)->ActiveInput(), InputType::Keyboard);
        saves.ForceSave();
        engine::Engine::Get().Shutdown();
    }
    engine::Engine::Get().Init(engine::EngineConfig{});
    system.Reset();
    {
        SaveService saves;
        saves.Start();
        InputManager* manager = Create("Input", saves.GetSave<InputSave>(InputSave::kKey));
        EXPECT_EQ(manager->Service().ActiveInput(), InputType::Keyboard);
        Frames(2);
        EXPECT_EQ(manager->Service().ActiveInput(), InputType::Keyboard);
        engine::Engine::Get().Shutdown();
    }
    engine::Engine::Get().Init(engine::EngineConfig{});
    engine::Paths::SetPersistentDataPath("");
}
