#pragma once
// AudioManager: the game's audio service (IAudioManager), one for the whole run.
//
// It owns a pool of audio sources (objects named "audio source" that survive scene loads, two made up
// front, more on demand), the table of named sounds (by text hash of the database's names; a duplicate
// name is an error at creation and the first entry wins), an audio listener on its own object, and
// the two volumes of the saved record AudioSave ("Audio").
//   - Stored volumes are honoured at start: the record is read, never reset.
//   - A one-shot plays at SoundVolume x volume, music at MusicVolume; each playing source remembers its
//     own factor, so a volume change re-applies factor x new volume to what is playing (one-shots for
//     SoundVolume, looping tracks for MusicVolume).
//   - Every frame (paused or not) sources that have stopped go back to the pool.
//   - PlaySound(hash) plays the clip record of the sound with that hash, unless its cooldown (real
//     seconds since it last played) has not run out; an unknown hash is a warning and plays nothing.
// A second AudioManager destroys its own object at creation. The run's composition root (RunServices)
// registers it with GameController and hands it the save service's live record.
//
// Needs: a database (given at AddComponent), the engine's Resources for the clips. The saved record
// comes from the save service (SetSave); until one is given a record with the defaults is used.
#include <memory>
#include <unordered_map>
#include <vector>

#include "game/services/AudioDatabase.h"
#include "game/services/AudioSave.h"
#include "game/services/IAudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/WeakRef.h"

namespace engine {
class GameObject;
}

namespace nf {

class AudioManager : public engine::Component, public IAudioManager {
public:
    explicit AudioManager(std::shared_ptr<AudioDatabase> database);
    ~AudioManager() override;

    static AudioManager* Instance();

    AudioDatabase* GetAudioDatabase() override { return database.get(); }
    float SoundVolume() const override { return save->soundVolume; }
    void SetSoundVolume(float volume) override;
    float MusicVolume() const override { return save->musicVolume; }
    void SetMusicVolume(float volume) override;

    engine::AudioSource* PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume = 1,
                                   float pitch = 1) override;
    engine::AudioSource* PlaySound(int hash, float volume = 1, float pitch = 1) override;
    engine::AudioSource* PlaySound(const AudioClipData& clipData, float volume = 1, float pitch = 1) override;
    engine::AudioSource* PlayMusic(const AudioClipData& clipData) override;

    // The live saved record from the save service; its volumes apply at once.
    void SetSave(std::shared_ptr<AudioSave> record);
    const std::shared_ptr<AudioSave>& GetSave() const { return save; }

    int AliveSourceCount() const { return static_cast<int>(aliveSources.size()); }
    int PooledSourceCount() const;  // made so far, playing or idle

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct AliveSource {
        engine::WeakRef<engine::AudioSource> source;
        float volume;  // the factor the source was started with
    };
    engine::AudioSource* TakeSource();
    engine::AudioSource* Launch(const std::shared_ptr<engine::AudioClip>& clip, bool loop, float pitch, float gain,
                               float factor);
    void Reapply(bool looping, float volume);
    void Release(engine::AudioSource* source);

    std::shared_ptr<AudioDatabase> database;
    std::shared_ptr<AudioSave> save = std::make_shared<AudioSave>();
    bool saveGiven = false;
    bool isInstance = false;
    std::vector<engine::WeakRef<engine::GameObject>> pool;
    std::vector<AliveSource> aliveSources;
    std::unordered_map<int, SoundContainer*> sounds;
};

}  // namespace nf
