// The shop's catalogue (assets/data/shop.json) against the characters and upgrades it sells, and its
// loader's answers to bad files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "game/player/CharactersDatabase.h"
#include "game/shell/ShellUpgrades.h"
#include "platform/core/DataFile.h"

namespace {

using namespace nf;

TEST(ShopCatalogue, SellsEveryCharacterAndEveryStatUpgradeUpToTheCataloguesLastLevel) {
    const ShopCatalogue shop = ShellUpgrades::LoadShop(ShellUpgrades::DefaultShopPath());
    auto characters = CharactersDatabase::Load(CharactersDatabase::DefaultPath());
    ASSERT_EQ(static_cast<int>(shop.skinPrices.size()), characters->CharactersCount());
    EXPECT_EQ(shop.SkinPrice(0), 0) << "the first character is every player's";
    for (int i = 1; i < characters->CharactersCount(); ++i)
        EXPECT_GT(shop.SkinPrice(i), shop.SkinPrice(i - 1)) << "each character costs more than the one before";
    UpgradesDatabase db;
    std::string error;
    ASSERT_TRUE(UpgradesDatabase::Load(UpgradesDatabase::DefaultPath(), db, error)) << error;
    ASSERT_EQ(shop.upgrades.size(), 4u);
    for (size_t i = 0; i < shop.upgrades.size(); ++i) {
        const ShopUpgradeEntry& e = shop.upgrades[i];
        EXPECT_EQ(static_cast<size_t>(e.type), i) << "in the order of the upgrade types";
        const UpgradeData* data = db.GetUpgrade(e.type);
        ASSERT_NE(data, nullptr) << UpgradeTypeName(e.type);
        EXPECT_EQ(e.maxLevel, data->LevelsCount()) << UpgradeTypeName(e.type) << ": every level has a value";
        EXPECT_GT(e.price, 0);
    }
}

TEST(ShopCatalogue, ABadFileIsRejectedNamingWhatWasWrong) {
    struct Case {
        const char* json;
        const char* says;
    };
    const Case cases[] = {
        {R"({"skins": [{"id": 0, "price": 0}, {"id": 2, "price": 5}], "upgrades": []})", "/skins/1/id"},
        {R"({"skins": [{"id": 0}], "upgrades": []})", "price"},
        {R"({"skins": [], "upgrades": [{"upgradeType": 4, "price": 5, "maxLevel": 1}]})", "upgradeType"},
        {R"({"skins": [], "upgrades": [{"upgradeType": 1, "price": 5, "maxLevel": 2},
                                       {"upgradeType": 1, "price": 5, "maxLevel": 2}]})", "/upgrades/1/upgradeType: upgrade type 1 is listed twice"},
        {R"({"skins": [], "upgrades": [{"upgradeType": 1, "price": -5, "maxLevel": 2}]})", "price"},
        {R"({"skins": [], "upgrades": [{"upgradeType": 1, "price": 5, "maxLevel": 0}]})", "maxLevel"},
        {R"({"skins": [], "upgrades": [], "prices": 1})", "prices"},
    };
    const std::filesystem::path file =
        std::filesystem::path(NIGHTFIELD_TEST_TMP) / ("shop-" + std::to_string(::getpid()) + ".json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::ofstream(file) << c.json;
        try {
            ShellUpgrades::LoadShop(file.string());
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(file.filename().string()), std::string::npos) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
    std::filesystem::remove(file);
}

}  // namespace
