#include "game/services/BKMusic.h"

#include <algorithm>
#include <vector>

#include "platform/audio/AudioFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"

using namespace engine;
using nf::BKMusic;

namespace {

class BKMusicTest : public nftest::AudioFixture {
protected:
    BKMusic* MakePlayer() {
        GameObject* obj = GameObject::Create("BKMusic");
        return obj->AddComponent<BKMusic>();
    }
    static size_t TempSounds() { return GameObject::FindWithTag(BKMusic::kTempTag).size(); }
};

}  // namespace

TEST_F(BKMusicTest, VolumesComeFromTheShellPreferencesAndSurviveARestart) {
    struct Case { bool stored; float sound; float music; };
    // The case with nothing stored must come first, since the later ones leave values in the
    // preferences. It expects the default of 1 for both; the last shows that a stored 0 is kept
    // and not taken for a missing value.
    const Case cases[] = {{false, 1, 1}, {true, 0.3f, 0.6f}, {true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sound " << c.sound << " music " << c.music);
        if (c.stored) {
            Prefs::SetFloat(BKMusic::kSoundPref, c.sound);
            Prefs::SetFloat(BKMusic::kMusicPref, c.music);
            Prefs::Save();
            Prefs::Reload();  // as after a restart
        }
        BKMusic* player = MakePlayer();
        EXPECT_EQ(BKMusic::Instance(), player);
        EXPECT_FLOAT_EQ(Prefs::GetFloat(BKMusic::kSoundPref, 1), c.sound) << "creation keeps what was stored";
        AudioSource* shot = player->PlaySound("Sounds/Hit");
        EXPECT_FLOAT_EQ(shot->GetVolume(), c.sound);
        player->PlayMusic("Sounds/BGM");
        EXPECT_FLOAT_EQ(player->BgmSource()->GetVolume(), c.music);
        // The player has to be gone before the next round creates one and expects it to be the
        // instance.
        Destroy(&player->GetGameObject());
        Frames(1);
    }
}

TEST_F(BKMusicTest, OneShotsLastTheirClipsLengthInRealTimeEvenWhilePaused) {
    BKMusic* player = MakePlayer();
    Time::SetTimeScale(0);
    AudioSource* longOne = player->PlaySound("Sounds/TestLong");  // 3 s: heard to the end, not cut at 1 s
    player->PlaySound("Sounds/Hit");
    GameObject* obj = &longOne->GetGameObject();
    EXPECT_EQ(obj->GetName(), BKMusic::kTempName);
    EXPECT_EQ(TempSounds(), 2u);
    // 60 frames make 1 s. With the 119 below that is 179, one short of the 180 that 3 s take, and
    // two more pass the end.
    Frames(60);
    EXPECT_EQ(TempSounds(), 1u) << "the hit has gone";
    EXPECT_TRUE(longOne->IsPlaying()) << "still playing after 1 s";
    Frames(119);
    EXPECT_EQ(TempSounds(), 1u);
    Frames(2);
    EXPECT_EQ(TempSounds(), 0u) << "gone once its 3 s have passed, though the game is paused";
    Time::SetTimeScale(1);

    // A path without a clip: nothing plays, the object still goes after 1 s.
    AudioSource* none = player->PlaySound("Sounds/NoSuchSound");
    // Even without a clip a source is returned, so the caller needs no null check.
    EXPECT_FALSE(none->IsPlaying());
    Frames(59);
    EXPECT_EQ(TempSounds(), 1u);
    Frames(2);
    EXPECT_EQ(TempSounds(), 0u);
}

// A gone one-shot is taken again by the clip it played (its voice keeps the clip's buffer); another clip
// gets a new one while few lie idle.
TEST_F(BKMusicTest, GoneOneShotsAreTakenAgainByTheirOwnClip) {
    BKMusic* player = MakePlayer();
    AudioSource* firstHit = player->PlaySound("Sounds/Hit");
    AudioSource* firstLong = player->PlaySound("Sounds/TestLong");
    Frames(240);  // both gone
    ASSERT_EQ(TempSounds(), 0u);
    AudioSource* hit = player->PlaySound("Sounds/Hit");
    EXPECT_EQ(hit, firstHit);
    AudioSource* longOne = player->PlaySound("Sounds/TestLong");
    EXPECT_EQ(longOne, firstLong);
    AudioSource* secondHit = player->PlaySound("Sounds/Hit");  // the first still plays: a new one
    EXPECT_NE(secondHit, firstHit);
    EXPECT_NE(secondHit, firstLong);
    EXPECT_TRUE(secondHit->IsPlaying());
}

TEST_F(BKMusicTest, PlayMusicReplacesTheTrackFromItsStart) {
    BKMusic* player = MakePlayer();
    player->PlayMusic("Sounds/TestLong");
    Frames(30);
    AudioSource* bgm = player->BgmSource();
    EXPECT_TRUE(bgm->IsPlaying());
    // 30 frames are about 0.5 s of play, enough to show below that the new track starts over near
    // 0.
    EXPECT_GT(bgm->GetTime(), 0.4f);
    const int voices = AudioDevice::VoiceCount();

    player->PlayMusic("Sounds/TestHalf");
    EXPECT_EQ(bgm->GetClip()->GetName(), "TestHalf");
    EXPECT_LT(bgm->GetTime(), 0.05f);
    EXPECT_TRUE(bgm->IsPlaying());
    EXPECT_TRUE(bgm->GetLoop());
    EXPECT_EQ(AudioDevice::VoiceCount(), voices) << "one music source, reused";
    // Two seconds are several times the half-second clip, so it can only still be playing if it
    // loops.
    Frames(120);
    EXPECT_TRUE(bgm->IsPlaying()) << "music loops";

    player->StopMusic();
    EXPECT_FALSE(bgm->IsPlaying());
    player->PlayMusic("Sounds/TestHalf");
    EXPECT_FALSE(bgm->GetMute()) << "playing again unmutes";
    EXPECT_TRUE(bgm->IsPlaying());
}

// Both calls act on music as well as sound, and save at once. Reload drops whatever was only in
// memory.
TEST_F(BKMusicTest, StopAndOpenSoundsSetAndSaveBothVolumes) {
    BKMusic* player = MakePlayer();
    player->PlaySound("Sounds/TestLong");
    player->StopSounds();
    Frames(1);
    EXPECT_EQ(TempSounds(), 0u);
    Prefs::Reload();
    // The fallback is the opposite of the expected value, here and after OpenSounds, so a missing
    // key would fail the check.
    EXPECT_FLOAT_EQ(Prefs::GetFloat(BKMusic::kSoundPref, 1), 0);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(BKMusic::kMusicPref, 1), 0);
    player->OpenSounds();
    Prefs::Reload();
    EXPECT_FLOAT_EQ(Prefs::GetFloat(BKMusic::kSoundPref, 0), 1);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(BKMusic::kMusicPref, 0), 1);
}

