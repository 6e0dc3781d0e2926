// The ability manager: the starting ability given once, abilities restored when a run is continued (through
// the save file), a fresh run forgetting an earlier one, acquiring, levelling and evolutions, the preset,
// and what offers and chests do in a scene without the in-stage screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "AbilityFixture.h"
#include "game/abilities/WandWeaponAbilityBehavior.h"
#include "game/flow/PresetData.h"
#include "game/player/CharactersDatabase.h"
#include "game/progression/ExperienceManager.h"

using namespace abilitytest;
using namespace nf;

namespace {

CharacterData Character(bool hasStartingAbility, AbilityType ability = AbilityType::WoodenWand) {
    CharacterData c;
    c.hasStartingAbility = hasStartingAbility;
    c.startingAbility = static_cast<int32_t>(ability);
    return c;
}

// The shipped entries (but those of the probes' types) plus probes of the given types, in that order.
std::shared_ptr<AbilitiesDatabase> WithProbes(std::vector<std::shared_ptr<ProbeAbilityData>> probes) {
    auto db = std::make_shared<AbilitiesDatabase>();
    for (auto& a : AbilitiesDatabase::LoadShared()->abilities) {
        const bool probed = std::any_of(probes.begin(), probes.end(), [&](const auto& p) { return p->type == a->type; });
        if (!probed) db->abilities.push_back(a);
    }
    for (auto& p : probes) db->abilities.push_back(p);
    return db;
}

int WandCount() {
    return static_cast<int>(engine::FindObjectsOfType<WandWeaponAbilityBehavior>().size());
}

}  // namespace

TEST_F(AbilityTest, AFreshRunGivesTheStartingAbilityOnceAtLevelZero) {
    stage->SetResetStageData(true);
    // An earlier run's abilities are still in the record.
    {
        auto old = saves->GetSave<AbilitiesSave>(AbilitiesSave::kKey);
        old->Init();
        old->SetAbilityLevel(AbilityType::WoodenWand, 5);
        old->SetAbilityLevel(AbilityType::Fireball, 2);
        old->AddRemovedAbility(AbilityType::Damage);
        old->Flush();
    }
    AbilityManager* m = MakeManager();
    const CharacterData hunter = Character(true);
    m->Init(nullptr, &hunter);
    m->Init(nullptr, &hunter);  // a second start of the same stage gives nothing more
    Frames(2);

    EXPECT_EQ(m->GetAquiredAbilityTypes(), std::vector<AbilityType>{AbilityType::WoodenWand});
    EXPECT_EQ(m->GetAbilityLevel(AbilityType::WoodenWand), 0);
    EXPECT_EQ(m->GetAbilityLevel(AbilityType::Fireball), -1);
    EXPECT_TRUE(m->RemovedAbilities().empty());
    EXPECT_EQ(WandCount(), 1);
    EXPECT_EQ(m->GetActiveAbilitiesCount(), 1);
    EXPECT_EQ(m->GetPassiveAbilitiesCount(), 0);

    // Adding the same ability again hands back the one held.
    IAbilityBehavior* held = m->GetAquiredAbility(AbilityType::WoodenWand);
    EXPECT_EQ(m->AddAbility(m->GetAbilityData(AbilityType::WoodenWand), 3), held);
    EXPECT_EQ(WandCount(), 1);
    EXPECT_EQ(m->GetAbilityLevel(AbilityType::WoodenWand), 0);
    EXPECT_EQ(m->Save()->GetSavedAbilities(), std::vector<AbilityType>{AbilityType::WoodenWand});
}

