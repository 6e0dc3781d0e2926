// Authored numbers outside their domain are rejected with the file, the JSON path and the range: each
// case takes a shipped data file, puts one nonsense number into it and reads it with its loader. The
// shipped files themselves read cleanly (their tuned values are inside every domain).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/abilities/AbilitiesDatabase.h"
#include "game/services/EnemyDissolveSettings.h"
#include "game/player/CharactersDatabase.h"
#include "game/progression/ExperienceData.h"
#include "platform/core/DataFile.h"
#include "platform/core/Paths.h"
#include "platform/physics/PhysicsLayers.h"

namespace {

using Reader = std::function<void(const std::string& text, const std::string& name)>;

// Puts a single value into a shipped data file's JSON in memory, hands the text to that file's
// loader and compares the resulting error message. Each call reads the file again, so one case's
// change never reaches the next, and the file on disk is not written. EXPECT is used here because
// gtest's ASSERT macros cannot return from a function that yields a value.
std::string Shipped(const std::string& rel) {
    std::string text, err;
    EXPECT_TRUE(engine::ReadFile(engine::Paths::Asset(rel), text, &err)) << err;
    return text;
}

// What the loader says about the file with `value` at `pointer` ("" when it reads).
std::string ErrorOf(const Reader& read, const std::string& rel, const std::string& pointer, nlohmann::ordered_json value) {
    auto doc = nlohmann::ordered_json::parse(Shipped(rel));
    // An empty pointer means the document root, so without this test the clean-read cases would
    // replace the whole document with null. A path that is absent from an object is created rather
    // than reported, so a misspelt pointer shows up as a missing or different message.
    if (!pointer.empty()) doc[nlohmann::ordered_json::json_pointer(pointer)] = std::move(value);
    try {
        // The relative path is passed as the name, which is why the expected messages begin with
        // it.
        read(doc.dump(), rel);
    } catch (const engine::DataError& e) {
        // Other exception types are not turned into text; they leave this function and fail the
        // test.
        return e.what();
    }
    return "";
}

// The readers discard what the loader builds, since the tests ask just whether it throws and with
// which message.
const Reader kCharacters = [](const std::string& t, const std::string& n) { nf::CharactersDatabase::Parse(t, n); };
const Reader kAbilities = [](const std::string& t, const std::string& n) { nf::AbilitiesDatabase::Parse(t, n); };
const Reader kExperience = [](const std::string& t, const std::string& n) { nf::ExperienceData::Parse(t, n); };
// The last argument picks the section to read, so the dissolve cases below point inside /enemy.
const Reader kDissolve = [](const std::string& t, const std::string& n) { nf::DissolveSettings::Parse(t, n, "enemy"); };
// This parser reports failure through its return value and an error string; throwing that string
// as a DataError lets ErrorOf treat it like the other loaders.
const Reader kPhysics = [](const std::string& t, const std::string& n) {
    std::string error;
    if (!engine::ParsePhysicsSettings(t, n, error)) throw engine::DataError(error);
};

TEST(DataDomains, ShippedFilesReadCleanly) {
    for (const auto& [read, rel] : std::vector<std::pair<Reader, std::string>>{
             {kCharacters, "data/characters.json"}, {kAbilities, "data/abilities.json"},
             {kExperience, "data/experience.json"}, {kDissolve, "data/dissolve.json"},
             {kPhysics, "data/physics_layers.json"}})
        EXPECT_EQ(ErrorOf(read, rel, "", nullptr), "") << rel;
}

// Messages are compared whole, so rewording one in a loader means changing its row here. For the
// first row the full text is "data/characters.json: /characters/0/baseHP: expected a number
// greater than 0 and at most 1000000000, found -5".
TEST(DataDomains, NumbersOutsideTheirDomainNameFilePathAndRange) {
    struct Case {
        Reader read;
        const char* file;
        const char* pointer;
        nlohmann::ordered_json value;
        const char* message;  // after "<file>: "
    };
    // Two kinds of lower bound appear: "greater than 0" refuses 0 itself, as the xp row shows,
    // while a range such as "0..1000" includes it.
    const std::vector<Case> cases = {
        {kCharacters, "data/characters.json", "/characters/0/baseHP", -5,
         "/characters/0/baseHP: expected a number greater than 0 and at most 1000000000, found -5"},
        {kCharacters, "data/characters.json", "/characters/0/baseDamage", 1e30,
         "/characters/0/baseDamage: expected a number in 0..1000000000, found 1e+30"},
        {kCharacters, "data/characters.json", "/characters/1/startingAbility", 4000,
         "/characters/1/startingAbility: expected the number of an ability type, found 4000"},
        // Ability levels: the field's name gives the domain.
        {kAbilities, "data/abilities.json", "/abilities/0/levels/0/abilityCooldown", -1,
         "/abilities/0/levels/0/abilityCooldown: expected a number greater than 0 and at most 3600, found -1"},
        {kAbilities, "data/abilities.json", "/abilities/0/levels/0/abilityCooldown", 1e30,
         "/abilities/0/levels/0/abilityCooldown: expected a number greater than 0 and at most 3600, found 1e+30"},
        {kAbilities, "data/abilities.json", "/abilities/0/levels/0/damage", -3,
         "/abilities/0/levels/0/damage: expected a number in 0..1000000000, found -3"},
        {kAbilities, "data/abilities.json", "/evolutionAbilityWeightMultiplier", -10,
         "/evolutionAbilityWeightMultiplier: expected a number in 0..1000, found -10"},
        {kExperience, "data/experience.json", "/levels/0/xp", 0,
         "/levels/0/xp: expected a number greater than 0 and at most 1000000000, found 0"},
        {kDissolve, "data/dissolve.json", "/enemy/dissolveColor/1", 1.5,
         "/enemy/dissolveColor/1: expected a number in 0..1, found 1.5"},
        {kDissolve, "data/dissolve.json", "/enemy/duration", 1e30,
         "/enemy/duration: expected a number in 0..3600, found 1e+30"},
        {kPhysics, "data/physics_layers.json", "/cellSize", 1e30,
         "/cellSize: expected a number greater than 0 and at most 1000, found 1e+30"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.read, c.file, c.pointer, c.value), std::string(c.file) + ": " + c.message) << c.pointer;
}

// Where the design gives a meaning to 0 or a negative number, it stays readable.
TEST(DataDomains, MeaningfulZerosAndNegativesStayReadable) {
    EXPECT_EQ(ErrorOf(kExperience, "data/experience.json", "/levels/3/multiplier", 0), "");  // takes the last positive one
    EXPECT_EQ(ErrorOf(kExperience, "data/experience.json", "/levels/3/multiplier", -1), "");
    // Zero is the lowest damage in 0..1000000000, so it reads, while the -3 in the table above is
    // refused.
    EXPECT_EQ(ErrorOf(kAbilities, "data/abilities.json", "/abilities/0/levels/0/damage", 0), "");
}

}  // namespace
