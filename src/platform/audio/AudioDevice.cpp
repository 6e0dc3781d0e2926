// AudioDevice on OpenAL Soft, with the loopback and silent outputs.
//
// [SECTION] state
// [SECTION] opening and closing
// [SECTION] mixing (Advance)
// [SECTION] voices
#include "platform/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace engine {

const char* ToString(AudioOutput output) {
    switch (output) {
        case AudioOutput::Device: return "device";
        case AudioOutput::Loopback: return "loopback";
        case AudioOutput::Silent: return "silent";
    }
    return "?";
}

namespace {

// [SECTION] state

struct Voice {
    ALuint source = 0;              // OpenAL outputs
    ALuint bound = 0;               // the buffer attached to the source (kept over stop and rewind)
    // Not owned. ReleaseClip sets it to null in each voice that holds the clip, so no voice keeps
    // a pointer to a destroyed one.
    const AudioClip* clip = nullptr;
    float gain = 1, pitch = 1;
    bool loop = false;
    VoiceState state = VoiceState::Initial;  // silent output only (OpenAL keeps its own)
    double frame = 0;                        // silent output only: position in sample frames
};

// Lives for the whole process. Close empties the voices, buffers and handles, but masterGain,
// suspended, session and nextId carry over into the next Open. Because nextId runs on, an id from
// an earlier session does not at once name a new voice.
struct DeviceState {
    bool open = false;
    AudioOutput output = AudioOutput::Silent;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    uint64_t session = 0;  // bumped at every Open, so clips can tell a stale device copy
    std::unordered_map<VoiceId, Voice> voices;
    // Uploaded buffers by OpenAL name, with the clip each came from. Close uses the pointer to
    // zero the clip's deviceBuffer, so an entry must go before its clip does; ReleaseClip sees to
    // that.
    std::unordered_map<ALuint, const AudioClip*> buffers;
    VoiceId nextId = 1;
    double owedFrames = 0;
    int64_t mixedFrames = 0;
    std::vector<float> lastMix;
    float masterGain = 1;
    bool suspended = false;
    std::vector<VoiceId> suspendedVoices;  // paused by Suspend, resumed by Resume
    int64_t refusedVoices = 0;             // CreateVoice calls the library refused since Open
};

DeviceState& S() {
    static DeviceState s;
    return s;
}

// Picks the branch in the voice calls. It reads both open and output, so Open sets those before
// asking, and Close asks before it clears open.
bool UsesOpenAl() { return S().open && S().output != AudioOutput::Silent; }

// Returns null for 0, destroyed and stale ids, which is how the voice calls come to ignore them.
// The pointer stays good while other voices are added, but not after this voice is erased.
Voice* Find(VoiceId id) {
    auto it = S().voices.find(id);
    return it == S().voices.end() ? nullptr : &it->second;
}

// Reading the error also clears it. The name logged is where the error was noticed, which can be
// later than the call that raised it.
void CheckAl(const char* what) {
    ALenum e = alGetError();
    if (e != AL_NO_ERROR) Log::Warning("OpenAL error 0x{:x} in {}", static_cast<unsigned>(e), what);
}

// [SECTION] opening and closing

bool MakeContext(ALCdevice* device, const ALCint* attrs) {
    // S() takes over the device and context only when both steps succeed. On failure the state is
    // untouched, the half-made context is destroyed and the caller still has to close its device.
    ALCcontext* ctx = alcCreateContext(device, attrs);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        return false;
    }
    S().device = device;
    S().context = ctx;
    return true;
}

bool OpenDefault() {
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) return false;
    if (!MakeContext(dev, nullptr)) {
        alcCloseDevice(dev);
        return false;
    }
    return true;
}

bool OpenLoopback() {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto isSupported =
        reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !isSupported || !render) return false;
    ALCdevice* dev = openLoopback(nullptr);
    if (!dev) return false;
    if (!isSupported(dev, AudioDevice::kMixRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(dev);
        return false;
    }
    const ALCint attrs[] = {ALC_FREQUENCY, AudioDevice::kMixRate, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, 0};  // float: no dither, no clipping
    if (!MakeContext(dev, attrs)) {
        alcCloseDevice(dev);
        return false;
    }
    S().renderSamples = render;
    return true;
}

}  // namespace

