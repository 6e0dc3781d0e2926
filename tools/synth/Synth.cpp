// Synth: the renderer behind nightfield_synth. See Synth.h for the recipe model.
//
// [SECTION] recipe reading helpers
// [SECTION] voices: oscillator, envelope, filter
// [SECTION] one-shots
// [SECTION] music sequencer
// [SECTION] mixing, echo, normalisation, WAV
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

namespace synth {

using nlohmann::json;

namespace {

// Turns a JSON recipe into audio samples. Render picks a one-shot or a piece of music, and both
// paths read instruments into Voice and have RenderNote add each note into one buffer of doubles.
// ApplyEcho and then Normalise finish that buffer, so levels inside a recipe matter only relative
// to each other. A one-shot's buffer grows to fit its notes, while a piece of music has a fixed
// length and its notes and echoes wrap round the end. Bad recipes end in a RecipeError that starts
// with the JSON path of the field, counted from "$". EncodeWav is a separate last step that
// callers run on the finished samples.
constexpr double kPi = 3.14159265358979323846;

// [SECTION] recipe reading helpers

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw RecipeError(path + ": " + what);
}

// An absent key returns def without a range check, so def may be a marker such as 0 for "none".
double Number(const json& j, const char* key, double def, const std::string& path, double lo = -1e9,
              double hi = 1e9) {
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_number()) Fail(path + "." + key, "expected a number");
    double v = it->get<double>();
    // Written as a negated test so that NaN, which fails both comparisons, is rejected as well.
    if (!(v >= lo && v <= hi)) Fail(path + "." + key, "expected a number in " + std::to_string(lo) + ".." + std::to_string(hi));
    return v;
}

double RequiredNumber(const json& j, const char* key, const std::string& path, double lo, double hi) {
    if (!j.contains(key)) Fail(path + "." + key, "missing (a number is required)");
    // The default of 0 is never used, because the key is known to exist here; a null value is
    // reported as not being a number.
    return Number(j, key, 0, path, lo, hi);
}

std::string Text(const json& j, const char* key, const std::string& def, const std::string& path) {
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_string()) Fail(path + "." + key, "expected a text");
    return it->get<std::string>();
}

// Rejecting unknown keys turns a misspelt field into an error instead of a silently used default.
void CheckKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& path) {
    if (!j.is_object()) Fail(path, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || it.key() == a;
        if (!ok) Fail(path + "." + it.key(), "unknown field");
    }
}

// [SECTION] voices: oscillator, envelope, filter

enum class Wave { Sine, Square, Pulse, Triangle, Saw, Noise };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

// Level divides by release, so release must stay above zero; ReadVoice enforces at least 0.002.
struct Envelope {
    double attack = 0.002, decay = 0, sustain = 1, release = 0.01;

    // Level at time t for a note held for `gate` seconds. Attack is linear; decay and release
    // follow a squared curve, which sounds like a natural fade and lands exactly on its target.
    double Level(double t, double gate) const {
        // The release starts from whatever level the note had reached, so a gate shorter than the
        // attack does not jump. With attack 0.1 and gate 0.05 the fade starts at 0.5 and is at
        // 0.125 halfway through the release.
        if (t < gate) return Held(t);
        double x = (t - gate) / release;
        if (x >= 1) return 0;
        return Held(gate) * (1 - x) * (1 - x);
    }
    double Held(double t) const {
        if (t < attack) return t / attack;
        t -= attack;
        // With decay 0 this test is never true, which skips the division and goes straight to
        // sustain. With sustain 0.5, halfway through the decay gives 0.5 + 0.5 * 0.25 = 0.625.
        if (t < decay) {
            double x = 1 - t / decay;
            return sustain + (1 - sustain) * x * x;
        }
        return sustain;
    }
};

