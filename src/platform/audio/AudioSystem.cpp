/*
 * Connects the audio output to the engine: Init opens the device, then sets up sound loading, the
 * background handler and a per-frame tick. Each tick passes the frame's unscaled time to
 * AudioDevice::Advance, which moves a loopback or silent output on and returns at once for a real
 * device. Init may run again: it reopens the output but adds the tick and the handler only where
 * they are not yet in place. Shutdown takes out the tick before it closes the output.
 */
#include "platform/audio/AudioSystem.h"

#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"

namespace engine {

namespace {

class AudioFrameSystem final : public ISystem {
public:
    void Tick(FramePhase) override { AudioDevice::Advance(Time::UnscaledDeltaTime()); }
};

// Init and Shutdown must hand the engine the same object, and it has to outlive its registration.
AudioFrameSystem& FrameSystem() {
    static AudioFrameSystem s;
    return s;
}

bool gRegistered = false;

// A clip name is a plain file stem: the path never leaves the sounds folder whatever is asked for.
bool IsPlainName(std::string_view name) {
    // Dots and slashes fail the character test below, so neither ".." nor "a/b" gets through.
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

}  // namespace

AudioOutput AudioSystem::Init(AudioOutput wanted) {
    const AudioOutput got = AudioDevice::Open(wanted);
    Log::Info("Audio output: {}", ToString(got));
    AudioListener::ApplyToDevice();
    RegisterClipResources();
    // Stays true after Shutdown, which does not undo the subscription; a later Init must not
    // subscribe twice.
    static bool followsApplication = false;
    if (!followsApplication) {
        // A phone's game is not heard from the background; coming back, the music plays on.
        followsApplication = true;
        Application::OnBackgroundChanged().Subscribe([](bool inBackground) {
            if (inBackground) AudioDevice::Suspend();
            else AudioDevice::Resume();
        });
    }
    if (!gRegistered) {
        // After the renderer (order 0): the frame's sound goes out with its picture.
        Engine::Get().AddSystem(FramePhase::Render, &FrameSystem(), 1000);
        gRegistered = true;
    }
    return got;
}

AudioOutput AudioSystem::Init() {
    return Init(Engine::Get().Config().headless ? AudioOutput::Loopback : AudioOutput::Device);
}

void AudioSystem::EnsureInit() {
    if (!AudioDevice::IsOpen()) Init();
}

void AudioSystem::Shutdown() {
    if (gRegistered) {
        Engine::Get().RemoveSystem(&FrameSystem());
        gRegistered = false;
    }
    AudioDevice::Close();
}

bool AudioSystem::IsInitialized() { return AudioDevice::IsOpen(); }

void AudioSystem::RegisterClipResources() {
    Resources::RegisterPrefix<AudioClip>("Sounds/", [](std::string_view path) -> std::shared_ptr<AudioClip> {
        // "Sounds/hit" gives the name "hit" and the file sounds/hit.wav.
        std::string_view name = path.substr(std::string_view("Sounds/").size());
        if (!IsPlainName(name)) {
            Log::Warning("\"{}\" is not a sound name", path);
            return nullptr;
        }
        return AudioClip::LoadWavFile(Paths::BuildAsset("sounds/" + std::string(name) + ".wav"), std::string(name));
    });
}

}  // namespace engine
