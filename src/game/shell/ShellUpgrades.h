#pragma once
// ShellUpgrades: the permanent upgrades and characters bought with the shell's coins, as they are kept in
// the preference store, and the values a stage turns them into.
//
// Keys (integers, default 0): "ItemUpgrade" + upgrade id (the UpgradeType number) holds the bought level
// of that upgrade (0 = none, 1 = the catalogue's first level, ...); "ItemSkinNum" + character id holds
// that character's state (0 locked, 1 owned, 2 in use); "CurrentSkinNum" the character the next stage
// plays; "TestPackGetState" the gift pack (BrawnManager).
//
// GetUpgradeValue(type) is the value of the bought level in the upgrades catalogue (assets/data/
// upgrades.json, level n at index n - 1), and 0 when nothing is bought, for the revive (which is no stat)
// and without a catalogue. 0 always means "no upgrade": a multiplier of 0 counts as 1, so a missing value
// can never leave the player unable to hurt anything or unable to be hurt. A level past the catalogue's
// last reads as the last (error logged); a negative stored level reads as 0 (error logged).
// The catalogue is the run's upgrades manager's (GameController), else the file itself, read once.
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "game/save/UpgradesDatabase.h"

namespace nf {

// One upgrade of the shell's upgrades panel (assets/data/shop.json): its price per level, the same for
// every level, and its last level.
struct ShopUpgradeEntry {
    UpgradeType type = UpgradeType::Armor;
    int price = 0;
    int maxLevel = 1;
};

// What the shell's shop and upgrades panels sell (assets/data/shop.json): the coin price of each
// character (by its index in the characters list) and the upgrades, in panel order.
struct ShopCatalogue {
    std::vector<int> skinPrices;
    std::vector<ShopUpgradeEntry> upgrades;
    // The price of character `id`; -1 when the catalogue does not sell it.
    int SkinPrice(int id) const {
        return id >= 0 && id < static_cast<int>(skinPrices.size()) ? skinPrices[static_cast<size_t>(id)] : -1;
    }
};

class ShellUpgrades {
public:
    enum SkinState : int { Locked = 0, Owned = 1, InUse = 2 };

    static std::string UpgradeKey(int id);
    static std::string SkinKey(int id);

    static int GetLevel(UpgradeType type);
    static void SetLevel(UpgradeType type, int level);
    static float GetUpgradeValue(UpgradeType type);
    // The stored level counts as owned from level 1 on.
    static bool IsBought(UpgradeType type) { return GetLevel(type) > 0; }

    static int GetSkinState(int id);
    static void SetSkinState(int id, int state);
    static int CurrentSkin();

    // "type:level" for every upgrade with a bought level, in type order ("none" when there is none).
    static std::string BoughtSummary();

    // Reads the catalogue; a bad file throws engine::DataError naming the member. Skins are listed by id
    // from 0 without gaps; an upgrade type is listed once; the revive is not sold (it is no stat).
    static ShopCatalogue LoadShop(const std::string& path);
    static std::string DefaultShopPath();  // <assets>/data/shop.json

    // The catalogue used (nullptr when none can be had). Tests may hand one in (nullptr: the run's).
    static const UpgradesDatabase* Database();
    static void SetDatabaseOverride(std::shared_ptr<const UpgradesDatabase> database);
};

}  // namespace nf
