// The abilities database: the shipped file, the type names the save and the data rely on, and the
// strict loader's rejections (each naming the member at fault).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/abilities/AbilitiesDatabase.h"
#include "game/abilities/AbilityKinds.h"
#include "game/abilities/WoodenWand.h"

using namespace nf;

namespace {

// Builds one ability record as JSON text. `extra` is pasted straight after the `isActiveAbility`
// member, so it has to start with its own comma; `level` replaces the whole body of the single
// entry in `levels`, so it takes no leading comma. With both defaults the record is complete and
// loads, which lets a test change one thing at a time.
std::string Wand(const std::string& extra = "", const std::string& level = R"("abilityCooldown": 1, "projectileSpeed": 5,
    "damage": 1, "projectileSize": 1, "projectileLifetime": 2)") {
    return R"({ "type": "WoodenWand", "title": "Wand", "description": "d", "titleCh": "杖", "descriptionCh": "d",
        "icon": "abilities/wooden_wand", "prefab": "Abilities/WoodenWand", "isActiveAbility": true)" +
           extra + R"(, "levels": [ {)" + level + "} ] }";
}

// `head` lands before the `abilities` member, so a non-empty one must end with a comma. Several
// records go in as one string joined by commas.
std::string Db(const std::string& abilities, const std::string& head = "") {
    return "{ " + head + R"("abilities": [ )" + abilities + " ] }";
}

}  // namespace

TEST(AbilityTypeTest, NamesAndNumbersAreTheStoredOnes) {
    // Sets drop duplicates, so two types sharing a number or a name would leave fewer than 38
    // entries below.
    std::set<int> numbers;
    std::set<std::string> names;
    for (int i = 0; i < kAbilityTypeCount; ++i) {
        const AbilityType t = AllAbilityTypes()[i];
        numbers.insert(static_cast<int>(t));
        names.insert(AbilityTypeName(t));
        EXPECT_EQ(ParseAbilityType(AbilityTypeName(t)), t);
        EXPECT_TRUE(IsDefined(t));
    }
    EXPECT_EQ(numbers.size(), 38u);
    EXPECT_EQ(names.size(), 38u);
    EXPECT_EQ(static_cast<int>(AbilityType::WoodenWand), 1000);
    EXPECT_EQ(static_cast<int>(AbilityType::GoldEndgame), 2002);
    // A cast to the enum accepts any integer, so `IsDefined` has to tell a listed number from one
    // that isn't, such as 10.
    EXPECT_FALSE(IsDefined(static_cast<AbilityType>(10)));
    // Parsing is case sensitive: a wrong first letter gives an empty result, not the nearest type.
    EXPECT_FALSE(ParseAbilityType("woodenWand"));
}

TEST(AbilitiesDatabaseTest, TheShippedFileLoadsWithTheWandAsAWeapon) {
    std::shared_ptr<AbilitiesDatabase> db = AbilitiesDatabase::Load(AbilitiesDatabase::DefaultPath());
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->ActiveAbilitiesCapacity(), 5);
    EXPECT_EQ(db->PassiveAbilitiesCapacity(), 5);
    EXPECT_FLOAT_EQ(db->EvolutionAbilityWeightMultiplier(), 10);
    std::shared_ptr<AbilityData> wand = db->GetAbility(AbilityType::WoodenWand);
    ASSERT_NE(wand, nullptr);
    // Lookup by index and by type hand out the same object, since this compares pointers; it also
    // fixes the wand as the first record.
    EXPECT_EQ(db->GetAbility(0), wand);
    // An index one past the end gives null and doesn't throw.
    EXPECT_EQ(db->GetAbility(db->AbilitiesCount()), nullptr);
    EXPECT_TRUE(db->GetAbility(AbilityType::SteelSword)->IsWeaponAbility());
    EXPECT_TRUE(wand->IsWeaponAbility());
    EXPECT_TRUE(wand->IsActiveAbility());
    EXPECT_FALSE(wand->IsEvolution());
    EXPECT_FALSE(wand->TitleCh().empty());
    EXPECT_FALSE(wand->DescriptionCh().empty());
    // The loader creates the class that belongs to the type, not a plain `AbilityData`; the typed
    // levels with their cooldowns are reached through this cast.
    auto* typed = dynamic_cast<WoodenWandWeaponAbilityData*>(wand.get());
    ASSERT_NE(typed, nullptr);
    ASSERT_GE(typed->LevelsCount(), 2);
    for (int i = 0; i < typed->LevelsCount(); ++i) EXPECT_GT(typed->GetLevel(i)->AbilityCooldown(), 0) << i;
    EXPECT_EQ(typed->GetLevel(typed->LevelsCount()), nullptr);
}

