// The synthesiser's renderer: recipe mistakes are reported with their place, and music rendered as a
// ring wraps notes that ring past the end onto the start.
#include <gtest/gtest.h>

#include <cmath>

#include "synth/Synth.h"

using nlohmann::json;

TEST(Synth, RecipeMistakesNameTheirPlace) {
    struct Case { const char* recipe; const char* where; };
    // Each recipe carries one mistake, and `where` is a fragment its message must contain: a path
    // into the JSON for most, but just the note name for "H4" and the missing key for "freq". The
    // misspelt "gian" shows that an unknown key is refused rather than ignored, and the
    // "$.tracks[1]" case gives the second track one note against the first track's two.
    const Case cases[] = {
        {R"({"layers": []})", "$.layers"},
        {R"({"layers": [{"wave": "sine", "freq": 440}]})", "$.layers[0].duration"},
        {R"({"layers": [{"wave": "organ", "freq": 440, "duration": 0.1}]})", "$.layers[0].wave"},
        {R"({"layers": [{"wave": "sine", "freq": 440, "duration": 0.1, "gian": 1}]})", "$.layers[0].gian"},
        {R"({"layers": [{"wave": "sine", "note": "H4", "duration": 0.1}]})", "H4"},
        {R"({"layers": [{"wave": "sine", "freq": 440, "duration": 0.1, "envelope": {"release": 0}}]})",
         "$.layers[0].envelope.release"},
        {R"({"kind": "music", "bpm": 120, "tracks": [{"instrument": {}, "notes": "C4 D4"},
                                                      {"instrument": {}, "notes": "C4"}]})", "$.tracks[1]"},
        {R"({"kind": "music", "bpm": 120, "tracks": [{"instrument": {}, "notes": "x"}]})", "freq"},
        {R"({"kind": "music", "bpm": 120, "tracks": [{"instrument": {}, "patterns": {"a": "C4"}, "order": ["b"]}]})",
         "$.tracks[0].order[0]"},
        {R"({"kind": "song"})", "$.kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        try {
            synth::Render(json::parse(c.recipe));
            // Reached only when Render returns without throwing. The failure is non-fatal, so the
            // remaining recipes are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const synth::RecipeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
}

TEST(Synth, OneShotIsNormalisedAndEndsAfterItsRelease) {
    auto r = synth::Render(json::parse(
        R"({"peakDb": -6, "layers": [{"wave": "square", "freq": 440, "duration": 0.1,
             "envelope": {"attack": 0.01, "release": 0.05}}]})"));
    // The release is added after the duration, while the attack lies inside it: 0.1 s + 0.05 s =
    // 0.15 s, rounded up to a whole sample.
    EXPECT_EQ(r.samples.size(), size_t(std::ceil(0.15 * synth::kSampleRate)));
    float peak = 0;
    for (float s : r.samples) peak = std::max(peak, std::abs(s));
    // -6 dB is 10^(-0.3), about 0.501 of full scale.
    EXPECT_NEAR(peak, std::pow(10.0f, -6.0f / 20), 1e-4);
    EXPECT_FALSE(r.loops);
}

TEST(Synth, MusicNotesHeldOverTheEndWrapOntoTheStart) {
    // Two steps of one second; the note on the last step has a long release that rings on at the start.
    auto r = synth::Render(json::parse(
        R"({"kind": "music", "bpm": 60, "stepsPerBeat": 1,
            "tracks": [{"instrument": {"wave": "sine", "envelope": {"release": 0.5}}, "gate": 1, "notes": ". A4"}]})"));
    ASSERT_TRUE(r.loops);
    // At 60 bpm and one step per beat, "." and "A4" fill two seconds. The release would run to 2.5
    // s, but a ring keeps its two-second length.
    ASSERT_EQ(r.samples.size(), size_t(2 * synth::kSampleRate));
    float early = 0;
    // The first step is a rest, so sound this early can come only from the wrapped release.
    for (size_t i = 0; i < 2000; ++i) early = std::max(early, std::abs(r.samples[i]));
    EXPECT_GT(early, 0.2f) << "the release of the last note is heard at the start of the loop";
    // These two samples are neighbours when the loop repeats, so a large difference would be a
    // jump.
    EXPECT_LT(std::abs(r.samples.front() - r.samples.back()), 0.1f);
    EXPECT_DOUBLE_EQ(synth::NoteFrequency("A4"), 440.0);
    // C#5 lies four semitones above A4: 440 * 2^(4/12) = 554.365.
    EXPECT_NEAR(synth::NoteFrequency("C#5"), 554.365, 1e-3);
}
