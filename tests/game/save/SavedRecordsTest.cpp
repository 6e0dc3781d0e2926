// The saved records' own rules: characters owned from the start, clamped currency, stage events, and
// the permanent upgrades with their catalogue.
#include <gtest/gtest.h>

#include "game/flow/GameController.h"
#include "game/player/CharactersSave.h"
#include "game/services/GameEngineFixture.h"
#include "platform/core/GameObject.h"
#include "game/save/CurrenciesDatabase.h"
#include "game/save/CurrencySave.h"
#include "game/save/SaveDatabase.h"
#include "game/flow/StageSave.h"
#include "game/save/UpgradesManager.h"
#include "game/save/UpgradesSave.h"

namespace {

using namespace nf;

// A fresh record already holds id 0 as bought and selected, so the first JSON has [0] before
// anything is added. The record is flushed ahead of each serialization here.
TEST(CharactersSave, CharacterZeroIsOwnedFromTheStart) {
    CharactersSave c;
    EXPECT_TRUE(c.HasCharacterBeenBought(0));
    EXPECT_EQ(0, c.SelectedCharacterId());
    c.Flush();
    EXPECT_EQ("{\"boughtCharacterIds\":[0],\"selectedCharacterId\":0}", engine::json::ToJson(c));
    c.AddBoughtCharacter(3);
    // Adding an owned id again is not filtered out: the list ends as [0,3,3], in the order of the
    // calls.
    c.AddBoughtCharacter(3);
    int changed = 0;
    // Subscribing after the purchases leaves the selection of 3 as the one change that can be
    // counted.
    c.onSelectedCharacterChanged.Subscribe([&] { ++changed; });
    c.SetSelectedCharacterId(3);
    c.Flush();
    EXPECT_EQ("{\"boughtCharacterIds\":[0,3,3],\"selectedCharacterId\":3}", engine::json::ToJson(c));
    EXPECT_EQ(1, changed);
}

TEST(CurrencySave, ClampsWithdrawalsIgnoresNegativeDepositsAndReports) {
    CurrencySave gold;
    std::vector<int32_t> reported;
    gold.onGoldAmountChanged.Subscribe([&](int32_t a) { reported.push_back(a); });
    gold.Deposit(30);
    // Withdraw takes what there is: 50 out of 30 leaves 0, not -20. TryWithdraw below is all or
    // nothing, so the same 50 out of 30 returns false and leaves 30.
    gold.Withdraw(50);
    EXPECT_EQ(0, gold.Amount());
    gold.Deposit(30);
    EXPECT_FALSE(gold.TryWithdraw(50));
    EXPECT_EQ(30, gold.Amount());
    gold.Deposit(-100);
    EXPECT_EQ(30, gold.Amount());
    EXPECT_TRUE(gold.CanAfford(30));
    EXPECT_TRUE(gold.TryWithdraw(30));
    // One report per call that moved the amount, carrying the new total: deposit to 30, clamped to
    // 0, deposit to 30, withdrawn to 0. The refused TryWithdraw and the negative deposit add no
    // entry.
    EXPECT_EQ((std::vector<int32_t>{30, 0, 30, 0}), reported);
}

TEST(StageSave, EventsAndARunContinuedInALaterSession) {
    StageSave s;
    int selected = 0;
    s.onSelectedStageChanged.Subscribe([&](int32_t) { ++selected; });
    s.SetMaxReachedStageId(2);
    s.SetSelectedStageId(0);
    s.SetSelectedStageId(0);
    // Selecting stage 0 twice counts twice: listeners hear a repeated selection too, so they must
    // cope with an unchanged id.
    EXPECT_EQ(2, selected);
    s.SetIsPlaying(true);
    s.SetTime(83.4f);
    s.SetXPLEVEL(4);
    s.SetXP(12.7f);
    s.SetEnemiesKilled(321);
    StageSave later;
    std::string err;
    ASSERT_TRUE(later.ReadJson(engine::json::ToJson(s), err)) << err;
    EXPECT_TRUE(later.IsPlaying());
    // Exact equality on purpose: floats such as 83.4f and 12.7f must come back from the JSON
    // without any rounding.
    EXPECT_EQ(83.4f, later.Time());
    EXPECT_EQ(4, later.XPLEVEL());
    EXPECT_EQ(12.7f, later.XP());
    EXPECT_EQ(321, later.EnemiesKilled());
    EXPECT_EQ(2, later.MaxReachedStageId());
}

// A minimal save service over one database, for the managers.
class DatabaseSaves : public ISaveManager {
public:
    DatabaseSaves() { db.Init(); }
    std::shared_ptr<ISave> GetSaveRecord(int32_t hash, const SaveRecordType& type) override { return db.GetSave(hash, type); }
    // The flag is ignored; every save flushes at once, so a test can read LastFlushed straight
    // afterwards.
    void Save(bool) override { db.Flush(); }
    SaveDatabase db;
};

// Loads the real catalogue but overwrites every start level, so the tests don't depend on the ones
// in the data: Armor gets armorStart, the rest -1 (not acquired). The load is checked with EXPECT
// because gtest's ASSERT macros can't be used in a function that returns a value.
std::shared_ptr<UpgradesDatabase> Catalogue(int32_t armorStart) {
    auto db = std::make_shared<UpgradesDatabase>();
    std::string err;
    EXPECT_TRUE(UpgradesDatabase::Load(UpgradesDatabase::DefaultPath(), *db, err)) << err;
    for (auto& u : db->upgrades) u.devStartLevel = u.upgradeType == UpgradeType::Armor ? armorStart : -1;
    return db;
}

TEST(Upgrades, TheCatalogueHoldsFiveUpgradesInTypeOrder) {
    UpgradesDatabase db;
    std::string err;
    ASSERT_TRUE(UpgradesDatabase::Load(UpgradesDatabase::DefaultPath(), db, err)) << err;
    ASSERT_EQ(5, db.UpgradesCount());
    for (int i = 0; i < 5; ++i) {
        // The position in the catalogue must equal the enum's number, which is also what the save
        // JSON stores as upgradeType.
        EXPECT_EQ(static_cast<UpgradeType>(i), db.GetUpgrade(i)->GetUpgradeType());
        EXPECT_FALSE(db.GetUpgrade(i)->Title().zh.empty());
        EXPECT_FALSE(db.GetUpgrade(i)->Title().en.empty());
        for (const auto& level : db.GetUpgrade(i)->levels) EXPECT_NE(0.0f, level.Value());  // 0 means "no upgrade"
    }
    EXPECT_EQ(nullptr, db.GetUpgrade(5));
}

class UpgradesInScene : public nftest::GameEngineTest {
protected:
    void SetUp() override {
        GameEngineTest::SetUp();
        LoadScene("Menu", 0);
    }
    // The engine shuts down first, while the saves member that managers point to is still alive;
    // gtest destroys the fixture only after TearDown.
    void TearDown() override {
        GameEngineTest::TearDown();
        GameController::ClearRegistry();
    }
    UpgradesManager* Create(int32_t armorStart) {
        return engine::GameObject::Create("Upgrades")->AddComponent<UpgradesManager>(Catalogue(armorStart), &saves);
    }
    DatabaseSaves saves;
};

TEST_F(UpgradesInScene, StartLevelsSavedDuplicatesIncrementAndValues) {
    {
        UpgradesManager& m = *Create(0);
        EXPECT_TRUE(m.IsUpgradeAquired(UpgradeType::Armor));
        // Levels count from 0, so 0 is an acquired first level and -1 means not acquired.
        EXPECT_EQ(0, m.GetUpgradeLevel(UpgradeType::Armor));
        for (auto t : {UpgradeType::Health, UpgradeType::Healing, UpgradeType::Damage, UpgradeType::Revive})
            EXPECT_EQ(-1, m.GetUpgradeLevel(t));
        EXPECT_EQ(0.0f, m.GetUpgadeValue(UpgradeType::Damage));
        // Without the upgrade the value is 0 but the multiplier is 1, so multiplying by it changes
        // nothing.
        EXPECT_EQ(1.0f, m.GetUpgradeMultiplier(UpgradeType::Damage));
        EXPECT_EQ(0.95f, m.GetUpgadeValue(UpgradeType::Armor));
        m.IncrementUpgradeLevel(UpgradeType::Revive);
        EXPECT_TRUE(m.IsUpgradeAquired(UpgradeType::Revive));
        EXPECT_EQ(0, m.GetUpgradeLevel(UpgradeType::Revive));
        engine::GameObject* second = engine::GameObject::Create("Upgrades 2");
        second->AddComponent<UpgradesManager>(Catalogue(0));
        EXPECT_EQ(&m, UpgradesManager::Instance());
        // A weak reference, since the duplicate's object is gone after the next frame while the
        // first manager stays the instance.
        auto secondRef = second->Weak();
        Frames(1);
        EXPECT_FALSE(secondRef.Get());
        saves.Save(false);
        // Only acquired upgrades are written: Armor (0) from its start level and Revive (4) from
        // the increment. The three at -1 are absent.
        EXPECT_EQ("{\"savedUpgrades\":[{\"upgradeType\":0,\"level\":0},{\"upgradeType\":4,\"level\":0}]}",
                  saves.db.LastFlushed()->cells[0].json);
        engine::Destroy(&m.GetGameObject());
        Frames(1);
    }
    EXPECT_EQ(nullptr, UpgradesManager::Instance());

    UpgradesSave dup;
    std::string err;
    ASSERT_TRUE(dup.ReadJson(R"({"savedUpgrades":[{"upgradeType":3,"level":1},{"upgradeType":3,"level":3}]})", err)) << err;
    // Init runs after reading and settles the duplicates: type 3 appears with levels 1 and 3 and
    // reads as 3.
    dup.Init();
    EXPECT_EQ(3, dup.GetUpgradeLevel(UpgradeType::Damage));
    UpgradesSave unknown;
    // An upgradeType outside the enum fails the whole read instead of being skipped.
    EXPECT_FALSE(unknown.ReadJson(R"({"savedUpgrades":[{"upgradeType":9,"level":1}]})", err));
}

TEST_F(UpgradesInScene, ALevelBeyondTheCatalogueReadsAsTheLast) {
    UpgradesManager& m = *Create(-1);
    // Written directly to the record, past the manager, to plant a level higher than the catalogue
    // has.
    m.Save()->SetUpgradeLevel(UpgradeType::Revive, 7);
    EXPECT_EQ(1.0f, m.GetUpgadeValue(UpgradeType::Revive));
}

TEST_F(UpgradesInScene, GoldIsInTheCurrencyCatalogue) {
    auto db = std::make_shared<CurrenciesDatabase>();
    std::string err;
    ASSERT_TRUE(CurrenciesDatabase::Load(CurrenciesDatabase::DefaultPath(), *db, err)) << err;
    CurrenciesManager& m = *engine::GameObject::Create("Currencies")->AddComponent<CurrenciesManager>(db);
    EXPECT_EQ(&m, CurrenciesManager::Instance());
    ASSERT_NE(nullptr, m.GetName("gold"));
    EXPECT_EQ("金币", m.GetName("gold")->zh);
    EXPECT_NE(nullptr, m.GetIcon("gold"));
    // Ids are case-sensitive, and an unknown one gives null, so callers must check before
    // dereferencing.
    EXPECT_EQ(nullptr, m.GetIcon("Gold"));
    EXPECT_EQ(nullptr, db->GetCurrency("gems"));
}

}  // namespace
