#pragma once
// UpgradesSave (key "Upgrades Save"): the bought level of every permanent upgrade. Levels index the
// upgrade's levels: 0 is the first bought level, -1 (or a missing type) means not bought. The live
// levels keep the order in which the types were first added; Flush writes them in that order.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "game/save/ISave.h"
#include "game/save/UpgradesDatabase.h"

namespace nf {

struct UpgradeSave {
    UpgradeType upgradeType = UpgradeType::Armor;
    int32_t level = 0;

    UpgradeSave() = default;
    UpgradeSave(UpgradeType type, int32_t level) : upgradeType(type), level(level) {}
    UpgradeType GetUpgradeType() const { return upgradeType; }
    int32_t Level() const { return level; }

    template <class V>
    void Describe(V& v) {
        v("upgradeType", upgradeType);
        v("level", level);
    }
};

class UpgradesSave : public SaveRecord<UpgradesSave> {
public:
    template <class V>
    void Describe(V& v) {
        v("savedUpgrades", savedUpgrades);
    }

    // Builds the live levels from the saved array; a type saved twice keeps the larger level.
    void Init() {
        upgradesLevels.clear();
        if (!savedUpgrades) savedUpgrades.emplace();
        for (const UpgradeSave& s : *savedUpgrades) {
            if (auto* entry = Find(s.upgradeType))
                entry->second = std::max(entry->second, s.level);
            else
                upgradesLevels.emplace_back(s.upgradeType, s.level);
        }
    }
    int32_t GetUpgradeLevel(UpgradeType upgrade) const {
        for (const auto& [type, level] : upgradesLevels)
            if (type == upgrade) return level;
        return -1;
    }
    void SetUpgradeLevel(UpgradeType upgrade, int32_t level) {
        if (auto* entry = Find(upgrade))
            entry->second = level;
        else
            upgradesLevels.emplace_back(upgrade, level);
    }
    void RemoveUpgrade(UpgradeType upgrade) {
        for (auto it = upgradesLevels.begin(); it != upgradesLevels.end(); ++it)
            if (it->first == upgrade) {
                upgradesLevels.erase(it);
                return;
            }
    }
    void Clear() { upgradesLevels.clear(); }

    // Rewrites the saved list in place: a periodic save allocates nothing once it has its size.
    void Flush() override {
        std::vector<UpgradeSave>& out = savedUpgrades ? *savedUpgrades : savedUpgrades.emplace();
        out.clear();
        for (const auto& [type, level] : upgradesLevels) out.emplace_back(type, level);
    }

    std::optional<std::vector<UpgradeSave>> savedUpgrades;           // saved
    std::vector<std::pair<UpgradeType, int32_t>> upgradesLevels;     // live, in first-added order

private:
    std::pair<UpgradeType, int32_t>* Find(UpgradeType t) {
        for (auto& e : upgradesLevels)
            if (e.first == t) return &e;
        return nullptr;
    }
};

}  // namespace nf
