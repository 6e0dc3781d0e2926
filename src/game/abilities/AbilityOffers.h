#pragma once
// AbilityOffers: the rules that decide which abilities a stage offers or gives - the weapon choice, the
// up-to-three cards of a level-up and the contents of a chest. AbilityManager applies them (its offer
// methods live in AbilityOffers.cpp); the rules themselves read the stage only through IOfferState, so
// they can be checked against a table of held abilities without building any.
//
// The pool of what may be offered now (GetAvailableAbilities), scanned in database order, leaves out:
// endgame abilities; an ability at its last level; a type an evolution consumed this run; an evolution
// while any requirement is not held at its required level index; a weapon that is not held (weapons are
// never offered at a level-up or in a chest); a new passive (active) ability while the passive (active)
// capacity is full. Evolutions never count against the capacities. When nothing remains, every endgame
// ability of the database is the pool (their level never rises, so they can be taken again and again).
//
// Level-up: each pooled ability gets a weight (AbilitiesDatabase's multipliers: held, early levels for
// actives, the kind with fewer abilities, evolutions, passives an acquired active evolves with); up to
// three different abilities are then drawn by weight, one after the other, without replacement.
// Chest: the grant count is 5 (tier 2), 3 (tier 1) or 1 (tier 0), rolled against the manager's chances
// as far as the pool's remaining levels allow; grants are drawn uniformly from the pool, one level at a
// time (the same ability may come several times), honouring the capacities as new abilities fill them;
// a roll that cannot be filled steps down a tier. An empty pool gives an empty plan (tier 0, no grants):
// the chest then pays its coins only.
// Every draw uses the one gameplay random source (engine::Random), so a seeded run repeats its offers.
#include <vector>

#include "game/abilities/AbilitiesDatabase.h"
#include "game/vocabulary/AbilityType.h"

namespace nf {

class AbilityData;

// What the offer rules read about the stage's abilities.
class IOfferState {
public:
    virtual ~IOfferState() = default;
    virtual const AbilitiesDatabase* Database() const = 0;
    virtual bool IsAbilityAquired(AbilityType type) const = 0;
    virtual int GetAbilityLevel(AbilityType type) const = 0;  // saved level index, -1 when not held
    // Acquisition order. The answer may live in a buffer the state refills at every call (so reading it
    // allocates nothing): read it through before asking again.
    virtual const std::vector<AbilityType>& GetAquiredAbilityTypes() const = 0;
    virtual bool IsRemoved(AbilityType type) const = 0;  // consumed by an evolution this run
};

struct WeightedAbility {
    AbilityData* abilityData = nullptr;
    float weight = 0;
};

struct ChestPlan {
    int tierId = 0;     // 0: one grant, 1: three, 2: five
    int grantCount = 1;
    std::vector<AbilityData*> available;  // the pool the chest drew from (the window's reels show them)
    std::vector<AbilityData*> selected;   // the grants, in order (a type may repeat)
};

namespace AbilityOffers {

inline constexpr int kLevelUpCards = 3;
inline constexpr int kWeaponChoices = 3;
inline constexpr int kEarlyLevels = 9;  // experience levels up to this one favour active abilities

struct KindCounts {
    int active = 0;
    int passive = 0;
};
// Held abilities by kind, each acquired type looked up in the database (types it lacks are not counted).
KindCounts CountKinds(const IOfferState& state);

std::vector<AbilityData*> GetAvailableAbilities(const IOfferState& state);
// Some held active ability that is not an evolution lists `type` among its own evolution requirements.
bool IsRequiredForAquiredEvolution(const IOfferState& state, AbilityType type);
// The first evolution (database order) requiring `type` that has another requirement: true, with that
// other requirement's type in `other`. `other` is `type` when the result is false.
bool HasEvolution(const AbilitiesDatabase& database, AbilityType type, AbilityType& other);
// As HasEvolution, but only among evolutions the stage can still reach: the other requirement is in the
// database, was not consumed by an evolution this run (IsRemoved), and is held if it is a weapon (weapons
// are never offered). What an ability card shows as the partner to look for.
bool HasObtainableEvolution(const IOfferState& state, AbilityType type, AbilityType& other);

// Up to three of the weapons that are not evolutions, drawn uniformly without replacement.
std::vector<AbilityData*> DrawWeaponChoice(const AbilitiesDatabase& database);
// The level-up weights of `available` at experience level `level` (1 = the first level-up), in order.
std::vector<WeightedAbility> Weigh(const IOfferState& state, const std::vector<AbilityData*>& available, int level);
// Up to three different abilities, drawn by weight from the pool.
std::vector<AbilityData*> DrawLevelUpOffers(const IOfferState& state, int level);
// What a chest gives now (not applied).
ChestPlan PlanChest(const IOfferState& state, float chanceTier5, float chanceTier3);

}  // namespace AbilityOffers
}  // namespace nf
