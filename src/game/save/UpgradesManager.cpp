/*
 * Connects the saved upgrade levels with the catalogue: Awake runs Init, which claims the single
 * instance and obtains the record that the later level and value queries read.
 */
#include "game/save/UpgradesManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace nf {

void UpgradesManager::Awake() {
    if (!Init(saves)) {
        engine::Destroy(&GetGameObject());
        return;
    }
    // Applied to the root object, because the engine keeps whole hierarchies across scene loads.
    engine::DontDestroyOnLoad(&GetTransform().GetRoot()->GetGameObject());
}

// Calling it again on the current instance is allowed and fetches the record anew.
bool UpgradesManager::Init(ISaveManager* saves) {
    if (instance && instance != this) return false;
    instance = this;
    save = saves ? saves->GetSave<UpgradesSave>(kSaveKey) : nullptr;
    if (!save) {
        // No save service (or its file is not loaded): the levels live for this run only.
        engine::Log::Error("UpgradesManager: no saved upgrades record; bought levels will not be kept");
        save = std::make_shared<UpgradesSave>();
    }
    save->Init();
    // Levels are only ever raised here: a saved -1 with devStartLevel 1 becomes 1, while a saved 3
    // stays.
    if (database)
        for (const UpgradeData& u : database->upgrades)
            if (save->GetUpgradeLevel(u.upgradeType) < u.devStartLevel) save->SetUpgradeLevel(u.upgradeType, u.devStartLevel);
    return true;
}

UpgradesManager::~UpgradesManager() {
    // A rejected duplicate is destroyed too and must not clear the pointer to the real instance.
    if (instance == this) instance = nullptr;
}

int32_t UpgradesManager::GetUpgradeLevel(UpgradeType type) const { return save ? save->GetUpgradeLevel(type) : -1; }

// Buying the first level moves -1 to 0, the index of the first catalogue level. The catalogue's
// level count is not checked here.
void UpgradesManager::IncrementUpgradeLevel(UpgradeType type) {
    if (save) save->SetUpgradeLevel(type, GetUpgradeLevel(type) + 1);
}

const UpgradeData* UpgradesManager::GetUpgradeData(UpgradeType type) const {
    return database ? database->GetUpgrade(type) : nullptr;
}

float UpgradesManager::GetUpgadeValue(UpgradeType type) const {
    const int32_t level = GetUpgradeLevel(type);
    // Returns before the catalogue lookup, so an unbought upgrade logs no error even if its type
    // is missing there.
    if (level < 0) return 0;
    const UpgradeData* data = GetUpgradeData(type);
    if (!data || data->levels.empty()) {
        engine::Log::Error("Upgrade {} is not in the upgrades catalogue", UpgradeTypeName(type));
        return 0;
    }
    // For example, level 5 with 5 levels is past the last index, 4, so the value at index 4 is
    // returned.
    if (level >= data->LevelsCount()) {
        engine::Log::Error("Upgrade {} is at level {}, beyond its {} levels; the last level is used",
                           UpgradeTypeName(type), level, data->LevelsCount());
        return data->levels.back().value;
    }
    return data->levels[static_cast<size_t>(level)].value;
}

}  // namespace nf
