/*
 * Plays music on one looping source and one-shots on temporary objects that are reused. Both
 * PlaySound overloads taking a path end in PlayTemp, which picks or makes an object, sets its
 * deadline and lists it in playing. Its TempSoundLifetime checks the deadline and the clip in
 * Update, then calls Recycle, which deactivates the object and moves it to idleTemps. Awake must
 * have run before music can play, since it creates the source. Volumes come from the preferences
 * at the moment of each play.
 */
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
    // Compared first because a newer player may already have taken over as the instance.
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
    // Attaching a clip to a voice allocates in the audio library, so a one-shot keeps the clip it last
    // played and is taken again by that clip first. In order: a gone one of this clip; a new one, while
    // fewer than kMaxOneShots + kIdleBeforeReuse exist and fewer than kMaxOneShots play; the oldest of this
    // clip still playing (a hit among hits: the cut is not heard); a gone one of another clip; the oldest
    // playing. Gone ones of an unloaded scene read empty and are dropped.
    auto live = [](const engine::WeakRef<engine::Component>& r) -> TempSoundLifetime* {
        auto* t = static_cast<TempSoundLifetime*>(r.Get());
        return t && !t->GetGameObject().IsDestroyed() ? t : nullptr;
    };
    auto plays = [&clip](const TempSoundLifetime* t) { return t->source && t->source->GetClip() == clip; };
    // Drops idle entries that are destroyed or have been activated again, so what remains can be
    // taken without further checks.
    std::erase_if(idleTemps, [&](const engine::WeakRef<engine::Component>& r) {
        const TempSoundLifetime* t = live(r);
        return !t || t->GetGameObject().ActiveSelf();
    });
    std::erase_if(playing, [&](const engine::WeakRef<engine::Component>& r) {
        const TempSoundLifetime* t = live(r);
        return !t || !t->GetGameObject().ActiveSelf();
    });
    // Objects that went with their scene no longer count towards the limit. If 20 were made and
    // both lists are now empty, made falls to 0 and new ones may be created.
    made = std::min(made, static_cast<int>(idleTemps.size() + playing.size()));

    TempSoundLifetime* temp = nullptr;
    auto takeFrom = [&temp](std::vector<engine::WeakRef<engine::Component>>& list, size_t i) {
        temp = static_cast<TempSoundLifetime*>(list[i].Get());
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    };
    for (size_t i = idleTemps.size(); i-- > 0 && !temp;)
        if (plays(static_cast<TempSoundLifetime*>(idleTemps[i].Get()))) takeFrom(idleTemps, i);
    // The limits are 48 objects in all and 32 playing. With 10 playing and 38 idle no more are
    // made; with 32 playing and 8 idle none either, although only 40 exist.
    const bool mayMake = made < static_cast<int>(kMaxOneShots + kIdleBeforeReuse) && playing.size() < kMaxOneShots;
    if (!temp && !mayMake) {
        // Searched from the front because playing is ordered oldest first.
        for (size_t i = 0; i < playing.size() && !temp; ++i)
            if (plays(static_cast<TempSoundLifetime*>(playing[i].Get()))) takeFrom(playing, i);
        if (!temp && !idleTemps.empty()) takeFrom(idleTemps, idleTemps.size() - 1);
        // One is sure to be found by now: without mayMake, either 32 are playing or made is at
        // least 48, and made never exceeds the two lists together. The branch that creates an
        // object is therefore reached only when mayMake is true.
        if (!temp && !playing.empty()) takeFrom(playing, 0);
    }
    if (temp) {
        // The one taken may still be sounding, so it is cut off before it is started again.
        if (temp->source) temp->source->Stop();
        temp->Restart(lifetime);
        temp->GetGameObject().SetActive(true);
    } else {
        engine::GameObject* obj = engine::GameObject::Create(kTempName);
        obj->SetTag(kTempTag);
        auto* src = obj->AddComponent<engine::AudioSource>();
        temp = obj->AddComponent<TempSoundLifetime>(lifetime);
        // Lets the object find its way back to Recycle; a weak reference, as the player may be
        // gone first.
        temp->owner = Weak();
        temp->source = src;
        ++made;
        // Room for the full limits is reserved here, so the later push_back calls need not
        // allocate.
        playing.reserve(kMaxOneShots + 1);
        idleTemps.reserve(kMaxOneShots + kIdleBeforeReuse + 1);
    }
    // Added at the end even when it was taken from the middle of playing, which keeps the list
    // oldest first.
    playing.push_back(temp->Weak());
    engine::AudioSource* src = temp->source;
    // The clip may be moved away here, and plays refers to it, so that lambda must not be used
    // below this point.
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
    // Added at the back, where PlayTemp starts its search, so the most recently ended object is
    // reused first.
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
    // A path without a clip still replaces the old track, and currentMusic still takes the new
    // path.
    bgmSource->SetClip(engine::Resources::Load<engine::AudioClip>(res));
    bgmSource->Play();
    currentMusic = std::string(res);
    const auto& clip = bgmSource->GetClip();
    engine::Log::Info("播放音乐{}", clip ? clip->GetName() : std::string());
}

void BKMusic::PlayMusicIfChanged(std::string_view res) {
    // IsPlaying is checked as well, so a tune that is remembered but no longer sounding is started
    // again.
    if (bgmSource && res == currentMusic && bgmSource->IsPlaying()) return;
    PlayMusic(res);
}

void BKMusic::StopMusic() {
    if (!bgmSource) return;
    // Forgetting the name makes PlayMusicIfChanged start the same tune afresh. The mute and zero
    // volume set below are undone by PlayMusic.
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
    // The lists are not touched here; PlayTemp drops the destroyed entries and lowers made at its
    // next call.
    for (engine::GameObject* obj : engine::GameObject::FindWithTag(kTempTag)) engine::Destroy(obj);
}

void BKMusic::OpenSounds() {
    engine::Prefs::SetFloat(kSoundPref, 1);
    engine::Prefs::SetFloat(kMusicPref, 1);
    engine::Prefs::Save();
}

TempSoundLifetime::TempSoundLifetime(float lifetime) { Restart(lifetime); }

void TempSoundLifetime::Restart(float lifetime) {
    // Counted from now, so a reused object gets its full lifetime whatever was left of the old
    // one.
    due = static_cast<double>(engine::Time::RealtimeSinceStartup()) + static_cast<double>(lifetime);
}

// The clip played to its end, or never started (the device had no voice to give): nothing more is heard.
bool TempSoundLifetime::Ended() const {
    // A source without a clip never counts as ended and stays until its deadline; a paused one
    // likewise.
    return source && source->GetClip() && !source->IsPlaying() && !source->IsPaused();
}

void TempSoundLifetime::Update() {
    if (static_cast<double>(engine::Time::RealtimeSinceStartup()) < due && !Ended()) return;
    // With the player gone there is no list to return to, so the object destroys itself.
    auto* music = static_cast<BKMusic*>(owner.Get());
    if (music && source) {
        music->Recycle(*this);
    } else {
        engine::Destroy(&GetGameObject());
    }
}

}  // namespace nf
