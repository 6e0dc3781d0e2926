#pragma once
// Boss records: one BossfightData per boss type - the names its health bar shows, the template of the boss
// itself and the template of the fence around its arena - read from assets/data/bossfights.json
// (BossfightDatabase).
//
// - A boss is added by adding its record to that file and registering its two templates under the paths
//   the record names (the content's boss templates do that for the bosses of the game); nothing here
//   knows the bosses one by one.
// - The loader is strict (DataFile): a bad file is rejected with a message naming the file, the path
//   inside it and what was expected; a boss type given twice is an error. Templates are looked up by path
//   when first asked for (Resources), so the database can be read before the template builders run.
// - GetBossfight(type) is the first record of that type, or nullptr (a stage whose timeline names a boss
//   without a record fights nothing there: the fight logs an error and the timeline plays on).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/vocabulary/BossType.h"

namespace engine {
class Template;
}  // namespace engine

namespace nf {

struct BossfightData {
    nf::BossType bossType = nf::BossType::Mask;
    std::string displayName;    // every language but Chinese
    std::string displayNameCh;  // Chinese
    std::string bossPrefab;     // template path ("Bosses/Crab")
    std::string fencePrefab;    // template path ("Field/Fences/Crab")

    nf::BossType BossType() const { return bossType; }
    const std::string& DisplayName() const { return displayName; }
    const std::string& DisplayNameCh() const { return displayNameCh; }
    // The templates, looked up by path (nullptr with a warning when not registered).
    const engine::Template* BossPrefab() const;
    const engine::Template* FencePrefab() const;
};

class BossfightDatabase {
public:
    static constexpr const char* kResourcePath = "Data/Bossfights";
    static std::string DefaultPath();  // <assets>/data/bossfights.json

    // Throw engine::DataError naming the file and member.
    static std::shared_ptr<BossfightDatabase> Load(const std::string& path);
    static std::shared_ptr<BossfightDatabase> Parse(std::string_view json, std::string displayName);

    std::vector<BossfightData> bossfights;

    int BossfightsCount() const { return static_cast<int>(bossfights.size()); }
    const BossfightData* GetBossfight(nf::BossType bossType) const;
};

}  // namespace nf
