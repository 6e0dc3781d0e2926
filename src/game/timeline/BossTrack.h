#pragma once
// BossTrack and Boss clips: each clip of a boss track stands for one boss fight of the stage.
//
// The stage controller reads the clips' times (an interrupted fight restarts from its clip's start);
// the field builds the fences for the boss types it finds here. The fight itself is driven through the
// fight seam below: when a Boss clip begins playing for the first time its behaviour hands itself to the
// installed fight handler; with none installed (boss fights are not part of the game yet) it logs a
// warning and does nothing else - the timeline plays on. `hasStarted` keeps a clip from starting a
// second fight when the director re-enters it (resume after a pause).
//
// Clip data (all optional, defaults in brackets): "bossType" ["Mask"], "bossUIWarningDuration" [2],
// "bossRedCircleSpawnDuration" [1], "bossRedCircleStayDuration" [2], "bossSpawnOffsetFromPlayer"
// [[0, 1.5]], "shouldSpawnChest" [false]. Durations must be 0 or more.
#include <functional>
#include <memory>

#include <glm/vec2.hpp>

#include "game/vocabulary/BossType.h"
#include "platform/timeline/Timeline.h"

namespace nf {

class BossTrack : public engine::TrackAsset {};

class BossBehavior;

class Boss : public engine::ClipAsset {
public:
    nf::BossType bossType = nf::BossType::Mask;
    float bossUIWarningDuration = 2;
    float bossRedCircleSpawnDuration = 1;
    float bossRedCircleStayDuration = 2;
    glm::vec2 bossSpawnOffsetFromPlayer{0, 1.5f};
    bool shouldSpawnChest = false;

    nf::BossType BossType() const { return bossType; }

    void Load(const engine::DataNode& data) override;
    std::unique_ptr<engine::ClipBehaviour> CreateBehaviour(const engine::TimelineClip& clip,
                                                           engine::TrackAsset& track) override;
};

class BossBehavior : public engine::ClipBehaviour {
public:
    nf::BossType BossType = nf::BossType::Mask;
    bool ShouldSpawnChest = false;
    float WarningDuration = 2;
    float BossRedCircleStayDuration = 2;
    float BossRedCircleSpawnDuration = 1;
    glm::vec2 BossSpawnOffset{0, 1.5f};
    bool hasStarted = false;

    void OnBehaviourPlay(const engine::ClipFrameInfo& info) override;

    // The fight seam: called once per clip behaviour, on its first play, with the director playing it.
    using FightHandler = std::function<void(BossBehavior& clip, engine::PlayableDirector& director)>;
    static void SetFightHandler(FightHandler handler);
    static bool HasFightHandler();
};

}  // namespace nf
