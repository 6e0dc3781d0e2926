// The shipped abilities data: every ability type exactly once with its flags, icons and templates, the
// evolutions' requirements consistent with the abilities they name, everything the offers pool holds
// taken when chosen, and the summary of the abilities held.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "AbilityFixture.h"
#include "content/scenes/GameScene.h"
#include "game/abilities/AbilityKinds.h"
#include "game/abilities/AbilityOffers.h"
#include "game/stage/StageController.h"
#include "game/player/CharactersDatabase.h"
#include "platform/core/Random.h"

using namespace abilitytest;
using namespace nf;

namespace {

// Both the starting weapons and their evolved forms carry the weapon flag; the weapon choice
// tested at the end offers just the first two kinds.
const std::set<AbilityType> kWeapons = {AbilityType::WoodenWand, AbilityType::SteelSword, AbilityType::AncientScepter,
                                        AbilityType::SacredBlade};

// Relies on the numbering of the enum: 100 to 111 inclusive makes twelve stat abilities, the
// number of partners the evolution test expects.
bool IsStat(AbilityType t) { return static_cast<int>(t) >= 100 && static_cast<int>(t) <= 111; }

}  // namespace

TEST_F(AbilityTest, TheShippedDataHoldsEveryAbilityOnceWithItsFlagsIconAndTemplate) {
    auto db = AbilitiesDatabase::Load(AbilitiesDatabase::DefaultPath());
    ASSERT_EQ(db->AbilitiesCount(), kAbilityTypeCount);
    std::set<AbilityType> seen;
    for (int i = 0; i < db->AbilitiesCount(); ++i) {
        const auto& a = *db->GetAbility(i);
        SCOPED_TRACE(AbilityTypeName(a.type));
        EXPECT_TRUE(seen.insert(a.type).second);
        EXPECT_NE(AbilityKinds::Find(a.type), nullptr);
        EXPECT_FALSE(a.Title().empty());
        EXPECT_FALSE(a.TitleCh().empty());
        EXPECT_FALSE(a.Description().empty());
        EXPECT_FALSE(a.DescriptionCh().empty());
        EXPECT_NE(engine::Atlas::TryFind(a.Icon()), nullptr) << a.Icon();  // on the ui page
        EXPECT_EQ(a.IsWeaponAbility(), kWeapons.count(a.type) == 1);
        EXPECT_EQ(a.IsActiveAbility(), !IsStat(a.type) && !a.IsEndgameAbility());
        EXPECT_EQ(a.IsEndgameAbility(), a.type == AbilityType::HealEndgame || a.type == AbilityType::GoldEndgame);
        EXPECT_TRUE(a.IsEndgameAbility() ? a.LevelsCount() == 1 : a.LevelsCount() >= 5) << a.LevelsCount();
        // Every ability can be made: its template is registered.
        EXPECT_NE(a.Prefab(), nullptr) << a.PrefabPath();
    }
    EXPECT_EQ(db->GetAbility(0)->type, AbilityType::WoodenWand);
}

TEST_F(AbilityTest, EveryEvolutionGrowsFromOneLevelledActiveAbilityWithOneStatPartner) {
    auto db = AbilitiesDatabase::Load(AbilitiesDatabase::DefaultPath());
    std::map<AbilityType, int> partnerUses;
    int evolutions = 0;
    for (const auto& a : db->abilities) {
        if (!a->IsEvolution()) {
            // An active ability that evolves names its stat partner, so the partner is weighted up while it is held.
            for (const EvolutionRequirement& r : a->EvolutionRequirements()) EXPECT_TRUE(IsStat(r.abilityType));
            continue;
        }
        SCOPED_TRACE(AbilityTypeName(a->type));
        ++evolutions;
        EXPECT_TRUE(a->IsActiveAbility());
        ASSERT_EQ(a->EvolutionRequirements().size(), 2u);
        const EvolutionRequirement& base = a->EvolutionRequirements()[0];
        const EvolutionRequirement& partner = a->EvolutionRequirements()[1];
        auto from = db->GetAbility(base.abilityType);
        ASSERT_NE(from, nullptr);
        EXPECT_FALSE(from->IsEvolution());
        EXPECT_TRUE(from->IsActiveAbility());
        EXPECT_EQ(from->IsWeaponAbility(), a->IsWeaponAbility());
        // A level the ability reaches by levelling up (whether the evolution replaces it or fires beside
        // it is the authored flag's choice).
        EXPECT_GE(base.requiredAbilityLevel, 1);
        EXPECT_LE(base.requiredAbilityLevel, from->LevelsCount() - 1);
        EXPECT_TRUE(IsStat(partner.abilityType));
        EXPECT_EQ(partner.requiredAbilityLevel, 0);
        EXPECT_FALSE(partner.shouldRemoveAfterEvolution);
        ++partnerUses[partner.abilityType];
        ASSERT_EQ(from->EvolutionRequirements().size(), 1u);
        EXPECT_EQ(from->EvolutionRequirements()[0].abilityType, partner.abilityType);
    }
    EXPECT_EQ(evolutions, 12);
    EXPECT_EQ(partnerUses.size(), 12u);  // each stat ability is the partner of exactly one evolution
}

