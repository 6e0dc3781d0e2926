#pragma once
// AudioSource: a component that plays one clip at a time.
//
// Clip, volume (0..1), pitch (speed and pitch together, 1/64..8), loop and mute are settings that
// apply at once, also while playing. Play starts from the beginning (or resumes a paused source);
// Pause keeps the position; Stop and a clip's natural end go back to the start. IsPlaying is true from
// Play until the clip ends (never for a looping one), Pause or Stop; on the headless loopback it flips
// on an exact frame. A disabled or inactive source does not play (a warning says so) and disabling
// one stops it. Sources are not positioned: the game is 2D and every sound is heard at the listener.
// What is heard is volume x the listener's volume (AudioListener.h); with no active listener nothing is.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    ~AudioSource() override;

    void SetClip(std::shared_ptr<AudioClip> clip);  // stops the source
    const std::shared_ptr<AudioClip>& GetClip() const { return clip; }
    void SetVolume(float volume);
    float GetVolume() const { return volume; }
    void SetPitch(float pitch);
    float GetPitch() const { return pitch; }
    void SetLoop(bool loop);
    bool GetLoop() const { return loop; }
    void SetMute(bool mute);
    bool GetMute() const { return mute; }

    void Play();
    void Pause();
    void UnPause();  // resumes only a paused source
    void Stop();
    void Rewind();   // back to the start, playing or not
    bool IsPlaying() const;
    bool IsPaused() const;
    float GetTime() const;  // seconds into the clip
    void SetTime(float seconds);

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    VoiceId Voice();  // the device voice, made (again) when needed
    void Release();
    void ApplyGain();

    std::shared_ptr<AudioClip> clip;
    float volume = 1, pitch = 1;
    bool loop = false, mute = false;
    VoiceId voice = 0;
    uint64_t session = 0;
};

}  // namespace engine
