/*
 * Keeps the enabled listeners in one list and derives the device's master gain from it. Changes to
 * the volume or to the list end in ApplyToDevice, which sends the volume while the list has an
 * entry and 0 otherwise, so the stored volume survives a time without listeners.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
std::vector<AudioListener*>& Enabled() {  // in the order they were enabled; the first is the active one
    static std::vector<AudioListener*> v;
    return v;
}
float gVolume = 1;
}  // namespace

AudioListener::~AudioListener() { Leave(); }

void AudioListener::SetVolume(float volume) {
    gVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    ApplyToDevice();
}

float AudioListener::GetVolume() { return gVolume; }
AudioListener* AudioListener::GetActive() { return Enabled().empty() ? nullptr : Enabled().front(); }

void AudioListener::OnEnable() {
    auto& v = Enabled();
    if (std::find(v.begin(), v.end(), this) != v.end()) return;
    if (!v.empty())
        Log::Warning("There are 2 audio listeners in the scene; \"{}\" waits while \"{}\" is active",
                     GetGameObject().GetName(), v.front()->GetGameObject().GetName());
    v.push_back(this);
    ApplyToDevice();
}

void AudioListener::OnDisable() { Leave(); }

void AudioListener::Leave() {
    auto& v = Enabled();
    // Both OnDisable and the destructor come through here, so a second call must do no harm: a
    // listener no longer listed erases nothing.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    ApplyToDevice();
}

void AudioListener::ApplyToDevice() { AudioDevice::SetMasterGain(GetActive() ? gVolume : 0.0f); }

}  // namespace engine
