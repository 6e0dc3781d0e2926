#pragma once
// IAbilityStage: what abilities ask of the stage they fight in - the nearest living enemy to a point (the
// target of the aimed weapons), and where a coin reward goes (the coin store, the coin label to refresh).
// The stage implements it (StageContext, asking its enemy spawner) and hands it to the ability manager,
// which hands it to every ability it makes. Without one there is no target (aimed weapons fire straight
// up, as they do on an empty field) and coins go to the run's store (RunProgression()) with no label.
#include <vector>

#include <glm/vec2.hpp>

#include "game/progression/ProgressionStage.h"

namespace nf {

class EnemyBehavior;
class IAbilityScreen;

class IAbilityStage {
public:
    virtual ~IAbilityStage() = default;
    // The nearest living enemy to point, or nullptr.
    virtual EnemyBehavior* GetClosestEnemy(glm::vec2 point) = 0;
    // A random living enemy the camera sees, or nullptr (the rays' first targets, the strikes and
    // blasts). None by default.
    virtual EnemyBehavior* GetRandomVisibleEnemy() { return nullptr; }
    // The living enemies within radius of position, into out (emptied first; its room is kept, so a
    // caller that reuses one list does not allocate). None by default.
    virtual void GetEnemiesInRadius(glm::vec2 position, float radius, std::vector<EnemyBehavior*>& out) {
        (void)position, (void)radius;
        out.clear();
    }
    virtual ICoinStore* Coins() = 0;      // never nullptr
    virtual ICoinLabel* CoinLabel() = 0;  // nullptr: no label to refresh
    virtual IAbilityScreen* Screen() = 0;  // the in-stage screen, or nullptr
};

}  // namespace nf
