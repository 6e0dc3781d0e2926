#pragma once
// StageFieldData: the ground pieces of one field theme - the chunk template, the optional wall and corner
// templates and the props scattered on new chunks with their chances - as authored in
// assets/data/fields.json ("fields"). StageFieldsDatabase holds every theme's record by name.
//
// File format (the "fields" member; "themes" and "fences" in the same file are read by the template
// builders in src/content/templates/FieldTemplates.*):
//   { "fields": [ { "name": "graveyard",
//                   "backgroundPrefab": "Field/Graveyard/Background",
//                   "leftPrefab": "Field/Graveyard/Left", ...          optional: absent or null = not set
//                   "propChances": [ { "prefab": "Field/Graveyard/Props/Grave", "maxAmount": 2,
//                                      "chance": 45 } ] } ] }
// Template members name templates registered in Resources (Resources::Put<Template>); loading resolves
// them, so the templates must be registered first. `chance` is a percentage 0..100 per chunk and
// `maxAmount` the most copies per chunk (at least 1). A bad file throws engine::DataError naming the file,
// the member and what was expected; names must be unique.
//
// Records are immutable once loaded and shared (stage records point at them). The templates they name
// live in Resources for the run.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Template;
class DataNode;
}  // namespace engine

namespace nf {

class StagePropData {
public:
    std::shared_ptr<const engine::Template> prefab;  // carries a PropBehavior
    int32_t maxAmount = 1;                           // most copies on one chunk
    float chance = 0;                                // percent 0..100, per chunk

    const engine::Template* Prefab() const { return prefab.get(); }
    int32_t MaxAmount() const { return maxAmount; }
    float Chance() const { return chance; }
};

class StageFieldData {
public:
    std::string name;
    std::shared_ptr<const engine::Template> backgroundPrefab;  // chunk template, carries a StageChunkBehavior
    std::shared_ptr<const engine::Template> topPrefab;         // wall templates (optional)
    std::shared_ptr<const engine::Template> bottomPrefab;
    std::shared_ptr<const engine::Template> leftPrefab;
    std::shared_ptr<const engine::Template> rightPrefab;
    std::shared_ptr<const engine::Template> topRightPrefab;    // corner templates (closed field only, optional)
    std::shared_ptr<const engine::Template> topLeftPrefab;
    std::shared_ptr<const engine::Template> bottomRightPrefab;
    std::shared_ptr<const engine::Template> bottomLeftPrefab;
    std::vector<StagePropData> propChances;

    const std::string& Name() const { return name; }
    const engine::Template* BackgroundPrefab() const { return backgroundPrefab.get(); }
    const engine::Template* TopPrefab() const { return topPrefab.get(); }
    const engine::Template* BottomPrefab() const { return bottomPrefab.get(); }
    const engine::Template* LeftPrefab() const { return leftPrefab.get(); }
    const engine::Template* RightPrefab() const { return rightPrefab.get(); }
    const engine::Template* TopRightPrefab() const { return topRightPrefab.get(); }
    const engine::Template* TopLeftPrefab() const { return topLeftPrefab.get(); }
    const engine::Template* BottomRightPrefab() const { return bottomRightPrefab.get(); }
    const engine::Template* BottomLeftPrefab() const { return bottomLeftPrefab.get(); }
    const std::vector<StagePropData>& PropChances() const { return propChances; }

    // One record from its JSON object (throws engine::DataError).
    static std::shared_ptr<StageFieldData> FromNode(const engine::DataNode& node);
};

class StageFieldsDatabase {
public:
    std::vector<std::shared_ptr<const StageFieldData>> fields;

    // The record of that name, or nullptr.
    std::shared_ptr<const StageFieldData> Find(std::string_view name) const;

    // Throw engine::DataError on any problem (also for a template that is not registered).
    static std::shared_ptr<StageFieldsDatabase> Load(const std::string& path);
    static std::shared_ptr<StageFieldsDatabase> Parse(std::string_view text, std::string displayName);
    static std::string DefaultPath();  // <assets>/data/fields.json
    // The database at the default path, loaded once and kept (nullptr with the error logged when it
    // cannot be read; a later call tries again).
    static std::shared_ptr<StageFieldsDatabase> Default();
    // Default()->Find(name), logging an error when there is no such record.
    static std::shared_ptr<const StageFieldData> FindDefault(std::string_view name);
    // Forgets the loaded default (tests, or after the templates were registered anew).
    static void ResetDefault();
};

}  // namespace nf
