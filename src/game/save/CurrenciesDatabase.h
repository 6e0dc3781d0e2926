#pragma once
// The currency catalogue (assets/data/currencies.json): each currency's id (the save key of its
// CurrencySave, e.g. "gold"), its name in both languages and its icon sprite. CurrenciesManager is the
// run-wide component holding it (its object survives scene loads; a later copy removes itself).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/save/UpgradesDatabase.h"
#include "platform/core/Component.h"

namespace nf {

struct CurrencyData {
    std::string id;
    LocalizedText name;
    std::string icon;  // sprite name in the "ui" atlas

    const std::string& ID() const { return id; }
    const LocalizedText& Name() const { return name; }
    const std::string& Icon() const { return icon; }

    template <class V>
    void Describe(V& v) {
        v("id", id);
        v("name", name);
        v("icon", icon);
    }
};

struct CurrenciesDatabase {
    std::vector<CurrencyData> currencies;

    // First entry with exactly this id, or nullptr.
    const CurrencyData* GetCurrency(std::string_view id) const {
        for (const CurrencyData& c : currencies)
            if (c.id == id) return &c;
        return nullptr;
    }

    template <class V>
    void Describe(V& v) {
        v("currencies", currencies);
    }

    static bool Load(const std::string& path, CurrenciesDatabase& out, std::string& error);
    static std::string DefaultPath();
};

class CurrenciesManager final : public engine::Component {
public:
    explicit CurrenciesManager(std::shared_ptr<const CurrenciesDatabase> database) : database(std::move(database)) {}
    ~CurrenciesManager() override;
    // Becomes the instance unless one exists (then returns false).
    bool Init();
    static CurrenciesManager* Instance() { return instance; }

    // nullptr for an id not in the catalogue.
    const std::string* GetIcon(std::string_view currencyId) const;
    const LocalizedText* GetName(std::string_view currencyId) const;
    const CurrenciesDatabase* Database() const { return database.get(); }

protected:
    void Awake() override;

private:
    static inline CurrenciesManager* instance = nullptr;
    std::shared_ptr<const CurrenciesDatabase> database;
};

}  // namespace nf