struct Voice {  // an instrument: everything about a sound except when and which note
    Wave wave = Wave::Square;
    double duty = 0.5;
    double gain = 1;
    Envelope env;
    // When both sweep targets are set, RenderNote uses freqEnd and ignores sweepSemitones.
    double freqEnd = 0;        // absolute sweep target (one-shots), 0 = none
    double sweepSemitones = 0; // relative sweep (instruments), 0 = none
    double sweepTime = 0;      // 0 = over the held time
    bool sweepLinear = false;
    // Empty means no arpeggio, and arpStep is then not read, so its default of 0 is never divided
    // by.
    std::vector<double> arpNotes;  // semitone offsets
    double arpStep = 0;
    bool arpLoop = true;
    double vibratoRate = 0, vibratoDepth = 0, vibratoDelay = 0;
    FilterType filter = FilterType::None;
    // cutoff stays 0 without a filter; it is used as a divisor only when filter is not None.
    double cutoff = 0, cutoffEnd = 0, q = 0.707;
};

// extraKeys names the fields the caller reads itself from the same object, such as a layer's start
// and duration. They are accepted here but not stored in the Voice.
Voice ReadVoice(const json& j, const std::string& path, std::initializer_list<const char*> extraKeys) {
    std::vector<const char*> keys = {"wave", "duty", "gain", "envelope", "freqEnd", "sweepSemitones", "sweepTime",
                                     "sweepCurve", "arpeggio", "vibrato", "filter"};
    keys.insert(keys.end(), extraKeys.begin(), extraKeys.end());
    if (!j.is_object()) Fail(path, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find_if(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }) == keys.end())
            Fail(path + "." + it.key(), "unknown field");

    Voice v;
    static const std::map<std::string, Wave> waves = {{"sine", Wave::Sine},         {"square", Wave::Square},
                                                      {"pulse", Wave::Pulse},       {"triangle", Wave::Triangle},
                                                      {"saw", Wave::Saw},           {"noise", Wave::Noise}};
    std::string w = Text(j, "wave", "square", path);
    auto wi = waves.find(w);
    if (wi == waves.end()) Fail(path + ".wave", "expected sine, square, pulse, triangle, saw or noise, not \"" + w + "\"");
    v.wave = wi->second;
    v.duty = Number(j, "duty", 0.5, path, 0.01, 0.99);
    v.gain = Number(j, "gain", 1, path, 0, 4);
    v.freqEnd = Number(j, "freqEnd", 0, path, 0, 20000);
    v.sweepSemitones = Number(j, "sweepSemitones", 0, path, -96, 96);
    v.sweepTime = Number(j, "sweepTime", 0, path, 0, 60);
    std::string curve = Text(j, "sweepCurve", "exp", path);
    if (curve != "exp" && curve != "linear") Fail(path + ".sweepCurve", "expected exp or linear");
    v.sweepLinear = curve == "linear";

    if (j.contains("envelope")) {
        const json& e = j["envelope"];
        std::string p = path + ".envelope";
        CheckKeys(e, {"attack", "decay", "sustain", "release"}, p);
        // A minimum attack and release keep every note free of clicks.
        v.env.attack = Number(e, "attack", 0.002, p, 0.001, 30);
        v.env.decay = Number(e, "decay", 0, p, 0, 30);
        v.env.sustain = Number(e, "sustain", 1, p, 0, 1);
        v.env.release = Number(e, "release", 0.01, p, 0.002, 30);
    }
    if (j.contains("arpeggio")) {
        const json& a = j["arpeggio"];
        std::string p = path + ".arpeggio";
        CheckKeys(a, {"notes", "step", "loop"}, p);
        if (!a.contains("notes") || !a["notes"].is_array() || a["notes"].empty())
            Fail(p + ".notes", "expected a non-empty list of semitone offsets");
        for (size_t i = 0; i < a["notes"].size(); ++i) {
            if (!a["notes"][i].is_number()) Fail(p + ".notes[" + std::to_string(i) + "]", "expected a number");
            v.arpNotes.push_back(a["notes"][i].get<double>());
        }
        // The lower limit matters because RenderNote divides the time by this step.
        v.arpStep = RequiredNumber(a, "step", p, 0.005, 10);
        // The type is checked first so that a wrong one gives a RecipeError with a path; value()
        // would throw the JSON library's own exception.
        if (a.contains("loop") && !a["loop"].is_boolean()) Fail(p + ".loop", "expected true or false");
        v.arpLoop = a.value("loop", true);
    }
    if (j.contains("vibrato")) {
        const json& vb = j["vibrato"];
        std::string p = path + ".vibrato";
        CheckKeys(vb, {"rate", "depth", "delay"}, p);
        v.vibratoRate = RequiredNumber(vb, "rate", p, 0, 50);
        v.vibratoDepth = RequiredNumber(vb, "depth", p, 0, 24);
        v.vibratoDelay = Number(vb, "delay", 0, p, 0, 30);
    }
    if (j.contains("filter")) {
        const json& f = j["filter"];
        std::string p = path + ".filter";
        CheckKeys(f, {"type", "cutoff", "cutoffEnd", "q"}, p);
        std::string t = Text(f, "type", "lowpass", p);
        if (t == "lowpass") v.filter = FilterType::Lowpass;
        else if (t == "highpass") v.filter = FilterType::Highpass;
        else if (t == "bandpass") v.filter = FilterType::Bandpass;
        else Fail(p + ".type", "expected lowpass, highpass or bandpass");
        // The lower limit of 20 keeps the ratio cutoffEnd / cutoff in RenderNote finite and
        // positive.
        v.cutoff = RequiredNumber(f, "cutoff", p, 20, 20000);
        // Defaulting to the start cutoff makes that ratio 1, so the filter stands still.
        v.cutoffEnd = Number(f, "cutoffEnd", v.cutoff, p, 20, 20000);
        v.q = Number(f, "q", 0.707, p, 0.1, 20);
    }
    return v;
}