TEST_F(AbilityTest, AContinuedRunGetsItsAbilitiesBackFromTheSaveFile) {
    auto fireball = MakeProbe(AbilityType::Fireball, 4);
    auto damage = MakeProbe(AbilityType::Damage, 3, /*active=*/false);
    auto evolved = MakeProbe(AbilityType::Meteor, 2);
    evolved->isEvolution = true;
    evolved->evolutionRequirements = {{AbilityType::Damage, 1, true}};
    auto db = WithProbes({fireball, damage, evolved});
    const CharacterData hunter = Character(true);

    stage->SetResetStageData(true);
    {
        AbilityManager* m = MakeManager(db);
        m->Init(nullptr, &hunter);
        m->AddAbility(fireball, 0);
        m->AddAbility(damage, 0);
        ASSERT_TRUE(m->UpgradeAbility(AbilityType::Fireball));
        ASSERT_TRUE(m->UpgradeAbility(AbilityType::Fireball));
        ASSERT_TRUE(m->UpgradeAbility(AbilityType::WoodenWand));
        m->AddAbility(evolved, 0);  // consumes Damage
        EXPECT_EQ(m->RemovedAbilities(), std::vector<AbilityType>{AbilityType::Damage});
    }
    // The application closes mid-stage; the next run continues it.
    stage->SetResetStageData(false);
    RestartFromFile();
    engine::Engine::Get().Shutdown();
    engine::Engine::Get().Init(engine::EngineConfig{});
    ProbeAbilityBehavior::destroyed = 0;

    AbilityManager* m = MakeManager(db);
    m->Init(nullptr, &hunter);
    EXPECT_EQ(m->GetAquiredAbilityTypes(),
              (std::vector<AbilityType>{AbilityType::WoodenWand, AbilityType::Fireball, AbilityType::Meteor}));
    EXPECT_EQ(m->GetAbilityLevel(AbilityType::WoodenWand), 1);
    EXPECT_EQ(m->GetAbilityLevel(AbilityType::Fireball), 2);
    EXPECT_EQ(m->GetAquiredAbility(AbilityType::WoodenWand)->LevelId(), 1);
    auto* restoredFireball = dynamic_cast<ProbeAbilityBehavior*>(m->GetAquiredAbility(AbilityType::Fireball));
    ASSERT_NE(restoredFireball, nullptr);
    EXPECT_EQ(restoredFireball->levelsSet, std::vector<int>{2});
    // What the evolution consumed stays consumed, and no second starting wand arrives.
    EXPECT_FALSE(m->IsAbilityAquired(AbilityType::Damage));
    EXPECT_EQ(m->RemovedAbilities(), std::vector<AbilityType>{AbilityType::Damage});
    EXPECT_EQ(WandCount(), 1);
}

TEST_F(AbilityTest, ASavedLevelBeyondTheDataIsClampedAndUnknownTypesAreSkipped) {
    stage->SetResetStageData(false);
    {
        auto record = saves->GetSave<AbilitiesSave>(AbilitiesSave::kKey);
        record->Init();
        record->SetAbilityLevel(static_cast<AbilityType>(4242), 0);
        record->SetAbilityLevel(AbilityType::WoodenWand, 99);
        record->Flush();
    }
    AbilityManager* m = MakeManager();
    const CharacterData hunter = Character(true);
    m->Init(nullptr, &hunter);
    const int last = m->GetAbilityData(AbilityType::WoodenWand)->LevelsCount() - 1;
    EXPECT_EQ(m->GetAquiredAbilityTypes(), std::vector<AbilityType>{AbilityType::WoodenWand});
    EXPECT_EQ(m->GetAbilityLevel(AbilityType::WoodenWand), last);
    EXPECT_EQ(m->GetAquiredAbility(AbilityType::WoodenWand)->LevelId(), last);
    EXPECT_EQ(m->Save()->GetAbilityLevel(static_cast<AbilityType>(4242)), -1);
    EXPECT_GE(Count(engine::LogLevel::Error, "outside 0"), 1);
    EXPECT_GE(Count(engine::LogLevel::Warning, "not in the database"), 1);
}

