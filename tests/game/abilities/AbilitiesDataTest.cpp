// The shipped abilities data: every ability type exactly once with its flags, icons and templates, the
// not-built families marked and refused, the evolutions' requirements consistent with the abilities
// they name, and the summary of the abilities held.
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

const std::set<AbilityType> kNotBuilt = {};
const std::set<AbilityType> kWeapons = {AbilityType::WoodenWand, AbilityType::SteelSword, AbilityType::AncientScepter,
                                        AbilityType::SacredBlade};

bool IsStat(AbilityType t) { return static_cast<int>(t) >= 100 && static_cast<int>(t) <= 111; }

// Held abilities as the offer rules see them.
class HeldState final : public IOfferState {
public:
    std::shared_ptr<AbilitiesDatabase> db;
    std::vector<std::pair<AbilityType, int>> held;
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
    bool IsRemoved(AbilityType) const override { return false; }
};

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
        EXPECT_EQ(a.IsNotBuiltYet(), kNotBuilt.count(a.type) == 1);
        EXPECT_EQ(a.IsActiveAbility(), !IsStat(a.type) && !a.IsEndgameAbility());
        EXPECT_EQ(a.IsEndgameAbility(), a.type == AbilityType::HealEndgame || a.type == AbilityType::GoldEndgame);
        EXPECT_TRUE(a.IsEndgameAbility() ? a.LevelsCount() == 1 : a.LevelsCount() >= 5) << a.LevelsCount();
        // Everything built can be made: its template is registered.
        EXPECT_TRUE(a.IsNotBuiltYet() || a.Prefab() != nullptr) << a.PrefabPath();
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
        EXPECT_EQ(from->IsNotBuiltYet(), a->IsNotBuiltYet());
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

// The shipped data with these abilities marked as not built yet (a private copy: the shared one stays).
std::shared_ptr<AbilitiesDatabase> MarkedNotBuilt(const std::set<AbilityType>& types) {
    std::shared_ptr<AbilitiesDatabase> db = AbilitiesDatabase::Load(AbilitiesDatabase::DefaultPath());
    for (auto& a : db->abilities)
        if (types.count(a->type)) a->notBuiltYet = true;
    return db;
}

TEST_F(AbilityTest, AnAbilityNotBuiltYetIsNeverAcquired) {
    stage->SetResetStageData(true);
    // The mark works whatever carries it: the ones shipped with it and built ones marked here.
    std::set<AbilityType> marked = kNotBuilt;
    marked.insert({AbilityType::Fireball, AbilityType::MagicRune, AbilityType::ThunderRing});
    AbilityManager* m = MakeManager(MarkedNotBuilt(marked));
    for (AbilityType t : marked) {
        EXPECT_EQ(m->AddAbility(m->GetAbilityData(t), 0), nullptr) << AbilityTypeName(t);
        EXPECT_FALSE(m->IsAbilityAquired(t));
        EXPECT_EQ(m->GetAbilityLevel(t), -1);
    }
    EXPECT_EQ(Count(engine::LogLevel::Warning, "not built yet"), static_cast<int>(marked.size()));
}

TEST_F(AbilityTest, TheSummaryListsTheAbilitiesHeldAsTypeAndLevelPairs) {
    EXPECT_EQ(HeldAbilitiesSummary(), "none");  // no stage
    stage->SetResetStageData(true);
    AbilityManager* m = MakeManager();
    engine::GameObject* go = engine::GameObject::Create("Stage Controller", nullptr, false);
    go->AddComponent<StageController>()->abilityManager = m;
    go->SetActive(true);
    EXPECT_EQ(HeldAbilitiesSummary(), "none");  // nothing held
    m->AddAbility(m->GetAbilityData(AbilityType::WoodenWand), 0);
    m->AddAbility(m->GetAbilityData(AbilityType::Magnet), 1);
    ASSERT_TRUE(m->UpgradeAbility(AbilityType::WoodenWand));
    EXPECT_EQ(HeldAbilitiesSummary(), "WoodenWand:1,Magnet:1");
}

TEST_F(AbilityTest, ACharacterWhoseStartingAbilityIsNotBuiltYetGetsTheWeaponChoice) {
    stage->SetResetStageData(true);
    AbilityManager* m = MakeManager(MarkedNotBuilt({AbilityType::Fireball}));
    CharacterData mage;
    mage.hasStartingAbility = true;
    mage.startingAbility = static_cast<int32_t>(AbilityType::Fireball);
    m->Init(nullptr, &mage);
    EXPECT_TRUE(m->GetAquiredAbilityTypes().empty());
    Frames(20);  // 0.33 s
    EXPECT_EQ(Count(engine::LogLevel::Info, "weapon choice"), 1);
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

TEST_F(AbilityTest, AbilitiesNotBuiltYetAreNeverOfferedNorInTheWeaponChoice) {
    HeldState state;
    state.db = MarkedNotBuilt({AbilityType::Fireball, AbilityType::Meteor});
    // Even holding every family's base ability at its last level (so their evolutions would qualify).
    state.held = {{AbilityType::WoodenWand, 7}, {AbilityType::Cooldown, 0}, {AbilityType::Fireball, 4},
                  {AbilityType::MaxHP, 0}};
    std::vector<AbilityType> pool;
    for (AbilityData* a : AbilityOffers::GetAvailableAbilities(state)) {
        EXPECT_FALSE(a->IsNotBuiltYet()) << AbilityTypeName(a->type);
        pool.push_back(a->type);
    }
    EXPECT_NE(std::find(pool.begin(), pool.end(), AbilityType::AncientScepter), pool.end());  // built: offered
    EXPECT_EQ(std::find(pool.begin(), pool.end(), AbilityType::Meteor), pool.end());

    engine::Random::InitState(7);
    std::set<AbilityType> choices;
    for (int i = 0; i < 20; ++i)
        for (AbilityData* a : AbilityOffers::DrawWeaponChoice(*state.db)) choices.insert(a->type);
    EXPECT_EQ(choices, (std::set<AbilityType>{AbilityType::WoodenWand, AbilityType::SteelSword}));
}
