// The ability record: duplicates, order, the added removed-abilities field (absent in older files), and
// numbers this version does not know.
#include <gtest/gtest.h>

#include <string>

#include "game/abilities/AbilitiesSave.h"

using namespace nf;

namespace {
// Flush comes first so that the text reflects the record's current state. It also runs on a record
// that was never initialised, which the last test depends on.
std::string Written(AbilitiesSave& s) {
    s.Flush();
    std::string out;
    s.WriteJson(out);
    return out;
}
}  // namespace

TEST(AbilitiesSaveTest, ATypeSavedTwiceIsRestoredOnceAtTheLargerLevel) {
    AbilitiesSave s;
    std::string error;
    ASSERT_TRUE(s.ReadJson(R"({"savedAbilities":[{"abilityType":1000,"level":1},{"abilityType":6,"level":0},
        {"abilityType":1000,"level":3}]})", error)) << error;
    s.Init();
    // The repeated 1000 keeps its first place, ahead of 6, and takes the larger of levels 1 and 3.
    EXPECT_EQ(s.GetSavedAbilities(), (std::vector<AbilityType>{AbilityType::WoodenWand, AbilityType::Fireball}));
    EXPECT_EQ(s.GetAbilityLevel(AbilityType::WoodenWand), 3);
    // Level 0 is a real level, so a type that is not held answers -1.
    EXPECT_EQ(s.GetAbilityLevel(AbilityType::Magnet), -1);
    EXPECT_TRUE(s.GetRemovedAbilities().empty());  // an older file without the field
    EXPECT_EQ(Written(s),
              R"({"savedAbilities":[{"abilityType":1000,"level":3},{"abilityType":6,"level":0}],"removedAbilities":[]})");
}

TEST(AbilitiesSaveTest, LevelsRemovalsAndUnknownNumbersSurviveARoundTrip) {
    AbilitiesSave s;
    s.Init();
    s.SetAbilityLevel(AbilityType::Damage, 0);
    s.SetAbilityLevel(AbilityType::WoodenWand, 2);
    s.SetAbilityLevel(static_cast<AbilityType>(4242), 1);  // from a newer version
    // Setting a held type again changes its level from 0 to 4 but not its place, so Damage still
    // comes before 4242 after the round trip.
    s.SetAbilityLevel(AbilityType::Damage, 4);
    s.RemoveAbility(AbilityType::WoodenWand);
    s.AddRemovedAbility(AbilityType::WoodenWand);
    // Adding the same removed type twice must leave a single entry.
    s.AddRemovedAbility(AbilityType::WoodenWand);

    AbilitiesSave back;
    std::string error;
    ASSERT_TRUE(back.ReadJson(Written(s), error)) << error;
    back.Init();
    EXPECT_EQ(back.GetSavedAbilities(), (std::vector<AbilityType>{AbilityType::Damage, static_cast<AbilityType>(4242)}));
    EXPECT_EQ(back.GetAbilityLevel(AbilityType::Damage), 4);
    EXPECT_EQ(back.GetRemovedAbilities(), std::vector<AbilityType>{AbilityType::WoodenWand});

    // Clear empties both lists, yet both members are still written, as empty arrays.
    back.Clear();
    EXPECT_TRUE(back.GetSavedAbilities().empty());
    EXPECT_EQ(Written(back), R"({"savedAbilities":[],"removedAbilities":[]})");
}

TEST(AbilitiesSaveTest, ARecordNobodyInitialisedIsWrittenAsItWasRead) {
    AbilitiesSave s;
    std::string error;
    const std::string text = R"({"savedAbilities":[{"abilityType":1000,"level":2}],"removedAbilities":[7]})";
    ASSERT_TRUE(s.ReadJson(text, error)) << error;
    // Init was never called, so Flush must not replace the data just read with empty lists. The
    // comparison is on the exact text, so member order and spacing count too.
    EXPECT_EQ(Written(s), text);
}