// A stage with a tune of its own switches to it; going back to a tune that already plays (the menu's tune
// through a stage that has none of its own) goes on where it is instead of starting over.
TEST_F(BKMusicTest, TheSameTuneGoesOnAndAnotherSwitches) {
    BKMusic* player = MakePlayer();
    player->PlayMusic("Sounds/TestLong");
    EXPECT_EQ(player->CurrentMusic(), "Sounds/TestLong");
    Frames(30);
    const double played = player->BgmSource()->GetTime();
    ASSERT_GT(played, 0.2);
    player->PlayMusicIfChanged("Sounds/TestLong");
    EXPECT_GE(player->BgmSource()->GetTime(), played) << "not started over";
    player->PlayMusicIfChanged("Sounds/BGM");
    EXPECT_EQ(player->CurrentMusic(), "Sounds/BGM");
    EXPECT_LT(player->BgmSource()->GetTime(), played) << "the other tune from its start";
    EXPECT_TRUE(player->BgmSource()->IsPlaying());
    player->StopMusic();
    EXPECT_EQ(player->CurrentMusic(), "");
    player->PlayMusicIfChanged("Sounds/BGM");
    EXPECT_TRUE(player->BgmSource()->IsPlaying()) << "a stopped tune starts again";
}

// The enemy cap plays hits, pick-ups and long sounds by the dozen each frame for as long as the run lasts:
// the one-shots must keep to a fixed number of device voices (the library has only so many sources, and
// the music and the buttons need theirs), and those that have ended give theirs back at once.
TEST_F(BKMusicTest, ManyOneShotsOverTimeHoldABoundedNumberOfSources) {
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    BKMusic* player = MakePlayer();
    player->PlayMusic("Sounds/TestLong");
    const int before = AudioDevice::VoiceCount();
    const int bound = static_cast<int>(BKMusic::kMaxOneShots + BKMusic::kIdleBeforeReuse);
    int most = 0;
    for (int frame = 0; frame < 1200; ++frame) {  // 20 s
        for (int i = 0; i < 12; ++i) player->PlaySound("Sounds/Hit");
        if (frame % 3 == 0) player->PlaySound("Sounds/TestLong");
        if (frame % 7 == 0) player->PlaySound("Sounds/TestHalf", 5.0f);
        Frames(1);
        most = std::max(most, AudioDevice::VoiceCount() - before);
        ASSERT_LE(player->PlayingOneShots(), static_cast<int>(BKMusic::kMaxOneShots)) << "frame " << frame;
    }
    EXPECT_LE(most, bound);
    EXPECT_LE(player->OneShotsMade(), bound);
    EXPECT_EQ(AudioDevice::RefusedVoices(), 0);
    EXPECT_EQ(NewWarnings(), 0);
    EXPECT_TRUE(player->BgmSource()->IsPlaying()) << "the music kept its voice";

    // Once the burst is over, an ended one-shot goes with its clip, not with a longer lifetime asked for.
    Frames(240);
    AudioSource* half = player->PlaySound("Sounds/TestHalf", 5.0f);
    EXPECT_EQ(player->PlayingOneShots(), 1);
    Frames(20);
    EXPECT_TRUE(half->IsPlaying());
    Frames(20);
    EXPECT_EQ(player->PlayingOneShots(), 0) << "its 0.5 s clip has ended";
    EXPECT_EQ(TempSounds(), 0u);
}

