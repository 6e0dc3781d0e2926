/*
 * Checks the audio manager against a small database built in the fixture: a table of sounds found
 * by name hash, a pool of sources for one-shots, and one music entry. What is heard is the
 * requested volume times the stored sound or music volume, so changing a stored volume also
 * changes what is already playing. Sources return to the pool when their clip ends, and cooldowns
 * run in real time, so the tests step frames and then look at the counts.
 */
#include "game/services/AudioManager.h"

#include "platform/audio/AudioFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/TextHash.h"

using namespace engine;
using nf::AudioClipData;
using nf::AudioDatabase;
using nf::AudioManager;
using nf::AudioSave;
using nf::SoundContainer;

namespace {

class AudioManagerTest : public nftest::AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        auto db = std::make_shared<AudioDatabase>();
        half = Resources::Load<AudioClip>("Sounds/TestHalf");
        // The 0.5 is the cooldown in seconds; the pairs after the clip are the volume and pitch
        // ranges. Lower and upper bounds are equal throughout this setup, so no result depends on
        // a random pick.
        SoundContainer gem{"Gem Pick Up", 0.5f, {half, {1, 1}, {1, 1}}};
        SoundContainer hit{"Hit", 0, {Resources::Load<AudioClip>("Sounds/Hit"), {0.5f, 0.5f}, {2, 2}}};
        // Repeats the first name with a different clip, so a test can tell which entry was kept.
        SoundContainer again{"Gem Pick Up", 0, {Resources::Load<AudioClip>("Sounds/TestLong")}};
        db->sounds = {gem, hit, again};
        db->music = {"Music", 0, {Resources::Load<AudioClip>("Sounds/TestLong"), {0.8f, 0.8f}, {1, 1}}};
        GameObject* obj = GameObject::Create("Audio Manager");
        manager = obj->AddComponent<AudioManager>(db);
    }
    std::shared_ptr<AudioClip> half;
    AudioManager* manager = nullptr;
};

}  // namespace

TEST_F(AudioManagerTest, CreationBuildsTheTableReportsDuplicatesAndAddsTheListener) {
    EXPECT_EQ(AudioManager::Instance(), manager);
    EXPECT_EQ(NewErrors(), 1) << "the second \"Gem Pick Up\" is reported";
    // Two sources are prepared at creation, before any sound is asked for.
    EXPECT_EQ(manager->PooledSourceCount(), 2);
    EXPECT_TRUE(manager->GetGameObject().GetComponent<AudioListener>());

    // A second manager removes its own object and leaves the first in charge.
    GameObject* other = GameObject::Create("Audio Manager copy");
    other->AddComponent<AudioManager>(std::make_shared<AudioDatabase>());
    EXPECT_TRUE(other->IsDestroyed());
    EXPECT_EQ(AudioManager::Instance(), manager);
}

// The manager works on the record it was given and doesn't copy it: the last two checks read the
// new volumes from the test's own pointer.
TEST_F(AudioManagerTest, StoredVolumesAreHonouredAndReappliedToWhatPlays) {
    auto record = std::make_shared<AudioSave>();
    record->soundVolume = 0.25f;
    record->musicVolume = 0.5f;
    manager->SetSave(record);
    Frames(1);  // start step: nothing resets the record
    EXPECT_FLOAT_EQ(manager->SoundVolume(), 0.25f);
    EXPECT_FLOAT_EQ(manager->MusicVolume(), 0.5f);

    AudioSource* shot = manager->PlaySound(Resources::Load<AudioClip>("Sounds/TestLong"), 0.8f, 1);
    AudioSource* music = manager->PlayMusic(manager->GetAudioDatabase()->Music().audioClip);
    // Requested 0.8 times stored 0.25 gives 0.2. The music's own range gives 0.8, and times 0.5
    // that is 0.4.
    EXPECT_FLOAT_EQ(shot->GetVolume(), 0.2f);
    EXPECT_FLOAT_EQ(music->GetVolume(), 0.4f);
    EXPECT_TRUE(music->GetLoop());
    EXPECT_FALSE(shot->GetLoop());

    // Sound off silences one-shots only; back on restores them. The record is the shared live one.
    struct Step { bool sound; float value; float shot; float music; };
    // The rows build on each other, as volumes stay where the previous row left them: music is
    // still 0.4 in the second row and the shot still 0.8 in the last two.
    const Step steps[] = {{true, 0, 0, 0.4f}, {true, 1, 0.8f, 0.4f}, {false, 0, 0.8f, 0}, {false, 1, 0.8f, 0.8f}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << (s.sound ? "sound " : "music ") << s.value);
        if (s.sound) manager->SetSoundVolume(s.value);
        else manager->SetMusicVolume(s.value);
        EXPECT_FLOAT_EQ(shot->GetVolume(), s.shot);
        EXPECT_FLOAT_EQ(music->GetVolume(), s.music);
    }
    EXPECT_FLOAT_EQ(record->soundVolume, 1);
    EXPECT_FLOAT_EQ(record->musicVolume, 1);
}

