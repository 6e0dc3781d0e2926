#pragma once
// CameraTrack and CameraControl clips: ease the stage camera's view size (orthographic half height)
// from whatever it is when the clip begins to the clip's target, over the clip.
//
// The size follows startSize + clamp(ease(t / duration), 0, 1) x (target - startSize) through
// CameraManager::SetSize and stays at the target once the playhead has passed the clip's end. The start size is taken once,
// when the clip first begins; re-entering the clip after a pause (a boss fight) keeps it, so the ease
// does not restart from a half-eased size. Without a stage camera the clip does nothing.
//
// Clip data (optional): "targetCameraSize" [10] (must be positive), "easingType" ["Linear"] (an
// EasingType name).
#include <memory>

#include "game/services/EasingFunctions.h"
#include "platform/timeline/Timeline.h"

namespace nf {

class CameraTrack : public engine::TrackAsset {};

class CameraControl : public engine::ClipAsset {
public:
    float targetCameraSize = 10;
    EasingType easingType = EasingType::Linear;

    void Load(const engine::DataNode& data) override;
    std::unique_ptr<engine::ClipBehaviour> CreateBehaviour(const engine::TimelineClip& clip,
                                                           engine::TrackAsset& track) override;
};

class CameraControlBehavior : public engine::ClipBehaviour {
public:
    float TargetCameraSize = 10;
    EasingType Easing = EasingType::Linear;
    float startCameraSize = 0;
    bool started = false;

    void OnBehaviourPlay(const engine::ClipFrameInfo& info) override;
    void ProcessFrame(const engine::ClipFrameInfo& info) override;
    // When the playhead leaves the clip past its end, the size lands exactly on the target (the last
    // evaluated frame falls a little short of the end).
    void OnBehaviourPause(const engine::ClipFrameInfo& info) override;
    // The size this clip asks for at a clip-local time (exposed for tests).
    float SizeAt(double time, double duration) const;
};

}  // namespace nf
