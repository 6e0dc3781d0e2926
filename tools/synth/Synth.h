#pragma once
// Synth: renders one sound recipe (assets/sounds/<Name>.json) into 44.1 kHz mono samples.
//
// A recipe is either a one-shot ("layers": oscillators and noise with envelopes, pitch sweeps,
// arpeggios, vibrato and a sweeping filter, mixed and optionally echoed) or a piece of music
// ("kind": "music": a step sequencer whose tracks play note patterns on such instruments).
// Music is rendered into a ring the length of the piece, so notes ringing past the end wrap onto the
// start and the piece loops without a seam. The mix is normalised so its peak sits at "peakDb"
// (default -1 dBFS). Rendering is deterministic: noise comes from a seeded generator.
//
// Errors in a recipe throw RecipeError naming the path inside the recipe and what was expected.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace synth {

constexpr int kSampleRate = 44100;

struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Rendered {
    std::vector<float> samples;  // -1..1 after normalisation
    bool loops = false;          // music: the end joins the start
};

Rendered Render(const nlohmann::json& recipe);

// 16-bit PCM, mono, kSampleRate; rounds and clamps.
std::vector<uint8_t> EncodeWav(const std::vector<float>& samples);

// Frequency of a note name such as "A4", "C#5", "Eb3" (A4 = 440 Hz); throws RecipeError otherwise.
double NoteFrequency(const std::string& name);

}  // namespace synth
