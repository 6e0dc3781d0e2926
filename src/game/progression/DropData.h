#pragma once
// DropData / DropDatabase: one authored record per drop kind - the template its drops are copied from,
// whether a magnet pick-up pulls it, and the least game time between two drops of the kind.
//
// The database is read from assets/data/drops.json:
//   { "gems": [ { "dropType": "SmallGem", "prefab": "Drops/SmallGem", "affectedByMagnet": true,
//                 "dropCooldown": 0 }, ... ] }
// `dropType` is a DropType name, `prefab` a template path registered with Resources (the drop templates
// register themselves before the database is loaded), `dropCooldown` seconds >= 0. Every member is
// required and nothing else is allowed; two records of one kind are an error (the first would shadow the
// second). Load throws engine::DataError naming the file, the member and what was expected.
#include <memory>
#include <string>
#include <vector>

#include "game/progression/DropType.h"

namespace engine {
class Template;
}

namespace nf {

struct DropData {
    DropType dropType = DropType::SmallGem;
    std::shared_ptr<const engine::Template> prefab;  // a template carrying a DropBehavior
    bool affectedByMagnet = false;
    float dropCooldown = 0;  // seconds of game time between two drops of this kind

    DropType GetDropType() const { return dropType; }
    const engine::Template* Prefab() const { return prefab.get(); }
    bool AffectedByMagnet() const { return affectedByMagnet; }
    float DropCooldown() const { return dropCooldown; }
};

class DropDatabase {
public:
    DropDatabase() = default;
    explicit DropDatabase(std::vector<DropData> gems) : gems(std::move(gems)) {}

    int GemsCount() const { return static_cast<int>(gems.size()); }
    // The record at index (0 <= index < GemsCount()).
    const DropData& GetGemData(int index) const { return gems[static_cast<size_t>(index)]; }
    // The first record of that kind, or nullptr.
    const DropData* GetGemData(DropType dropType) const;

    // Reads the authored file (see the header comment). Template paths resolve through Resources.
    static std::shared_ptr<DropDatabase> Load(const std::string& path);
    // The same from a JSON text (tests); displayName names it in error messages.
    static std::shared_ptr<DropDatabase> Parse(std::string_view json, const std::string& displayName);

    std::vector<DropData> gems;  // every drop kind, gems and the others
};

}  // namespace nf