TEST_F(AbilityTest, TheSummaryListsTheAbilitiesHeldAsTypeAndLevelPairs) {
    EXPECT_EQ(HeldAbilitiesSummary(), "none");  // no stage
    stage->SetResetStageData(true);
    AbilityManager* m = MakeManager();
    // Created inactive and switched on after the manager is assigned, so the controller doesn't
    // wake without one.
    engine::GameObject* go = engine::GameObject::Create("Stage Controller", nullptr, false);
    go->AddComponent<StageController>()->abilityManager = m;
    go->SetActive(true);
    EXPECT_EQ(HeldAbilitiesSummary(), "none");  // nothing held
    m->AddAbility(m->GetAbilityData(AbilityType::WoodenWand), 0);
    m->AddAbility(m->GetAbilityData(AbilityType::Magnet), 1);
    // Raises the wand from level 0 to 1, while the magnet was added at 1 directly, so both are
    // listed with 1.
    ASSERT_TRUE(m->UpgradeAbility(AbilityType::WoodenWand));
    EXPECT_EQ(HeldAbilitiesSummary(), "WoodenWand:1,Magnet:1");
}

TEST_F(AbilityTest, TheWitchStartsWithTheFireballAsHerRecordSays) {
    stage->SetResetStageData(true);
    AbilityManager* m = MakeManager();
    auto characters = CharactersDatabase::Load(CharactersDatabase::DefaultPath());
    const CharacterData* witch = nullptr;
    for (int i = 0; i < characters->CharactersCount() && !witch; ++i)
        if (const CharacterData* c = characters->GetCharacterData(i); c && c->PrefabPath() == "Characters/Witch") witch = c;
    ASSERT_NE(witch, nullptr);
    m->Init(nullptr, witch);
    EXPECT_EQ(m->GetAquiredAbilityTypes(), std::vector<AbilityType>{AbilityType::Fireball});
    EXPECT_EQ(m->GetAbilityLevel(AbilityType::Fireball), 0);
    Frames(20);
    EXPECT_EQ(Count(engine::LogLevel::Info, "weapon choice"), 0);
}

// Over the shipped data, whatever the pool offers the manager takes when it is chosen: each ability new to
// a run that holds either weapon, each evolution once its requirements are held at their levels, and the
// held ones one level up. The weapon choice draws exactly the two weapons that are not evolutions, and each
// of them can be given.
TEST_F(AbilityTest, EverythingTheShippedPoolOffersIsTakenWhenChosen) {
    using Held = std::vector<std::pair<AbilityType, int>>;
    std::vector<Held> states = {{{AbilityType::WoodenWand, 0}}, {{AbilityType::SteelSword, 0}}};
    const std::shared_ptr<AbilitiesDatabase> shipped = AbilitiesDatabase::Load(AbilitiesDatabase::DefaultPath());
    for (const auto& a : shipped->abilities) {
        if (!a->IsEvolution()) continue;
        Held held;
        for (const EvolutionRequirement& r : a->EvolutionRequirements())
            held.emplace_back(r.abilityType, r.requiredAbilityLevel);
        states.push_back(held);
    }
    // A fresh stage holding `held`, as the manager acquired them.
    auto holding = [&](const Held& held) {
        TearDown();
        SetUp();
        lines.clear();
        stage->SetResetStageData(true);
        AbilityManager* m = MakeManager();
        for (const auto& [type, level] : held)
            EXPECT_NE(m->AddAbility(m->GetAbilityData(type), level), nullptr) << AbilityTypeName(type);
        return m;
    };
    std::set<AbilityType> taken;
    for (const Held& held : states) {
        std::vector<AbilityType> pool;
        for (AbilityData* a : holding(held)->GetAvailableAbilities()) pool.push_back(a->type);
        EXPECT_FALSE(pool.empty());
        for (AbilityType type : pool) {
            SCOPED_TRACE(AbilityTypeName(type));
            AbilityManager* m = holding(held);
            const std::shared_ptr<AbilityData> data = m->GetAbilityData(type);
            const int before = m->GetAbilityLevel(type);
            m->ChooseAbility(*data);
            EXPECT_TRUE(m->IsAbilityAquired(type));
            EXPECT_EQ(m->GetAbilityLevel(type), data->IsEndgameAbility() ? 0 : before + 1);
            EXPECT_EQ(Count(engine::LogLevel::Error, "AbilityManager"), 0);
            taken.insert(type);
        }
    }
    // Every ability but the endgame rewards (offered only once nothing else is left).
    std::set<AbilityType> untaken(AllAbilityTypes(), AllAbilityTypes() + kAbilityTypeCount);
    for (AbilityType type : taken) untaken.erase(type);
    EXPECT_EQ(untaken, (std::set<AbilityType>{AbilityType::HealEndgame, AbilityType::GoldEndgame}));

    AbilityManager* m = holding({});
    engine::Random::InitState(7);
    std::set<AbilityType> choices;
    for (int i = 0; i < 20; ++i)
        for (AbilityData* a : AbilityOffers::DrawWeaponChoice(*m->abilitiesDatabase)) choices.insert(a->type);
    EXPECT_EQ(choices, (std::set<AbilityType>{AbilityType::WoodenWand, AbilityType::SteelSword}));
    for (AbilityType type : choices)
        EXPECT_NE(m->AddAbility(m->GetAbilityData(type), 0), nullptr) << AbilityTypeName(type);
}
