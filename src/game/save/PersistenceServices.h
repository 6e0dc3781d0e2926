#pragma once
// AddPersistenceServices: puts the run-wide persistence services on the first scene's service object,
// in the order the rest of the run relies on - SaveManager (reads the file), then CurrenciesManager
// and UpgradesManager (its record from that save service) with their catalogues from assets/data/.
// The returned UpgradesManager is what the scene builder hands to GameController's constructor.
// A catalogue that fails to load is logged as an error and replaced by an empty one.
#include "game/save/CurrenciesDatabase.h"
#include "game/save/SaveManager.h"
#include "game/save/UpgradesManager.h"

namespace engine {
class GameObject;
}

namespace nf {

struct PersistenceServices {
    SaveManager* saveManager = nullptr;
    CurrenciesManager* currenciesManager = nullptr;
    UpgradesManager* upgradesManager = nullptr;
};

PersistenceServices AddPersistenceServices(engine::GameObject& host, SaveSettings settings = {});

}  // namespace nf
