// The built clips, checked against the game's sound rules: every clip the game asks for exists in
// the format the engine loads, one-shots are as short as their use needs and start and end at rest,
// peaks sit at -1 dBFS, hits and pick-ups are bright while damage is dull, and the music loops
// without a jump where its end meets its start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/WavDecoder.h"

namespace {

struct Clip {
    std::vector<uint8_t> file;
    engine::PcmData pcm;
};

Clip Load(const std::string& name) {
    Clip c;
    std::ifstream in(std::string(NIGHTFIELD_BUILD_ASSETS) + "/sounds/" + name + ".wav", std::ios::binary);
    c.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    auto pcm = engine::DecodeWav(c.file);
    if (pcm) c.pcm = std::move(*pcm);
    return c;
}

double Seconds(const engine::PcmData& p) { return double(p.Frames()) / p.sampleRate; }

double PeakDb(const engine::PcmData& p) {
    int peak = 0;
    for (int16_t s : p.samples) peak = std::max(peak, std::abs(int(s)));
    return 20 * std::log10(peak / 32768.0);
}

// Sign changes per second: a rough but robust measure of how high and bright a sound is.
double CrossingsPerSecond(const engine::PcmData& p) {
    int crossings = 0;
    for (size_t i = 1; i < p.samples.size(); ++i)
        if ((p.samples[i - 1] < 0) != (p.samples[i] < 0)) ++crossings;
    return crossings / Seconds(p);
}

enum class Use { Hit, PickUp, Fanfare, Music };
struct Expected { const char* name; Use use; };
const Expected kClips[] = {
    {"Button", Use::PickUp},      {"BGM", Use::Music},          {"Hit", Use::Hit},
    {"Damage", Use::Fanfare},     {"Death", Use::Fanfare},      {"Revive", Use::Fanfare},
    {"Gem", Use::PickUp},         {"Magnet", Use::PickUp},      {"Heal", Use::PickUp},
    {"Bomb", Use::PickUp},        {"LevelUp", Use::Fanfare},    {"ChestSpawn", Use::Fanfare},
    {"ChestOpening", Use::Fanfare}, {"AbilityPopup", Use::Fanfare}, {"Win", Use::Fanfare},
    {"Lost", Use::Fanfare},       {"FDBtn", Use::PickUp},
};

}  // namespace

TEST(Sounds, EveryClipHasItsFormatLengthAndPeak) {
    for (const Expected& e : kClips) {
        SCOPED_TRACE(e.name);
        Clip c = Load(e.name);
        ASSERT_FALSE(c.file.empty()) << "clip not built";
        ASSERT_EQ(c.pcm.sampleRate, 44100);
        ASSERT_EQ(c.pcm.channels, 1);
        ASSERT_GE(c.file.size(), 36u);
        EXPECT_EQ(c.file[34], 16) << "16-bit samples";
        const double len = Seconds(c.pcm);
        switch (e.use) {
            case Use::Hit: EXPECT_LT(len, 0.15); break;
            case Use::PickUp: EXPECT_LT(len, 0.3); break;
            case Use::Fanfare: EXPECT_LT(len, 2.0); break;
            case Use::Music: EXPECT_GE(len, 30.0); break;
        }
        EXPECT_GT(len, 0.02);
        EXPECT_NEAR(PeakDb(c.pcm), -1.0, 0.1);
        if (e.use != Use::Music) {
            // At rest at both ends: no click when the sound starts or is released.
            EXPECT_LT(std::abs(c.pcm.samples.front()), 330);
            EXPECT_LT(std::abs(c.pcm.samples.back()), 330);
        }
    }
}

TEST(Sounds, HitsAndPickUpsAreBrightDamageIsDull) {
    for (const char* bright : {"Hit", "Gem", "Button", "FDBtn", "Magnet"}) {
        SCOPED_TRACE(bright);
        EXPECT_GT(CrossingsPerSecond(Load(bright).pcm), 1500);
    }
    EXPECT_LT(CrossingsPerSecond(Load("Damage").pcm), 600);
}

TEST(Sounds, MusicEndJoinsItsStartWithoutAJump) {
    const engine::PcmData bgm = Load("BGM").pcm;
    ASSERT_GT(bgm.samples.size(), 1000u);
    std::vector<int> steps;
    for (size_t i = 1; i < bgm.samples.size(); ++i) steps.push_back(std::abs(bgm.samples[i] - bgm.samples[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
    const int usualLargeStep = steps[steps.size() * 999 / 1000];
    const int seam = std::abs(bgm.samples.front() - bgm.samples.back());
    EXPECT_LE(seam, usualLargeStep) << "the loop point jumps further than the music itself ever does";
    // And it does not loop by fading to silence: the music is playing across the seam.
    int level = 0;
    for (size_t i = 0; i < 2205; ++i) level = std::max({level, std::abs(int(bgm.samples[i])), std::abs(int(bgm.samples[bgm.samples.size() - 1 - i]))});
    EXPECT_GT(level, 1000);
}
