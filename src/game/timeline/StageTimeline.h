#pragma once
// The stage timeline's track and clip kinds, registered with the timeline registry under these names:
//   tracks "WaveTrack", "BossTrack", "CameraTrack";
//   clips  "BurstWave", "ContinuousWave", "MaintainWave", "Boss", "CameraControl".
// Registration is idempotent; StagesDatabase::Load does it before reading any stage timeline.
namespace nf {

void RegisterStageTimelineKinds();

}  // namespace nf