TEST_F(AbilityTest, UpgradesRaiseTheLiveAbilityThroughItsDataAndEvolutionsConsumeOnlyFlaggedRequirements) {
    auto fireball = MakeProbe(AbilityType::Fireball, 3);
    auto damage = MakeProbe(AbilityType::Damage, 3, false);
    auto size = MakeProbe(AbilityType::Size, 3, false);
    auto heal = MakeProbe(AbilityType::HealEndgame, 1, false);
    heal->isEndgameAbility = true;
    auto meteor = MakeProbe(AbilityType::Meteor, 2);
    meteor->isEvolution = true;
    meteor->evolutionRequirements = {{AbilityType::Fireball, 2, true}, {AbilityType::Size, 0, false},
                                     {AbilityType::Damage, 0, true}};
    stage->SetResetStageData(true);
    AbilityManager* m = MakeManager(WithProbes({fireball, damage, size, heal, meteor}));
    m->Init(nullptr, nullptr);

    auto* fb = dynamic_cast<ProbeAbilityBehavior*>(m->AddAbility(fireball, 0));
    ASSERT_NE(fb, nullptr);
    EXPECT_EQ(fb->GetAbilityLevel()->power, 0);
    EXPECT_TRUE(m->UpgradeAbility(AbilityType::Fireball));
    EXPECT_TRUE(m->UpgradeAbility(AbilityType::Fireball));
    EXPECT_TRUE(m->UpgradeAbility(AbilityType::Fireball));  // past the last level: stays there (error logged)
    EXPECT_EQ(fb->levelsSet, (std::vector<int>{0, 1, 2, 2}));
    EXPECT_EQ(fb->GetAbilityLevel()->power, 2);
    EXPECT_EQ(m->GetAbilityLevel(AbilityType::Fireball), 2);
    EXPECT_FALSE(m->UpgradeAbility(AbilityType::Damage));  // not held

    // An endgame ability keeps its level but is told again.
    auto* h = dynamic_cast<ProbeAbilityBehavior*>(m->AddAbility(heal, 0));
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(m->UpgradeAbility(AbilityType::HealEndgame));
    EXPECT_EQ(h->levelsSet, (std::vector<int>{0, 0}));
    EXPECT_EQ(m->GetAbilityLevel(AbilityType::HealEndgame), 0);

    m->AddAbility(size, 1);
    m->AddAbility(meteor, 0);  // Damage is not held: nothing to remove for it
    Frames(1);                 // the consumed ability's object goes at the end of the frame
    EXPECT_EQ(m->GetAquiredAbilityTypes(), (std::vector<AbilityType>{AbilityType::HealEndgame, AbilityType::Size,
                                                                       AbilityType::Meteor}));
    EXPECT_EQ(m->RemovedAbilities(), std::vector<AbilityType>{AbilityType::Fireball});
    EXPECT_EQ(m->Save()->GetSavedAbilities(), m->GetAquiredAbilityTypes());
    EXPECT_EQ(m->Save()->GetRemovedAbilities(), std::vector<AbilityType>{AbilityType::Fireball});
    EXPECT_EQ(ProbeAbilityBehavior::destroyed, 1);
    // The consumed ability no longer listens to its data (its object is gone; raising must reach nobody).
    fireball->Upgrade(1);
    EXPECT_EQ(m->GetActiveAbilitiesCount(), 1);
    EXPECT_EQ(m->GetPassiveAbilitiesCount(), 2);
}

TEST_F(AbilityTest, APresetGivesExactlyItsAbilities) {
    stage->SetResetStageData(false);
    {
        auto record = saves->GetSave<AbilitiesSave>(AbilitiesSave::kKey);
        record->Init();
        record->SetAbilityLevel(AbilityType::WoodenWand, 4);
        record->Flush();
    }
    auto fireball = MakeProbe(AbilityType::Fireball, 4);
    auto meteor = MakeProbe(AbilityType::Meteor, 2);
    meteor->prefab = "Tests/Abilities/Nowhere";  // cannot be made: skipped
    AbilityManager* m = MakeManager(WithProbes({fireball, meteor}));
    PresetData preset;
    preset.abilities = {{static_cast<int32_t>(AbilityType::Fireball), 3},
                        {static_cast<int32_t>(AbilityType::Meteor), 0},
                        {4242, 0}};  // not in the database: skipped
    const CharacterData hunter = Character(true);
    m->Init(&preset, &hunter);
    EXPECT_EQ(m->GetAquiredAbilityTypes(), std::vector<AbilityType>{AbilityType::Fireball});
    EXPECT_EQ(m->GetAbilityLevel(AbilityType::Fireball), 3);
    EXPECT_EQ(WandCount(), 0);
    EXPECT_EQ(Count(engine::LogLevel::Error, "\"Tests/Abilities/Nowhere\" of Meteor is not registered"), 1);
    EXPECT_EQ(Count(engine::LogLevel::Warning, "preset ability AbilityType(unknown) (4242) is not in the database"), 1);
}

TEST_F(AbilityTest, WithoutAStartingAbilityTheWeaponChoiceIsAskedForAfterAMoment) {
    stage->SetResetStageData(true);
    AbilityManager* m = MakeManager();
    const CharacterData none = Character(false);
    m->Init(nullptr, &none);
    EXPECT_TRUE(m->GetAquiredAbilityTypes().empty());
    Frames(12);  // 0.2 s
    EXPECT_EQ(Count(engine::LogLevel::Info, "weapon choice"), 0);
    Frames(8);
    EXPECT_EQ(Count(engine::LogLevel::Info, "weapon choice"), 1);  // asked for; no window in this scene
}

