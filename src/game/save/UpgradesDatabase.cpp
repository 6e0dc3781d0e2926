/*
 * Reads the upgrades catalogue into a local database, checks every entry and hands it to the
 * caller only when all of them pass, so a failed Load leaves the caller's database unchanged.
 */
#include "game/save/UpgradesDatabase.h"

#include <cmath>

#include "platform/core/Paths.h"

namespace nf {

const char* UpgradeTypeName(UpgradeType t) {
    switch (t) {
        case UpgradeType::Armor: return "Armor";
        case UpgradeType::Health: return "Health";
        case UpgradeType::Healing: return "Healing";
        case UpgradeType::Damage: return "Damage";
        case UpgradeType::Revive: return "Revive";
    }
    // Reached only by a value outside the enum, such as one cast from an unchecked integer.
    return "?";
}

std::string UpgradesDatabase::DefaultPath() { return engine::Paths::Asset("data/upgrades.json"); }

bool UpgradesDatabase::Load(const std::string& path, UpgradesDatabase& out, std::string& error) {
    UpgradesDatabase db;
    if (!engine::json::LoadDataFile(path, db, error)) return false;
    for (size_t i = 0; i < db.upgrades.size(); ++i) {
        const UpgradeData& u = db.upgrades[i];
        // Prefix that locates the entry; a bad cost in the second upgrade's third level reads
        // "upgrades[1].levels[2].cost" after the path.
        const std::string at = fmt::format("{}: upgrades[{}]", path, i);
        if (u.levels.empty()) {
            error = at + ".levels: an upgrade needs at least one level";
            return false;
        }
        // With 3 levels the accepted range is -1 to 2, so a start level is either unbought or a
        // valid index into levels.
        if (u.devStartLevel < -1 || u.devStartLevel >= u.LevelsCount()) {
            error = fmt::format("{}.devStartLevel: {} is outside -1 .. {}", at, u.devStartLevel, u.LevelsCount() - 1);
            return false;
        }
        for (size_t k = 0; k < u.levels.size(); ++k) {
            if (u.levels[k].cost < 0) {
                error = fmt::format("{}.levels[{}].cost: must not be negative", at, k);
                return false;
            }
            // The effect of a level (a percent, a factor or a count); 0 means "no upgrade".
            if (!std::isfinite(u.levels[k].value) || u.levels[k].value < 0 || u.levels[k].value > 1e6) {
                error = fmt::format("{}.levels[{}].value: expected a number in 0..1000000, found {}", at, k,
                                    u.levels[k].value);
                return false;
            }
        }
    }
    out = std::move(db);
    return true;
}

}  // namespace nf
