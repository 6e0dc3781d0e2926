// The shop's catalogue (assets/data/shop.json) against the characters and upgrades it sells, and its
// loader's answers to bad files.
#include <gtest/gtest.h>

#include <algorithm>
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

// The prices against what winning earns: the median coins of a won stage under the kite bot
// (`nightfield balance --stages 1-4 --seeds 12 --policies kite`, coins_earned of the won runs: 14, 14,
// 43, 169 for stages 1-4). Winning the stages in order pays for a first upgrade level after the first
// win and for the second character on top of it after the third; the third character comes within
// five wins. Re-measure when the drops or the stages change.
TEST(ShopCatalogue, WinningTheFirstStagesPaysForTheSecondCharacterAndAFirstUpgradeLevel) {
    const ShopCatalogue shop = ShellUpgrades::LoadShop(ShellUpgrades::DefaultShopPath());
    const int wonCoins[] = {14, 14, 43, 169, 169};  // stage 4 again for the fifth win
    int cheapest = 1 << 30;
    for (const ShopUpgradeEntry& e : shop.upgrades) cheapest = std::min(cheapest, e.price);
    auto after = [&wonCoins](int wins) {
        int sum = 0;
        for (int i = 0; i < wins; ++i) sum += wonCoins[i];
        return sum;
    };
    EXPECT_LE(cheapest, after(1));
    EXPECT_LE(cheapest + shop.SkinPrice(1), after(3));
    EXPECT_LE(cheapest + shop.SkinPrice(1) + shop.SkinPrice(2), after(5));
    EXPECT_GT(shop.SkinPrice(1), after(1)) << "the second character is worth more than one win";
}

}  // namespace