// An ability whose data cannot be made into a working ability is refused with an error naming why: it is
// not acquired, and the save does not hold it.
TEST_F(AbilityTest, AnAbilityThatCannotBeMadeIsNeverAcquired) {
    constexpr const char* kEmptyTemplate = "Tests/Abilities/Empty";
    engine::Resources::Put<engine::Template>(
        kEmptyTemplate, std::make_shared<engine::Template>("Empty", [](engine::GameObject&) {}));
    struct Case {
        const char* what;
        std::function<void(ProbeAbilityData&)> spoil;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"its template is not registered", [](ProbeAbilityData& d) { d.prefab = "Tests/Abilities/Nowhere"; },
         "\"Tests/Abilities/Nowhere\" of Fireball is not registered"},
        {"its template carries no ability", [&](ProbeAbilityData& d) { d.prefab = kEmptyTemplate; },
         "carries no ability behaviour"},
        {"its template is another ability's", [](ProbeAbilityData& d) { d.prefab = "Abilities/WoodenWand"; },
         "is not a"},
        {"it has no levels", [](ProbeAbilityData& d) { d.levels.clear(); }, "Fireball has no levels"},
    };
    stage->SetResetStageData(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        auto fireball = MakeProbe(AbilityType::Fireball, 3);
        c.spoil(*fireball);
        AbilityManager* m = MakeManager(WithProbes({fireball}));
        EXPECT_EQ(m->AddAbility(fireball, 0), nullptr);
        EXPECT_FALSE(m->IsAbilityAquired(AbilityType::Fireball));
        EXPECT_EQ(m->GetAbilityLevel(AbilityType::Fireball), -1);
        EXPECT_TRUE(m->Save()->GetSavedAbilities().empty());
        EXPECT_EQ(Count(engine::LogLevel::Error, c.error), 1);
        EXPECT_EQ(WandCount(), 0);  // no stray copy of the wrong template left behind
        engine::Destroy(&m->GetGameObject());
        Frames(1);
    }
    engine::Resources::Unregister(kEmptyTemplate);
}

// A character whose starting ability cannot be given is not left empty-handed: the weapon choice stands in,
// and the log says why.
TEST_F(AbilityTest, ACharacterWhoseStartingAbilityCannotBeGivenGetsTheWeaponChoice) {
    auto unmade = MakeProbe(AbilityType::Fireball, 3);
    unmade->prefab = "Tests/Abilities/Nowhere";
    struct Case {
        const char* what;
        std::shared_ptr<AbilitiesDatabase> db;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"missing from the database", WithProbes({}), "starting ability Fireball (6) is not in the database"},
        {"its template fails", WithProbes({unmade}), "\"Tests/Abilities/Nowhere\" of Fireball is not registered"},
    };
    // WithProbes keeps the shipped entries; drop the Fireball for the first case.
    std::erase_if(cases[0].db->abilities, [](const auto& a) { return a->type == AbilityType::Fireball; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        lines.clear();
        stage->SetResetStageData(true);
        AbilityManager* m = MakeManager(c.db);
        const CharacterData mage = Character(true, AbilityType::Fireball);
        m->Init(nullptr, &mage);
        EXPECT_TRUE(m->GetAquiredAbilityTypes().empty());
        EXPECT_EQ(Count(engine::LogLevel::Warning, c.why) + Count(engine::LogLevel::Error, c.why), 1);
        EXPECT_EQ(Count(engine::LogLevel::Warning, "Fireball could not be given; the weapon choice stands in"), 1);
        Frames(20);  // 0.33 s
        EXPECT_EQ(Count(engine::LogLevel::Info, "weapon choice"), 1);
    }
}

TEST_F(AbilityTest, WithoutAnInStageScreenLevelUpsOpenNothingAndChestsGrantUnseen) {
    stage->SetResetStageData(true);
    engine::GameObject* xpObject = engine::GameObject::Create("Experience");
    auto* xp = xpObject->AddComponent<ExperienceManager>();
    AbilityManager* m = MakeManager();
    ManagerProgression progression;  // the stage answers chests and offers with its ability manager
    progression.manager = m;
    xp->stage = &progression;
    const CharacterData hunter = Character(true);
    m->Init(nullptr, &hunter);

    const int before = m->GetAbilityLevel(AbilityType::WoodenWand) + static_cast<int>(m->GetAquiredAbilityTypes().size());
    progression.Chest()->ShowChest();
    EXPECT_EQ(Count(engine::LogLevel::Info, "no chest window"), 1);
    // Something was granted, and a chest that cannot be shown leaves no pause behind.
    EXPECT_GT(m->GetAbilityLevel(AbilityType::WoodenWand) + static_cast<int>(m->GetAquiredAbilityTypes().size()), before);
    EXPECT_EQ(engine::Time::GetTimeScale(), 1);

    xp->onXpLevelChanged.Invoke(1);
    EXPECT_EQ(Count(engine::LogLevel::Info, "level 1 reached"), 1);
    EXPECT_FALSE(m->IsOfferOpen());

    engine::Destroy(&m->GetGameObject());
    Frames(1);
    progression.manager = nullptr;  // as the stage's reference goes with it
    xp->onXpLevelChanged.Invoke(2);  // nobody left to hear it
    EXPECT_EQ(Count(engine::LogLevel::Info, "level 2 reached"), 0);
}
