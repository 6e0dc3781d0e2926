#pragma once
// AudioListener: the ears of the game. One is active at a time: the first enabled one; a second logs
// a warning and is ignored until the first goes. The listener's volume (0..1, default 1, class-wide)
// scales everything heard; with no active listener nothing is heard (sources still play and time).
#include "platform/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    ~AudioListener() override;
    static void SetVolume(float volume);
    static float GetVolume();
    static AudioListener* GetActive();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Apply();
};

}  // namespace engine
