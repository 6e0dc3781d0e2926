#pragma once
// AudioDevice: the one output of the game and the voices mixed into it (OpenAL Soft inside).
//
// Outputs:
//   Device   - the system's default device; OpenAL mixes on its own thread in wall-clock time.
//   Loopback - OpenAL's loopback device (ALC_SOFT_loopback): nothing reaches a speaker, and audio is
//              mixed only when Advance(seconds) asks for it. Headless runs use it, advanced once per
//              frame with the simulated frame time, so when a sound ends is a pure function of the
//              frames run ("is playing" is deterministic).
//   Silent   - no OpenAL at all: voices are timed by Advance like the loopback, nothing is mixed.
// Opening Device falls back to Loopback, and Loopback to Silent, each with a warning.
//
// Voices are what AudioSource components drive: a clip, gain, pitch, loop flag and a play state.
// Voice ids stay valid until destroyed or until the device closes; any call with a stale id, or
// with no device open, does nothing and reads as a stopped voice. No OpenAL type leaves this module.
// Main thread only.
#include <cstdint>
#include <span>

namespace engine {

class AudioClip;

enum class AudioOutput { Device, Loopback, Silent };
enum class VoiceState { Initial, Playing, Paused, Stopped };
using VoiceId = uint32_t;  // 0 = none

const char* ToString(AudioOutput output);

class AudioDevice {
public:
    static constexpr int kMixRate = 44100;

    static AudioOutput Open(AudioOutput wanted);  // closes a device already open; returns what was opened
    static void Close();                          // destroys every voice and device buffer
    static bool IsOpen();
    static AudioOutput Output();
    static uint64_t Session();  // changes at every Open: voices made before are gone

    // Mixes `seconds` of audio on the loopback (and times the silent voices); with a real device it
    // does nothing. Fractions of a sample frame are carried to the next call, so 60 calls of 1/60 s
    // mix exactly 44100 frames.
    static void Advance(double seconds);
    static int64_t MixedFrames();                  // frames mixed by Advance since Open
    static std::span<const float> LastMix();       // loopback only: the stereo frames of the last Advance (-1..1)

    static VoiceId CreateVoice();
    static void DestroyVoice(VoiceId id);
    static void SetClip(VoiceId id, const AudioClip* clip);  // stops the voice; nullptr = no clip
    static void SetGain(VoiceId id, float gain);             // clamped to 0..1
    static void SetPitch(VoiceId id, float pitch);           // clamped to 1/64..8
    static void SetLooping(VoiceId id, bool loop);
    static void Play(VoiceId id);   // from the start when initial or stopped, resumes when paused
    static void Pause(VoiceId id);  // only a playing voice pauses
    static void Stop(VoiceId id);   // back to the start
    static VoiceState State(VoiceId id);
    static float GetTime(VoiceId id);             // seconds into the clip
    static void SetTime(VoiceId id, float seconds); // keeps the play state
    static int VoiceCount();
    // Voices the library could not make since Open (it has only so many sources); the first refusal is
    // logged, the rest only counted.
    static int64_t RefusedVoices();

    static void SetMasterGain(float gain);  // listener gain, clamped to 0..1
    static float GetMasterGain();

    // The application in the background: every playing voice pauses and the output is silent (what
    // plays meanwhile is not heard). Resume plays on, from where they were, the voices Suspend paused
    // and that are still paused, and the output is heard again. Both are idempotent.
    static void Suspend();
    static void Resume();
    static bool IsSuspended();

    // Called by ~AudioClip: drops the device's copy of the clip.
    static void ReleaseClip(const AudioClip& clip);
};

}  // namespace engine
