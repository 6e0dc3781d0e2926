#pragma once
// ProgressionLinks: what experience and drops need from the rest of the stage, behind narrow interfaces.
//
// Pick-ups reach the player (position, pick-up radius, multipliers, healing), the enemies (the bomb), the
// shell's coin store and coin label, the ability manager (chest grants) and the level-up offer window.
// Those belong to other subsystems; this header is the one place where progression meets them, so the
// managers and drop behaviours stay testable with fakes and the stage can be wired in one spot.
//
// Each slot holds a non-owning pointer. Whoever sets a slot clears it (or calls Reset) before the object
// goes away, so a slot never dangles past the stage. The built-in links are stateless
// forwarders that look the live object up at every call:
//   - coins: the shell's progress store (the "TestCoins" preference, written at once);
//   - chest: without the stage's ability manager, logs and grants nothing (the pick-up is still consumed);
//   - player, enemies, coin label, offer window: none until the stage wires them (see the getters).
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

struct ProgressionLinks {
    // The player; nullptr while none is wired (then nothing is picked up by radius, XP and gold are
    // multiplied by 1, and food heals nobody).
    static IPickUpPlayer* Player();
    static IStageEnemies* Enemies();    // nullptr: a bomb hurts nobody (logged)
    static ICoinStore* Coins();         // never nullptr (the built-in store when unset)
    static ICoinLabel* CoinLabel();     // nullptr: no label to refresh
    static IChestGrant* Chest();        // never nullptr (the built-in grant when unset)
    static ILevelUpOffers* Offers();    // nullptr: no offer window, level-ups follow each other

    static void SetPlayer(IPickUpPlayer* p);
    static void SetEnemies(IStageEnemies* e);
    static void SetCoins(ICoinStore* c);  // nullptr restores the built-in store
    static void SetCoinLabel(ICoinLabel* l);
    static void SetChest(IChestGrant* c);  // nullptr restores the built-in grant
    static void SetOffers(ILevelUpOffers* o);
    static void Reset();  // every slot back to its built-in state
};

}  // namespace nf
