/*
 * Decides which object answers for each thing progression needs from the stage. Every getter
 * prefers the pointer set in its slot. Without one, coins and chest fall back to built-in objects,
 * player and enemies do so only while a live one exists, and the coin label and offer window give
 * nullptr. The built-in objects forward each call to whatever is live at that moment.
 */
#include "game/progression/ProgressionLinks.h"

#include "game/enemy/DamageTally.h"
#include "game/enemy/EnemiesSpawner.h"
#include "game/flow/StageController.h"
#include "game/player/PlayerBehavior.h"
#include "game/shell/BrawnManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace nf {

namespace {

// The stage's player, looked up at every call.
class StagePlayer final : public IPickUpPlayer {
public:
    // Dereferences the live player without a check, relying on ProgressionLinks::Player() to hand
    // this object out only while one exists. Callers should therefore ask for the link again at
    // each use instead of keeping it.
    glm::vec3 Position() const override { return PlayerBehavior::Player()->GetTransform().GetPosition(); }
    engine::Transform* CenterTransform() override { return PlayerBehavior::CenterTransform(); }
    float MagnetRadiusSqr() const override { return PlayerBehavior::Player()->MagnetRadiusSqr(); }
    float XPMultiplier() const override { return PlayerBehavior::Player()->XPMultiplier(); }
    float GoldMultiplier() const override { return PlayerBehavior::Player()->GoldMultiplier(); }
    float Damage() const override { return PlayerBehavior::Player()->Damage(); }
    void Heal(float hp) override { PlayerBehavior::Player()->Heal(hp); }
};

// The stage's enemy spawner, looked up at every call.
class StageEnemies final : public IStageEnemies {
public:
    // Static so that Enemies() can use the same lookup to test whether a spawner exists. Gives
    // nullptr without a stage controller or when its spawner is unset.
    static EnemiesSpawner* Spawner() {
        StageController* stage = StageController::Instance();
        return stage ? stage->spawner : nullptr;
    }
    void DealDamageToAllEnemies(float damage) override {
        // The pick-ups' blast is the bomb's, in the damage tally.
        const DamageTally::Attribution by(DamageTally::kBomb);
        // The attribution above is a named local so that it lives until this call returns. The
        // spawner is looked up again because it may have gone since the link was fetched.
        if (EnemiesSpawner* spawner = Spawner()) spawner->DealDamageToAllEnemies(damage);
    }
};

// The shell's coin balance (kept in the preference store, written at once).
class ShellCoinStore final : public ICoinStore {
public:
    void AddCoins(int32_t amount) override { BrawnManager::Instance().AddCoins(amount); }
    int32_t Coins() const override { return BrawnManager::Instance().Coins(); }
};

// Chest grants belong to the ability manager; until one is wired a chest grants nothing.
class NoChestGrant final : public IChestGrant {
public:
    void ShowChest() override { engine::Log::Info("Chest picked up: no ability manager to grant from"); }
};

// These hold no state of their own, so one instance of each serves every stage, and pointers to
// them stay valid across stage changes.
StagePlayer gStagePlayer;
StageEnemies gStageEnemies;
ShellCoinStore gBuiltInCoins;
NoChestGrant gBuiltInChest;

IPickUpPlayer* gPlayer = nullptr;
IStageEnemies* gEnemies = nullptr;
ICoinStore* gCoins = nullptr;
ICoinLabel* gCoinLabel = nullptr;
IChestGrant* gChest = nullptr;
ILevelUpOffers* gOffers = nullptr;

}  // namespace

IPickUpPlayer* ProgressionLinks::Player() {
    // A set link wins even while a live player exists, which is how a fake replaces it.
    if (gPlayer) return gPlayer;
    return PlayerBehavior::Player() ? &gStagePlayer : nullptr;
}
IStageEnemies* ProgressionLinks::Enemies() {
    if (gEnemies) return gEnemies;
    return StageEnemies::Spawner() ? &gStageEnemies : nullptr;
}
ICoinStore* ProgressionLinks::Coins() { return gCoins ? gCoins : &gBuiltInCoins; }
ICoinLabel* ProgressionLinks::CoinLabel() { return gCoinLabel; }
IChestGrant* ProgressionLinks::Chest() { return gChest ? gChest : &gBuiltInChest; }
ILevelUpOffers* ProgressionLinks::Offers() { return gOffers; }

// The setters only store the pointer: they neither take ownership nor release the previous object.
// Passing nullptr brings back the getter's fallback.
void ProgressionLinks::SetPlayer(IPickUpPlayer* p) { gPlayer = p; }
void ProgressionLinks::SetEnemies(IStageEnemies* e) { gEnemies = e; }
void ProgressionLinks::SetCoins(ICoinStore* c) { gCoins = c; }
void ProgressionLinks::SetCoinLabel(ICoinLabel* l) { gCoinLabel = l; }
void ProgressionLinks::SetChest(IChestGrant* c) { gChest = c; }
void ProgressionLinks::SetOffers(ILevelUpOffers* o) { gOffers = o; }

// Deletes nothing. Afterwards Coins() and Chest() give the built-in objects again, and Offers()
// gives nullptr.
void ProgressionLinks::Reset() {
    gPlayer = nullptr;
    gEnemies = nullptr;
    gCoins = nullptr;
    gCoinLabel = nullptr;
    gChest = nullptr;
    gOffers = nullptr;
}

}  // namespace nf
