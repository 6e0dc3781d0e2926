/*
 * Plays clips through a pool of reusable source objects and keeps their loudness tied to the saved
 * volumes. The PlaySound overloads and PlayMusic work out pitch and gain and end in Launch, which
 * takes an idle source, records it in aliveSources and starts it. Update deactivates the ones that
 * have ended, and an inactive object is what TakeSource regards as free. Reapply walks the same
 * aliveSources list when a volume changes. Awake fills the table of hashes, so playing by hash
 * finds nothing before it has run.
 */
#include "game/services/AudioManager.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/TextHash.h"
#include "platform/core/Time.h"

#include "game/save/ISaveManager.h"

namespace nf {

namespace {
AudioManager* gInstance = nullptr;
constexpr int kPreparedSources = 2;

float Draw(glm::vec2 range) { return engine::Random::Range(range.x, range.y); }
}  // namespace

// A null database becomes an empty one, so the later uses of database need no null check; playing
// by hash then only logs a warning.
AudioManager::AudioManager(std::shared_ptr<AudioDatabase> db)
    : database(db ? std::move(db) : std::make_shared<AudioDatabase>()) {}

AudioManager::~AudioManager() {
    if (gInstance == this) gInstance = nullptr;
}

AudioManager* AudioManager::Instance() { return gInstance; }

void AudioManager::Awake() {
    if (gInstance && gInstance != this) {
        // Returns with isInstance still false, so OnDestroy of this duplicate leaves the real
        // instance alone.
        engine::Destroy(&GetGameObject());
        return;
    }
    gInstance = this;
    isInstance = true;
    engine::GameObject& root = GetGameObject();
    if (!root.GetTransform().GetParent()) engine::DontDestroyOnLoad(&root);
    for (int i = 0; i < kPreparedSources; ++i) {
        // Created inactive, which marks the object as free for TakeSource.
        engine::GameObject* obj = engine::GameObject::Create("audio source", nullptr, false);
        obj->AddComponent<engine::AudioSource>();
        engine::DontDestroyOnLoad(obj);
        pool.push_back(obj->Weak());
    }
    root.AddComponent<engine::AudioListener>();

    for (SoundContainer& c : database->sounds) {
        const int key = engine::TextHash(c.name);
        if (sounds.count(key)) {
            engine::Log::Error("Audio clip with the name {} has already been added. You should rename one of the "
                               "entries with this name.",
                               c.name);
            continue;
        }
        // The play time is kept in the database's own record, so it is reset here in case that
        // database was used before.
        c.lastTimePlayed = -1;
        // The map points into database->sounds. Adding or removing entries of that vector later
        // would leave these pointers dangling.
        sounds.emplace(key, &c);
    }
}

void AudioManager::Start() {
    // The save service hands its live record over with SetSave (before the first frame, or later); the
    // stored volumes are honoured as they are.
    if (!saveGiven) engine::Log::Info("Audio settings: no saved record given, using the defaults");
    database->Init();
}

void AudioManager::OnDestroy() {
    if (!isInstance) return;
    for (auto& ref : pool)
        if (engine::GameObject* obj = ref.Get()) engine::Destroy(obj);
    pool.clear();
    aliveSources.clear();
    if (gInstance == this) gInstance = nullptr;
}

void AudioManager::SetSave(std::shared_ptr<AudioSave> record) {
    if (!record) return;
    save = std::move(record);
    saveGiven = true;
    // The looping flag selects the group: false is one-shots, true is music.
    Reapply(false, save->soundVolume);
    Reapply(true, save->musicVolume);
}

int AudioManager::PooledSourceCount() const {
    return static_cast<int>(std::count_if(pool.begin(), pool.end(), [](const auto& r) { return r.Get() != nullptr; }));
}

// Returns the source of the first inactive pooled object after activating it, or makes a new
// active one when all are busy. The pool has no upper limit.
engine::AudioSource* AudioManager::TakeSource() {
    for (auto& ref : pool) {
        engine::GameObject* obj = ref.Get();
        if (obj && !obj->ActiveSelf()) {
            obj->SetActive(true);
            return obj->GetComponent<engine::AudioSource>();
        }
    }
    // Entries whose object is gone are dropped only here, just before the pool grows.
    pool.erase(std::remove_if(pool.begin(), pool.end(), [](const auto& r) { return r.Get() == nullptr; }), pool.end());
    engine::GameObject* obj = engine::GameObject::Create("audio source", nullptr, true);
    auto* src = obj->AddComponent<engine::AudioSource>();
    engine::DontDestroyOnLoad(obj);
    pool.push_back(obj->Weak());
    return src;
}

void AudioManager::Release(engine::AudioSource* source) {
    if (source && !source->GetGameObject().IsDestroyed()) source->GetGameObject().SetActive(false);
}

// gain is the volume to play at now; factor is what Reapply multiplies by a new volume later. With
// a sound volume of 0.8 and a plain clip played at 0.5, gain is 0.4 and factor 0.5; setting the
// sound volume to 0.2 then gives 0.1.
engine::AudioSource* AudioManager::Launch(const std::shared_ptr<engine::AudioClip>& clip, bool loop, float pitch,
                                         float gain, float factor) {
    engine::AudioSource* src = TakeSource();
    src->SetClip(clip);
    src->SetLoop(loop);
    src->SetPitch(pitch);
    src->SetVolume(gain);
    aliveSources.push_back({engine::WeakRef<engine::AudioSource>(src), factor});
    src->Play();
    return src;
}

engine::AudioSource* AudioManager::PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume, float pitch) {
    return Launch(clip, false, pitch, SoundVolume() * volume, volume);
}