AudioOutput AudioDevice::Open(AudioOutput wanted) {
    Close();
    DeviceState& s = S();
    AudioOutput got = wanted;
    // Each failed attempt rewrites got, and the next test picks it up: a wanted Device can drop to
    // Loopback here and on to Silent below, while a wanted Loopback skips the first test.
    if (got == AudioOutput::Device && !OpenDefault()) {
        Log::Warning("No audio device could be opened: the game runs without sound");
        got = AudioOutput::Loopback;
    }
    if (got == AudioOutput::Loopback && !OpenLoopback()) {
        Log::Warning("The audio loopback device is not available: sounds are timed but not mixed");
        got = AudioOutput::Silent;
    }
    s.open = true;
    s.output = got;
    s.session += 1;
    s.owedFrames = 0;
    s.mixedFrames = 0;
    s.refusedVoices = 0;
    s.lastMix.clear();
    if (UsesOpenAl()) {
        alDistanceModel(AL_NONE);  // a 2D game: every source sits on the listener
        alListenerf(AL_GAIN, s.masterGain);
        alGetError();
    }
    return got;
}

void AudioDevice::Close() {
    DeviceState& s = S();
    if (!s.open) return;
    if (UsesOpenAl()) {
        // Sources go before buffers, because OpenAL refuses to delete a buffer that is still
        // attached to a source.
        for (auto& [id, v] : s.voices) {
            alSourceStop(v.source);
            alDeleteSources(1, &v.source);
        }
        for (auto& [buf, clip] : s.buffers) {
            alDeleteBuffers(1, &buf);
            clip->deviceBuffer = 0;
        }
        alGetError();
        // The context has to stop being current before it is destroyed, and the device can be
        // closed only once its context is gone.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
        alcCloseDevice(s.device);
    }
    s.voices.clear();
    s.buffers.clear();
    s.suspendedVoices.clear();
    s.device = nullptr;
    s.context = nullptr;
    s.renderSamples = nullptr;
    s.open = false;
}

bool AudioDevice::IsOpen() { return S().open; }
AudioOutput AudioDevice::Output() { return S().output; }
uint64_t AudioDevice::Session() { return S().session; }

// [SECTION] mixing (Advance)

void AudioDevice::Advance(double seconds) {
    DeviceState& s = S();
    // The negated comparison turns NaN away along with zero and negative times.
    if (!s.open || s.output == AudioOutput::Device || !(seconds > 0)) return;
    s.owedFrames += seconds * kMixRate;
    // Only whole frames are mixed. For 1/64 s, 689.0625 frames are owed: 689 are mixed now and
    // 0.0625 waits for the next call.
    const int64_t frames = static_cast<int64_t>(std::floor(s.owedFrames));
    s.owedFrames -= static_cast<double>(frames);
    s.mixedFrames += frames;
    if (s.output == AudioOutput::Loopback) {
        s.lastMix.resize(static_cast<size_t>(frames) * 2);
        // Render in slices: OpenAL Soft mixes in its own update-sized steps either way.
        constexpr int64_t kSlice = 4096;
        for (int64_t done = 0; done < frames; done += kSlice) {
            const int64_t n = std::min(kSlice, frames - done);
            s.renderSamples(s.device, s.lastMix.data() + done * 2, static_cast<ALCsizei>(n));
        }
        return;
    }
    for (auto& [id, v] : s.voices) {  // silent: time the voices as the mixer would
        if (v.state != VoiceState::Playing || !v.clip) continue;
        const double length = static_cast<double>(v.clip->GetSamples());
        // Converts output frames into clip frames. 735 output frames at pitch 2 on a 22050 Hz clip
        // move it 735 x 2 x 22050 / 44100 = 735 clip frames.
        v.frame += static_cast<double>(frames) * v.pitch * v.clip->GetFrequency() / kMixRate;
        if (v.frame >= length) {
            // A loop keeps the overshoot: at frame 2500 of a 1000-frame clip it goes on from 500.
            // The length test sends an empty looping clip to Stopped, since fmod by zero gives
            // NaN.
            if (v.loop && length > 0) v.frame = std::fmod(v.frame, length);
            else { v.state = VoiceState::Stopped; v.frame = 0; }
        }
    }
}

// The silent output counts here too, although it mixes nothing.
int64_t AudioDevice::MixedFrames() { return S().mixedFrames; }
// A view into lastMix, good until the next Advance or Open changes the vector.
std::span<const float> AudioDevice::LastMix() { return S().lastMix; }

// [SECTION] voices