struct Rng {  // xorshift32: tiny and the same everywhere
    uint32_t s;
    // A xorshift state of 0 would stay 0 for ever, so a zero seed is replaced.
    explicit Rng(uint32_t seed) : s(seed ? seed : 0x9e3779b9u) {}
    double Next() {  // -1..1
        s ^= s << 13; s ^= s >> 17; s ^= s << 5;
        return (s / 4294967295.0) * 2 - 1;
    }
};

// Band-limited step correction, so square, pulse and saw stay bright without harsh aliasing.
double PolyBlep(double t, double dt) {
    // t is the phase since the step, in 0..1, and dt the phase moved per sample; only the sample
    // on either side of the step is changed. Right at an upward step, t = 0 returns -1, which
    // pulls a square's +1 to 0, the middle of the jump.
    if (t < dt) { t /= dt; return t + t - t * t - 1; }
    if (t > 1 - dt) { t = (t - 1) / dt; return t * t + t + t + 1; }
    return 0;
}

struct Biquad {
    // z1 and z2 carry the signal history. Set leaves them alone, so the cutoff can move during a
    // note without a restart of the filter.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    void Set(FilterType type, double cutoff, double q) {
        // Staying below half the sample rate keeps w under pi, so alpha is positive and the filter
        // stable.
        cutoff = std::clamp(cutoff, 20.0, kSampleRate * 0.45);
        double w = 2 * kPi * cutoff / kSampleRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
        double a0 = 1 + alpha;
        switch (type) {
            case FilterType::Lowpass: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
            case FilterType::Highpass: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
            case FilterType::Bandpass: b0 = alpha; b1 = 0; b2 = -alpha; break;
            case FilterType::None: b0 = a0; b1 = 0; b2 = 0; break;
        }
        // Everything is divided by a0 because Run assumes a leading feedback coefficient of 1.
        b0 /= a0; b1 /= a0; b2 /= a0;
        a1 = -2 * c / a0; a2 = (1 - alpha) / a0;
    }
    double Run(double x) {  // transposed direct form II
        double y = b0 * x + z1;
        // z1 must be updated before z2, since it needs the z2 of the previous sample.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// Renders one note of `v` at `freq` held for `gate` seconds, adding it into `out` from `start`.
// With `ring` the writes wrap around the end of `out` (music); otherwise `out` grows as needed.
void RenderNote(const Voice& v, double freq, double gate, double gain, uint32_t seed, std::vector<double>& out,
                size_t start, bool ring) {
    const double total = gate + v.env.release;
    const size_t count = static_cast<size_t>(std::ceil(total * kSampleRate - 1e-6));  // 0.1 + 0.05 is not quite 0.15
    // Growing keeps what earlier layers have already mixed in and pads with silence. A ring is
    // never resized, as its length is the loop length.
    if (!ring && out.size() < start + count) out.resize(start + count, 0.0);
    Rng rng(seed);
    Biquad bq;
    // phase is accumulated sample by sample instead of being computed from t, so a changing
    // frequency bends the pitch without breaks in the wave.
    double phase = 0, held = 0;
    // The 1 ms floor keeps the division by sweepTime sound for very short gates.
    const double sweepTime = v.sweepTime > 0 ? v.sweepTime : std::max(gate, 1e-3);
    // A sweep of 12 semitones from 440 gives a target of 880. Without a sweep the target equals
    // freq, so both formulas below leave the pitch unchanged.
    const double target = v.freqEnd > 0 ? v.freqEnd : (v.sweepSemitones != 0 ? freq * std::pow(2.0, v.sweepSemitones / 12) : freq);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Capped at 1, so the pitch rests on its target once the sweep is over, including during
        // the release.
        const double x = std::min(t / sweepTime, 1.0);
        // From 400 to 1600 the halfway point is 1000 when linear and 800 when exponential, which
        // is an even glide in pitch. The exponential form needs freq above zero.
        double f = v.sweepLinear ? freq + (target - freq) * x : freq * std::pow(target / freq, x);
        double semis = 0;
        if (!v.arpNotes.empty()) {
            // With three notes and a step of 0.05, t = 0.22 gives k = 4: looping plays note 1, not
            // looping stays on the last, note 2.
            size_t k = static_cast<size_t>(t / v.arpStep);
            k = v.arpLoop ? k % v.arpNotes.size() : std::min(k, v.arpNotes.size() - 1);
            semis += v.arpNotes[k];
        }
        // The sine starts from zero when the delay ends, so the vibrato enters without a jump in
        // pitch. It adds to the arpeggio in semitones, so its depth is the same interval at any
        // pitch.
        if (v.vibratoDepth > 0 && t >= v.vibratoDelay)
            semis += v.vibratoDepth * std::sin(2 * kPi * v.vibratoRate * (t - v.vibratoDelay));
        if (semis != 0) f *= std::pow(2.0, semis / 12);
        // The limit of half a cycle per sample means one subtraction is enough to wrap phase
        // below.
        const double dt = std::min(f / kSampleRate, 0.5);

        double s = 0;
        switch (v.wave) {
            case Wave::Sine: s = std::sin(2 * kPi * phase); break;
            // Runs from -1 at phase 0 through 0 at 0.25 to 1 at 0.5, and back down. It has no
            // jumps, so it gets no PolyBlep.
            case Wave::Triangle: s = 1 - 4 * std::abs(phase - 0.5); break;
            // The saw drops from 1 to -1 at the wrap, a downward step, so the correction is
            // subtracted.
            case Wave::Saw: s = 2 * phase - 1 - PolyBlep(phase, dt); break;
            case Wave::Square:
            case Wave::Pulse: {
                const double d = v.wave == Wave::Square ? 0.5 : v.duty;
                s = phase < d ? 1 : -1;
                s += PolyBlep(phase, dt);
                // p2 is the phase counted from the falling edge at d and wrapped into 0..1, as
                // PolyBlep needs. With d = 0.25, phase 0.3 gives 0.05 and phase 0.1 gives 0.85.
                double p2 = phase - d + (phase < d ? 1 : 0);
                s -= PolyBlep(p2, dt);
                // At a duty of 0.25 the mean is -0.5, so the two levels become 1.5 and -0.5. Going
                // above 1 is fine here, as Normalise scales the mix later.
                s -= 2 * d - 1;  // a narrow pulse sits off centre: take its mean out so the mix has no offset
                break;
            }
            case Wave::Noise:
                // With a frequency the noise is sampled and held at that rate: the pitched, grainy
                // noise of old sound chips. Above 20 kHz it is plain white noise.
                if (i == 0 || phase + dt >= 1 || f >= 20000) held = rng.Next();
                s = held;
                break;
        }
        phase += dt;
        if (phase >= 1) phase -= 1;

        if (v.filter != FilterType::None) {
            // The coefficients are refreshed every 32 samples to save the trigonometry, and i = 0
            // sets them before the first Run. The cutoff glides geometrically over gate plus
            // release: from 200 to 3200 it passes 800 halfway.
            if (i % 32 == 0) bq.Set(v.filter, v.cutoff * std::pow(v.cutoffEnd / v.cutoff, std::min(t / total, 1.0)), v.q);
            s = bq.Run(s);
        }
        // The envelope comes after the filter, so the filter's ringing fades out with the note
        // too.
        const double value = s * v.env.Level(t, gate) * v.gain * gain;
        // The modulo lets a note longer than the ring go round more than once and add onto itself.
        // The ring must not be empty.
        if (ring) out[(start + i) % out.size()] += value;
        else out[start + i] += value;
    }
}