// Time scale 0 pauses the game, yet the clips must still run out. At 60 frames a second the
// half-second clip lasts about 30 frames: all three sources are alive after 29 and back after 31.
TEST_F(AudioManagerTest, EndedSourcesGoBackToThePoolEvenWhilePaused) {
    Time::SetTimeScale(0);
    AudioSource* a = manager->PlaySound(half);
    AudioSource* b = manager->PlaySound(half);
    AudioSource* c = manager->PlaySound(half);  // the pool grows past its two prepared sources
    EXPECT_EQ(manager->PooledSourceCount(), 3);
    EXPECT_EQ(manager->AliveSourceCount(), 3);
    Frames(29);
    EXPECT_EQ(manager->AliveSourceCount(), 3);
    Frames(2);
    EXPECT_EQ(manager->AliveSourceCount(), 0);
    // A returned source is kept with its object inactive, not destroyed, so these pointers can
    // still be read and compared.
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
    EXPECT_FALSE(b->GetGameObject().ActiveSelf());
    EXPECT_FALSE(c->GetGameObject().ActiveSelf());
    AudioSource* again = manager->PlaySound(half);
    EXPECT_TRUE(again == a || again == b || again == c) << "reused from the pool";
    EXPECT_EQ(manager->PooledSourceCount(), 3);
    // The time scale is global and would carry over into later tests.
    Time::SetTimeScale(1);
}

TEST_F(AudioManagerTest, PlaySoundByHashPlaysTheContainersClipWithinItsCooldown) {
    const int gem = TextHash("Gem Pick Up");
    AudioSource* first = manager->PlaySound(gem, 1, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetClip(), half) << "the first entry of a duplicated name wins";
    EXPECT_TRUE(first->IsPlaying());

    EXPECT_FALSE(manager->PlaySound(gem, 1, 1)) << "within the 0.5 s cooldown";
    // 31 frames are about 0.52 s, just past the cooldown.
    Frames(31);
    EXPECT_TRUE(manager->PlaySound(gem, 1, 1)) << "cooldown over (real time)";

    // The clip record's ranges apply: volume factor 0.5, pitch 2 times the given pitch.
    AudioSource* hit = manager->PlaySound(TextHash("Hit"), 0.5f, 0.75f);
    ASSERT_TRUE(hit);
    // The range's 0.5 times the given 0.5 makes 0.25; pitch is 2 times 0.75, so 1.5.
    EXPECT_FLOAT_EQ(hit->GetVolume(), 0.25f);
    EXPECT_FLOAT_EQ(hit->GetPitch(), 1.5f);
    EXPECT_TRUE(manager->PlaySound(TextHash("Hit"))) << "no cooldown";

    const int64_t warnings = Log::WarningCount();
    // An unknown hash gives null and one warning, so callers must expect null here as well as
    // during a cooldown.
    EXPECT_FALSE(manager->PlaySound(TextHash("Nope")));
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
}