// A device that has no voice left: the one-shots that get none go at once instead of lingering, and the
// refusal is said once, not for every sound.
TEST_F(BKMusicTest, OneShotsWithoutAVoiceGoAndTheRefusalIsLoggedOnce) {
    std::vector<VoiceId> taken;
    while (AudioDevice::RefusedVoices() == 0 && taken.size() < 100000) taken.push_back(AudioDevice::CreateVoice());
    ASSERT_EQ(AudioDevice::RefusedVoices(), 1) << "the library never ran out of sources";
    taken.pop_back();  // the refused 0
    BKMusic* player = MakePlayer();
    for (int frame = 0; frame < 120; ++frame) {
        for (int i = 0; i < 10; ++i) player->PlaySound("Sounds/TestLong");
        Frames(1);
        EXPECT_EQ(player->PlayingOneShots(), 0) << "frame " << frame;
    }
    EXPECT_EQ(NewWarnings(), 1);
    EXPECT_LE(player->OneShotsMade(), static_cast<int>(BKMusic::kIdleBeforeReuse) + 10);
    for (VoiceId v : taken) AudioDevice::DestroyVoice(v);
    AudioSource* heard = player->PlaySound("Sounds/TestLong");
    EXPECT_TRUE(heard->IsPlaying()) << "with voices free again, sounds are heard";
}
