// The save service as the run-wide component: one instance per run, writes on scene switches (through
// GameController, where the run services register it), focus loss and shutdown.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "game/flow/GameController.h"
#include "game/save/CurrencySave.h"
#include "game/save/PersistenceServices.h"
#include "game/save/SaveManager.h"
#include "game/save/SerializationHelper.h"
#include "game/flow/StageSave.h"
#include "game/shell/BrawnManager.h"
#include "game/services/GameEngineFixture.h"
#include "peer/PeerSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "platform/core/WeakRef.h"

namespace {

using namespace nf;

class SaveManagerTest : public nftest::GameEngineTest {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = nf::testing::FreshDir(std::string("savemanager-") + info->name());
        engine::Paths::SetPersistentDataPath(dir);
        GameEngineTest::SetUp();
        LoadScene("Start", 0);
    }
    void TearDown() override {
        GameEngineTest::TearDown();
        GameController::ClearRegistry();
        engine::Paths::SetPersistentDataPath("");
    }
    int32_t GoldInFile() {
        auto r = SerializationHelper::BinaryDeserializeFromPath(dir + "/game_save");
        if (!r.database) return -1;
        r.database->Init();
        return r.database->GetSave<CurrencySave>("gold")->Amount();
    }
    std::string dir;
};

TEST_F(SaveManagerTest, OneInstanceWritesOnFocusLossSceneSwitchAndShutdown) {
    SaveManager* first = engine::GameObject::Create("Save")->AddComponent<SaveManager>(SaveSettings{false, false, 1});
    ASSERT_EQ(first, SaveManager::Instance());
    GameController::RegisterSaveManager(first);  // as the run services do
    ASSERT_TRUE(first->IsSaveLoaded());
    auto gold = first->GetSave<CurrencySave>("gold");
    ASSERT_TRUE(gold);

    engine::GameObject* copy = engine::GameObject::Create("Save again");
    copy->AddComponent<SaveManager>(SaveSettings{true, false, 1});
    auto copyRef = copy->Weak();
    Frames(1);
    EXPECT_FALSE(copyRef.Get());  // the copy removed its object
    EXPECT_EQ(first, SaveManager::Instance());
    EXPECT_FALSE(std::filesystem::exists(dir + "/game_save"));  // the copy wrote nothing

    gold->Deposit(3);
    first->OnApplicationFocus(false);
    EXPECT_EQ(3, GoldInFile());

    gold->Deposit(4);
    GameController::LoadMainMenu();  // a scene switch saves on the main thread
    first->Service()->WaitForWriter();
    EXPECT_EQ(7, GoldInFile());

    gold->Deposit(5);
    engine::Engine::Get().Shutdown();  // destroys the service: it writes before it goes
    EXPECT_EQ(12, GoldInFile());
    EXPECT_EQ(nullptr, SaveManager::Instance());
    EXPECT_EQ(12, gold->Amount());  // holders keep their record
    engine::Engine::Get().Init(engine::EngineConfig{});
}

// Coins are not written one by one (a file write and sync per coin would stall the stage), so every
// save point must write them: a restart after any of them finds every coin.
TEST_F(SaveManagerTest, CoinsAreWrittenAtEverySavePointAndNotPerCoin) {
    engine::Prefs::Reload();
    auto* s = engine::GameObject::Create("Save")->AddComponent<SaveManager>(SaveSettings{false, true, 0.5f});
    GameController::RegisterSaveManager(s);  // as the run services do
    BrawnManager& shell = BrawnManager::Instance();
    const std::string prefs = dir + "/prefs.json";
    for (int i = 0; i < 50; ++i) shell.AddCoins(2);
    EXPECT_FALSE(std::filesystem::exists(prefs));
    EXPECT_TRUE(engine::Prefs::HasUnsavedChanges());
    struct Case {
        const char* savePoint;
        std::function<void()> reach;
    };
    const std::vector<Case> cases = {
        {"the periodic save", [&] { Frames(31); }},
        {"focus loss", [&] { s->OnApplicationFocus(false); }},
        {"a scene change", [] { GameController::LoadMainMenu(); }},
        {"another shell write", [&] { shell.SetBrawns(3); }},
        {"shutdown", [] { engine::Engine::Get().Shutdown(); }},
    };
    int coins = 100;
    const engine::WeakRef<SaveManager> manager(s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.savePoint);
        shell.AddCoins(5);
        coins += 5;
        c.reach();
        EXPECT_FALSE(engine::Prefs::HasUnsavedChanges());
        // The periodic save hands the preferences to the writer thread; a restart sees them once written.
        if (SaveManager* m = manager.Get(); m && m->Service()) m->Service()->WaitForWriter();
        engine::Prefs::Reload();  // as after a restart: only what was written is there
        EXPECT_EQ(coins, shell.Coins());
    }
    engine::Engine::Get().Init(engine::EngineConfig{});
    engine::Prefs::Reload();
}

TEST_F(SaveManagerTest, PeriodicSaveRunsInRealTimeEvenWhilePaused) {
    auto* s = engine::GameObject::Create("Save")->AddComponent<SaveManager>(SaveSettings{false, true, 0.5f});
    s->GetSave<CurrencySave>("gold")->Deposit(2);
    engine::Time::SetTimeScale(0);
    Frames(40);  // 40 frames of 1/60 s of real time
    s->Service()->WaitForWriter();
    EXPECT_EQ(2, GoldInFile());
}

TEST_F(SaveManagerTest, PersistenceServicesComeUpTogether) {
    engine::GameObject* host = engine::GameObject::Create("Services");
    const PersistenceServices s = AddPersistenceServices(*host, SaveSettings{false, false, 1});
    EXPECT_EQ(s.saveManager, SaveManager::Instance());
    EXPECT_EQ(s.upgradesManager, UpgradesManager::Instance());
    EXPECT_EQ(s.currenciesManager, CurrenciesManager::Instance());
    ASSERT_NE(nullptr, s.upgradesManager->Database());
    EXPECT_EQ(5, s.upgradesManager->Database()->UpgradesCount());
    // The upgrades record is the save service's live record.
    EXPECT_EQ(s.upgradesManager->Save().get(), s.saveManager->GetSave<UpgradesSave>("Upgrades Save").get());
    EXPECT_NE(nullptr, s.currenciesManager->GetName("gold"));
}

}  // namespace
