// The offer rules against tables of held abilities: what may be offered (capacities, last levels,
// evolution requirements and removal, weapons, endgame abilities), the level-up weights, the evolution
// partner of a card, weighted draws of three different cards, the weapon choice, and chest plans of each
// tier, including a chest that can grant nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AbilityFixture.h"
#include "game/abilities/AbilityOffers.h"
#include "platform/core/Random.h"

using namespace nf;
using abilitytest::MakeProbe;
using T = AbilityType;

namespace {

// The stage as the rules see it: held types with their level indices, and the consumed ones.
class TableState final : public IOfferState {
public:
    std::shared_ptr<AbilitiesDatabase> db;
    std::vector<std::pair<T, int>> held;
    std::vector<T> removed;

    const AbilitiesDatabase* Database() const override { return db.get(); }
    bool IsAbilityAquired(T type) const override { return GetAbilityLevel(type) >= 0; }
    int GetAbilityLevel(T type) const override {
        for (auto& [t, l] : held)
            if (t == type) return l;
        return -1;
    }
    const std::vector<T>& GetAquiredAbilityTypes() const override {
        heldTypes.clear();
        for (auto& h : held) heldTypes.push_back(h.first);
        return heldTypes;
    }
    mutable std::vector<T> heldTypes;
    bool IsRemoved(T type) const override { return std::find(removed.begin(), removed.end(), type) != removed.end(); }
};

std::shared_ptr<AbilityData> Add(AbilitiesDatabase& db, T type, int levels, bool active) {
    auto d = MakeProbe(type, levels, active);
    db.abilities.push_back(d);
    return d;
}

// Two weapons, two actives, an active evolution of Fireball (level index 2, consumed) with Damage, a
// single-requirement evolution, two passives and both endgame rewards; 2 active and 1 passive slots.
std::shared_ptr<AbilitiesDatabase> SmallDatabase() {
    auto db = std::make_shared<AbilitiesDatabase>();
    db->activeAbilitiesCapacity = 2;
    db->passiveAbilitiesCapacity = 1;
    Add(*db, T::WoodenWand, 8, true)->isWeaponAbility = true;
    Add(*db, T::SteelSword, 8, true)->isWeaponAbility = true;
    Add(*db, T::Fireball, 3, true);
    auto boomerang = Add(*db, T::Boomerang, 3, true);
    boomerang->evolutionRequirements = {{T::Magnet, 0, false}};  // read by the passive weighting only
    auto meteor = Add(*db, T::Meteor, 2, true);
    meteor->isEvolution = true;
    meteor->evolutionRequirements = {{T::Fireball, 2, true}, {T::Damage, 0, false}};
    auto voidStar = Add(*db, T::VoidStar, 2, true);
    voidStar->isEvolution = true;
    voidStar->evolutionRequirements = {{T::Boomerang, 2, true}};
    Add(*db, T::Damage, 3, false);
    Add(*db, T::Magnet, 3, false);
    Add(*db, T::HealEndgame, 1, false)->isEndgameAbility = true;
    Add(*db, T::GoldEndgame, 1, false)->isEndgameAbility = true;
    return db;
}

std::vector<T> Types(const std::vector<AbilityData*>& list) {
    std::vector<T> out;
    for (AbilityData* a : list) out.push_back(a->type);
    return out;
}

AbilityData* Find(const AbilitiesDatabase& db, T type) { return db.GetAbility(type).get(); }

}  // namespace