engine::AudioSource* AudioManager::PlaySound(const AudioClipData& d, float volume, float pitch) {
    const float p = Draw(d.pitch) * pitch;
    const float gain = Draw(d.volume) * SoundVolume() * volume;
    // The remembered factor is a draw of its own, so a later volume change lands on a slightly different
    // level; kept, as the sounds were tuned with it.
    return Launch(d.audioClip, false, p, gain, Draw(d.volume));
}

engine::AudioSource* AudioManager::PlayMusic(const AudioClipData& d) {
    const float p = Draw(d.pitch);
    const float gain = Draw(d.volume) * MusicVolume();
    return Launch(d.audioClip, true, p, gain, Draw(d.volume));
}

engine::AudioSource* AudioManager::PlaySound(int hash, float volume, float pitch) {
    auto it = sounds.find(hash);
    if (it == sounds.end()) {
        engine::Log::Warning("There are no sound with hash {} in the AudioDatabase", hash);
        return nullptr;
    }
    SoundContainer& c = *it->second;
    const float now = engine::Time::RealtimeSinceStartup();
    // With a cooldown of 0.05 and a last play at 10.00, a call at 10.03 is refused and one at
    // 10.06 plays. A refused call does not change lastTimePlayed, so repeated requests cannot
    // extend the wait.
    if (c.cooldown != 0 && c.lastTimePlayed >= 0 && now - c.lastTimePlayed < c.cooldown) return nullptr;
    c.lastTimePlayed = now;
    return PlaySound(c.audioClip, volume, pitch);
}

void AudioManager::SetSoundVolume(float volume) {
    // Written to the shared live record, so its other holders see the new value as well.
    save->soundVolume = volume;
    Reapply(false, volume);
}

void AudioManager::SetMusicVolume(float volume) {
    save->musicVolume = volume;
    Reapply(true, volume);
}

void AudioManager::Reapply(bool looping, float volume) {
    for (AliveSource& a : aliveSources)
        if (engine::AudioSource* s = a.source.Get(); s && s->GetLoop() == looping) s->SetVolume(a.volume * volume);
}

void AudioManager::Update() {
    // Sources that ended go back to the pool. Runs every frame, paused or not.
    size_t kept = 0;
    // Compacts the list in place and in order: with A playing, B ended and C playing, C moves into
    // B's slot and the resize cuts the list to two. kept never passes i, so no unread entry is
    // overwritten.
    for (size_t i = 0; i < aliveSources.size(); ++i) {
        engine::AudioSource* s = aliveSources[i].source.Get();
        if (s && s->IsPlaying()) {
            aliveSources[kept++] = aliveSources[i];
            continue;
        }
        // s is null when the source was destroyed elsewhere; Release ignores it and the entry is
        // dropped.
        Release(s);
    }
    aliveSources.resize(kept);
}

}  // namespace nf
