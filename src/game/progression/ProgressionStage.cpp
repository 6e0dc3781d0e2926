#include "game/progression/ProgressionStage.h"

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
    glm::vec3 Position() const override { return PlayerBehavior::Player()->GetTransform().GetPosition(); }
    engine::Transform* CenterTransform() override { return PlayerBehavior::CenterTransform(); }
    float MagnetRadiusSqr() const override { return PlayerBehavior::Player()->MagnetRadiusSqr(); }
    float XPMultiplier() const override { return PlayerBehavior::Player()->XPMultiplier(); }
    float GoldMultiplier() const override { return PlayerBehavior::Player()->GoldMultiplier(); }
    float Damage() const override { return PlayerBehavior::Player()->Damage(); }
    void Heal(float hp) override { PlayerBehavior::Player()->Heal(hp); }
};

// The shell's coin balance (kept in the preference store, written at once).
class ShellCoinStore final : public ICoinStore {
public:
    void AddCoins(int32_t amount) override { BrawnManager::Instance().AddCoins(amount); }
    int32_t Coins() const override { return BrawnManager::Instance().Coins(); }
};

// Chest grants belong to the ability manager; without one a chest grants nothing.
class NoChestGrant final : public IChestGrant {
public:
    void ShowChest() override { engine::Log::Info("Chest picked up: no ability manager to grant from"); }
};

StagePlayer gStagePlayer;
ShellCoinStore gShellCoins;
NoChestGrant gNoChest;
RunProgressionStage gRun;

}  // namespace

IPickUpPlayer* RunProgressionStage::Player() { return PlayerBehavior::Player() ? &gStagePlayer : nullptr; }
ICoinStore* RunProgressionStage::Coins() { return &gShellCoins; }
IChestGrant* RunProgressionStage::Chest() { return &gNoChest; }

IProgressionStage& RunProgression() { return gRun; }

}  // namespace nf
