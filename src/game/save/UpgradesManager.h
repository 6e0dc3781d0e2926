#pragma once
// UpgradesManager: the bought levels of the permanent upgrades, kept in the saved record
// "Upgrades Save", and their values from the catalogue. A component, one per run: the scene builder
// hands it to GameController (GameController::UpgradesManager). At creation it fetches the record from
// the save service it was given; a later copy destroys its own object. Main thread only.
//
// GetUpgadeValue is 0 for an unbought upgrade, and 0 always means "no upgrade": callers that multiply
// use GetUpgradeMultiplier, which gives 1 then. A saved level beyond the catalogue's levels reads as the
// last level (error logged), a type missing from the catalogue as 0.
#include <memory>

#include "game/save/ISaveManager.h"
#include "platform/core/Component.h"
#include "game/save/UpgradesDatabase.h"
#include "game/save/UpgradesSave.h"

namespace nf {

class UpgradesManager final : public engine::Component {
public:
    static inline const char* kSaveKey = "Upgrades Save";

    // saves: the save service the record comes from (nullptr: the levels live for this run only).
    explicit UpgradesManager(std::shared_ptr<const UpgradesDatabase> database, ISaveManager* saves = nullptr)
        : database(std::move(database)), saves(saves) {}
    ~UpgradesManager() override;

    // The creation step's work: becomes the instance (unless one exists: then returns false), fetches and
    // initialises the saved record, raises saved levels to each upgrade's devStartLevel.
    bool Init(ISaveManager* saves);

    static UpgradesManager* Instance() { return instance; }

    int32_t GetUpgradeLevel(UpgradeType type) const;
    bool IsUpgradeAquired(UpgradeType type) const { return GetUpgradeLevel(type) != -1; }
    void IncrementUpgradeLevel(UpgradeType type);
    const UpgradeData* GetUpgradeData(UpgradeType type) const;
    float GetUpgadeValue(UpgradeType type) const;
    float GetUpgradeMultiplier(UpgradeType type) const {
        const float v = GetUpgadeValue(type);
        return v == 0 ? 1.0f : v;
    }

    const UpgradesDatabase* Database() const { return database.get(); }
    const std::shared_ptr<UpgradesSave>& Save() const { return save; }

protected:
    void Awake() override;

private:
    static inline UpgradesManager* instance = nullptr;
    std::shared_ptr<const UpgradesDatabase> database;
    ISaveManager* saves = nullptr;
    std::shared_ptr<UpgradesSave> save;
};

}  // namespace nf
