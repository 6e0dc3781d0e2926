// The evolution partner an ability card shows (AbilityOffers::HasObtainableEvolution): only one the stage
// can still obtain - the partner in the database and not consumed this run, and a weapon partner only
// while it is held (weapons are never offered).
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

// Answers the offer queries from plain fields a test fills in, so a case can set up any run
// without a manager or player. The tests pass it to HasObtainableEvolution, which sees the run
// only through this interface.
class TableState final : public IOfferState {
public:
    std::shared_ptr<AbilitiesDatabase> db;
    std::vector<std::pair<AbilityType, int>> held;
    std::vector<AbilityType> removed;
    const AbilitiesDatabase* Database() const override { return db.get(); }
    bool IsAbilityAquired(AbilityType t) const override { return GetAbilityLevel(t) >= 0; }
    // Scans held in order, so the first entry wins if a type is listed twice. Level 0 is a held
    // ability; only -1 means not held, which is what IsAbilityAquired tests for.
    int GetAbilityLevel(AbilityType t) const override {
        for (auto& [type, level] : held)
            if (type == t) return level;
        return -1;
    }
    // Rebuilds the list from held on each call, so edits to held show up at once. The returned
    // reference points at the shared member, and the next call rewrites what it refers to.
    const std::vector<AbilityType>& GetAquiredAbilityTypes() const override {
        heldTypes.clear();
        for (auto& h : held) heldTypes.push_back(h.first);
        return heldTypes;
    }
    // Mutable because the const getter refills it, and a member because the returned reference
    // must outlive the call.
    mutable std::vector<AbilityType> heldTypes;
    bool IsRemoved(AbilityType t) const override { return std::find(removed.begin(), removed.end(), t) != removed.end(); }
};

struct Case {
    const char* name;
    AbilityType card;
    std::vector<std::pair<AbilityType, int>> held;
    std::vector<AbilityType> removed;
    std::set<AbilityType> missing;  // left out of the shipped database
    bool shown;
    // Expected value of the out parameter. Where shown is false it is the card's own type.
    AbilityType partner;
};

}  // namespace

TEST_F(AbilityTest, ACardShowsOnlyAnEvolutionPartnerThatCanBeObtained) {
    // The weapon rows work together: holding SteelSword shows a partner for Size but none for
    // Cooldown, whose partner is WoodenWand, so holding just any weapon is not enough.
    const std::vector<Case> cases = {
        {"a stat with an active partner", T::MaxHP, {}, {}, {}, true, T::Fireball},
        {"the active's card shows its stat", T::Fireball, {}, {}, {}, true, T::MaxHP},
        {"the partner is missing from the database", T::MaxHP, {}, {}, {T::Fireball}, false, T::MaxHP},
        {"the evolution is missing from the database", T::MaxHP, {}, {}, {T::Meteor}, false, T::MaxHP},
        {"the partner was consumed by its evolution", T::MaxHP, {{T::Meteor, 0}}, {T::Fireball}, {}, false, T::MaxHP},
        {"a weapon partner that is not held", T::Cooldown, {{T::SteelSword, 0}}, {}, {}, false, T::Cooldown},
        {"a weapon partner that is held", T::Cooldown, {{T::WoodenWand, 2}}, {}, {}, true, T::WoodenWand},
        {"the other weapon's partner", T::Size, {{T::SteelSword, 0}}, {}, {}, true, T::SteelSword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableState state;
        state.db = AbilitiesDatabase::Load(AbilitiesDatabase::DefaultPath());
        std::erase_if(state.db->abilities, [&](const auto& a) { return c.missing.count(a->type) == 1; });
        state.held = c.held;
        state.removed = c.removed;
        // Magnet is no row's expected partner, so the check below fails if the call leaves the out
        // parameter unwritten, even when it returns false.
        AbilityType other = T::Magnet;
        EXPECT_EQ(AbilityOffers::HasObtainableEvolution(state, c.card, other), c.shown);
        EXPECT_EQ(other, c.partner);
    }
}

// Over the shipped data, every stat card shows the active ability it evolves with, but a weapon partner
// only while that weapon is held.
TEST_F(AbilityTest, EveryShippedStatCardShowsItsPartnerAndAWeaponOnlyWhileHeld) {
    TableState state;
    state.db = AbilitiesDatabase::Load(AbilitiesDatabase::DefaultPath());
    int shown = 0;
    int weaponPartners = 0;
    for (const auto& a : state.db->abilities) {
        const int n = static_cast<int>(a->type);
        if (n < 100 || n > 111) continue;
        SCOPED_TRACE(AbilityTypeName(a->type));
        AbilityType any = a->type;
        // This lookup takes only the database, not the run, so it gives the partner to compare the
        // run-dependent answer with.
        ASSERT_TRUE(AbilityOffers::HasEvolution(*state.db, a->type, any));
        const auto partner = state.db->GetAbility(any);
        ASSERT_NE(partner, nullptr);
        EXPECT_TRUE(partner->IsActiveAbility());
        // Drops the weapon an earlier pass may have left held.
        state.held.clear();
        AbilityType other = a->type;
        const bool has = AbilityOffers::HasObtainableEvolution(state, a->type, other);
        // Nothing is removed and the database is whole, so only an unheld weapon may hide a
        // partner here.
        EXPECT_EQ(has, !partner->IsWeaponAbility());
        if (has) {
            ++shown;
            EXPECT_EQ(other, any);
        } else {
            ++weaponPartners;
            state.held = {{any, 0}};
            EXPECT_TRUE(AbilityOffers::HasObtainableEvolution(state, a->type, other));
            EXPECT_EQ(other, any);
        }
    }
    // A stat absent from the data never enters the loop, so these totals catch it: 10 + 2 covers
    // the 12 values from 100 to 111.
    EXPECT_EQ(shown, 10);
    EXPECT_EQ(weaponPartners, 2);  // the wand's and the sword's
}
