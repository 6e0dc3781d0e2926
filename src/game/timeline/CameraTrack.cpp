/*
 * Eases the stage camera's size across a clip. The asset's target and easing are copied into a
 * behaviour, which captures the starting size in OnBehaviourPlay, sets an interpolated size in
 * ProcessFrame and settles on the end value in OnBehaviourPause. Until a start size has been
 * captured, the other two callbacks do nothing.
 */
#include "game/timeline/CameraTrack.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "game/camera/CameraManager.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace nf {

void CameraControl::Load(const engine::DataNode& data) {
    data.AllowOnly({"targetCameraSize", "easingType"});
    if (auto t = data.Optional("targetCameraSize")) {
        targetCameraSize = t->Positive(engine::datalimits::kSize);
    }
    if (auto e = data.Optional("easingType")) {
        // The accepted names come from the enumeration itself, so a new easing within
        // kEasingTypeCount is readable here without further changes.
        std::vector<std::pair<std::string_view, EasingType>> names;
        for (int32_t i = 0; i < kEasingTypeCount; ++i)
            names.emplace_back(EasingTypeName(static_cast<EasingType>(i)), static_cast<EasingType>(i));
        easingType = e->Enum<EasingType>(names);
    }
}

std::unique_ptr<engine::ClipBehaviour> CameraControl::CreateBehaviour(const engine::TimelineClip&,
                                                                      engine::TrackAsset&) {
    auto b = std::make_unique<CameraControlBehavior>();
    b->TargetCameraSize = targetCameraSize;
    b->Easing = easingType;
    return b;
}

void CameraControlBehavior::OnBehaviourPlay(const engine::ClipFrameInfo&) {
    if (started) return;
    CameraManager* manager = CameraManager::Instance();
    engine::Camera* camera = manager ? manager->GetCamera() : nullptr;
    if (!camera) return;  // no stage camera: try again when the clip is next entered
    startCameraSize = camera->GetOrthographicSize();
    started = true;
}

// A zero duration counts as finished, which avoids the division. Example: start 5, target 10 and
// an eased value of 0.25 give 5 + 0.25 x 5 = 6.25. The clamp cuts off easings that overshoot, so
// the size stays between start and target.
float CameraControlBehavior::SizeAt(double time, double duration) const {
    const float progress = duration > 0 ? static_cast<float>(time / duration) : 1.f;
    const float e = std::clamp(EasingFunctions::ApplyEasing(progress, Easing), 0.f, 1.f);
    return startCameraSize + e * (TargetCameraSize - startCameraSize);
}

void CameraControlBehavior::ProcessFrame(const engine::ClipFrameInfo& info) {
    if (!started) return;
    if (CameraManager* manager = CameraManager::Instance()) manager->SetSize(SizeAt(info.time, info.duration));
}

void CameraControlBehavior::OnBehaviourPause(const engine::ClipFrameInfo& info) {
    // A pause before the end keeps the half-eased size. Past the end, passing the duration as the
    // time makes progress 1.
    if (!started || info.time < info.duration) return;
    if (CameraManager* manager = CameraManager::Instance()) manager->SetSize(SizeAt(info.duration, info.duration));
}

}  // namespace nf
