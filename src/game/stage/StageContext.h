#pragma once
// StageContext: the stage as its parts see it - one object per stage, owned by the StageController,
// which hands it to each part when the stage is assembled (its creation step, and its start for a player
// made later): the player (IPlayerStage), the enemy spawner and so every enemy it places (IEnemyStage),
// the ability manager and so every ability it makes (IAbilityStage), the experience and drop managers and
// so every drop (IProgressionStage). Each part sees only the small interface it declares; this is where
// they are all answered:
//   - the enemies' multipliers are the played stage's enemyHP / enemyDamage (1 before the stage is picked);
//   - damage numbers go to the controller's damage-number layer (none without one); bosses take their
//     warning circles from the pools' "Warning Circle", summon through the spawner, and drop a chest
//     only while the ability manager has abilities to offer (always without one);
//   - the player may enter what the field accepts (everything without a field), steers with the in-stage
//     screen's move bar when the stage has a screen, and reads upgrades as the run does (RunPlayerStage);
//   - aimed abilities target the spawner's nearest living enemy (none without a spawner);
//   - pick-ups reach the player and the coin store as the run does (RunProgressionStage), the bomb hurts
//     the spawner's enemies, coins refresh the in-stage panel's label, a chest is granted and level-up
//     offers are held by the ability manager (the run's answers without one);
//   - the in-stage screen and panel open a pause when StageController::PauseAllowed says so (IPauseGate).
// Every answer reads the controller's references at the call, so references the scene builder fills in
// after the creation step (the in-stage screen, the damage numbers) are seen. Main thread only.
#include "game/abilities/IAbilityStage.h"
#include "game/enemy/IEnemyStage.h"
#include "game/player/IPlayerStage.h"
#include "game/progression/ProgressionStage.h"
#include "game/ui/PauseGate.h"

namespace nf {

class StageController;

class StageContext final : public IEnemyStage,
                           public RunPlayerStage,
                           public IAbilityStage,
                           public RunProgressionStage,
                           public IPauseGate,
                           private IStageEnemies {
public:
    explicit StageContext(StageController& controller) : controller(controller) {}

    // IEnemyStage
    Multipliers StageMultipliers() const override;
    void SpawnDamageText(glm::vec3 position, int value) override;
    WarningCircleBehavior* TakeWarningCircle() override;
    EnemyBehavior* SummonEnemy(EnemyType type, glm::vec2 position) override;
    bool CanGrantBossChest() const override;
    // IPlayerStage (upgrades as RunPlayerStage)
    bool ValidatePosition(glm::vec2 position, glm::vec2 offset, bool withFence) override;
    IJoystick* MoveBar() override;
    // IAbilityStage (coins as the progression's)
    EnemyBehavior* GetClosestEnemy(glm::vec2 point) override;
    EnemyBehavior* GetRandomVisibleEnemy() override;
    void GetEnemiesInRadius(glm::vec2 position, float radius, std::vector<EnemyBehavior*>& out) override;
    IAbilityScreen* Screen() override;
    // IProgressionStage (the player as RunProgressionStage)
    IStageEnemies* Enemies() override;
    ICoinStore* Coins() override { return RunProgressionStage::Coins(); }
    ICoinLabel* CoinLabel() override;
    IChestGrant* Chest() override;
    ILevelUpOffers* Offers() override;
    // IPauseGate: StageController::PauseAllowed.
    bool PauseAllowed() const override;

private:
    // IStageEnemies: the bomb, through the spawner.
    void DealDamageToAllEnemies(float damage) override;

    StageController& controller;
};

}  // namespace nf
