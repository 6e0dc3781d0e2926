/*
 * Ties the type names used in timeline data to their track and clip classes, leaving the wave
 * kinds to RegisterWaveKinds, which sits beside those classes.
 */
#include "game/timeline/StageTimeline.h"

#include "game/timeline/BossTrack.h"
#include "game/timeline/CameraTrack.h"
#include "game/timeline/WaveTrack.h"
#include "platform/timeline/Timeline.h"

namespace nf {

void RegisterStageTimelineKinds() {
    using engine::TimelineRegistry;
    TimelineRegistry::RegisterTrack<BossTrack>("BossTrack");
    TimelineRegistry::RegisterClip<Boss>("Boss");
    TimelineRegistry::RegisterTrack<CameraTrack>("CameraTrack");
    TimelineRegistry::RegisterClip<CameraControl>("CameraControl");
    RegisterWaveKinds();
}

}  // namespace nf
