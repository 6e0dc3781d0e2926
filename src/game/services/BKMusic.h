#pragma once
// BKMusic: the sound player every audible sound of the game goes through, by resource path
// ("Sounds/Hit", "Sounds/BGM"). One for the whole run; the last one created is the instance.
//
// Volumes are the shell's preferences "GameSoundValue" (one-shots) and "GameMusicValue" (music), both
// 1 when never set, read at each play. What the player stored is honoured at start: creating the player
// does not reset them.
//   - PlaySound(res): an object "SoundTempObj" (tag "TempSounds") with its own source plays the clip
//     once; sounds overlap freely. The object goes (is deactivated) when the clip's length has passed in
//     real time, paused or not, so long clips are heard to the end and paused games do not pile objects
//     up (a path without a clip plays nothing and its object goes after 1 s). Gone objects are kept and
//     reused by later one-shots - hits and pick-ups play dozens a second at the enemy cap, and a frame
//     should not allocate for them; the kept objects belong to the scene they were made in and go with it.
//     A one-shot whose clip has ended (or that got no voice from the device) goes at once: what it held is
//     free for the next sound.
//   - At most kMaxOneShots one-shots play at once and at most kMaxOneShots + kIdleBeforeReuse are made.
//     Past that, one more takes over the oldest one playing its own clip (a hit among hits: the cut is not
//     heard), else a gone one of another clip, else the oldest playing. The device has only so many
//     voices to give - the one-shots, the music and the buttons must never run it dry - and attaching a
//     clip to a voice allocates, so one-shots stay with their clip where they can.
//   - PlayMusic(res): the one music source (looping) switches to that clip from its start; the previous
//     track stops.
// The music source lives on the player's own object and survives scene loads with it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/WeakRef.h"

namespace nf {

class BKMusic : public engine::Component {
public:
    static constexpr const char* kSoundPref = "GameSoundValue";
    static constexpr const char* kMusicPref = "GameMusicValue";
    static constexpr const char* kTempName = "SoundTempObj";
    static constexpr const char* kTempTag = "TempSounds";

    ~BKMusic() override;
    static BKMusic* Instance();

    // Returns the temporary sound's source (owned by its object; valid until the sound has gone, after
    // which a later one-shot may reuse it).
    engine::AudioSource* PlaySound(std::string_view res);
    // As PlaySound, but the object goes after `lifetime` real seconds (or sooner, when the clip ends).
    engine::AudioSource* PlaySound(std::string_view res, float lifetime);
    // Replays one of the button sources from its start at the sound volume.
    void PlaySound(int num);
    void PlayMusic(std::string_view res);
    // As PlayMusic, unless that tune is already the one playing: it then goes on where it is, so going
    // from the menu into a stage with the menu's tune (and back) does not restart it.
    void PlayMusicIfChanged(std::string_view res);
    const std::string& CurrentMusic() const { return currentMusic; }
    void StopMusic();
    // Both shell volumes to 0 (and every temporary sound and button source stopped) / back to 1; saved.
    void StopSounds();
    void OpenSounds();

    engine::AudioSource* BgmSource() const { return bgmSource; }
    std::vector<engine::AudioSource*> btnSources;

    static constexpr size_t kMaxOneShots = 32;
    // Gone one-shots of other clips kept before one of them is taken instead of making one more.
    static constexpr size_t kIdleBeforeReuse = 16;
    // One-shots playing now / made so far (playing or kept for reuse).
    int PlayingOneShots() const { return static_cast<int>(playing.size()); }
    int OneShotsMade() const { return made; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class TempSoundLifetime;
    engine::AudioSource* PlayTemp(std::shared_ptr<engine::AudioClip> clip, float lifetime);
    void Recycle(class TempSoundLifetime& temp);
    engine::AudioSource* bgmSource = nullptr;
    std::string currentMusic;  // the resource PlayMusic last started; empty once stopped
    std::vector<engine::WeakRef<engine::Component>> idleTemps;  // gone one-shots' TempSoundLifetime, to reuse
    std::vector<engine::WeakRef<engine::Component>> playing;    // one-shots out now, oldest first
    int made = 0;
};

// Ends its one-shot once `lifetime` seconds of real time have passed since it was (re)started: hands the
// object back to the BKMusic that made it, or destroys it when there is none.
class TempSoundLifetime : public engine::Component {
public:
    explicit TempSoundLifetime(float lifetime);
    void Restart(float lifetime);

protected:
    void Update() override;

private:
    friend class BKMusic;
    bool Ended() const;
    double due;
    engine::WeakRef<engine::Component> owner;  // the BKMusic
    engine::AudioSource* source = nullptr;
};

}  // namespace nf
