// Files written by an earlier version of the game load unchanged: a save file from a stage in progress
// and a preferences file from the shell (tests/game/save/fixtures/earlier). Keep these files as they are;
// when the format moves on, add the new version's files next to them instead of replacing them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/save/SaveService.h"
#include "game/save/SaveTestSupport.h"
#include "game/flow/StageSave.h"
#include "game/shell/BrawnManager.h"
#include "game/shell/ShellUpgrades.h"
#include "platform/core/DataNotices.h"
#include "platform/core/Prefs.h"

namespace {

using namespace nf;
using engine::LogLevel;

class EarlierFilesTest : public nf::testing::SaveFolderTest {
protected:
    void SetUp() override {
        SaveFolderTest::SetUp();
        engine::DataNotices::ResetForTests();
        engine::Prefs::Reload();
        fixture = std::filesystem::path(NIGHTFIELD_TEST_SOURCE) / "game/save/fixtures/earlier";
        for (const char* name : {"game_save", "prefs.json"})
            std::filesystem::copy_file(fixture / name, File(name), std::filesystem::copy_options::overwrite_existing);
        prefsText = ReadAll(File("prefs.json"));
    }
    void TearDown() override {
        engine::Prefs::Reload();
        engine::DataNotices::ResetForTests();
        SaveFolderTest::TearDown();
    }
    // Every record of a save file as "hash json", in list order.
    static std::vector<std::string> Records(const std::filesystem::path& file) {
        auto r = SerializationHelper::BinaryDeserializeFromPath(file.string());
        EXPECT_EQ(r.status, SerializationHelper::ReadStatus::Loaded) << r.error;
        std::vector<std::string> out;
        if (!r.database) return out;
        r.database->Init();
        for (const auto& cell : r.database->Cells()) out.push_back(std::to_string(cell->Hash()) + " " + cell->Json());
        return out;
    }
    std::filesystem::path fixture;
    std::string prefsText;
};

TEST_F(EarlierFilesTest, TheSaveOfAStageInProgressLoadsAndWritesBackTheSameRecords) {
    SaveService s({false, false, 1});
    s.Start();
    auto stage = s.GetSave<StageSave>("Stage");
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->SelectedStageId(), 1);
    EXPECT_EQ(stage->MaxReachedStageId(), 0);
    EXPECT_TRUE(stage->IsPlaying());
    EXPECT_NEAR(stage->Time(), 39.31667f, 1e-4f);
    EXPECT_EQ(stage->XPLEVEL(), 1);
    EXPECT_EQ(stage->EnemiesKilled(), 11);
    EXPECT_EQ(s.GetSaveDatabase()->Cells().size(), 6u);
    s.Save(false);
    // Written back, every record is as it was (the file's bookkeeping may differ: list capacity, flags).
    ASSERT_EQ(Records(fixture / "game_save").size(), 6u);
    EXPECT_EQ(Records(File("game_save")), Records(fixture / "game_save"));
    EXPECT_FALSE(std::filesystem::exists(File("game_save.unreadable")));
    EXPECT_EQ(Count(LogLevel::Error, ""), 0);
    EXPECT_TRUE(engine::DataNotices::Pending().empty());
}

TEST_F(EarlierFilesTest, ThePreferencesReadAsTheyWereWritten) {
    BrawnManager& b = BrawnManager::Instance();
    EXPECT_EQ(b.Coins(), 2350);
    EXPECT_EQ(b.Brawns(), 7);
    EXPECT_EQ(b.Levels(), 3);
    EXPECT_TRUE(b.IsGetPack());
    EXPECT_EQ(b.GetBrawnsTime(), 1699999000);
    EXPECT_EQ(b.MusicValue(), 0.5f);
    EXPECT_EQ(b.SoundValue(), 1.0f);
    EXPECT_EQ(engine::Prefs::GetInt("CurrentSkinNum"), 2);
    // Written before the shop: nothing bought, no character state.
    EXPECT_EQ(ShellUpgrades::GetSkinState(0), ShellUpgrades::Locked);
    EXPECT_EQ(ShellUpgrades::BoughtSummary(), "none");
    EXPECT_EQ(engine::Prefs::GetString("Agree to the privacy policy"), "Agreed");
    EXPECT_FALSE(engine::Prefs::HasUnsavedChanges()) << "reading changed nothing";
    EXPECT_EQ(ReadAll(File("prefs.json")), prefsText);
    EXPECT_EQ(Count(LogLevel::Error, ""), 0);
    EXPECT_TRUE(engine::DataNotices::Pending().empty());
}

// The preferences of a version with the character shop and the upgrades (fixtures/shop).
TEST_F(EarlierFilesTest, ThePreferencesOfTheShopReadAsTheyWereWritten) {
    std::filesystem::copy_file(std::filesystem::path(NIGHTFIELD_TEST_SOURCE) / "game/save/fixtures/shop/prefs.json",
                               File("prefs.json"), std::filesystem::copy_options::overwrite_existing);
    engine::Prefs::Reload();
    const std::string text = ReadAll(File("prefs.json"));
    BrawnManager& b = BrawnManager::Instance();
    EXPECT_EQ(b.Coins(), 2035);
    EXPECT_EQ(b.Brawns(), 12);
    EXPECT_TRUE(b.IsGetPack());
    EXPECT_EQ(ShellUpgrades::CurrentSkin(), 1);
    EXPECT_EQ(ShellUpgrades::GetSkinState(0), ShellUpgrades::Owned);
    EXPECT_EQ(ShellUpgrades::GetSkinState(1), ShellUpgrades::InUse);
    EXPECT_EQ(ShellUpgrades::GetSkinState(2), ShellUpgrades::Locked);
    EXPECT_EQ(ShellUpgrades::GetLevel(UpgradeType::Health), 3);
    EXPECT_EQ(ShellUpgrades::GetLevel(UpgradeType::Damage), 1);
    EXPECT_EQ(ShellUpgrades::GetLevel(UpgradeType::Armor), 0);
    EXPECT_EQ(ShellUpgrades::BoughtSummary(), "Health:3,Damage:1");
    EXPECT_FALSE(engine::Prefs::HasUnsavedChanges()) << "reading changed nothing";
    EXPECT_EQ(ReadAll(File("prefs.json")), text);
    EXPECT_EQ(Count(LogLevel::Error, ""), 0);
}

}  // namespace