// [SECTION] mixing, echo, normalisation, WAV

struct Echo {
    // A delay of 0 means no echo; ReadEcho returns it when the recipe has none, and ApplyEcho then
    // hands back the dry mix.
    double delay = 0, feedback = 0.5, mix = 0.4;
    int repeats = 3;
};

Echo ReadEcho(const json& j, const std::string& path) {
    Echo e;
    if (!j.contains("echo")) return e;
    const json& ej = j["echo"];
    std::string p = path + ".echo";
    CheckKeys(ej, {"delay", "feedback", "mix", "repeats"}, p);
    e.delay = RequiredNumber(ej, "delay", p, 0.005, 5);
    e.feedback = Number(ej, "feedback", 0.5, p, 0, 0.95);
    e.mix = Number(ej, "mix", 0.4, p, 0, 1);
    // A fractional count is cut down, so 2.9 gives 2 repeats.
    e.repeats = static_cast<int>(Number(ej, "repeats", 3, p, 1, 16));
    return e;
}

// A finite echo (a few taps), so a one-shot ends where its last tap ends; `ring` wraps the taps.
std::vector<double> ApplyEcho(const std::vector<double>& dry, const Echo& e, bool ring) {
    if (e.delay <= 0) return dry;
    const size_t d = static_cast<size_t>(std::lround(e.delay * kSampleRate));
    std::vector<double> wet(ring ? dry.size() : dry.size() + d * e.repeats, 0.0);
    for (size_t i = 0; i < dry.size(); ++i) wet[i] += dry[i];
    // The first tap has gain mix and each later one is multiplied by feedback: 0.4 and 0.5 give
    // 0.4, 0.2, 0.1. Taps copy the dry signal, not the wet one, so the echo cannot build up.
    double g = e.mix;
    for (int k = 1; k <= e.repeats; ++k, g *= e.feedback)
        for (size_t i = 0; i < dry.size(); ++i) {
            size_t j = i + d * k;
            if (ring) j %= wet.size();
            wet[j] += dry[i] * g;
        }
    return wet;
}

