/*
 * Holds the settings of one sound and mirrors them onto a device voice that is made only when Play
 * or SetTime first needs it. The members here are the lasting copy: setters store the value and
 * pass it on if a voice exists, and Voice() replays them all onto a new one. The session number
 * saved beside the voice id tells whether that voice belongs to the output now open.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

AudioSource::~AudioSource() { Release(); }

VoiceId AudioSource::Voice() {
    AudioSystem::EnsureInit();
    // After the output was reopened the old id is worthless, so a new voice is made. It starts at
    // the beginning and not playing, whatever the old one did.
    if (voice != 0 && session == AudioDevice::Session()) return voice;
    voice = AudioDevice::CreateVoice();
    session = AudioDevice::Session();
    if (voice == 0) return 0;
    AudioDevice::SetClip(voice, clip.get());
    AudioDevice::SetPitch(voice, pitch);
    AudioDevice::SetLooping(voice, loop);
    ApplyGain();
    return voice;
}

void AudioSource::Release() {
    if (voice != 0 && session == AudioDevice::Session()) AudioDevice::DestroyVoice(voice);
    voice = 0;
}

void AudioSource::ApplyGain() {
    // Muting changes only the gain sent to the device: volume keeps its value for unmuting, and
    // the sound keeps its time.
    if (voice != 0) AudioDevice::SetGain(voice, mute ? 0.0f : volume);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) {
    clip = std::move(c);
    // The device holds a plain pointer, so it is given the new clip while this source's shared
    // pointer keeps that clip alive.
    if (voice != 0 && session == AudioDevice::Session()) AudioDevice::SetClip(voice, clip.get());
}

void AudioSource::SetVolume(float v) {
    volume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    ApplyGain();
}

void AudioSource::SetPitch(float p) {
    // Kept without the range limit, which the device applies: a pitch of 20 is reported back as 20
    // but plays at 8.
    pitch = std::isfinite(p) ? p : 1.0f;
    if (voice != 0) AudioDevice::SetPitch(voice, pitch);
}

void AudioSource::SetLoop(bool l) {
    loop = l;
    if (voice != 0) AudioDevice::SetLooping(voice, loop);
}

void AudioSource::SetMute(bool m) {
    mute = m;
    ApplyGain();
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source (\"{}\")", GetGameObject().GetName());
        return;
    }
    if (!clip) return;  // nothing to hear; a missing resource was already reported by its loader
    VoiceId v = Voice();
    if (v == 0) return;
    if (!AudioListener::GetActive()) {
        static bool warned = false;
        if (!warned) Log::Warning("A sound plays but no audio listener is active: nothing is heard");
        warned = true;
    }
    // The device's Play ignores a playing voice and resumes a paused one, so both are stopped
    // first to start over. A voice in another state is left as it is, which keeps a position
    // chosen with SetTime before Play.
    if (AudioDevice::State(v) == VoiceState::Playing || AudioDevice::State(v) == VoiceState::Paused) AudioDevice::Stop(v);
    AudioDevice::Play(v);
}

void AudioSource::Pause() {
    if (voice != 0) AudioDevice::Pause(voice);
}

void AudioSource::UnPause() {
    if (voice != 0 && IsPaused() && IsActiveAndEnabled()) AudioDevice::Play(voice);
}

void AudioSource::Stop() {
    if (voice != 0) AudioDevice::Stop(voice);
}

void AudioSource::Rewind() { SetTime(0); }

bool AudioSource::IsPlaying() const {
    return voice != 0 && session == AudioDevice::Session() && AudioDevice::State(voice) == VoiceState::Playing;
}

bool AudioSource::IsPaused() const {
    return voice != 0 && session == AudioDevice::Session() && AudioDevice::State(voice) == VoiceState::Paused;
}

float AudioSource::GetTime() const {
    return voice != 0 && session == AudioDevice::Session() ? AudioDevice::GetTime(voice) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (!clip) return;
    // Makes the voice if needed, so a position can be set before the first Play.
    VoiceId v = Voice();
    if (v != 0) AudioDevice::SetTime(v, seconds);
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Release(); }

}  // namespace engine
