#pragma once
// StageSave (key "Stage"): which stage is selected and unlocked, and the run in progress so that it can
// be continued after the application was closed. All state lives in the saved fields.
#include <cstdint>

#include "game/save/ISave.h"
#include "platform/core/Event.h"

namespace nf {

class StageSave : public SaveRecord<StageSave> {
public:
    template <class V>
    void Describe(V& v) {
        v("maxReachedStageId", maxReachedStageId);
        v("selectedStageId", selectedStageId);
        v("isPlaying", isPlaying);
        v("time", time);
        v("resetAbilities", resetAbilities);
        v("xpLevel", xpLevel);
        v("xp", xp);
        v("enemiesKilled", enemiesKilled);
        v("loadedBefore", loadedBefore);
    }

    int32_t SelectedStageId() const { return selectedStageId; }
    int32_t MaxReachedStageId() const { return maxReachedStageId; }
    bool IsFirstStageSelected() const { return selectedStageId == 0; }
    bool IsMaxReachedStageSelected() const { return maxReachedStageId == selectedStageId; }

    // Raises onSelectedStageChanged even when the value does not change.
    void SetSelectedStageId(int32_t id) {
        selectedStageId = id;
        onSelectedStageChanged.Invoke(id);
    }
    void SetMaxReachedStageId(int32_t id) { maxReachedStageId = id; }

    bool IsPlaying() const { return isPlaying; }
    void SetIsPlaying(bool value) { isPlaying = value; }
    float Time() const { return time; }
    void SetTime(float value) { time = value; }
    bool ResetStageData() const { return resetAbilities; }
    void SetResetStageData(bool value) { resetAbilities = value; }
    int32_t XPLEVEL() const { return xpLevel; }
    void SetXPLEVEL(int32_t value) { xpLevel = value; }
    float XP() const { return xp; }
    void SetXP(float value) { xp = value; }
    int32_t EnemiesKilled() const { return enemiesKilled; }
    void SetEnemiesKilled(int32_t value) { enemiesKilled = value; }

    engine::Event<int32_t> onSelectedStageChanged;

    int32_t maxReachedStageId = 0;
    int32_t selectedStageId = 0;
    bool isPlaying = false;
    float time = 0;
    bool resetAbilities = false;
    int32_t xpLevel = 0;
    float xp = 0;
    int32_t enemiesKilled = 0;
    bool loadedBefore = false;
};

}  // namespace nf
