#pragma once
// AudioSave: the game's own sound settings, the saved record under the key "Audio".
//
// Saved fields, in this order: soundVolume (float, default 1), musicVolume (float, default 1). The
// fields are the saved state, so Flush has nothing to copy. Records are live objects shared by every
// holder (the save service hands out one per key).
#include "game/save/ISave.h"

namespace nf {

class AudioSave : public SaveRecord<AudioSave> {
public:
    static constexpr const char* kKey = "Audio";

    template <class V>
    void Describe(V& v) {  // the saved fields, in file order
        v("soundVolume", soundVolume);
        v("musicVolume", musicVolume);
    }

    float soundVolume = 1;
    float musicVolume = 1;

    float SoundVolume() const { return soundVolume; }
    void SetSoundVolume(float v) { soundVolume = v; }
    float MusicVolume() const { return musicVolume; }
    void SetMusicVolume(float v) { musicVolume = v; }
};

}  // namespace nf