TEST(AbilityOffers, ThePoolLeavesOutWhatTheRulesExclude) {
    struct Case {
        const char* name;
        std::vector<std::pair<T, int>> held;
        std::vector<T> removed;
        std::vector<T> expected;
    };
    const std::vector<Case> cases = {
        {"nothing held: no weapon, no evolution, no endgame", {}, {},
         {T::Fireball, T::Boomerang, T::Damage, T::Magnet}},
        {"a held weapon is offered", {{T::WoodenWand, 0}}, {}, {T::WoodenWand, T::Fireball, T::Boomerang, T::Damage, T::Magnet}},
        {"an ability at its last level is not", {{T::WoodenWand, 7}}, {}, {T::Fireball, T::Boomerang, T::Damage, T::Magnet}},
        {"active slots full: no new active, held ones stay", {{T::WoodenWand, 0}, {T::Fireball, 0}}, {},
         {T::WoodenWand, T::Fireball, T::Damage, T::Magnet}},
        {"passive slot full: no new passive", {{T::Damage, 0}}, {}, {T::Fireball, T::Boomerang, T::Damage}},
        {"evolution below its required level", {{T::Fireball, 1}, {T::Damage, 0}}, {},
         {T::Fireball, T::Boomerang, T::Damage}},
        {"evolution requirement not held", {{T::Fireball, 2}}, {}, {T::Boomerang, T::Damage, T::Magnet}},
        {"evolution offered past full active slots", {{T::WoodenWand, 0}, {T::Fireball, 2}, {T::Damage, 0}}, {},
         {T::WoodenWand, T::Meteor, T::Damage}},
        {"a type an evolution consumed", {}, {T::Boomerang}, {T::Fireball, T::Damage, T::Magnet}},
        {"nothing left: every endgame ability, held or not",
         {{T::WoodenWand, 7}, {T::Meteor, 1}, {T::Damage, 2}, {T::HealEndgame, 0}}, {T::Fireball},
         {T::HealEndgame, T::GoldEndgame}},
    };
    for (const Case& c : cases) {
        TableState s;
        s.db = SmallDatabase();
        s.held = c.held;
        s.removed = c.removed;
        EXPECT_EQ(Types(AbilityOffers::GetAvailableAbilities(s)), c.expected) << c.name;
    }
}

TEST(AbilityOffers, LevelUpWeightsFollowTheDatabaseMultipliers) {
    struct Case {
        const char* name;
        std::vector<std::pair<T, int>> held;
        T ability;
        int level;
        float weight;
    };
    const std::vector<Case> cases = {
        {"new active at an early level", {{T::WoodenWand, 0}, {T::Damage, 0}}, T::Boomerang, 9, 1.2f},
        {"new active from level 10", {{T::WoodenWand, 0}, {T::Damage, 0}}, T::Boomerang, 10, 1.f},
        {"held active: acquired base", {{T::WoodenWand, 0}, {T::Damage, 0}}, T::WoodenWand, 10, 1.2f},
        {"held active, early", {{T::WoodenWand, 0}, {T::Damage, 0}}, T::WoodenWand, 1, 1.44f},
        {"evolution", {{T::Fireball, 2}, {T::Damage, 0}}, T::Meteor, 10, 10.f},
        {"active while fewer actives than passives", {{T::Damage, 0}}, T::Boomerang, 10, 1.2f},
        {"passive while fewer passives than actives", {{T::WoodenWand, 0}}, T::Magnet, 10, 1.2f},
        {"passive an acquired active evolves with", {{T::Boomerang, 0}, {T::Damage, 0}}, T::Magnet, 10, 1.2f},
        {"held passive, required, fewer passives", {{T::Boomerang, 0}, {T::Fireball, 0}, {T::Magnet, 0}}, T::Magnet,
         10, 1.2f * 1.2f * 1.2f},
        {"passive, nothing applies", {{T::WoodenWand, 0}, {T::Damage, 0}}, T::Magnet, 1, 1.f},
    };
    for (const Case& c : cases) {
        TableState s;
        s.db = SmallDatabase();
        s.held = c.held;
        const auto w = AbilityOffers::Weigh(s, {Find(*s.db, c.ability)}, c.level);
        ASSERT_EQ(w.size(), 1u);
        EXPECT_NEAR(w[0].weight, c.weight, 1e-5f) << c.name;
    }
    // The multipliers are the database's.
    TableState s;
    s.db = SmallDatabase();
    s.db->evolutionAbilityWeightMultiplier = 3;
    s.held = {{T::Fireball, 2}, {T::Damage, 0}};
    EXPECT_NEAR(AbilityOffers::Weigh(s, {Find(*s.db, T::Meteor)}, 20)[0].weight, 3.f, 1e-6f);
}