std::vector<float> Normalise(const std::vector<double>& mix, double peakDb) {
    double peak = 0;
    for (double s : mix) peak = std::max(peak, std::abs(s));
    const double target = std::pow(10.0, peakDb / 20);
    // Quiet mixes are raised as well as loud ones lowered: a peak of 0.5 with peakDb -20 (target
    // 0.1) gives a scale of 0.2. A silent mix gets 0, which avoids dividing by zero.
    const double scale = peak > 0 ? target / peak : 0;
    std::vector<float> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) out[i] = static_cast<float>(mix[i] * scale);
    return out;
}

// [SECTION] one-shots

Rendered RenderOneShot(const json& r) {
    CheckKeys(r, {"kind", "comment", "seed", "peakDb", "layers", "echo"}, "$");
    const uint32_t seed = static_cast<uint32_t>(Number(r, "seed", 1, "$", 0, 4294967295.0));
    if (!r.contains("layers") || !r["layers"].is_array() || r["layers"].empty())
        Fail("$.layers", "expected a non-empty list of layers");
    std::vector<double> mix;
    for (size_t i = 0; i < r["layers"].size(); ++i) {
        const json& l = r["layers"][i];
        std::string p = "$.layers[" + std::to_string(i) + "]";
        Voice v = ReadVoice(l, p, {"start", "duration", "freq", "note", "comment"});
        double freq = 0;
        // A "note" takes priority; "freq" is then neither required nor read.
        if (l.contains("note")) freq = NoteFrequency(Text(l, "note", "", p));
        else freq = RequiredNumber(l, "freq", p, 1, 40000);
        const double start = Number(l, "start", 0, p, 0, 60);
        const double gate = RequiredNumber(l, "duration", p, 0.001, 60);
        // Each layer gets its own seed, so two noise layers do not play the same sequence. The
        // unsigned product may wrap, which is harmless. The layer's own gain is already in the
        // Voice.
        RenderNote(v, freq, gate, 1.0, seed * 7919u + static_cast<uint32_t>(i), mix,
                   static_cast<size_t>(std::lround(start * kSampleRate)), false);
    }
    Rendered out;
    // Normalising comes after the echo, so the taps count towards the peak.
    out.samples = Normalise(ApplyEcho(mix, ReadEcho(r, "$"), false), Number(r, "peakDb", -1, "$", -40, 0));
    return out;
}

