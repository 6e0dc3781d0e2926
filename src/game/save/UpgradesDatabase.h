#pragma once
// The permanent upgrades catalogue (assets/data/upgrades.json): five upgrades, each with its bought
// levels (cost, value). A level's value is the upgrade's effect at that level (armour: factor on the
// damage taken; health: extra HP; healing: extra HP per heal; damage: factor on the damage dealt;
// revive: one revive per stage). A value of 0 always means "no upgrade": multipliers then count as 1.
// Titles come in Chinese and English. Loading rejects a bad file with a message naming the member.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/serialization/JsonRecord.h"

namespace nf {

enum class UpgradeType : int32_t { Armor = 0, Health = 1, Healing = 2, Damage = 3, Revive = 4 };
inline bool IsDefined(UpgradeType t) { return static_cast<int32_t>(t) >= 0 && static_cast<int32_t>(t) <= 4; }
const char* UpgradeTypeName(UpgradeType t);

// A player-facing text in both languages.
struct LocalizedText {
    std::string zh;
    std::string en;
    template <class V>
    void Describe(V& v) {
        v("zh", zh);
        v("en", en);
    }
};

struct UpgradeLevel {
    int32_t cost = 0;   // price of buying this level
    float value = 0;    // effect of this level
    int32_t Cost() const { return cost; }
    float Value() const { return value; }
    template <class V>
    void Describe(V& v) {
        v("cost", cost);
        v("value", value);
    }
};

struct UpgradeData {
    UpgradeType upgradeType = UpgradeType::Armor;
    std::string icon;  // sprite name in the "ui" atlas
    LocalizedText title;
    int32_t devStartLevel = -1;  // raised to at start when the saved level is lower; -1 = leave unbought
    std::vector<UpgradeLevel> levels;

    UpgradeType GetUpgradeType() const { return upgradeType; }
    const std::string& Icon() const { return icon; }
    const LocalizedText& Title() const { return title; }
    int32_t DevStartLevel() const { return devStartLevel; }
    int32_t LevelsCount() const { return static_cast<int32_t>(levels.size()); }
    // nullptr for an index outside the levels.
    const UpgradeLevel* GetLevel(int32_t id) const {
        return id >= 0 && id < LevelsCount() ? &levels[static_cast<size_t>(id)] : nullptr;
    }

    template <class V>
    void Describe(V& v) {
        v("upgradeType", upgradeType);
        v("icon", icon);
        v("title", title);
        v("devStartLevel", devStartLevel);
        v("levels", levels);
    }
};

struct UpgradesDatabase {
    std::vector<UpgradeData> upgrades;

    int32_t UpgradesCount() const { return static_cast<int32_t>(upgrades.size()); }
    const UpgradeData* GetUpgrade(int32_t index) const {
        return index >= 0 && index < UpgradesCount() ? &upgrades[static_cast<size_t>(index)] : nullptr;
    }
    // The first entry of that type in list order, or nullptr.
    const UpgradeData* GetUpgrade(UpgradeType type) const {
        for (const UpgradeData& u : upgrades)
            if (u.upgradeType == type) return &u;
        return nullptr;
    }

    template <class V>
    void Describe(V& v) {
        v("upgrades", upgrades);
    }

    // Reads and checks the catalogue (levels present, costs >= 0, finite values, devStartLevel within
    // -1 .. last level). The default path is assets/data/upgrades.json.
    static bool Load(const std::string& path, UpgradesDatabase& out, std::string& error);
    static std::string DefaultPath();
};

}  // namespace nf
