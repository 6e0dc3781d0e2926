/*
 * Checks AudioSource and AudioListener on real engine frames of 1/60 s, with sound mixed into
 * memory. Most tests make a source on a new object, start it and count frames or read its state;
 * one measures the peak of the last mix to see what is heard. The last test loads a built clip
 * instead of the fixture's generated ones.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"

using namespace engine;

namespace {

class AudioSourceTest : public nftest::AudioFixture {
protected:
    AudioSource* MakeSource(const char* clipPath = "Sounds/TestHalf") {
        GameObject* obj = GameObject::Create("speaker");
        auto* src = obj->AddComponent<AudioSource>();
        src->SetClip(Resources::Load<AudioClip>(clipPath));
        return src;
    }
    // Frames run until the source stops playing (the frame that stopped it included).
    static int FramesPlayed(AudioSource* src, int limit = 600) {
        // Pausing ends the count too, because IsPlaying is false for a paused source. The -1 at
        // the limit matches no expected count.
        for (int f = 1; f <= limit; ++f) {
            Frames(1);
            if (!src->IsPlaying()) return f;
        }
        return -1;
    }
};

}  // namespace

TEST_F(AudioSourceTest, IsPlayingEndsOnTheSameFrameEveryRunPausedOrNot) {
    // Half a second is 30 frames of 1/60 s; the clock is the real (unscaled) one, so a paused game
    // (time scale 0) changes nothing.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        Time::SetTimeScale(scale);
        for (int run = 0; run < 2; ++run) {
            AudioSource* src = MakeSource();
            src->Play();
            EXPECT_TRUE(src->IsPlaying());
            EXPECT_EQ(FramesPlayed(src), 30);
            // Destroying takes effect with the next frame, so one is run before the next source is
            // made.
            Destroy(&src->GetGameObject());
            Frames(1);
        }
    }
    // The fixture does not restore the time scale, so the test does it itself.
    Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, PauseResumeStopRewindAndLoop) {
    AudioSource* src = MakeSource();
    src->Play();
    Frames(10);
    src->Pause();
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_TRUE(src->IsPaused());
    const float at = src->GetTime();
    // The tolerance is a little more than one frame (0.0167 s).
    EXPECT_NEAR(at, 10 / 60.0f, 0.02f);
    Frames(30);
    EXPECT_FLOAT_EQ(src->GetTime(), at);
    src->UnPause();
    // Ten of the clip's 30 frames were played before the pause, so 20 are left; starting again
    // from the beginning would give 30.
    EXPECT_EQ(FramesPlayed(src), 20) << "resumes where it paused";

    src->SetLoop(true);
    src->Play();
    // Ninety frames are three times the clip's length.
    Frames(90);
    EXPECT_TRUE(src->IsPlaying()) << "a looping source plays on past its length";
    // Rewind goes back to the start but keeps playing, whereas Stop leaves the source neither
    // playing nor paused.
    src->Rewind();
    EXPECT_NEAR(src->GetTime(), 0.0f, 1e-3f);
    EXPECT_TRUE(src->IsPlaying());
    src->Stop();
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_FALSE(src->IsPaused());
}

TEST_F(AudioSourceTest, DisabledSourcesDoNotPlayAndDisablingStops) {
    AudioSource* src = MakeSource();
    src->SetEnabled(false);
    src->Play();
    EXPECT_FALSE(src->IsPlaying());
    // Play on a disabled source is refused with exactly one warning, not silently.
    EXPECT_EQ(NewWarnings(), 1);

    src->SetEnabled(true);
    src->Play();
    EXPECT_TRUE(src->IsPlaying());
    src->GetGameObject().SetActive(false);
    EXPECT_FALSE(src->IsPlaying());
    src->GetGameObject().SetActive(true);
    EXPECT_FALSE(src->IsPlaying()) << "activation does not resume";
}

TEST_F(AudioSourceTest, DestroyingTheObjectReleasesItsVoice) {
    // Counted relative to this number, so voices that already exist do not matter.
    const int before = AudioDevice::VoiceCount();
    AudioSource* src = MakeSource();
    src->Play();
    EXPECT_EQ(AudioDevice::VoiceCount(), before + 1);
    Destroy(&src->GetGameObject());
    Frames(1);
    EXPECT_EQ(AudioDevice::VoiceCount(), before);
}

TEST_F(AudioSourceTest, WhatIsHeardFollowsVolumeMuteAndTheListener) {
    auto peak = [] {
        float p = 0;
        for (float s : AudioDevice::LastMix()) p = std::max(p, std::abs(s));
        return p;
    };
    // The test runs 40 frames in all, about 0.67 s. The half-second clip would fall silent after
    // 30 and spoil the later peaks.
    AudioSource* src = MakeSource("Sounds/TestLong");
    src->Play();
    Frames(5);
    EXPECT_EQ(peak(), 0.0f) << "no listener, nothing heard";
    EXPECT_TRUE(src->IsPlaying());

    GameObject* ears = GameObject::Create("ears");
    ears->AddComponent<AudioListener>();
    Frames(5);
    const float full = peak();
    EXPECT_GT(full, 0.1f);

    struct Case { float volume; bool mute; float listener; float expected; };
    // The expected share is volume times listener volume, or 0 when muted. The last row puts
    // everything back to full, which the check after the listener change relies on.
    const Case cases[] = {{0.5f, false, 1, 0.5f}, {1, true, 1, 0}, {1, false, 0.25f, 0.25f}, {1, false, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " mute " << c.mute << " listener " << c.listener);
        src->SetVolume(c.volume);
        src->SetMute(c.mute);
        AudioListener::SetVolume(c.listener);
        Frames(5);
        EXPECT_NEAR(peak(), full * c.expected, full * 0.05f);
    }

    const int64_t warnings = Log::WarningCount();
    GameObject* second = GameObject::Create("second ears");
    second->AddComponent<AudioListener>();
    // The first listener stays active; a second one only logs a warning and waits until the first
    // is gone.
    EXPECT_EQ(AudioListener::GetActive(), ears->GetComponent<AudioListener>());
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    Destroy(ears);
    Frames(5);
    EXPECT_EQ(AudioListener::GetActive(), second->GetComponent<AudioListener>()) << "the waiting listener takes over";
    EXPECT_NEAR(peak(), full, full * 0.05f);
    Destroy(second);
    Frames(5);
    EXPECT_EQ(peak(), 0.0f);
}

TEST_F(AudioSourceTest, BuiltClipsLoadByPathAndOddPathsGiveNothing) {
    auto hit = Resources::Load<AudioClip>("Sounds/Hit");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->GetName(), "Hit");
    EXPECT_EQ(hit->GetFrequency(), 44100);
    EXPECT_LT(hit->GetLength(), 0.15f);
    // The pointers are compared, not the contents: a second load must return the same object.
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Hit").get(), hit.get()) << "cached";
    // A missing name, a path leading out of the folder, an empty name and a nested one must each
    // give a null clip.
    for (const char* odd : {"Sounds/NoSuchSound", "Sounds/../CMakeCache", "Sounds/", "Sounds/a/b"}) {
        SCOPED_TRACE(odd);
        EXPECT_FALSE(Resources::Load<AudioClip>(odd));
    }
}
