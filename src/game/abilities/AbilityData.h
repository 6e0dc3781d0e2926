#pragma once
// AbilityData: the authored description of one ability - texts in both languages, icon, the template
// copied when the ability is acquired, its flags, evolution requirements and its levels (one tuning record
// per level; index 0 is the first level, LevelsCount() - 1 the last).
//
// Records are loaded once for the run (AbilitiesDatabase) and outlive every stage: the event
// onAbilityUpgraded is how the ability manager reaches the live ability of a stage, so each subscriber
// must unsubscribe when it is destroyed (AbilityBehavior does).
//
// A concrete ability declares its level record (deriving from AbilityLevel, listing its fields in
// Describe) and its data class (GenericAbilityData over that level, with kType and kIsWeapon); loading
// forces `type` to kType and, for weapons, `isWeaponAbility` to true. Registering the data class with
// AbilityKinds is all the database loader needs to read its entries.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/vocabulary/AbilityType.h"
#include "game/abilities/AbilityLevelDomains.h"
#include "platform/core/DataFile.h"
#include "platform/core/Event.h"

namespace engine {
class Template;
}

namespace nf {

// One level of one ability (fields are the ability's own).
struct AbilityLevel {
    virtual ~AbilityLevel() = default;
};

struct EvolutionRequirement {
    AbilityType abilityType = AbilityType::ShootingStar;  // the ability the evolution needs
    int32_t requiredAbilityLevel = 0;                      // its saved level index must be at least this
    bool shouldRemoveAfterEvolution = false;               // acquiring the evolution removes it for the stage

    AbilityType GetAbilityType() const { return abilityType; }
    int32_t RequiredAbilityLevel() const { return requiredAbilityLevel; }
    bool ShouldRemoveAfterEvolution() const { return shouldRemoveAfterEvolution; }
};

class AbilityData {
public:
    AbilityData() = default;
    AbilityData(const AbilityData&) = delete;
    AbilityData& operator=(const AbilityData&) = delete;
    virtual ~AbilityData() = default;

    // ---- authored
    AbilityType type = AbilityType::ShootingStar;
    std::string title;          // English name shown on cards
    std::string description;    // English description
    std::string titleCh;        // Chinese name
    std::string descriptionCh;  // Chinese description
    std::string icon;           // sprite name on the "ui" page ("abilities/wooden_wand")
    std::string prefab;         // template path in Resources ("Abilities/WoodenWand")
    bool isActiveAbility = false;
    bool isWeaponAbility = false;
    bool isEndgameAbility = false;
    bool isEvolution = false;
    std::vector<EvolutionRequirement> evolutionRequirements;

    // Raised with the new level index when the ability is upgraded.
    engine::Event<int> onAbilityUpgraded;

    AbilityType GetAbilityType() const { return type; }
    const std::string& Title() const { return title; }
    const std::string& Description() const { return description; }
    const std::string& TitleCh() const { return titleCh; }
    const std::string& DescriptionCh() const { return descriptionCh; }
    const std::string& Icon() const { return icon; }
    const std::string& PrefabPath() const { return prefab; }
    // The registered template, or nullptr (warning logged) when the path is not registered. Hold the
    // pointer while the copies are made (the resource cache may drop its own reference).
    std::shared_ptr<const engine::Template> Prefab() const;
    bool IsActiveAbility() const { return isActiveAbility; }
    bool IsWeaponAbility() const { return isWeaponAbility; }
    bool IsEndgameAbility() const { return isEndgameAbility; }
    bool IsEvolution() const { return isEvolution; }
    const std::vector<EvolutionRequirement>& EvolutionRequirements() const { return evolutionRequirements; }

    virtual int LevelsCount() const = 0;
    // Levels()[index]; nullptr outside 0 .. LevelsCount() - 1.
    virtual const AbilityLevel* GetLevel(int index) const = 0;
    // Name of the concrete data class (messages).
    virtual const char* DataClassName() const = 0;

    // Raises onAbilityUpgraded(level).
    void Upgrade(int level) { onAbilityUpgraded.Invoke(level); }
};

template <class TLevel>
class GenericAbilityData : public AbilityData {
public:
    using LevelType = TLevel;

    std::vector<TLevel> levels;

    int LevelsCount() const override { return static_cast<int>(levels.size()); }
    const TLevel* GetLevel(int index) const override {
        return index >= 0 && index < LevelsCount() ? &levels[static_cast<size_t>(index)] : nullptr;
    }
};

// Strict reading of a level record from authored data: every field Describe lists must be present with
// the right type and no other member may appear (a misspelt field is an error, never a default).
// Supported field types: float, int32_t, bool, std::string. Numbers are checked against the domain their
// field's name gives (AbilityLevelDomains.h).
class LevelRecordReader {
public:
    explicit LevelRecordReader(const engine::DataNode& node) : node(node) {}

    template <class T>
    void operator()(std::string_view name, T& value) {
        names.push_back(name);
        const engine::DataNode field = node[name];
        const LevelFieldDomain domain = DomainOfLevelField(name);
        if constexpr (std::is_same_v<T, float>)
            value = domain.positive ? field.Positive(domain.max) : field.Float(domain.min, domain.max);
        else if constexpr (std::is_same_v<T, int32_t>)
            value = field.Int(static_cast<int32_t>(domain.min) + (domain.positive ? 1 : 0), static_cast<int32_t>(domain.max));
        else if constexpr (std::is_same_v<T, bool>)
            value = field.Bool();
        else if constexpr (std::is_same_v<T, std::string>)
            value = field.String();
        else
            static_assert(sizeof(T) == 0, "unsupported level field type");
    }

    // Fails on members Describe did not ask for.
    void CheckNoOtherMembers() const {
        for (const std::string& key : node.Keys()) {
            bool known = false;
            for (std::string_view n : names) known = known || n == key;
            if (!known) node[key].FailMessage("unknown member \"" + key + "\"");
        }
    }

private:
    const engine::DataNode& node;
    std::vector<std::string_view> names;
};

// Reads one level (a JSON object) into `level`; calls level.Validate(node) when the level has one, so a
// level can reject values that make no sense (a cooldown of 0).
template <class TLevel>
void ReadAbilityLevel(const engine::DataNode& node, TLevel& level) {
    if (!node.IsObject()) node.Fail("an object");
    LevelRecordReader reader(node);
    level.Describe(reader);
    reader.CheckNoOtherMembers();
    if constexpr (requires(const TLevel& l) { l.Validate(node); }) level.Validate(node);
}

}  // namespace nf