VoiceId AudioDevice::CreateVoice() {
    DeviceState& s = S();
    if (!s.open) return 0;
    Voice v;
    if (UsesOpenAl()) {
        // Clears any older error, so the test below speaks for alGenSources alone.
        alGetError();
        alGenSources(1, &v.source);
        if (alGetError() != AL_NO_ERROR) {
            // Said once per device: a caller that keeps asking (a sound a frame) must not fill the log.
            if (s.refusedVoices++ == 0)
                Log::Warning("OpenAL could not create another source ({} voices held); sounds go unheard",
                             s.voices.size());
            return 0;
        }
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(v.source, AL_POSITION, 0, 0, 0);
        alSourcef(v.source, AL_ROLLOFF_FACTOR, 0);
    }
    VoiceId id = s.nextId++;
    if (s.nextId == 0) s.nextId = 1;
    s.voices.emplace(id, v);
    return id;
}

void AudioDevice::DestroyVoice(VoiceId id) {
    Voice* v = Find(id);
    if (!v) return;
    if (UsesOpenAl()) {
        alSourceStop(v->source);
        alDeleteSources(1, &v->source);
        CheckAl("DestroyVoice");
    }
    S().voices.erase(id);
}

void AudioDevice::SetClip(VoiceId id, const AudioClip* clip) {
    Voice* v = Find(id);
    if (!v) return;
    v->clip = clip;
    v->state = VoiceState::Initial;
    v->frame = 0;
    if (!UsesOpenAl()) return;
    // A buffer can be changed only on a source that is initial or stopped. The rewind also brings
    // the source to AL_INITIAL, matching the state set above for the silent output.
    alSourceStop(v->source);
    alSourceRewind(v->source);
    ALuint buffer = 0;
    if (clip) {
        // The first voice to use a clip in this session uploads it; later ones share that buffer.
        // A buffer name from another session means nothing to the current context.
        if (clip->deviceBuffer == 0 || clip->deviceSession != S().session) {
            alGetError();
            alGenBuffers(1, &buffer);
            const PcmData& pcm = clip->GetPcm();
            alBufferData(buffer, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.samples.data(),
                         static_cast<ALsizei>(pcm.samples.size() * sizeof(int16_t)), pcm.sampleRate);
            if (alGetError() != AL_NO_ERROR) {
                Log::Warning("OpenAL refused the samples of clip \"{}\"", clip->GetName());
                alDeleteBuffers(1, &buffer);
                alGetError();
                // With no clip, Play returns early. The old buffer is detached too, and bound
                // follows it, or a later SetClip would misjudge what the source holds.
                v->clip = nullptr;
                alSourcei(v->source, AL_BUFFER, 0);
                v->bound = 0;
                return;
            }
            clip->deviceBuffer = buffer;
            clip->deviceSession = S().session;
            S().buffers[buffer] = clip;
        }
        buffer = clip->deviceBuffer;
    }
    // A voice replaying its clip (hit sounds, pick-ups) keeps the buffer it has: attaching one anew makes
    // the library allocate its buffer queue entry again.
    if (buffer == v->bound) return;
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
    v->bound = buffer;
    CheckAl("SetClip");
}

void AudioDevice::SetGain(VoiceId id, float gain) {
    Voice* v = Find(id);
    if (!v) return;
    // std::clamp passes NaN through, so non-finite values are caught first; positive infinity
    // becomes 0 here, not 1.
    v->gain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
    if (UsesOpenAl()) alSourcef(v->source, AL_GAIN, v->gain);
}

void AudioDevice::SetPitch(VoiceId id, float pitch) {
    Voice* v = Find(id);
    if (!v) return;
    v->pitch = std::isfinite(pitch) ? std::clamp(pitch, 1.0f / 64, 8.0f) : 1.0f;
    if (UsesOpenAl()) alSourcef(v->source, AL_PITCH, v->pitch);
}

