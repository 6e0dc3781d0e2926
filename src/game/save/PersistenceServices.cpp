/*
 * Puts the save, currency and upgrade managers on one host object and returns plain pointers to
 * the three components. The save manager is added first because the upgrades manager is
 * constructed with a pointer to it.
 */
#include "game/save/PersistenceServices.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace nf {

PersistenceServices AddPersistenceServices(engine::GameObject& host, SaveSettings settings) {
    PersistenceServices s;
    s.saveManager = host.AddComponent<SaveManager>(settings);

    auto currencies = std::make_shared<CurrenciesDatabase>();
    std::string error;
    // A failed load does not stop the setup: the manager is still added, so its pointer is filled
    // in.
    if (!CurrenciesDatabase::Load(CurrenciesDatabase::DefaultPath(), *currencies, error))
        engine::Log::Error("Currencies catalogue not loaded: {}", error);
    s.currenciesManager = host.AddComponent<CurrenciesManager>(currencies);

    auto upgrades = std::make_shared<UpgradesDatabase>();
    if (!UpgradesDatabase::Load(UpgradesDatabase::DefaultPath(), *upgrades, error))
        engine::Log::Error("Upgrades catalogue not loaded: {}", error);
    s.upgradesManager = host.AddComponent<UpgradesManager>(upgrades, s.saveManager);
    return s;
}

}  // namespace nf
