#pragma once
// DropBehavior: base of every pick-up an enemy leaves (gems, coin, food, magnet, bomb, chest).
//
// A drop is a pooled template copy: DropManager takes it from its kind's pool, calls Init with the kind's
// record and places it; the manager later flies it to the player and calls OnPickedUp on arrival. Each
// kind's OnPickedUp runs the common step first - the pick-up particle (when the template names one) and
// the pick-up sound - and then its own effect; deactivating the drop returns it to its pool.
//
// The pick-up sound is chosen by the text hash of the authored `pickUpSoundName`, computed at creation:
// "Heal Pick Up" -> "Sounds/Heal", "Coin Pick Up" -> "Sounds/FDBtn", "Gem Pick Up" -> "Sounds/Gem",
// "Magnet Pick Up" -> "Sounds/Magnet", any other name -> "Sounds/Bomb".
//
// Particle effects come from class-wide pools, one per drop kind, made by the first drop of a kind that
// names a particle template (2 prepared copies), and shared by all drops of the stage. When any drop object
// is destroyed (the stage scene unloads) every particle pool is destroyed and the map emptied, so nothing
// class-wide points into a gone scene.
#include <cstdint>
#include <string>

#include "game/progression/DropData.h"
#include "game/services/EasingCoroutine.h"
#include "platform/core/Component.h"
#include "platform/core/WeakRef.h"

namespace engine {
class Template;
}

namespace nf {

class IProgressionStage;

class DropManager;

class DropBehavior : public engine::Component {
public:
    // The hashes the pick-up sound is chosen by.
    static constexpr int32_t kHealSoundHash = 695767782;    // "Heal Pick Up"
    static constexpr int32_t kFDBtnSoundHash = 1546834267;  // "Coin Pick Up"
    static constexpr int32_t kGemSoundHash = 1199916479;    // "Gem Pick Up"
    static constexpr int32_t kMagnetSoundHash = 820211182;  // "Magnet Pick Up"
    // The sound path for a pick-up sound hash.
    static const char* PickUpSoundPath(int32_t soundHash);

    const nf::DropData& GetDropData() const { return dropData; }
    DropType GetDropType() const { return dropData.dropType; }

    // Stores the record and makes the kind's particle pool when this is the first drop that needs it.
    virtual void Init(const nf::DropData& data);
    // The pick-up's effect; the base runs the common step.
    virtual void OnPickedUp();

    // The manager that placed this drop (magnet pick-ups use it); set by DropManager::Drop.
    void SetManager(DropManager* manager);
    DropManager* Manager() const;
    // What the pick-up reaches (the player, coins, enemies, the chest grant): its manager's stage.
    IProgressionStage& Progression() const;

    // The manager counting this copy as out of its pool (lying or flying), told when it goes back; true
    // when `m` was not counting it yet.
    bool CountAsOut(DropManager* m);
    // Bumped at every Init, so a flight started for an earlier life of a pooled copy can tell.
    uint32_t LifeId() const { return lifeId; }
    // The running flight to the player, stopped if the drop is switched off meanwhile.
    void SetFlight(IEasingCoroutine flight) { this->flight = flight; }
    // On its way to the player.
    bool IsFlying() const { return flight.IsActive(); }

    // Number of particle pools alive (tests).
    static int ParticlePoolCount();
    // Pick-up effects made, over every kind (at most 64 a kind, however many are picked up at once).
    static int PickUpEffectCount();

    // Merging (the manager bounds the drops lying on the field): a drop that only carries an amount
    // names a group (gems: experience, coins: gold; 0: never merged), tells what it is worth now, and
    // takes another drop's worth on top of its own until its next Init.
    virtual int MergeGroup() const { return 0; }
    virtual int64_t Worth() const { return 0; }
    virtual void AddWorth(int64_t) {}

    // Authored fields.
    const engine::Template* pickUpParticle = nullptr;  // optional; a template with a ParticleSystem
    float particleDisableDelay = 1;                    // seconds of game time the effect stays on
    std::string pickUpSoundName;
    int32_t pickUpSoundHash = 0;                       // computed from pickUpSoundName at creation

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    nf::DropData dropData;
    engine::WeakRef<DropManager> manager;
    engine::WeakRef<DropManager> countedBy;
    uint32_t lifeId = 0;
    IEasingCoroutine flight;
};

// Experience gem: AddXP(xp) on the stage's experience manager.
class GemBehavior : public DropBehavior {
public:
    explicit GemBehavior(int32_t xp = 1) : xp(xp) {}
    // The authored experience plus what merged gems added.
    float XP() const { return static_cast<float>(xp) + static_cast<float>(merged); }
    void Init(const nf::DropData& data) override;
    void OnPickedUp() override;
    int MergeGroup() const override { return 1; }
    int64_t Worth() const override { return xp + merged; }
    void AddWorth(int64_t worth) override { merged += worth; }
    int32_t xp;
    int64_t merged = 0;  // experience of gems merged into this one in its current life
};

// Coin: GoldMultiplier x amount coins, the fractions carried over to the next coin.
class CoinDropBehavior : public DropBehavior {
public:
    explicit CoinDropBehavior(int32_t amount = 1) : amount(amount) {}
    void Init(const nf::DropData& data) override;
    void OnPickedUp() override;
    int MergeGroup() const override { return 2; }
    int64_t Worth() const override { return amount + merged; }
    void AddWorth(int64_t worth) override { merged += worth; }
    // The fraction of a coin carried over, for the whole run (across drops and stages).
    static float Leftover();
    static void SetLeftover(float value);
    int32_t amount;
    int64_t merged = 0;  // coins merged into this one in its current life
};

// Food: heals the player by hp (plus the shell's healing upgrade, which the player adds).
class FoodDropBehavior : public DropBehavior {
public:
    explicit FoodDropBehavior(float hp = 10) : hp(hp) {}
    void OnPickedUp() override;
    float hp;
};

// Magnet: pulls every magnet-affected drop of the stage.
class MagnetDropBehavior : public DropBehavior {
public:
    void OnPickedUp() override;
};

// Bomb: damageMultiplier x the player's damage to every ordinary enemy (bosses are spared).
class BombDropBehavior : public DropBehavior {
public:
    explicit BombDropBehavior(float damageMultiplier = 100) : damageMultiplier(damageMultiplier) {}
    void OnPickedUp() override;
    float damageMultiplier;
};

// Chest: the ability manager grants levels at once (the stage's chest grant).
class ChestDropBehavior : public DropBehavior {
public:
    void OnPickedUp() override;
};

}  // namespace nf
