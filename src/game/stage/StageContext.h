#pragma once
// StageContext: the stage as its parts see it - one object per stage, owned by the StageController,
// which hands it to each part when the stage is assembled (its creation step, and its start for a player
// made later): the player (IPlayerStage), the enemy spawner and so every enemy it places (IEnemyStage),
// the ability manager and so every ability it makes (IAbilityStage). Each part sees only the small
// interface it declares; this is where they are all answered:
//   - the enemies' multipliers are the played stage's enemyHP / enemyDamage (1 before the stage is picked);
//   - damage numbers go to the controller's damage-number layer (none without one);
//   - the player may enter what the field accepts (everything without a field), steers with the in-stage
//     screen's move bar when the stage has a screen, and reads upgrades as the run does (RunPlayerStage);
//   - aimed abilities target the spawner's nearest living enemy (none without a spawner).
// Every answer reads the controller's references at the call, so references the scene builder fills in
// after the creation step (the in-stage screen, the damage numbers) are seen. Main thread only.
#include "game/abilities/IAbilityStage.h"
#include "game/enemy/IEnemyStage.h"
#include "game/player/IPlayerStage.h"

namespace nf {

class StageController;

class StageContext final : public IEnemyStage, public RunPlayerStage, public IAbilityStage {
public:
    explicit StageContext(StageController& controller) : controller(controller) {}

    // IEnemyStage
    Multipliers StageMultipliers() const override;
    void SpawnDamageText(glm::vec3 position, int value) override;
    // IPlayerStage (upgrades as RunPlayerStage)
    bool ValidatePosition(glm::vec2 position, glm::vec2 offset, bool withFence) override;
    IJoystick* MoveBar() override;
    // IAbilityStage
    EnemyBehavior* GetClosestEnemy(glm::vec2 point) override;

private:
    StageController& controller;
};

}  // namespace nf
