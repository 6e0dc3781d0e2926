// The run-wide registry and the menu/stage switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/GameController.h"
#include "game/services/GameEngineFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

using nf::GameController;

namespace {

// Registers a menu scene whose builder makes a fresh controller at each load and a stage scene
// without one, and collects log lines, so that tests can check outcomes that show up only as a
// message.
class GameControllerTest : public nftest::GameEngineTest {
protected:
    void SetUp() override {
        GameEngineTest::SetUp();
        // The registry is static. It is emptied here and again in TearDown, so that addresses of
        // one test's locals do not reach the next test.
        GameController::ClearRegistry();
        engine::SceneManager::Register("MainScene", 2, [this](engine::Scene&) {
            // Each load of the menu overwrites this pointer, so a test that needs the earlier
            // object must copy it first.
            menuObject = engine::GameObject::Create("Game Controller");
            menuObject->AddComponent<GameController>();
        });
        engine::SceneManager::Register("GameScene", 3, [](engine::Scene&) { engine::GameObject::Create("Stage"); });
        // The line arrives as a string_view, so it is copied into a string of its own. The sink
        // captures this and has to be removed before the fixture goes.
        sink = engine::Log::AddSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink);
        GameController::ClearRegistry();
        GameEngineTest::TearDown();
    }
    // Runs frames until the scene is loaded (or a generous limit).
    static bool FramesUntilLoaded(const char* name) {
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            engine::Scene* s = engine::SceneManager::GetSceneByName(name);
            // Being loaded is not enough: the pending check also waits for the rest of the switch,
            // so callers can go on to assert that the previous scene is gone.
            if (s && s->IsLoaded() && !engine::SceneManager::HasPendingOperations()) return true;
        }
        return false;
    }
    // Counts matching lines, not matches: a line that holds the fragment twice adds one.
    int Count(const std::string& fragment) const {
        int n = 0;
        for (const std::string& l : lines)
            if (l.find(fragment) != std::string::npos) ++n;
        return n;
    }

    engine::GameObject* menuObject = nullptr;
    std::vector<std::string> lines;
    int sink = 0;
};

}  // namespace

TEST_F(GameControllerTest, FirstControllerSurvivesAndADuplicateRemovesOnlyItsComponent) {
    // The registry only stores what services hand it; any address stands for a registered service here.
    int saveStandIn = 0, audioStandIn = 0, vibrationStandIn = 0, inputStandIn = 0;
    // These addresses point at plain ints, so they may only be stored and compared, never called
    // through.
    GameController::RegisterSaveManager(reinterpret_cast<nf::ISaveManager*>(&saveStandIn));
    GameController::RegisterAudioManager(reinterpret_cast<nf::IAudioManager*>(&audioStandIn));
    GameController::RegisterVibrationManager(reinterpret_cast<nf::IVibrationManager*>(&vibrationStandIn));
    GameController::RegisterInputManager(reinterpret_cast<nf::IInputManager*>(&inputStandIn));

    ASSERT_TRUE(LoadScene("MainScene", 2));
    GameController* first = GameController::Instance();
    ASSERT_NE(first, nullptr);
    engine::GameObject* firstObject = menuObject;
    EXPECT_EQ(&first->GetGameObject(), firstObject);
    EXPECT_TRUE(GameController::FirstTimeLoaded());
    // Living in the persistent scene is what lets the first controller outlast the unloading of
    // MainScene below.
    EXPECT_EQ(firstObject->GetScene(), engine::SceneManager::GetPersistentScene());

    // Stage and back: the menu scene makes a second controller.
    GameController::RegisterSaveManager(nullptr);  // no real save service in this test
    GameController::LoadStage();
    ASSERT_TRUE(FramesUntilLoaded("GameScene"));
    EXPECT_EQ(engine::SceneManager::GetSceneByName("MainScene"), nullptr);
    EXPECT_EQ(GameController::Instance(), first);

    GameController::LoadMainMenu();
    ASSERT_TRUE(FramesUntilLoaded("MainScene"));
    EXPECT_EQ(engine::SceneManager::GetSceneByName("GameScene"), nullptr);
    // The first object is still alive, so a different address proves that the menu builder ran
    // again. Without this the checks below could be looking at the first controller's object.
    ASSERT_NE(menuObject, firstObject);
    EXPECT_FALSE(GameController::FirstTimeLoaded());
    EXPECT_EQ(GameController::Instance(), first);
    EXPECT_FALSE(menuObject->IsDestroyed());                  // the duplicate's object stays
    EXPECT_EQ(menuObject->GetComponent<GameController>(), nullptr);  // without its controller
    // Neither the two scene switches nor the duplicate controller may disturb what was registered
    // before them.
    EXPECT_EQ(GameController::AudioManager(), reinterpret_cast<nf::IAudioManager*>(&audioStandIn));
    EXPECT_EQ(GameController::VibrationManager(), reinterpret_cast<nf::IVibrationManager*>(&vibrationStandIn));
    EXPECT_EQ(GameController::InputManager(), reinterpret_cast<nf::IInputManager*>(&inputStandIn));
    EXPECT_EQ(GameController::UpgradesManager(), nullptr);
}

