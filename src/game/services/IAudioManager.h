#pragma once
// IAudioManager: the game's audio service as the rest of the game reaches it (GameController holds it).
//
// SoundVolume / MusicVolume are the saved settings (0 = switched off; the settings and pause windows
// set 0 or 1); setting one re-applies it at once to the one-shots (sound) or the looping tracks
// (music) already playing. Every Play* returns the playing source, or nullptr when nothing started;
// the source belongs to the service and goes back to its pool when it stops, so callers must not keep
// it past the frame (hold a WeakRef if they must).
#include <memory>

#include "game/services/AudioDatabase.h"
#include "platform/audio/AudioClip.h"

namespace engine {
class AudioSource;
}

namespace nf {

class IAudioManager {
public:
    virtual ~IAudioManager() = default;

    virtual AudioDatabase* GetAudioDatabase() = 0;
    virtual float SoundVolume() const = 0;
    virtual void SetSoundVolume(float volume) = 0;
    virtual float MusicVolume() const = 0;
    virtual void SetMusicVolume(float volume) = 0;

    virtual engine::AudioSource* PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume = 1,
                                           float pitch = 1) = 0;
    // The clip record of the database's sound with that text hash, within its cooldown.
    virtual engine::AudioSource* PlaySound(int hash, float volume = 1, float pitch = 1) = 0;
    virtual engine::AudioSource* PlaySound(const AudioClipData& clipData, float volume = 1, float pitch = 1) = 0;
    virtual engine::AudioSource* PlayMusic(const AudioClipData& clipData) = 0;
};

}  // namespace nf
