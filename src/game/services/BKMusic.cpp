#include "game/services/BKMusic.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"

namespace nf {

namespace {
BKMusic* gInstance = nullptr;
constexpr float kNoClipLifetime = 1.0f;

float SoundVolume() { return engine::Prefs::GetFloat(BKMusic::kSoundPref, 1.0f); }
float MusicVolume() { return engine::Prefs::GetFloat(BKMusic::kMusicPref, 1.0f); }
}  // namespace

BKMusic::~BKMusic() {
    if (gInstance == this) gInstance = nullptr;
}

BKMusic* BKMusic::Instance() { return gInstance; }

void BKMusic::Awake() {
    gInstance = this;
    engine::GameObject& root = GetGameObject();
    if (!root.GetTransform().GetParent()) engine::DontDestroyOnLoad(&root);
    bgmSource = root.AddComponent<engine::AudioSource>();
    bgmSource->SetLoop(true);  // the background tune is made to loop seamlessly
}

void BKMusic::OnDestroy() {
    if (gInstance == this) gInstance = nullptr;
    bgmSource = nullptr;
    idleTemps.clear();
    playing.clear();
}

engine::AudioSource* BKMusic::PlaySound(std::string_view res) {
    auto clip = engine::Resources::Load<engine::AudioClip>(res);
    const float lifetime = clip ? clip->GetLength() : kNoClipLifetime;
    return PlayTemp(std::move(clip), lifetime);
}

engine::AudioSource* BKMusic::PlaySound(std::string_view res, float lifetime) {
    return PlayTemp(engine::Resources::Load<engine::AudioClip>(res), lifetime);
}

engine::AudioSource* BKMusic::PlayTemp(std::shared_ptr<engine::AudioClip> clip, float lifetime) {
    // A gone one-shot of the current scene is reused; those of an unloaded scene read empty and are dropped.
    TempSoundLifetime* temp = nullptr;
    // First a gone one that last played this clip: its voice still has the clip's buffer attached, and
    // attaching one allocates in the audio library (a hit sound plays many times a second). Each clip
    // keeps about as many one-shots as it plays at once; with kIdleBeforeReuse gone ones of other clips
    // lying idle, one of them is taken.
    for (size_t i = idleTemps.size(); i-- > 0 && !temp;) {
        auto* t = static_cast<TempSoundLifetime*>(idleTemps[i].Get());
        const bool usable = t && !t->GetGameObject().IsDestroyed() && !t->GetGameObject().ActiveSelf();
        if (usable && !(t->source && t->source->GetClip() == clip)) continue;
        idleTemps[i] = idleTemps.back();
        idleTemps.pop_back();
        if (usable) temp = t;
    }
    while (!temp && idleTemps.size() >= kIdleBeforeReuse) {
        temp = static_cast<TempSoundLifetime*>(idleTemps.back().Get());
        idleTemps.pop_back();
        if (temp && (temp->GetGameObject().IsDestroyed() || temp->GetGameObject().ActiveSelf())) temp = nullptr;
    }
    // Drop the entries of one-shots destroyed from outside (a scene unloaded, StopSounds).
    std::erase_if(playing, [](const engine::WeakRef<engine::Component>& r) {
        const engine::Component* c = r.Get();
        return !c || c->GetGameObject().IsDestroyed() || !c->GetGameObject().ActiveSelf();
    });
    if (!temp && playing.size() >= kMaxOneShots) {
        // As many play as may: the oldest gives way. Its clip likely is the new one (a hit among hits),
        // so its voice keeps the buffer attached.
        size_t oldest = 0;
        for (size_t i = 0; i < playing.size(); ++i) {
            auto* t = static_cast<TempSoundLifetime*>(playing[i].Get());
            if (t->source && t->source->GetClip() == clip) {
                oldest = i;
                break;
            }
        }
        temp = static_cast<TempSoundLifetime*>(playing[oldest].Get());
        playing.erase(playing.begin() + static_cast<std::ptrdiff_t>(oldest));
        temp->source->Stop();
    }
    if (temp) {
        temp->Restart(lifetime);
        temp->GetGameObject().SetActive(true);
    } else {
        engine::GameObject* obj = engine::GameObject::Create(kTempName);
        obj->SetTag(kTempTag);
        auto* src = obj->AddComponent<engine::AudioSource>();
        temp = obj->AddComponent<TempSoundLifetime>(lifetime);
        temp->owner = Weak();
        temp->source = src;
        ++made;
        if (playing.capacity() < kMaxOneShots) playing.reserve(kMaxOneShots);
        if (idleTemps.capacity() < kMaxOneShots + kIdleBeforeReuse) idleTemps.reserve(kMaxOneShots + kIdleBeforeReuse);
    }
    playing.push_back(temp->Weak());
    engine::AudioSource* src = temp->source;
    if (src->GetClip() != clip) src->SetClip(std::move(clip));
    src->SetVolume(SoundVolume());
    src->Play();
    return src;
}

void BKMusic::Recycle(TempSoundLifetime& temp) {
    temp.GetGameObject().SetActive(false);  // stops its source
    for (size_t i = 0; i < playing.size(); ++i)
        if (playing[i].Get() == &temp) {
            playing.erase(playing.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    idleTemps.push_back(temp.Weak());
}

void BKMusic::PlaySound(int num) {
    if (num < 0 || num >= static_cast<int>(btnSources.size()) || !btnSources[num]) {
        engine::Log::Warning("BKMusic has no button sound {}", num);
        return;
    }
    engine::AudioSource* s = btnSources[num];
    s->Stop();
    s->SetVolume(SoundVolume());
    s->SetMute(false);
    s->SetLoop(false);
    s->Play();
}

void BKMusic::PlayMusic(std::string_view res) {
    if (!bgmSource) return;
    bgmSource->Pause();
    bgmSource->Rewind();
    bgmSource->SetVolume(MusicVolume());
    bgmSource->SetMute(false);
    bgmSource->SetClip(engine::Resources::Load<engine::AudioClip>(res));
    bgmSource->Play();
    currentMusic = std::string(res);
    const auto& clip = bgmSource->GetClip();
    engine::Log::Info("播放音乐{}", clip ? clip->GetName() : std::string());
}

void BKMusic::PlayMusicIfChanged(std::string_view res) {
    if (bgmSource && res == currentMusic && bgmSource->IsPlaying()) return;
    PlayMusic(res);
}

void BKMusic::StopMusic() {
    if (!bgmSource) return;
    currentMusic.clear();
    bgmSource->Pause();
    bgmSource->Rewind();
    bgmSource->SetVolume(0);
    bgmSource->SetMute(true);
    bgmSource->Stop();
}

void BKMusic::StopSounds() {
    engine::Prefs::SetFloat(kSoundPref, 0);
    engine::Prefs::SetFloat(kMusicPref, 0);
    engine::Prefs::Save();
    for (engine::AudioSource* s : btnSources)
        if (s) s->Stop();
    for (engine::GameObject* obj : engine::GameObject::FindWithTag(kTempTag)) engine::Destroy(obj);
}

void BKMusic::OpenSounds() {
    engine::Prefs::SetFloat(kSoundPref, 1);
    engine::Prefs::SetFloat(kMusicPref, 1);
    engine::Prefs::Save();
}

TempSoundLifetime::TempSoundLifetime(float lifetime) { Restart(lifetime); }

void TempSoundLifetime::Restart(float lifetime) {
    due = static_cast<double>(engine::Time::RealtimeSinceStartup()) + static_cast<double>(lifetime);
}

// The clip played to its end, or never started (the device had no voice to give): nothing more is heard.
bool TempSoundLifetime::Ended() const {
    return source && source->GetClip() && !source->IsPlaying() && !source->IsPaused();
}

void TempSoundLifetime::Update() {
    if (static_cast<double>(engine::Time::RealtimeSinceStartup()) < due && !Ended()) return;
    auto* music = static_cast<BKMusic*>(owner.Get());
    if (music && source) {
        music->Recycle(*this);
    } else {
        engine::Destroy(&GetGameObject());
    }
}

}  // namespace nf