// [SECTION] music sequencer

struct Token {
    // Each token fills one step, and only Note carries frequencies.
    enum Kind { Note, Hold, Rest } kind;
    std::vector<double> freqs;  // a chord is "C4+E4+G4"
};

std::vector<Token> ParsePattern(const std::string& text, double hitFreq, const std::string& path) {
    std::vector<Token> tokens;
    std::istringstream in(text);
    std::string w;
    while (in >> w) {
        if (w == "|") continue;  // bar line, for the reader
        if (w == "-") { tokens.push_back({Token::Hold, {}}); continue; }
        if (w == ".") { tokens.push_back({Token::Rest, {}}); continue; }
        Token t{Token::Note, {}};
        if (w == "x") {
            if (hitFreq <= 0) Fail(path, "\"x\" needs the instrument's \"freq\"");
            t.freqs.push_back(hitFreq);
        } else {
            size_t pos = 0;
            // The test is <= so that a trailing plus is caught: "C4+" yields an empty second name,
            // which NoteFrequency rejects.
            while (pos <= w.size()) {
                size_t plus = w.find('+', pos);
                std::string n = w.substr(pos, plus == std::string::npos ? std::string::npos : plus - pos);
                try {
                    t.freqs.push_back(NoteFrequency(n));
                } catch (const RecipeError& e) {
                    // Thrown again so that the message gains the path of the pattern.
                    Fail(path, e.what());
                }
                if (plus == std::string::npos) break;
                pos = plus + 1;
            }
        }
        tokens.push_back(std::move(t));
    }
    return tokens;
}

