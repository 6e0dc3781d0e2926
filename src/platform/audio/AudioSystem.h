#pragma once
// AudioSystem: brings the audio module up with the engine.
//
// Init opens the output (a windowed game asks for the default device; headless runs for the loopback,
// so sound timing follows the simulated clock), registers every built clip as the resource
// "Sounds/<Name>" (file <build assets>/sounds/<Name>.wav), and adds a per-frame system that advances
// the loopback by the frame's real (unscaled) time in the Render phase: sounds keep playing while the
// game is paused, as they would on a speaker. Sources call EnsureInit, so a run that never called
// Init still gets a loopback (headless) or the device (windowed). From the first Init on, the output
// follows the application: suspended in the background, resumed on return (AudioDevice::Suspend).
// Main thread only.
#include "platform/audio/AudioDevice.h"

namespace engine {

class AudioSystem {
public:
    static AudioOutput Init(AudioOutput wanted);
    static AudioOutput Init();  // loopback when the engine runs headless, else the default device
    static void EnsureInit();
    static void Shutdown();     // closes the output; the per-frame system is removed
    static bool IsInitialized();

    // "Sounds/<Name>" -> the clip built from assets/sounds/<Name>.json. Called by Init; idempotent.
    static void RegisterClipResources();
};

}  // namespace engine
