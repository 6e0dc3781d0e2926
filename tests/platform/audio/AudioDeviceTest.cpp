/*
 * Checks voices on the Loopback and Silent outputs, using generated sine tones and a clock that
 * moves only when a test calls Advance. The parameterised tests run on both outputs and look at
 * state, position and the frame on which a voice stops; the loopback tests look at the mixed
 * samples or their count. The device is global, so each test opens it before making voices and
 * closes it at the end. Voices are given clips as raw pointers, so a test holds the shared pointer
 * for as long as the clip should play.
 */
#include "platform/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/audio/AudioClip.h"

using namespace engine;

namespace {

std::shared_ptr<AudioClip> Tone(float seconds, int rate = 44100, float amplitude = 0.5f) {
    PcmData pcm;
    pcm.sampleRate = rate;
    pcm.channels = 1;
    pcm.samples.resize(static_cast<size_t>(std::lround(seconds * rate)));
    for (size_t i = 0; i < pcm.samples.size(); ++i)
        pcm.samples[i] = static_cast<int16_t>(amplitude * 32767 * std::sin(2 * 3.14159265 * 440 * i / rate));
    return std::make_shared<AudioClip>("tone", std::move(pcm));
}

// Frames of 1/60 s until the voice stops (or the limit).
int FramesUntilStopped(VoiceId v, int limit = 1000) {
    // Counts from 1, so the step in which the voice stopped is included. A voice that never stops
    // gives -1, which matches no expected count, so the test fails instead of hanging.
    for (int f = 1; f <= limit; ++f) {
        AudioDevice::Advance(1.0 / 60);
        if (AudioDevice::State(v) != VoiceState::Playing) return f;
    }
    return -1;
}

// Gives the largest absolute sample, and 0 when the mix is empty.
float PeakOfLastMix() {
    float peak = 0;
    for (float s : AudioDevice::LastMix()) peak = std::max(peak, std::abs(s));
    return peak;
}

class AudioDeviceOutputs : public ::testing::TestWithParam<AudioOutput> {
protected:
    // Open returns the output it really opened. Comparing it with the request keeps the tests from
    // passing on a different output than the one they name.
    void SetUp() override { ASSERT_EQ(AudioDevice::Open(GetParam()), GetParam()); }
    void TearDown() override { AudioDevice::Close(); }
};

}  // namespace

