/*
 * Turns integers from the preference store into upgrade levels, stat values and character states,
 * and reads the shop's price list. GetUpgradeValue joins the two sources: the level comes through
 * GetLevel, the catalogue through Database. Levels are not cached, so a changed preference shows
 * at the next call; what stays between calls is the catalogue override and the catalogue read from
 * file.
 */
#include "game/shell/ShellUpgrades.h"

#include <fmt/format.h>

#include "game/save/UpgradesManager.h"
#include "game/shell/BrawnManager.h"
#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"

namespace nf {

using engine::Log;
using engine::Prefs;

namespace {
std::shared_ptr<const UpgradesDatabase>& Override() {
    static std::shared_ptr<const UpgradesDatabase> db;
    return db;
}
// The file itself, for a run without an upgrades manager (read once; a bad file is logged once).
const UpgradesDatabase* FromFile() {
    static std::shared_ptr<UpgradesDatabase> db;
    static bool tried = false;
    if (!tried) {
        tried = true;
        // Loads into a separate object and publishes it only on success, so a half-read catalogue
        // is not handed out; after a failure `db` stays empty and later calls return nullptr.
        auto read = std::make_shared<UpgradesDatabase>();
        std::string error;
        if (UpgradesDatabase::Load(UpgradesDatabase::DefaultPath(), *read, error))
            db = std::move(read);
        else
            Log::Error("ShellUpgrades: {}", error);
    }
    return db.get();
}
}  // namespace

std::string ShellUpgrades::UpgradeKey(int id) { return fmt::format("{}{}", BrawnManager::SaveUpgradeName, id); }
std::string ShellUpgrades::SkinKey(int id) { return fmt::format("{}{}", BrawnManager::SaveSkinName, id); }

int ShellUpgrades::GetLevel(UpgradeType type) {
    const std::string key = UpgradeKey(static_cast<int>(type));
    const int level = Prefs::GetInt(key, 0);
    // Only the result is corrected; the store keeps the negative number, so the error is logged
    // again at the next read.
    if (level < 0) {
        Log::Error("ShellUpgrades: {} holds level {}; read as 0", key, level);
        return 0;
    }
    return level;
}

void ShellUpgrades::SetLevel(UpgradeType type, int level) {
    Prefs::SetInt(UpgradeKey(static_cast<int>(type)), level < 0 ? 0 : level);
}

float ShellUpgrades::GetUpgradeValue(UpgradeType type) {
    const int level = GetLevel(type);
    // Tested before the catalogue is fetched, so a type with nothing bought causes neither a file
    // read nor an error.
    if (level <= 0 || type == UpgradeType::Revive) return 0;
    const UpgradesDatabase* db = Database();
    const UpgradeData* data = db ? db->GetUpgrade(type) : nullptr;
    if (!data || data->levels.empty()) {
        Log::Error("ShellUpgrades: upgrade {} is not in the upgrades catalogue", UpgradeTypeName(type));
        return 0;
    }
    // With 5 levels in the catalogue, a stored level of 7 gives the value of level 5.
    if (level > data->LevelsCount()) {
        Log::Error("ShellUpgrades: upgrade {} is at level {}, past the catalogue's {} levels; the last is used",
                   UpgradeTypeName(type), level, data->LevelsCount());
        return data->levels.back().value;
    }
    // Levels count from 1 and the list from 0, so level 3 reads index 2.
    return data->levels[static_cast<size_t>(level - 1)].value;
}

int ShellUpgrades::GetSkinState(int id) { return Prefs::GetInt(SkinKey(id), Locked); }
void ShellUpgrades::SetSkinState(int id, int state) { Prefs::SetInt(SkinKey(id), state); }
int ShellUpgrades::CurrentSkin() { return Prefs::GetInt(BrawnManager::SaveCurrentSkinName, 0); }

std::string ShellUpgrades::BoughtSummary() {
    std::string out;
    for (int t = 0; t <= static_cast<int>(UpgradeType::Revive); ++t) {
        const auto type = static_cast<UpgradeType>(t);
        const int level = GetLevel(type);
        if (level <= 0) continue;
        if (!out.empty()) out += ',';
        out += fmt::format("{}:{}", UpgradeTypeName(type), level);
    }
    return out.empty() ? "none" : out;
}

std::string ShellUpgrades::DefaultShopPath() { return engine::Paths::Asset("data/shop.json"); }

ShopCatalogue ShellUpgrades::LoadShop(const std::string& path) {
    const engine::DataFile file = engine::DataFile::Load(path);
    engine::DataNode root = file.Root();
    root.AllowOnly({"skins", "upgrades"});
    ShopCatalogue out;
    engine::DataNode skins = root["skins"];
    for (size_t i = 0; i < skins.Size(); ++i) {
        engine::DataNode n = skins[i];
        n.AllowOnly({"id", "price"});
        const int id = n["id"].Int(0, 1000);
        // The id itself is not stored: SkinPrice uses it as the index into skinPrices, so a gap
        // would shift later prices. Ids 0, 2 fail at the second entry, where 1 is expected.
        if (id != static_cast<int>(i)) n["id"].FailMessage(fmt::format("expected id {} (ids count up from 0), found {}", i, id));
        out.skinPrices.push_back(n["price"].Int(0, 1000000000));
    }
    engine::DataNode list = root["upgrades"];
    for (size_t i = 0; i < list.Size(); ++i) {
        engine::DataNode n = list[i];
        n.AllowOnly({"upgradeType", "price", "maxLevel"});
        ShopUpgradeEntry e;
        e.type = static_cast<UpgradeType>(n["upgradeType"].Int(0, static_cast<int>(UpgradeType::Damage)));
        for (const ShopUpgradeEntry& seen : out.upgrades)
            if (seen.type == e.type)
                n["upgradeType"].FailMessage(fmt::format("upgrade type {} is listed twice", static_cast<int>(e.type)));
        e.price = n["price"].Int(0, 1000000000);
        e.maxLevel = n["maxLevel"].Int(1, 100);
        out.upgrades.push_back(e);
    }
    return out;
}

const UpgradesDatabase* ShellUpgrades::Database() {
    // The override wins over the run's manager, and the file is touched only when neither has a
    // catalogue.
    if (Override()) return Override().get();
    if (UpgradesManager* m = UpgradesManager::Instance(); m && m->Database()) return m->Database();
    return FromFile();
}

void ShellUpgrades::SetDatabaseOverride(std::shared_ptr<const UpgradesDatabase> database) {
    // Database hands out plain pointers, so one taken earlier must not be used after this call
    // unless another owner keeps that catalogue alive.
    Override() = std::move(database);
}

}  // namespace nf
