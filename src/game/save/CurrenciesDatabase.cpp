/*
 * Loads and checks the currency catalogue, and keeps one manager component through which icons and
 * names are looked up by currency id. The first manager to run Init stays the instance until it is
 * destroyed.
 */
#include "game/save/CurrenciesDatabase.h"

#include "platform/core/GameObject.h"
#include "platform/core/Paths.h"
#include "platform/core/Transform.h"

namespace nf {

std::string CurrenciesDatabase::DefaultPath() { return engine::Paths::Asset("data/currencies.json"); }

bool CurrenciesDatabase::Load(const std::string& path, CurrenciesDatabase& out, std::string& error) {
    // Filled and checked in a local object, so a failed load leaves `out` as it was.
    CurrenciesDatabase db;
    if (!engine::json::LoadDataFile(path, db, error)) return false;
    for (size_t i = 0; i < db.currencies.size(); ++i) {
        if (db.currencies[i].id.empty()) {
            error = fmt::format("{}: currencies[{}].id: must not be empty", path, i);
            return false;
        }
    }
    out = std::move(db);
    return true;
}

void CurrenciesManager::Awake() {
    if (!Init()) {
        engine::Destroy(this);  // only the component: its object may carry other run-wide services
        return;
    }
    engine::DontDestroyOnLoad(&GetTransform().GetRoot()->GetGameObject());
}

bool CurrenciesManager::Init() {
    // Calling Init again on the current instance succeeds; only a second manager is refused.
    if (instance && instance != this) return false;
    instance = this;
    return true;
}

CurrenciesManager::~CurrenciesManager() {
    if (instance == this) instance = nullptr;
}

// The returned pointer refers into the catalogue and is valid only as long as that lives.
const std::string* CurrenciesManager::GetIcon(std::string_view currencyId) const {
    const CurrencyData* c = database ? database->GetCurrency(currencyId) : nullptr;
    return c ? &c->icon : nullptr;
}

const LocalizedText* CurrenciesManager::GetName(std::string_view currencyId) const {
    const CurrencyData* c = database ? database->GetCurrency(currencyId) : nullptr;
    return c ? &c->name : nullptr;
}

}  // namespace nf
