#pragma once
// StagesDatabase: the ordered list of stages (assets/data/stages.json). The shell's 1-based level N plays
// the stage at index N - 1.
//
// File format:
//   { "stages": [ { "icon": "stages/graveyard", "displayName": "Graveyard", "displayNameCh": "墓园",
//                   "timeline": "timelines/stage1.json", "stageType": "Endless",
//                   "stageFieldData": "graveyard", "spawnProp": true, "removePropFromBossfight": true,
//                   "spotlightColor": [1, 0.95, 0.8, 0.35], "spotlightShadowColor": [0, 0, 0.05, 0.6],
//                   "enemyDamage": 1, "enemyHP": 1 } ] }
// Every member is required (no silent defaults); colours are [r, g, b, a] in 0..1; the multipliers must
// be positive. Load throws engine::DataError naming the file, the member and what was expected, also for
// a fault inside a stage's timeline. The timeline kinds are registered by Load itself.
#include <memory>
#include <string>
#include <vector>

#include "game/flow/StageData.h"

namespace nf {

class StagesDatabase {
public:
    std::vector<std::shared_ptr<const StageData>> stages;

    int StagesCount() const { return static_cast<int>(stages.size()); }
    // The record at that 0-based index. An index outside the list is clamped to it (first or last
    // stage) with an error logged; nullptr only when the list is empty.
    std::shared_ptr<const StageData> GetStage(int stageId) const;

    static std::shared_ptr<StagesDatabase> Load(const std::string& path);
    static std::string DefaultPath();  // <assets>/data/stages.json
    // The database at the default path, loaded once and kept (nullptr with the error logged when it
    // cannot be read).
    static std::shared_ptr<StagesDatabase> Default();
};

}  // namespace nf