Rendered RenderMusic(const json& r) {
    CheckKeys(r, {"kind", "comment", "seed", "peakDb", "bpm", "stepsPerBeat", "tracks", "echo"}, "$");
    const uint32_t seed = static_cast<uint32_t>(Number(r, "seed", 1, "$", 0, 4294967295.0));
    const double bpm = RequiredNumber(r, "bpm", "$", 20, 400);
    const double stepsPerBeat = Number(r, "stepsPerBeat", 2, "$", 1, 16);
    // 120 bpm with 2 steps per beat gives 0.25 seconds a step.
    const double stepSec = 60.0 / bpm / stepsPerBeat;
    if (!r.contains("tracks") || !r["tracks"].is_array() || r["tracks"].empty())
        Fail("$.tracks", "expected a non-empty list of tracks");

    // gate is the share of a note's last step that sounds before its release; transpose is in
    // semitones.
    struct Track { Voice voice; double gate, volume, transpose; std::vector<Token> tokens; };
    std::vector<Track> tracks;
    size_t steps = 0;
    for (size_t i = 0; i < r["tracks"].size(); ++i) {
        const json& tj = r["tracks"][i];
        std::string p = "$.tracks[" + std::to_string(i) + "]";
        CheckKeys(tj, {"comment", "instrument", "gate", "volume", "transpose", "notes", "patterns", "order"}, p);
        if (!tj.contains("instrument")) Fail(p + ".instrument", "missing");
        Track t;
        t.voice = ReadVoice(tj["instrument"], p + ".instrument", {"freq"});
        const double hitFreq = Number(tj["instrument"], "freq", 0, p + ".instrument", 0, 40000);
        t.gate = Number(tj, "gate", 0.9, p, 0.05, 1);
        t.volume = Number(tj, "volume", 1, p, 0, 4);
        t.transpose = Number(tj, "transpose", 0, p, -48, 48);
        // When "notes" is present, "patterns" and "order" are accepted but not read.
        if (tj.contains("notes")) {
            t.tokens = ParsePattern(Text(tj, "notes", "", p), hitFreq, p + ".notes");
        } else {
            if (!tj.contains("patterns") || !tj["patterns"].is_object()) Fail(p + ".patterns", "expected \"notes\" or \"patterns\" with \"order\"");
            if (!tj.contains("order") || !tj["order"].is_array()) Fail(p + ".order", "expected a list of pattern names");
            for (size_t k = 0; k < tj["order"].size(); ++k) {
                const json& name = tj["order"][k];
                std::string op = p + ".order[" + std::to_string(k) + "]";
                if (!name.is_string() || !tj["patterns"].contains(name.get<std::string>()))
                    Fail(op, "expected the name of one of the track's patterns");
                const json& pat = tj["patterns"][name.get<std::string>()];
                if (!pat.is_string()) Fail(p + ".patterns." + name.get<std::string>(), "expected a text");
                auto more = ParsePattern(pat.get<std::string>(), hitFreq, p + ".patterns." + name.get<std::string>());
                t.tokens.insert(t.tokens.end(), more.begin(), more.end());
            }
        }
        if (t.tokens.empty()) Fail(p, "the track has no steps");
        // Every track must match the first one's step count, because all share one ring and the
        // render loop indexes each track's tokens up to steps.
        if (i == 0) steps = t.tokens.size();
        else if (t.tokens.size() != steps)
            Fail(p, "has " + std::to_string(t.tokens.size()) + " steps, the first track has " + std::to_string(steps));
        tracks.push_back(std::move(t));
    }

    // Each position is rounded from the start of the piece, not summed from rounded steps, so
    // rounding errors do not pile up into drift.
    auto stepSample = [&](size_t s) { return static_cast<size_t>(std::llround(s * stepSec * kSampleRate)); };
    std::vector<double> ring(stepSample(steps), 0.0);
    // Counts on across tracks and chord notes, so every note has its own noise seed.
    uint32_t voiceIndex = 0;
    for (const Track& t : tracks) {
        for (size_t s = 0; s < steps; ++s) {
            // Holds are consumed by the note before them, so a hold that follows a rest stays
            // silent.
            if (t.tokens[s].kind != Token::Note) continue;
            // The len < steps bound ends the search after one full turn, when a single note is
            // followed by nothing but holds.
            size_t len = 1;  // held steps extend the note; holds wrap round the end of the piece
            while (len < steps && t.tokens[(s + len) % steps].kind == Token::Hold) ++len;
            // A note with two holds has len 3; with gate 0.9 and 0.25 second steps it is held for
            // 2.9 * 0.25 = 0.725 seconds.
            const double gate = (len - 1 + t.gate) * stepSec;
            for (double f : t.tokens[s].freqs)
                RenderNote(t.voice, f * std::pow(2.0, t.transpose / 12), gate, t.volume, seed * 7919u + voiceIndex++, ring,
                           stepSample(s), true);
        }
    }
    Rendered out;
    out.loops = true;
    out.samples = Normalise(ApplyEcho(ring, ReadEcho(r, "$"), true), Number(r, "peakDb", -1, "$", -40, 0));
    return out;
}

}  // namespace