void AudioDevice::SetLooping(VoiceId id, bool loop) {
    Voice* v = Find(id);
    if (!v) return;
    v->loop = loop;
    if (UsesOpenAl()) alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioDevice::Play(VoiceId id) {
    Voice* v = Find(id);
    if (!v || !v->clip) return;
    if (UsesOpenAl()) {
        // alSourcePlay on a source already playing would start it over, so the state is asked
        // first.
        ALint st = 0;
        alGetSourcei(v->source, AL_SOURCE_STATE, &st);
        if (st != AL_PLAYING) alSourcePlay(v->source);  // resumes a paused source, restarts a stopped one
        CheckAl("Play");
        return;
    }
    v->state = VoiceState::Playing;  // a stopped voice is already back at its start (or where SetTime put it)
}

void AudioDevice::Pause(VoiceId id) {
    Voice* v = Find(id);
    if (!v) return;
    if (UsesOpenAl()) {
        ALint st = 0;
        alGetSourcei(v->source, AL_SOURCE_STATE, &st);
        if (st == AL_PLAYING) alSourcePause(v->source);
        return;
    }
    if (v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void AudioDevice::Stop(VoiceId id) {
    Voice* v = Find(id);
    if (!v) return;
    if (UsesOpenAl()) {
        alSourceStop(v->source);
        return;
    }
    // An untouched voice stays Initial, just as alSourceStop leaves an initial source alone.
    if (v->state != VoiceState::Initial) v->state = VoiceState::Stopped;
    v->frame = 0;
}

VoiceState AudioDevice::State(VoiceId id) {
    Voice* v = Find(id);
    if (!v) return VoiceState::Stopped;
    if (!UsesOpenAl()) return v->state;
    ALint st = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &st);
    switch (st) {
        case AL_INITIAL: return VoiceState::Initial;
        case AL_PLAYING: return VoiceState::Playing;
        case AL_PAUSED: return VoiceState::Paused;
        default: return VoiceState::Stopped;
    }
}

float AudioDevice::GetTime(VoiceId id) {
    Voice* v = Find(id);
    if (!v || !v->clip) return 0;
    if (!UsesOpenAl()) return static_cast<float>(v->frame / v->clip->GetFrequency());
    ALfloat t = 0;
    alGetSourcef(v->source, AL_SEC_OFFSET, &t);
    return t;
}

void AudioDevice::SetTime(VoiceId id, float seconds) {
    Voice* v = Find(id);
    if (!v || !v->clip) return;
    const float length = v->clip->GetLength();
    if (!std::isfinite(seconds)) seconds = 0;
    // The last allowed position is one frame before the end, 44099/44100 s for a one-second 44100
    // Hz clip, because OpenAL rejects an offset at the end. The inner max keeps the upper bound
    // from going negative for an empty clip; std::clamp needs ordered bounds.
    seconds = std::clamp(seconds, 0.0f, std::max(0.0f, length - 1.0f / v->clip->GetFrequency()));
    if (!UsesOpenAl()) {
        v->frame = static_cast<double>(seconds) * v->clip->GetFrequency();
        return;
    }
    // On a source that is not playing or paused OpenAL keeps the offset for the next play.
    alSourcef(v->source, AL_SEC_OFFSET, seconds);
    CheckAl("SetTime");
}

int AudioDevice::VoiceCount() { return static_cast<int>(S().voices.size()); }
int64_t AudioDevice::RefusedVoices() { return S().refusedVoices; }

void AudioDevice::SetMasterGain(float gain) {
    S().masterGain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
    // While suspended the new gain is only stored; Resume applies it.
    if (UsesOpenAl()) alListenerf(AL_GAIN, S().suspended ? 0.0f : S().masterGain);
}

void AudioDevice::Suspend() {
    DeviceState& s = S();
    // A second call must not get further: it would clear the list while those voices are paused,
    // and Resume would then leave them so.
    if (s.suspended) return;
    s.suspended = true;
    s.suspendedVoices.clear();
    for (auto& [id, v] : s.voices) {
        if (State(id) != VoiceState::Playing) continue;
        Pause(id);
        s.suspendedVoices.push_back(id);
    }
    if (UsesOpenAl()) alListenerf(AL_GAIN, 0.0f);
}

void AudioDevice::Resume() {
    DeviceState& s = S();
    if (!s.suspended) return;
    s.suspended = false;
    // Ids may have gone stale by now; State reads those as Stopped, so they are passed over, as is
    // a voice stopped in the meantime.
    for (VoiceId id : s.suspendedVoices)
        if (State(id) == VoiceState::Paused) Play(id);
    s.suspendedVoices.clear();
    if (UsesOpenAl()) alListenerf(AL_GAIN, s.masterGain);
}

bool AudioDevice::IsSuspended() { return S().suspended; }

float AudioDevice::GetMasterGain() { return S().masterGain; }

void AudioDevice::ReleaseClip(const AudioClip& clip) {
    DeviceState& s = S();
    // Detach first: deleting a buffer still attached to a source fails. SetClip leaves the map's
    // entries in place, so calling it inside this loop doesn't disturb the iteration.
    for (auto& [id, v] : s.voices)
        if (v.clip == &clip) SetClip(id, nullptr);
    // In another session the same number may belong to a different clip's buffer, so only a copy
    // from this session is deleted.
    if (!UsesOpenAl() || clip.deviceBuffer == 0 || clip.deviceSession != s.session) return;
    ALuint buf = clip.deviceBuffer;
    alDeleteBuffers(1, &buf);
    CheckAl("ReleaseClip");
    s.buffers.erase(buf);
    clip.deviceBuffer = 0;
}

}  // namespace engine
