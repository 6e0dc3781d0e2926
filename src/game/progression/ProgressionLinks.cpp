#include "game/progression/ProgressionLinks.h"

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

namespace nf {

namespace {

// The shell's coin balance lives in the preference store and is written at once, so coins picked up
// survive a crash or a kill of the app.
class PreferenceCoinStore final : public ICoinStore {
public:
    void AddCoins(int32_t amount) override {
        engine::Prefs::SetInt(ProgressionLinks::kCoinsPref, Coins() + amount);
        engine::Prefs::Save();
    }
    int32_t Coins() const override { return engine::Prefs::GetInt(ProgressionLinks::kCoinsPref, 0); }
};

// Chest grants belong to the ability manager; until one is wired a chest grants nothing.
class NoChestGrant final : public IChestGrant {
public:
    void ShowChest() override { engine::Log::Info("Chest picked up: no ability manager to grant from"); }
};

PreferenceCoinStore gBuiltInCoins;
NoChestGrant gBuiltInChest;

IPickUpPlayer* gPlayer = nullptr;
IStageEnemies* gEnemies = nullptr;
ICoinStore* gCoins = nullptr;
ICoinLabel* gCoinLabel = nullptr;
IChestGrant* gChest = nullptr;
ILevelUpOffers* gOffers = nullptr;

}  // namespace

IPickUpPlayer* ProgressionLinks::Player() { return gPlayer; }
IStageEnemies* ProgressionLinks::Enemies() { return gEnemies; }
ICoinStore* ProgressionLinks::Coins() { return gCoins ? gCoins : &gBuiltInCoins; }
ICoinLabel* ProgressionLinks::CoinLabel() { return gCoinLabel; }
IChestGrant* ProgressionLinks::Chest() { return gChest ? gChest : &gBuiltInChest; }
ILevelUpOffers* ProgressionLinks::Offers() { return gOffers; }

void ProgressionLinks::SetPlayer(IPickUpPlayer* p) { gPlayer = p; }
void ProgressionLinks::SetEnemies(IStageEnemies* e) { gEnemies = e; }
void ProgressionLinks::SetCoins(ICoinStore* c) { gCoins = c; }
void ProgressionLinks::SetCoinLabel(ICoinLabel* l) { gCoinLabel = l; }
void ProgressionLinks::SetChest(IChestGrant* c) { gChest = c; }
void ProgressionLinks::SetOffers(ILevelUpOffers* o) { gOffers = o; }

void ProgressionLinks::Reset() {
    gPlayer = nullptr;
    gEnemies = nullptr;
    gCoins = nullptr;
    gCoinLabel = nullptr;
    gChest = nullptr;
    gOffers = nullptr;
}

}  // namespace nf
