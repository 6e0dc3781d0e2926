/*
 * Turns the command line into an AppOptions by looking each argument up in one static table whose
 * rows carry the help text and the function that checks and stores a value. ParseArgs cuts out the
 * value, hands it to the row's setter and puts the flag's name in front of the message a setter
 * gives back. Usage prints from the same table, so help and parsing cannot drift apart. Parsing
 * stops at the first problem, and whatever earlier arguments stored stays in the caller's struct.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "game/bot/BotPolicy.h"
#include "game/shell/ShellHost.h"

namespace nf {

const std::vector<FlagSpec>& Flags() {
    // Built on the first call and kept for the whole run, so the row pointers ParseArgs takes stay
    // valid. The --help row has no setter: ParseArgs has to return before it would call one.
    static const std::vector<FlagSpec> flags = {
        {"--help", nullptr, "print this help and exit", nullptr},
        {"--headless", nullptr, "run without a window (null renderer, simulated 1/60 s clocks)",
         SwitchFlag(&AppOptions::headless)},
        {"--frames", "N", "run N frames, then exit with a summary line", IntFlag(&AppOptions::frames, 0)},
        {"--seed", "S", "seed of the gameplay random source (default 1)", UIntFlag(&AppOptions::seed)},
        {"--data-dir", "DIR", "folder for the save file, preferences and log", StringFlag(&AppOptions::dataDir)},
        {"--scene", "NAME", "first scene to load (default: build index 0, else the boot scene)",
         StringFlag(&AppOptions::scene)},
        {"--gl", "API", "window context: gl (OpenGL 3.3 core, default) or es (OpenGL ES 3.0)",
         [](AppOptions& o, std::string_view v, std::string& error) {
             if (v != "gl" && v != "es") {
                 error = fmt::format("takes gl or es, not '{}'", v);
                 return false;
             }
             o.gl = std::string(v);
             return true;
         }},
        {"--font", "FILE", "font file for all text (default: DejaVu Sans and WenQuanYi Micro Hei)",
         StringFlag(&AppOptions::font)},
        {"--screenshot", "FILE", "write a PNG of the window after --at seconds of 1/60 s frames, then exit",
         StringFlag(&AppOptions::screenshot)},
        {"--at", "S", "when --screenshot is taken: after S x 60 frames (default 0: the first frame)",
         FloatFlag(&AppOptions::at, 0.f, 3600.f)},
        {"--host-config", "FILE", "settings of the simulated host (channel settings, video outcome, delays)",
         [](AppOptions& o, std::string_view v, std::string& error) {
             // The settings loaded here are dropped again. Loading them proves the file usable
             // while the error can still name the flag; only the path is kept.
             SimulatedHostSettings settings;
             if (!nf::LoadHostConfig(std::string(v), settings, error)) return false;
             o.hostConfig = std::string(v);
             return true;
         }},
        {"--autoplay", nullptr, "the bot plays (the kite policy: keeps its distance, collects gems, picks cards)",
         SwitchFlag(&AppOptions::autoplay)},
        {"--bot", "POLICY", "the bot plays with POLICY: idle (stands, first card), kite, random (kites, random cards)",
         [](AppOptions& o, std::string_view v, std::string& error) {
             if (!ParseBotPolicy(v)) {
                 error = fmt::format("takes idle, kite or random, not '{}'", v);
                 return false;
             }
             o.bot = std::string(v);
             // --bot alone is enough to start the bot, while --autoplay alone leaves the policy at
             // its default, kite.
             o.autoplay = true;
             return true;
         }},
        {"--run-record", "FILE", "with --headless --level: write a JSON record of the run (samples, damage)",
         StringFlag(&AppOptions::runRecord)},
        {"--lang", "LANG", "language of every text: zh or en (default: the system locale)",
         [](AppOptions& o, std::string_view v, std::string& error) {
             if (v != "zh" && v != "en") {
                 error = fmt::format("takes zh or en, not '{}'", v);
                 return false;
             }
             o.lang = std::string(v);
             return true;
         }},
        {"--level", "N", "start stage N (1-based) directly as a new run", IntFlag(&AppOptions::level, 1, 1000)},
        {"--seconds", "S", "run S seconds of 1/60 s frames, then exit with a summary line (headless)",
         FloatFlag(&AppOptions::seconds, 0.f, 360000.f)},
        {"--preset", "FILE", "testing preset for --level: start time, experience level, abilities",
         StringFlag(&AppOptions::preset)},
    };
    return flags;
}

// The setter holds a pointer to a member, not to an object, so one table row works on whichever
// AppOptions ParseArgs passes in.
Setter SwitchFlag(bool AppOptions::*field) {
    return [field](AppOptions& o, std::string_view, std::string&) {
        o.*field = true;
        return true;
    };
}

namespace {
template <class T>
bool ParseNumber(std::string_view v, T& out) {
    const char* end = v.data() + v.size();
    auto [p, ec] = std::from_chars(v.data(), end, out);
    // from_chars stops at the first character that does not fit, so "12x" parses as 12 with p
    // short of the end and is refused. It skips no leading spaces, and a number too large for T
    // comes back as an error.
    return ec == std::errc() && p == end && !v.empty();
}
}  // namespace

// Both bounds are inclusive, and the field is written only after the checks. With a minimum of 0,
// --frames cannot be given its own default of -1; leaving the flag out is the way to get it.
Setter IntFlag(int AppOptions::*field, int min, int max) {
    return [=](AppOptions& o, std::string_view v, std::string& error) {
        int n = 0;
        if (!ParseNumber(v, n) || n < min || n > max) {
            error = fmt::format("expects a whole number from {} to {}, got '{}'", min, max, v);
            return false;
        }
        o.*field = n;
        return true;
    };
}

Setter UIntFlag(uint32_t AppOptions::*field) {
    return [=](AppOptions& o, std::string_view v, std::string& error) {
        uint32_t n = 0;
        // The type itself is the range: 4294967295 is accepted, 4294967296 overflows and fails,
        // and a minus sign is no part of an unsigned number for from_chars.
        if (!ParseNumber(v, n)) {
            error = fmt::format("expects a whole number from 0 to {}, got '{}'", UINT32_MAX, v);
            return false;
        }
        o.*field = n;
        return true;
    };
}

Setter FloatFlag(float AppOptions::*field, float min, float max) {
    return [=](AppOptions& o, std::string_view v, std::string& error) {
        float f = 0;
        // from_chars also reads "inf" and "nan". The isfinite test is needed for NaN, which would
        // slip past both range comparisons because each of them is false for it.
        if (!ParseNumber(v, f) || !std::isfinite(f) || f < min || f > max) {
            error = fmt::format("expects a number from {} to {}, got '{}'", min, max, v);
            return false;
        }
        o.*field = f;
        return true;
    };
}

Setter StringFlag(std::string AppOptions::*field) {
    return [=](AppOptions& o, std::string_view v, std::string& error) {
        // An empty string in AppOptions stands for "not given", so "--scene=" is an error and not
        // a silent return to the default.
        if (v.empty()) {
            error = "expects a value";
            return false;
        }
        o.*field = std::string(v);
        return true;
    };
}

std::string Usage() {
    std::string u = "usage: nightfield [flags]\n"
                    "       nightfield balance --help   (the balance simulator)\n";
    for (const FlagSpec& f : Flags()) {
        // The left column is 18 characters wide, just enough for "--host-config FILE". A longer
        // one would push its help text to the right, not be cut.
        std::string left = f.value ? fmt::format("{} {}", f.name, f.value) : std::string(f.name);
        u += fmt::format("  {:<18} {}\n", left, f.help);
    }
    return u;
}

ParseStatus ParseArgs(int argc, const char* const* argv, AppOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view inlineValue;
        bool hasInline = false;
        // Only the first '=' splits, so a value may contain more of them: "--font=a=b.ttf" gives
        // the value "a=b.ttf".
        if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInline = true;
        }
        const FlagSpec* row = nullptr;
        for (const FlagSpec& f : Flags())
            if (arg == f.name) row = &f;
        if (!row) {
            error = fmt::format("unknown flag '{}'", argv[i]);
            return ParseStatus::Error;
        }
        // Must come before the setter call below, as this row's setter is empty. Arguments after
        // --help are not looked at.
        if (arg == "--help") return ParseStatus::Help;
        std::string_view value;
        if (row->value) {
            if (hasInline) {
                value = inlineValue;
            } else if (i + 1 < argc) {
                // The next argument is consumed whatever it starts with, so the -1 of "--at -1"
                // reaches the setter, which refuses it by its range.
                value = argv[++i];
            } else {
                error = fmt::format("{} needs a value ({})", row->name, row->value);
                return ParseStatus::Error;
            }
        } else if (hasInline) {
            error = fmt::format("{} takes no value", row->name);
            return ParseStatus::Error;
        }
        std::string why;
        if (!row->apply(out, value, why)) {
            error = fmt::format("{} {}", row->name, why);
            return ParseStatus::Error;
        }
    }
    return ParseStatus::Ok;
}

}  // namespace nf
