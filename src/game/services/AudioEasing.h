#pragma once
// AudioEasing: the audio-volume overload of the easing extensions.
//
// DoVolume captures the source's volume at the call, eases it to targetVolume over duration seconds
// (after delay) and returns the task's handle; chain SetEasing/SetUnscaledTime/SetOnFinish on it. The
// task belongs to the source's scene, and a source destroyed meanwhile is simply no longer written.
#include "game/services/EasingManager.h"

namespace engine {
class AudioSource;
}

namespace nf::EasingExtensions {

IEasingCoroutine DoVolume(engine::AudioSource& audioSource, float targetVolume, float duration, float delay = 0);

}  // namespace nf::EasingExtensions