TEST(AbilityOffers, EvolutionPartnerIsTheOtherRequirementOfTheFirstEvolution) {
    auto db = SmallDatabase();
    T other{};
    EXPECT_TRUE(AbilityOffers::HasEvolution(*db, T::Fireball, other));
    EXPECT_EQ(other, T::Damage);
    EXPECT_TRUE(AbilityOffers::HasEvolution(*db, T::Damage, other));
    EXPECT_EQ(other, T::Fireball);
    // Void star needs the boomerang alone: no partner to show.
    EXPECT_FALSE(AbilityOffers::HasEvolution(*db, T::Boomerang, other));
    EXPECT_EQ(other, T::Boomerang);
    EXPECT_FALSE(AbilityOffers::HasEvolution(*db, T::Magnet, other));  // only a non-evolution lists it
    EXPECT_EQ(other, T::Magnet);

    TableState s;
    s.db = db;
    s.held = {{T::Boomerang, 0}};
    EXPECT_TRUE(AbilityOffers::IsRequiredForAquiredEvolution(s, T::Magnet));
    EXPECT_FALSE(AbilityOffers::IsRequiredForAquiredEvolution(s, T::Damage));
    s.held = {{T::Meteor, 0}};  // an evolution's own list does not count
    EXPECT_FALSE(AbilityOffers::IsRequiredForAquiredEvolution(s, T::Damage));
}

TEST(AbilityOffers, LevelUpsDrawUpToThreeDifferentCardsByWeight) {
    TableState s;
    s.db = SmallDatabase();
    s.db->passiveAbilitiesCapacity = 2;
    engine::Random::InitState(7);
    for (int i = 0; i < 300; ++i) {
        const std::vector<T> cards = Types(AbilityOffers::DrawLevelUpOffers(s, 3));
        ASSERT_EQ(cards.size(), 3u);
        std::vector<T> sorted = cards;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a card came twice";
        for (T t : cards) EXPECT_NE(t, T::WoodenWand);
    }
    // Fewer candidates than cards: every one of them, once.
    s.held = {{T::WoodenWand, 7}, {T::Fireball, 2}, {T::Damage, 2}, {T::Magnet, 2}};
    s.removed = {T::Boomerang};
    EXPECT_EQ(Types(AbilityOffers::DrawLevelUpOffers(s, 3)), std::vector<T>{T::Meteor});

    // The first card follows the weights: the evolution (x10) against two plain passives.
    s.held = {{T::Fireball, 2}, {T::Damage, 0}};
    s.removed = {};
    s.db->passiveAbilitiesCapacity = 1;
    const auto available = AbilityOffers::GetAvailableAbilities(s);
    ASSERT_EQ(Types(available), (std::vector<T>{T::Boomerang, T::Meteor, T::Damage}));
    const auto weights = AbilityOffers::Weigh(s, available, 12);
    float sum = 0;
    for (auto& w : weights) sum += w.weight;
    std::map<T, int> first;
    const int draws = 6000;
    for (int i = 0; i < draws; ++i) ++first[AbilityOffers::DrawLevelUpOffers(s, 12).front()->type];
    for (auto& w : weights)
        EXPECT_NEAR(first[w.abilityData->type] / static_cast<float>(draws), w.weight / sum, 0.02f)
            << AbilityTypeName(w.abilityData->type);
}

TEST(AbilityOffers, WeaponChoiceOffersOnlyWeaponsThatAreNotEvolutions) {
    auto db = SmallDatabase();
    auto scepter = Add(*db, T::AncientScepter, 3, true);
    scepter->isWeaponAbility = true;
    scepter->isEvolution = true;
    Add(*db, T::SacredBlade, 3, true)->isWeaponAbility = true;
    engine::Random::InitState(3);
    std::map<T, int> seen;
    for (int i = 0; i < 50; ++i) {
        const std::vector<T> drawn = Types(AbilityOffers::DrawWeaponChoice(*db));
        ASSERT_EQ(drawn.size(), 3u);
        for (T t : drawn) ++seen[t];
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.count(T::AncientScepter), 0u);
    EXPECT_EQ(seen[T::WoodenWand], 50);  // three weapons, three picks: each every time
}