TEST_P(AudioDeviceOutputs, ASoundEndsOnTheSameFrameEveryRun) {
    // Half a second at 60 frames a second ends on frame 30; twice the pitch halves that; a 44.1 kHz mix of a
    // 22.05 kHz clip takes its own length too.
    struct Case { float seconds; int rate; float pitch; int frames; };
    // The length in frames is seconds / pitch * 60, so 0.1 s at half pitch lasts 0.2 s, or 12
    // frames.
    const Case cases[] = {{0.5f, 44100, 1, 30}, {0.5f, 44100, 2, 15}, {0.2f, 22050, 1, 12}, {0.1f, 44100, 0.5f, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at " << c.rate << " Hz, pitch " << c.pitch);
        auto clip = Tone(c.seconds, c.rate);
        // The second run uses a new voice on the same open device, so anything the first run left
        // behind, such as a fraction of a sample, would show up as a different frame.
        for (int run = 0; run < 2; ++run) {
            VoiceId v = AudioDevice::CreateVoice();
            AudioDevice::SetClip(v, clip.get());
            AudioDevice::SetPitch(v, c.pitch);
            AudioDevice::Play(v);
            EXPECT_EQ(AudioDevice::State(v), VoiceState::Playing);
            EXPECT_EQ(FramesUntilStopped(v), c.frames);
            EXPECT_EQ(AudioDevice::State(v), VoiceState::Stopped);
            AudioDevice::DestroyVoice(v);
        }
    }
}

TEST_P(AudioDeviceOutputs, LoopPauseStopAndSeek) {
    auto clip = Tone(0.2f);
    VoiceId v = AudioDevice::CreateVoice();
    AudioDevice::SetClip(v, clip.get());
    AudioDevice::SetLooping(v, true);
    AudioDevice::Play(v);
    // One second is five times the clip's 0.2 s.
    for (int f = 0; f < 60; ++f) AudioDevice::Advance(1.0 / 60);
    EXPECT_EQ(AudioDevice::State(v), VoiceState::Playing) << "a looping voice keeps going past its length";

    AudioDevice::Pause(v);
    const float at = AudioDevice::GetTime(v);
    for (int f = 0; f < 10; ++f) AudioDevice::Advance(1.0 / 60);
    EXPECT_EQ(AudioDevice::State(v), VoiceState::Paused);
    EXPECT_FLOAT_EQ(AudioDevice::GetTime(v), at) << "a paused voice does not move";
    AudioDevice::Play(v);
    EXPECT_EQ(AudioDevice::State(v), VoiceState::Playing);

    // Unlike Pause, which keeps the position, Stop also takes it back to 0.
    AudioDevice::Stop(v);
    EXPECT_EQ(AudioDevice::State(v), VoiceState::Stopped);
    EXPECT_FLOAT_EQ(AudioDevice::GetTime(v), 0);

    // Seeking near the end of a non-looping voice: it ends within the remaining time.
    AudioDevice::SetLooping(v, false);
    AudioDevice::Play(v);
    AudioDevice::SetTime(v, 0.15f);
    EXPECT_NEAR(AudioDevice::GetTime(v), 0.15f, 1e-3);
    // From 0.15 to 0.2 s there is 0.05 s left, which is three steps of 1/60 s.
    EXPECT_EQ(FramesUntilStopped(v), 3);
}

TEST_P(AudioDeviceOutputs, StaleVoicesAndDestroyedClipsAreHarmless) {
    VoiceId v = AudioDevice::CreateVoice();
    ASSERT_NE(v, 0u);
    {
        // This is the only owner: the voice gets a raw pointer, so the clip is destroyed at the
        // closing brace although it is still playing.
        auto clip = Tone(1);
        AudioDevice::SetClip(v, clip.get());
        AudioDevice::Play(v);
    }  // the clip goes while the voice still plays it
    AudioDevice::Advance(1.0 / 60);
    EXPECT_NE(AudioDevice::State(v), VoiceState::Playing);
    AudioDevice::Play(v);  // no clip: nothing to play
    EXPECT_NE(AudioDevice::State(v), VoiceState::Playing);

    AudioDevice::DestroyVoice(v);
    // The id no longer names a voice. Calls with it must do nothing, State must answer Stopped,
    // and no new voice may come into being.
    AudioDevice::Play(v);
    AudioDevice::SetGain(v, 1);
    EXPECT_EQ(AudioDevice::State(v), VoiceState::Stopped);
    EXPECT_EQ(AudioDevice::VoiceCount(), 0);
}

// The output's name becomes part of the test's name. gtest accepts only letters, digits and
// underscores there, so ToString has to keep to them.
INSTANTIATE_TEST_SUITE_P(Outputs, AudioDeviceOutputs, ::testing::Values(AudioOutput::Loopback, AudioOutput::Silent),
                         [](const auto& info) { return std::string(ToString(info.param)); });

TEST(AudioDeviceLoopback, GainAndMasterGainScaleWhatIsMixed) {
    ASSERT_EQ(AudioDevice::Open(AudioOutput::Loopback), AudioOutput::Loopback);
    // The master gain is set at the start and put back to 1 after the silent part, so the test
    // neither relies on an earlier value nor leaves silence behind.
    AudioDevice::SetMasterGain(1);
    auto clip = Tone(1, 44100, 0.5f);
    VoiceId v = AudioDevice::CreateVoice();
    AudioDevice::SetClip(v, clip.get());
    AudioDevice::Play(v);
    AudioDevice::Advance(0.1);
    AudioDevice::Advance(0.1);  // past OpenAL's short fade-in
    const float full = PeakOfLastMix();
    // A loose lower limit, half of the tone's own peak of 0.5. The later checks compare with this
    // measured value instead of a fixed one.
    EXPECT_GT(full, 0.25f);

    AudioDevice::SetGain(v, 0.5f);
    // Two steps follow each change and only the second is measured, because the first may still
    // contain the move from the old gain.
    AudioDevice::Advance(0.1);
    AudioDevice::Advance(0.1);
    EXPECT_NEAR(PeakOfLastMix(), full / 2, full / 20);

    AudioDevice::SetGain(v, 1);
    AudioDevice::SetMasterGain(0);
    AudioDevice::Advance(0.1);
    AudioDevice::Advance(0.1);
    EXPECT_EQ(PeakOfLastMix(), 0.0f);
    EXPECT_EQ(AudioDevice::State(v), VoiceState::Playing) << "silence is not stopping";
    AudioDevice::SetMasterGain(1);

    // Six steps of 0.1 s at 44100 Hz; the silent ones count as well.
    EXPECT_EQ(AudioDevice::MixedFrames(), 6 * 4410);
    AudioDevice::Close();
}

// The steps are worth 735 and 6300 sample frames, but 1.0/60 and 1.0/7 are not exact as doubles.
// Cutting each product down to a whole number could lose a frame per step, so the totals are
// compared exactly.
TEST(AudioDeviceLoopback, FractionalFramesAddUpExactly) {
    AudioDevice::Open(AudioOutput::Loopback);
    for (int i = 0; i < 60; ++i) AudioDevice::Advance(1.0 / 60);
    EXPECT_EQ(AudioDevice::MixedFrames(), 44100);
    for (int i = 0; i < 7; ++i) AudioDevice::Advance(1.0 / 7);
    EXPECT_EQ(AudioDevice::MixedFrames(), 88200);
    AudioDevice::Close();
}
