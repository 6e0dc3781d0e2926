#pragma once
// StageData: one stage as authored in assets/data/stages.json - its title and icon for the lobby, the
// timeline that scripts its waves and boss fights, the field it is played on and the stage-wide tuning
// (enemy damage and HP multipliers, spotlight colours) and its tune.
//
// Records are immutable once loaded and shared (the lobby and the stage scene hold the same record).
// The timeline is loaded with the record (its track and clip kinds must be registered first, see
// StageTimeline.h). The field's ground pieces are named by `stageFieldData`; the field module resolves
// the name to its own record (SetStageFieldData) - until it has, StageFieldData() is nullptr and the
// field works from the name.
#include <memory>
#include <string>

#include "game/flow/StageType.h"
#include "platform/core/Color.h"

namespace engine {
class TimelineAsset;
}

namespace nf {

class StageFieldData;  // the field's ground pieces and props (field module)

struct StageData {
    std::string icon;             // sprite name in the "ui" atlas
    std::string displayName;      // title in every language but Chinese
    std::string displayNameCh;    // title when the game language is Chinese
    std::string timelinePath;     // relative to the assets folder, e.g. "timelines/stage1.json"
    std::shared_ptr<engine::TimelineAsset> timeline;
    nf::StageType stageType = nf::StageType::Endless;
    std::string stageFieldDataName;  // e.g. "graveyard"
    std::shared_ptr<const nf::StageFieldData> stageFieldData;
    bool spawnProp = false;
    bool removePropFromBossfight = false;
    engine::Color spotlightColor{1, 1, 1, 1};
    engine::Color spotlightShadowColor{0, 0, 0, 1};
    float enemyDamage = 1;
    float enemyHP = 1;
    std::string music;            // the stage's tune ("Sounds/<Name>"); empty: the menu's tune plays on

    const std::string& Icon() const { return icon; }
    const std::string& DisplayName() const { return displayName; }
    const std::string& DisplayNameCh() const { return displayNameCh; }
    const std::shared_ptr<engine::TimelineAsset>& Timeline() const { return timeline; }
    nf::StageType StageType() const { return stageType; }
    const std::string& StageFieldDataName() const { return stageFieldDataName; }
    const nf::StageFieldData* StageFieldData() const { return stageFieldData.get(); }
    void SetStageFieldData(std::shared_ptr<const nf::StageFieldData> data) { stageFieldData = std::move(data); }
    bool SpawnProp() const { return spawnProp; }
    bool RemovePropFromBossfight() const { return removePropFromBossfight; }
    const engine::Color& SpotlightColor() const { return spotlightColor; }
    const engine::Color& SpotlightShadowColor() const { return spotlightShadowColor; }
    float EnemyDamage() const { return enemyDamage; }
    float EnemyHP() const { return enemyHP; }
    const std::string& Music() const { return music; }
};

}  // namespace nf