TEST(AbilityOffers, ChestPlansOfEachTier) {
    // One ability with `levels` levels (held at `heldLevel`, -1 = not), rolled with the given chances.
    struct Case {
        const char* name;
        int levels;
        int heldLevel;
        float chance5, chance3;
        int tier, grants;
    };
    const std::vector<Case> cases = {
        {"five levels left, five-roll wins", 6, -1, 1, 1, 2, 5},
        {"five-roll fails, three-roll wins", 6, -1, 0, 1, 1, 3},
        {"both rolls fail", 6, -1, 0, 0, 0, 1},
        {"four levels left: no five", 4, -1, 1, 1, 1, 3},
        {"three levels left: three", 4, 0, 1, 1, 1, 3},
        {"two levels left: always one", 3, 0, 1, 1, 0, 1},
    };
    engine::Random::InitState(5);
    for (const Case& c : cases) {
        TableState s;
        s.db = std::make_shared<AbilitiesDatabase>();
        Add(*s.db, T::Fireball, c.levels, true);
        if (c.heldLevel >= 0) s.held = {{T::Fireball, c.heldLevel}};
        const ChestPlan plan = AbilityOffers::PlanChest(s, c.chance5, c.chance3);
        EXPECT_EQ(plan.tierId, c.tier) << c.name;
        EXPECT_EQ(plan.grantCount, c.grants) << c.name;
        EXPECT_EQ(plan.selected.size(), static_cast<size_t>(c.grants)) << c.name;
        for (AbilityData* a : plan.selected) EXPECT_EQ(a->type, T::Fireball) << c.name;
        EXPECT_EQ(Types(plan.available), std::vector<T>{T::Fireball}) << c.name;
    }
}

TEST(AbilityOffers, ChestsHonourCapacitiesAndStepDownWhenTheyCannotFill) {
    // Two new actives of four levels with one active slot: once one is granted the other leaves the pool,
    // so a five-grant roll can fill four and becomes a three-grant chest of tier 1.
    TableState s;
    s.db = std::make_shared<AbilitiesDatabase>();
    s.db->activeAbilitiesCapacity = 1;
    Add(*s.db, T::Fireball, 4, true);
    Add(*s.db, T::Boomerang, 4, true);
    engine::Random::InitState(11);
    for (int i = 0; i < 40; ++i) {
        const ChestPlan plan = AbilityOffers::PlanChest(s, 1, 1);
        EXPECT_EQ(plan.tierId, 1);
        ASSERT_EQ(plan.selected.size(), 3u);
        EXPECT_EQ(plan.selected[1], plan.selected[0]);
        EXPECT_EQ(plan.selected[2], plan.selected[0]);
    }
    // A held weapon may come; a weapon not held never does.
    Add(*s.db, T::WoodenWand, 8, true)->isWeaponAbility = true;
    Add(*s.db, T::SteelSword, 8, true)->isWeaponAbility = true;
    s.db->activeAbilitiesCapacity = 5;
    s.held = {{T::WoodenWand, 0}};
    for (int i = 0; i < 40; ++i)
        for (AbilityData* a : AbilityOffers::PlanChest(s, 1, 1).selected) EXPECT_NE(a->type, T::SteelSword);
}

TEST(AbilityOffers, AChestWithNothingToGrantIsAnEmptyPlan) {
    TableState s;
    s.db = std::make_shared<AbilitiesDatabase>();
    Add(*s.db, T::Fireball, 2, true);
    s.held = {{T::Fireball, 1}};  // at its last level, and the database has no endgame ability
    const ChestPlan plan = AbilityOffers::PlanChest(s, 1, 1);
    EXPECT_TRUE(plan.available.empty());
    EXPECT_TRUE(plan.selected.empty());
    EXPECT_EQ(plan.tierId, 0);
    EXPECT_EQ(plan.grantCount, 0);

    // With the endgame rewards the pool never runs dry: a held one at its only level still comes.
    s.db = SmallDatabase();
    s.held = {{T::WoodenWand, 7}, {T::Meteor, 1}, {T::Damage, 2}, {T::HealEndgame, 0}, {T::GoldEndgame, 0}};
    s.removed = {T::Fireball};
    const ChestPlan endgame = AbilityOffers::PlanChest(s, 1, 1);
    ASSERT_EQ(endgame.selected.size(), 1u);
    EXPECT_TRUE(endgame.selected[0]->isEndgameAbility);
}
