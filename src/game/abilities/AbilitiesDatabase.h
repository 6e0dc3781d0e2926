#pragma once
// AbilitiesDatabase: every ability of the game (assets/data/abilities.json), in offer-scan order, with
// the capacities and the weights the level-up offers use.
//
// File shape:
//   { "activeAbilitiesCapacity": 5, "passiveAbilitiesCapacity": 5,            (optional, these defaults)
//     "firstLevelsActiveAbilityWeightMultiplier": 1.2, "aquiredAbilityWeightMultiplier": 1.2,
//     "lessAbilitiesOfTypeWeightMultiplier": 1.2, "evolutionAbilityWeightMultiplier": 10,
//     "requiredForEvolutionWeightMultiplier": 1.2,
//     "abilities": [ { "type": "WoodenWand", "title": "...", "description": "...", "titleCh": "...",
//                      "descriptionCh": "...", "icon": "abilities/wooden_wand", "prefab": "Abilities/WoodenWand",
//                      "isActiveAbility": true,
//                      "isWeaponAbility": false, "isEndgameAbility": false, "isEvolution": false,   (optional)
//                      "evolutionRequirements": [ { "abilityType": "...", "requiredAbilityLevel": 0,
//                                                   "shouldRemoveAfterEvolution": false } ],     (optional)
//                      "levels": [ { ...the kind's level fields... } ] } ] }
// The loader is strict: a bad file throws engine::DataError naming the file, the JSON pointer and what was
// expected - unknown members, an unknown type name, a type without a registered kind (AbilityKinds.h), a
// type listed twice, no levels, capacities below 1. `type` and, for weapons, `isWeaponAbility` are forced
// by the kind. Records live as long as the database (loaded once for the run).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/abilities/AbilityData.h"

namespace nf {

class AbilitiesDatabase {
public:
    static constexpr const char* kResourcePath = "Data/Abilities";
    static std::string DefaultPath();  // <assets>/data/abilities.json

    static std::shared_ptr<AbilitiesDatabase> Load(const std::string& path);  // throws engine::DataError
    static std::shared_ptr<AbilitiesDatabase> Parse(std::string_view json, std::string displayName);
    // The database registered at kResourcePath (loaded once; nullptr with the error logged when the
    // file is bad).
    static std::shared_ptr<AbilitiesDatabase> LoadShared();
    // Registers the kResourcePath loader (idempotent).
    static void RegisterResource();

    int32_t activeAbilitiesCapacity = 5;
    int32_t passiveAbilitiesCapacity = 5;
    float firstLevelsActiveAbilityWeightMultiplier = 1.2f;
    float aquiredAbilityWeightMultiplier = 1.2f;
    float lessAbilitiesOfTypeWeightMultiplier = 1.2f;
    float evolutionAbilityWeightMultiplier = 10;
    float requiredForEvolutionWeightMultiplier = 1.2f;
    std::vector<std::shared_ptr<AbilityData>> abilities;

    int32_t ActiveAbilitiesCapacity() const { return activeAbilitiesCapacity; }
    int32_t PassiveAbilitiesCapacity() const { return passiveAbilitiesCapacity; }
    float FirstLevelsActiveAbilityWeightMultiplier() const { return firstLevelsActiveAbilityWeightMultiplier; }
    float AquiredAbilityWeightMultiplier() const { return aquiredAbilityWeightMultiplier; }
    float LessAbilitiesOfTypeWeightMultiplier() const { return lessAbilitiesOfTypeWeightMultiplier; }
    float EvolutionAbilityWeightMultiplier() const { return evolutionAbilityWeightMultiplier; }
    float RequiredForEvolutionWeightMultiplier() const { return requiredForEvolutionWeightMultiplier; }

    int AbilitiesCount() const { return static_cast<int>(abilities.size()); }
    // The entry at that position, or nullptr.
    std::shared_ptr<AbilityData> GetAbility(int index) const;
    // The first entry of that type, or nullptr.
    std::shared_ptr<AbilityData> GetAbility(AbilityType type) const;
};

}  // namespace nf
