#pragma once
// IProgressionStage: what experience and drops ask of the stage they run in, behind narrow interfaces.
//
// Pick-ups reach the player (position, pick-up radius, multipliers, healing), the enemies (the bomb), the
// shell's coin store and the in-stage coin label, the ability manager (chest grants) and the level-up
// offer window. Those belong to other subsystems; this is the one place where progression meets them, so
// the managers and drop behaviours stay testable with fakes. The stage implements it (StageContext) and
// hands it to the experience and drop managers; drops ask their manager.
//
// A part without a stage uses RunProgression(): the stage's player (looked up at every call), no
// enemies for the bomb, the shell's coin store (the "TestCoins" preference, written at once), no coin
// label, a chest that grants nothing (logged; the pick-up is still consumed) and no offer window.
// Main thread only.
#include <cstdint>

#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace nf {

// The player as pick-ups see it.
class IPickUpPlayer {
public:
    virtual ~IPickUpPlayer() = default;
    virtual glm::vec3 Position() const = 0;             // the avatar's world position (radius test)
    virtual engine::Transform* CenterTransform() = 0;   // the point drops fly to (may be nullptr)
    virtual float MagnetRadiusSqr() const = 0;          // squared pick-up radius, world units
    virtual float XPMultiplier() const = 0;
    virtual float GoldMultiplier() const = 0;
    virtual float Damage() const = 0;
    virtual void Heal(float hp) = 0;                    // adds the shell's healing upgrade itself
};

// The stage's enemies, for the bomb.
class IStageEnemies {
public:
    virtual ~IStageEnemies() = default;
    // Damages every living ordinary enemy (kills with drops when the damage covers its HP); bosses are
    // untouched.
    virtual void DealDamageToAllEnemies(float damage) = 0;
};

// The shell's coin balance.
class ICoinStore {
public:
    virtual ~ICoinStore() = default;
    virtual void AddCoins(int32_t amount) = 0;
    virtual int32_t Coins() const = 0;
};

// The in-stage coin label (refreshed after a coin pick-up).
class ICoinLabel {
public:
    virtual ~ICoinLabel() = default;
    virtual void ChangeCoins() = 0;
};

// The ability manager's chest grant.
class IChestGrant {
public:
    virtual ~IChestGrant() = default;
    virtual void ShowChest() = 0;
};

// The level-up offer window: the next level-up waits until it has closed.
class ILevelUpOffers {
public:
    virtual ~ILevelUpOffers() = default;
    virtual bool IsOfferOpen() const = 0;
};

class IProgressionStage {
public:
    virtual ~IProgressionStage() = default;
    // The player; nullptr while there is none (then nothing is picked up by radius, XP and gold are
    // multiplied by 1, and food heals nobody).
    virtual IPickUpPlayer* Player() = 0;
    virtual IStageEnemies* Enemies() = 0;    // nullptr: a bomb hurts nobody (logged)
    virtual ICoinStore* Coins() = 0;         // never nullptr
    virtual ICoinLabel* CoinLabel() = 0;     // nullptr: no label to refresh
    virtual IChestGrant* Chest() = 0;        // never nullptr
    virtual ILevelUpOffers* Offers() = 0;    // nullptr: no offer window, level-ups follow each other
};

// The answers without a stage (see the top of this header); a stage overrides what it has.
class RunProgressionStage : public IProgressionStage {
public:
    IPickUpPlayer* Player() override;
    IStageEnemies* Enemies() override { return nullptr; }
    ICoinStore* Coins() override;
    ICoinLabel* CoinLabel() override { return nullptr; }
    IChestGrant* Chest() override;
    ILevelUpOffers* Offers() override { return nullptr; }
};

// The shared answers without a stage (stateless).
IProgressionStage& RunProgression();

}  // namespace nf