double NoteFrequency(const std::string& name) {
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G, semitones above C
    if (name.size() < 2) throw RecipeError("\"" + name + "\" is not a note (expected e.g. A4, C#5, Eb3)");
    char letter = name[0];
    if (letter < 'A' || letter > 'G') throw RecipeError("\"" + name + "\" is not a note (expected e.g. A4, C#5, Eb3)");
    int semis = base[letter - 'A'];
    size_t i = 1;
    // Letters are upper case and the flat sign lower case, so "Bb3" is unambiguous. The size check
    // above guarantees that name[1] exists.
    if (name[i] == '#') { ++semis; ++i; }
    else if (name[i] == 'b') { --semis; ++i; }
    // Exactly one octave digit, 0 to 8, must remain, so "C#", "C10" and "A9" are all rejected.
    if (i >= name.size() || i + 1 < name.size() || name[i] < '0' || name[i] > '8')
        throw RecipeError("\"" + name + "\" is not a note (expected e.g. A4, C#5, Eb3)");
    const int octave = name[i] - '0';
    // A4 is 5 * 12 + 9 = 69, which gives 440 Hz below. An accidental may cross the octave: Cb4 is
    // 59, the same as B3.
    const int midi = (octave + 1) * 12 + semis;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Rendered Render(const json& recipe) {
    if (!recipe.is_object()) Fail("$", "expected an object");
    std::string kind = Text(recipe, "kind", "oneshot", "$");
    if (kind == "oneshot") return RenderOneShot(recipe);
    if (kind == "music") return RenderMusic(recipe);
    Fail("$.kind", "expected oneshot or music");
}

std::vector<uint8_t> EncodeWav(const std::vector<float>& samples) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    // The buffer has its full size from the start and the writers below advance `at` without
    // checks, so the header fields must add up to exactly 44 bytes.
    std::vector<uint8_t> out(44 + dataBytes);
    size_t at = 0;
    // Shifting out single bytes gives the little-endian order WAV needs on any host.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out[at++] = static_cast<uint8_t>(v >> (8 * i)); };
    auto u16 = [&](uint16_t v) { out[at++] = static_cast<uint8_t>(v); out[at++] = static_cast<uint8_t>(v >> 8); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) out[at++] = static_cast<uint8_t>(t[i]); };
    // The RIFF size leaves out its own first 8 bytes, hence 36 instead of 44.
    tag("RIFF"); u32(36 + dataBytes); tag("WAVE");
    // Uncompressed PCM, one channel, 2 bytes per sample; the byte rate is therefore twice the
    // sample rate.
    tag("fmt "); u32(16); u16(1); u16(1); u32(kSampleRate); u32(kSampleRate * 2); u16(2); u16(16);
    tag("data"); u32(dataBytes);
    for (float s : samples) {
        // Full scale maps to 32767 and -1 to -32767; the clamp keeps samples beyond that range
        // from wrapping to the opposite sign.
        long v = std::lround(static_cast<double>(s) * 32767.0);
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -32768L, 32767L))));
    }
    return out;
}

}  // namespace synth