TEST_F(GameControllerTest, LoadStageUnloadsTheMenuThenLoadsTheStage) {
    ASSERT_TRUE(LoadScene("MainScene", 2));
    // An extra scene keeps the menu from being the only one, so its unload gives an operation to wait on.
    engine::SceneManager::Register("Overlay", 4, [](engine::Scene&) {});
    // Additive, so MainScene stays loaded beside it. The event handlers are subscribed only later,
    // which keeps this load out of the recorded list.
    engine::SceneManager::LoadScene("Overlay", engine::LoadSceneMode::Additive);
    Frames(2);
    ASSERT_NE(engine::SceneManager::GetSceneByName("Overlay"), nullptr);

    std::vector<std::string> events;
    auto unloading = engine::SceneManager::onSceneUnloading.Subscribe(
        [&](engine::Scene& s) { events.push_back("unloading " + s.GetName()); });
    auto loaded = engine::SceneManager::onSceneLoaded.Subscribe(
        [&](engine::Scene& s) { events.push_back("loaded " + s.GetName()); });
    GameController::LoadStage();
    ASSERT_TRUE(FramesUntilLoaded("GameScene"));
    engine::SceneManager::onSceneUnloading.Unsubscribe(unloading);
    engine::SceneManager::onSceneLoaded.Unsubscribe(loaded);
    // Guards front and back against an empty list and makes them two separate events. Other events
    // may lie between them, as only the first and the last are checked.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.front(), "unloading MainScene");
    EXPECT_EQ(events.back(), "loaded GameScene");
}

TEST_F(GameControllerTest, SwitchesRequestASaveEvenWithoutAnInstance) {
    GameController::LoadMainMenu();  // no controller in the run
    // No save manager is registered in this test, so the request ends in this log line.
    EXPECT_EQ(Count("nothing saved"), 1);
    GameController::LoadStage();
    // Loading the stage needs a controller and reports that none exists, yet the save request
    // still goes out, taking the other count from 1 to 2.
    EXPECT_EQ(Count("no GameController"), 1);
    EXPECT_EQ(Count("nothing saved"), 2);
    // Gives a load that was wrongly started a few frames to show up before the check.
    Frames(5);
    EXPECT_EQ(engine::SceneManager::GetSceneByName("GameScene"), nullptr);  // nothing was loaded
}

#include <map>

#include "game/save/ISaveManager.h"
#include "game/flow/StageSave.h"

namespace {

// Keeps records in memory and counts save requests, noting whether the stage scene had begun to unload.
class FakeSaveManager final : public nf::ISaveManager {
public:
    void Save(bool multithreading) override {
        ++saves;
        lastMultithreading = multithreading;
    }
    std::shared_ptr<nf::ISave> GetSaveRecord(int32_t hash, const nf::SaveRecordType& type) override {
        // A reference into the map: an unknown hash inserts an empty slot, and the assignment
        // below fills it in place. Later calls with that hash return the same object, whatever
        // type they pass.
        auto& slot = records[hash];
        if (!slot) slot = type.create();
        return slot;
    }
    int saves = 0;
    // Starts as true so that the test's check for false can pass only if a save really came in
    // with false.
    bool lastMultithreading = true;
    std::map<int32_t, std::shared_ptr<nf::ISave>> records;
};

}  // namespace

TEST_F(GameControllerTest, StageRecordIsFetchedAtStartAndSwitchesSave) {
    FakeSaveManager save;
    GameController::RegisterSaveManager(&save);
    GameController::LoadMainMenu();  // no instance yet: still saves
    EXPECT_EQ(save.saves, 1);
    EXPECT_FALSE(save.lastMultithreading);

    ASSERT_TRUE(LoadScene("MainScene", 2));
    Frames(1);  // start step
    std::shared_ptr<nf::StageSave> record = GameController::StageRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->loadedBefore);
    // Compares the pointers, not the contents: a change made through one holder must be seen by
    // the others.
    EXPECT_EQ(record, save.GetSave<nf::StageSave>("Stage"));  // the same live object as every other holder

    GameController::LoadStage();
    // One save came from LoadMainMenu and one from LoadStage. No frame has run since the call, so
    // the request is made within LoadStage itself, before the scenes change.
    EXPECT_EQ(save.saves, 2);
    ASSERT_TRUE(FramesUntilLoaded("GameScene"));
    // The fake is a local and is gone before TearDown clears the registry, so the pointer is
    // withdrawn here.
    GameController::RegisterSaveManager(nullptr);
}
