#pragma once
// AudioDatabase: the game's table of named sounds and its music track (authored data).
//
// AudioClipData is one clip with the ranges its volume factor and pitch are drawn from per play.
// SoundContainer names a clip record and limits how often it may play (cooldown in real seconds).
// The database is read from JSON by LoadFile (strict: a typo is an error naming file and place):
//   { "sounds": [ { "name": "Gem Pick Up", "cooldown": 0.05,
//                   "audioClip": { "clip": "Sounds/Gem", "volume": [0.9, 1], "pitch": [0.95, 1.05] } } ],
//     "music": { "name": "Music", "audioClip": { "clip": "Sounds/BGM" } } }
// Clips are resource paths, loaded when the database is read; a missing clip is a warning and leaves
// the record without a clip (it plays nothing).
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/audio/AudioClip.h"

namespace engine {
class DataNode;
}

namespace nf {

struct AudioClipData {
    std::shared_ptr<engine::AudioClip> audioClip;
    glm::vec2 volume{1, 1};  // minimum and maximum factor
    glm::vec2 pitch{1, 1};   // minimum and maximum
};

struct SoundContainer {
    std::string name;
    float cooldown = 0;  // seconds of real time between plays; 0 = none
    AudioClipData audioClip;
    float lastTimePlayed = -1;  // runtime, real time; -1 = never
    const std::string& Name() const { return name; }
};

struct SoundsContainer {
    float cooldown = 0;
    std::vector<AudioClipData> audioClips;
    float lastTimePlayed = -1;
};

class AudioDatabase {
public:
    std::vector<SoundContainer> sounds;
    SoundContainer music;

    std::vector<SoundContainer>& Sounds() { return sounds; }
    SoundContainer& Music() { return music; }
    void Init() { music.lastTimePlayed = -1; }

    // Throws engine::DataError naming the file and the place inside it.
    static std::shared_ptr<AudioDatabase> LoadFile(const std::string& path);
    // The authored database, assets/sounds/database/AudioDatabase.json; nullptr (error logged) when unusable.
    static std::shared_ptr<AudioDatabase> LoadDefault();

    static AudioClipData ReadClipData(const engine::DataNode& node);
    static SoundContainer ReadContainer(const engine::DataNode& node);
};

}  // namespace nf
