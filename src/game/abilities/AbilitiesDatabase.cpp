/*
 * Turns the abilities JSON into an AbilitiesDatabase, checking it while reading, and offers it as
 * a shared resource. Load and Parse both end in Read, which takes the global settings and then
 * calls ReadAbility for each entry; the registered AbilityKind creates the data object and reads
 * its levels, so the kinds must be registered before a database is read. Errors in the data reach
 * the callers of Load and Parse as exceptions, while the shared route logs a DataError and yields
 * null.
 */
#include "game/abilities/AbilitiesDatabase.h"

#include <fmt/format.h>

#include "game/abilities/AbilityKinds.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"

namespace nf {

// The reader only checks that the path is not empty, so a path to a template that does not exist
// goes unnoticed until this call.
std::shared_ptr<const engine::Template> AbilityData::Prefab() const {
    return engine::Resources::Load<engine::Template>(prefab);
}

namespace {

// Serves both an ability's own type and the types in its requirements. The dereference at the end
// relies on FailMessage not returning.
AbilityType ReadType(const engine::DataNode& node) {
    const std::string name = node.String();
    std::optional<AbilityType> type = ParseAbilityType(name);
    if (!type) node.FailMessage("unknown ability type \"" + name + "\"");
    return *type;
}

std::shared_ptr<AbilityData> ReadAbility(const engine::DataNode& node) {
    if (!node.IsObject()) node.Fail("an object");
    // A new key in the file has to be added here as well as read below.
    node.AllowOnly({"type", "title", "description", "titleCh", "descriptionCh", "icon", "prefab", "isActiveAbility",
                    "isWeaponAbility", "isEndgameAbility", "isEvolution", "evolutionRequirements", "levels"});
    const AbilityType type = ReadType(node["type"]);
    const AbilityKind* kind = AbilityKinds::Find(type);
    if (!kind)
        node["type"].FailMessage(fmt::format("no ability kind is registered for \"{}\"", AbilityTypeName(type)));

    // The kind decides which concrete AbilityData is made. The type is not assigned here, so
    // create() must deliver an object that already carries it; the duplicate check in Read depends
    // on that.
    std::shared_ptr<AbilityData> data = kind->create();
    data->title = node["title"].String();
    data->description = node["description"].String();
    data->titleCh = node["titleCh"].String();
    data->descriptionCh = node["descriptionCh"].String();
    data->icon = node["icon"].String();
    data->prefab = node["prefab"].String();
    if (data->prefab.empty()) node["prefab"].Fail("a template path");
    data->isActiveAbility = node["isActiveAbility"].Bool();
    // A weapon kind is a weapon whatever the file says.
    data->isWeaponAbility = kind->isWeapon || node.Get("isWeaponAbility", false);
    // These flags may be left out and then count as false, unlike isActiveAbility, which is read
    // without a default.
    data->isEndgameAbility = node.Get("isEndgameAbility", false);
    data->isEvolution = node.Get("isEvolution", false);
    if (std::optional<engine::DataNode> reqs = node.Optional("evolutionRequirements")) {
        for (size_t i = 0; i < reqs->Size(); ++i) {
            const engine::DataNode r = (*reqs)[i];
            if (!r.IsObject()) r.Fail("an object");
            r.AllowOnly({"abilityType", "requiredAbilityLevel", "shouldRemoveAfterEvolution"});
            EvolutionRequirement req;
            // The name must be a known type, but it is not looked up in the database, so a
            // requirement may point to an ability listed further down.
            req.abilityType = ReadType(r["abilityType"]);
            req.requiredAbilityLevel = r["requiredAbilityLevel"].Int(0, 1 << 20);
            req.shouldRemoveAfterEvolution = r.Get("shouldRemoveAfterEvolution", false);
            data->evolutionRequirements.push_back(req);
        }
    }
    // A missing list and an empty one are both refused for an evolution. The reverse passes:
    // requirements on an ability not marked as an evolution are kept.
    if (data->isEvolution && data->evolutionRequirements.empty())
        node["isEvolution"].FailMessage("an evolution needs at least one entry in evolutionRequirements");

    const engine::DataNode levels = node["levels"];
    if (!levels.IsArray() || levels.Size() == 0) levels.Fail("an array with at least one level");
    // Runs last, so the kind's reader gets an object with its common fields filled and an array of
    // at least one level.
    kind->readLevels(*data, levels);
    return data;
}

std::shared_ptr<AbilitiesDatabase> Read(const engine::DataFile& file) {
    const engine::DataNode root = file.Root();
    if (!root.IsObject()) root.Fail("an object");
    root.AllowOnly({"activeAbilitiesCapacity", "passiveAbilitiesCapacity", "firstLevelsActiveAbilityWeightMultiplier",
                    "aquiredAbilityWeightMultiplier", "lessAbilitiesOfTypeWeightMultiplier",
                    "evolutionAbilityWeightMultiplier", "requiredForEvolutionWeightMultiplier", "abilities"});
    // The fresh object's member values serve as the defaults below, so a key left out of the file
    // keeps the value set in the class.
    auto db = std::make_shared<AbilitiesDatabase>();
    db->activeAbilitiesCapacity = root.Get("activeAbilitiesCapacity", db->activeAbilitiesCapacity);
    db->passiveAbilitiesCapacity = root.Get("passiveAbilitiesCapacity", db->passiveAbilitiesCapacity);
    // Capacities from 1 to 100 pass. For a value such as 0 or 101 the node is read again with the
    // limits, just to raise the range error; the result is not used.
    if (db->activeAbilitiesCapacity < 1 || db->activeAbilitiesCapacity > 100)
        root["activeAbilitiesCapacity"].Int(1, 100);
    if (db->passiveAbilitiesCapacity < 1 || db->passiveAbilitiesCapacity > 100)
        root["passiveAbilitiesCapacity"].Int(1, 100);
    // The weight multipliers share one range, from 0 up to kFactor, with 0 itself allowed.
    db->firstLevelsActiveAbilityWeightMultiplier =
        root.Get("firstLevelsActiveAbilityWeightMultiplier", db->firstLevelsActiveAbilityWeightMultiplier, 0, engine::datalimits::kFactor);
    db->aquiredAbilityWeightMultiplier = root.Get("aquiredAbilityWeightMultiplier", db->aquiredAbilityWeightMultiplier, 0, engine::datalimits::kFactor);
    db->lessAbilitiesOfTypeWeightMultiplier =
        root.Get("lessAbilitiesOfTypeWeightMultiplier", db->lessAbilitiesOfTypeWeightMultiplier, 0, engine::datalimits::kFactor);
    db->evolutionAbilityWeightMultiplier =
        root.Get("evolutionAbilityWeightMultiplier", db->evolutionAbilityWeightMultiplier, 0, engine::datalimits::kFactor);
    db->requiredForEvolutionWeightMultiplier =
        root.Get("requiredForEvolutionWeightMultiplier", db->requiredForEvolutionWeightMultiplier, 0, engine::datalimits::kFactor);

    const engine::DataNode list = root["abilities"];
    // An empty array is accepted here and gives a database without abilities, whereas an ability's
    // levels may not be empty.
    if (!list.IsArray()) list.Fail("an array");
    for (size_t i = 0; i < list.Size(); ++i) {
        std::shared_ptr<AbilityData> data = ReadAbility(list[i]);
        // Looks through the entries added so far, so it must come before the push. A second entry
        // of the same type would never be found by GetAbility(type), which stops at the first.
        if (db->GetAbility(data->type))
            list[i]["type"].FailMessage(fmt::format("\"{}\" is listed twice", AbilityTypeName(data->type)));
        db->abilities.push_back(std::move(data));
    }
    return db;
}

}  // namespace

std::string AbilitiesDatabase::DefaultPath() { return engine::Paths::Asset("data/abilities.json"); }

std::shared_ptr<AbilitiesDatabase> AbilitiesDatabase::Load(const std::string& path) {
    return Read(engine::DataFile::Load(path));
}

std::shared_ptr<AbilitiesDatabase> AbilitiesDatabase::Parse(std::string_view json, std::string displayName) {
    return Read(engine::DataFile::Parse(json, std::move(displayName)));
}

// Registers only once, however often it is called. The file is not read here but when the loader
// runs.
void AbilitiesDatabase::RegisterResource() {
    if (engine::Resources::Exists(kResourcePath)) return;
    engine::Resources::Register<AbilitiesDatabase>(kResourcePath, []() -> std::shared_ptr<AbilitiesDatabase> {
        try {
            return Load(DefaultPath());
        } catch (const engine::DataError& e) {
            // The error ends here, so whoever loads the resource has to be ready for a null
            // database.
            engine::Log::Error("{}", e.what());
            return nullptr;
        }
    });
}

// Registers first, so callers need no setup of their own for the resource, though the ability
// kinds must be in place by then.
std::shared_ptr<AbilitiesDatabase> AbilitiesDatabase::LoadShared() {
    RegisterResource();
    return engine::Resources::Load<AbilitiesDatabase>(kResourcePath);
}

// The index follows the order in the file. The sign is tested before the cast, since -1 would turn
// into a huge size_t; an index out of range gives null.
std::shared_ptr<AbilityData> AbilitiesDatabase::GetAbility(int index) const {
    return index >= 0 && index < AbilitiesCount() ? abilities[static_cast<size_t>(index)] : nullptr;
}

// A linear search that returns null when the type is not listed. Read also uses it on the
// half-filled list.
std::shared_ptr<AbilityData> AbilitiesDatabase::GetAbility(AbilityType type) const {
    for (const std::shared_ptr<AbilityData>& a : abilities)
        if (a->type == type) return a;
    return nullptr;
}

}  // namespace nf
