#pragma once
// AudioListener: the ears of the game. One is active at a time: the first one enabled. A second one
// logs a warning and waits; it takes over when the first is disabled or destroyed. The listener volume
// (0..1, default 1, class-wide) scales everything heard; with no enabled listener nothing is heard
// (sources still play and keep time).
#include "platform/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    ~AudioListener() override;
    static void SetVolume(float volume);
    static float GetVolume();
    static AudioListener* GetActive();
    // Sets the device's master gain from the listeners (AudioSystem calls it when the output opens).
    static void ApplyToDevice();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Leave();
};

}  // namespace engine