TEST(AbilitiesDatabaseTest, DefaultsApplyAndTheKindForcesTypeAndWeaponFlag) {
    // No `head` is passed, so the capacity of 5 and the multiplier of 1.2 checked below can only
    // be defaults. The record's explicit false for the weapon flag is overruled by its kind.
    auto db = AbilitiesDatabase::Parse(Db(Wand(R"(, "isWeaponAbility": false)")), "abilities.json");
    EXPECT_EQ(db->ActiveAbilitiesCapacity(), 5);
    EXPECT_FLOAT_EQ(db->AquiredAbilityWeightMultiplier(), 1.2f);
    EXPECT_TRUE(db->GetAbility(AbilityType::WoodenWand)->isWeaponAbility);  // a weapon kind is a weapon
    EXPECT_EQ(db->GetAbility(AbilityType::WoodenWand)->evolutionRequirements.size(), 0u);

    // Here the file does supply the values: a capacity of 4 must replace the default 5, and the
    // requirement's level 3 and removal flag must arrive unchanged.
    auto evo = AbilitiesDatabase::Parse(
        Db(Wand(R"(, "isEvolution": true, "evolutionRequirements": [
            {"abilityType": "Damage", "requiredAbilityLevel": 3, "shouldRemoveAfterEvolution": true}])"),
           R"("activeAbilitiesCapacity": 4, )"),
        "abilities.json");
    EXPECT_EQ(evo->ActiveAbilitiesCapacity(), 4);
    const auto& reqs = evo->GetAbility(AbilityType::WoodenWand)->EvolutionRequirements();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].abilityType, AbilityType::Damage);
    EXPECT_EQ(reqs[0].requiredAbilityLevel, 3);
    EXPECT_TRUE(reqs[0].shouldRemoveAfterEvolution);
}

TEST(AbilitiesDatabaseTest, BadFilesAreRejectedNamingTheMember) {
    // `what` labels the case in a failure's trace; `mentions` is text the error message has to
    // contain.
    struct Case {
        const char* what;
        std::string json;
        const char* mentions;
    };
    // A level without `projectileLifetime`. Used alone it triggers the missing-field case; the
    // next case adds the lifetime back, so `pierce` is the only fault left to report.
    const std::string level = R"("abilityCooldown": 1, "projectileSpeed": 5, "damage": 1, "projectileSize": 1)";
    const Case cases[] = {
        {"unknown type name", Db(R"({"type": "Wand"})"), "unknown ability type \"Wand\""},
        {"an old file's notBuiltYet member", Db(Wand(R"(, "notBuiltYet": false)")), "unknown member \"notBuiltYet\""},
        {"misspelt ability member", Db(Wand(R"(, "isEvolutoin": true)")), "isEvolutoin"},
        {"missing level field", Db(Wand("", level)), "projectileLifetime"},
        {"unknown level field", Db(Wand("", level + R"(, "projectileLifetime": 2, "pierce": 3)")), "pierce"},
        {"cooldown of 0", Db(Wand("", R"("abilityCooldown": 0, "projectileSpeed": 5, "damage": 1,
            "projectileSize": 1, "projectileLifetime": 2)")), "/abilityCooldown"},
        {"no levels", Db(R"({ "type": "WoodenWand", "title": "", "description": "", "titleCh": "", "descriptionCh": "",
            "icon": "", "prefab": "Abilities/WoodenWand", "isActiveAbility": true, "levels": [] })"), "/levels"},
        {"listed twice", Db(Wand() + ", " + Wand()), "listed twice"},
        {"capacity 0", Db(Wand(), R"("passiveAbilitiesCapacity": 0, )"), "passiveAbilitiesCapacity"},
        {"evolution without requirements", Db(Wand(R"(, "isEvolution": true)")), "evolutionRequirements"},
        {"unknown required type", Db(Wand(R"(, "evolutionRequirements": [{"abilityType": "Nope",
            "requiredAbilityLevel": 0}])")), "Nope"},
    };
    // An accepted document is recorded as a non-fatal failure, so the remaining cases still run.
    // Only `DataError` counts as a rejection; another exception type would escape the handler and
    // fail the test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            AbilitiesDatabase::Parse(c.json, "abilities.json");
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            const std::string message = e.what();
            // The name given to `Parse` must reappear in the message, so an error points to its
            // file as well as the member.
            EXPECT_NE(message.find("abilities.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
        }
    }
}
