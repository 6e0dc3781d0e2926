// The evolution partner an ability card shows (AbilityOffers::HasObtainableEvolution): only one the stage
// can still obtain - the evolution and the partner in the game, the partner not consumed this run, and a
// weapon partner only while it is held (weapons are never offered).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AbilityFixture.h"
#include "game/abilities/AbilityOffers.h"

using namespace nf;
using T = AbilityType;
using abilitytest::AbilityTest;

namespace {

class TableState final : public IOfferState {
public:
    std::shared_ptr<AbilitiesDatabase> db;
    std::vector<std::pair<AbilityType, int>> held;
    std::vector<AbilityType> removed;
    const AbilitiesDatabase* Database() const override { return db.get(); }
    bool IsAbilityAquired(AbilityType t) const override { return GetAbilityLevel(t) >= 0; }
    int GetAbilityLevel(AbilityType t) const override {
        for (auto& [type, level] : held)
            if (type == t) return level;
        return -1;
    }
    std::vector<AbilityType> GetAquiredAbilityTypes() const override {
        std::vector<AbilityType> out;
        for (auto& h : held) out.push_back(h.first);
        return out;
    }
    bool IsRemoved(AbilityType t) const override { return std::find(removed.begin(), removed.end(), t) != removed.end(); }
};

struct Case {
    const char* name;
    AbilityType card;
    std::vector<std::pair<AbilityType, int>> held;
    std::vector<AbilityType> removed;
    std::set<AbilityType> notBuilt;  // marked here, on top of the shipped marks
    bool shown;
    AbilityType partner;
};

}  // namespace

TEST_F(AbilityTest, ACardShowsOnlyAnEvolutionPartnerThatCanBeObtained) {
    const std::vector<Case> cases = {
        {"a stat whose active partner is built", T::MaxHP, {}, {}, {}, true, T::Fireball},
        {"the active's card shows its stat", T::Fireball, {}, {}, {}, true, T::MaxHP},
        {"the partner is not built yet", T::MaxHP, {}, {}, {T::Fireball}, false, T::MaxHP},
        {"the evolution is not built yet", T::MaxHP, {}, {}, {T::Meteor}, false, T::MaxHP},
        {"the partner was consumed by its evolution", T::MaxHP, {{T::Meteor, 0}}, {T::Fireball}, {}, false, T::MaxHP},
        {"a weapon partner that is not held", T::Cooldown, {{T::SteelSword, 0}}, {}, {}, false, T::Cooldown},
        {"a weapon partner that is held", T::Cooldown, {{T::WoodenWand, 2}}, {}, {}, true, T::WoodenWand},
        {"the other weapon's partner", T::Size, {{T::SteelSword, 0}}, {}, {}, true, T::SteelSword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableState state;
        state.db = AbilitiesDatabase::Load(AbilitiesDatabase::DefaultPath());
        for (auto& a : state.db->abilities)
            if (c.notBuilt.count(a->type)) a->notBuiltYet = true;
        state.held = c.held;
        state.removed = c.removed;
        AbilityType other = T::Magnet;
        EXPECT_EQ(AbilityOffers::HasObtainableEvolution(state, c.card, other), c.shown);
        EXPECT_EQ(other, c.partner);
    }
}

// Over the shipped data, no stat card points at an ability the game does not have yet (the rule holds
// whichever families are built), and every stat whose partner is a built active shows it.
TEST_F(AbilityTest, NoShippedStatCardShowsAPartnerThatIsNotBuilt) {
    TableState state;
    state.db = AbilitiesDatabase::Load(AbilitiesDatabase::DefaultPath());
    int shown = 0;
    for (const auto& a : state.db->abilities) {
        const int n = static_cast<int>(a->type);
        if (n < 100 || n > 111) continue;
        SCOPED_TRACE(AbilityTypeName(a->type));
        AbilityType other = a->type;
        AbilityType any = a->type;
        const bool has = AbilityOffers::HasObtainableEvolution(state, a->type, other);
        if (has) {
            ++shown;
            EXPECT_FALSE(state.db->GetAbility(other)->IsNotBuiltYet());
        } else if (AbilityOffers::HasEvolution(*state.db, a->type, any)) {
            const auto partner = state.db->GetAbility(any);
            EXPECT_TRUE(partner->IsNotBuiltYet() || partner->IsWeaponAbility()) << AbilityTypeName(any);
        }
    }
    EXPECT_GE(shown, 5);  // the five stat partners of the launched, strike and mine families
}
