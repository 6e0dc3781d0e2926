#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
AudioListener* gActive = nullptr;
float gVolume = 1;
}  // namespace

AudioListener::~AudioListener() {
    if (gActive == this) {
        gActive = nullptr;
        Apply();
    }
}

void AudioListener::SetVolume(float volume) {
    gVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    Apply();
}

float AudioListener::GetVolume() { return gVolume; }
AudioListener* AudioListener::GetActive() { return gActive; }

void AudioListener::OnEnable() {
    if (gActive && gActive != this) {
        Log::Warning("There are 2 audio listeners in the scene; \"{}\" is ignored while \"{}\" is active",
                     GetGameObject().GetName(), gActive->GetGameObject().GetName());
        return;
    }
    gActive = this;
    Apply();
}

void AudioListener::OnDisable() {
    if (gActive != this) return;
    gActive = nullptr;
    Apply();
}

void AudioListener::Apply() { AudioDevice::SetMasterGain(gActive ? gVolume : 0.0f); }

}  // namespace engine
