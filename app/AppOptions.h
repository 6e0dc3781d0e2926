#pragma once
// AppOptions: the command line of the nightfield executable, parsed from one table of flags.
//
// Adding a flag is one row in Flags() (AppOptions.cpp) plus its field here: name, value placeholder
// (nullptr for a switch), help text and a setter built with the helpers (IntFlag, FloatFlag, ...).
// The setters validate the value (a number where a number is expected, inside its range), so a bad
// value is reported with the flag's name and the usage; nothing outside the table reads argv.
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nf {

struct AppOptions {
    bool headless = false;
    int frames = -1;    // -1: until the game quits
    uint32_t seed = 1;  // fixed default so headless runs repeat
    std::string dataDir;
    std::string scene;  // first scene; empty = build index 0 if registered, else the built-in boot scene
    std::string gl = "gl";   // window context: "gl" (OpenGL 3.3 core) or "es" (OpenGL ES 3.0, as on phones)
    std::string font;        // font file serving every glyph; empty = the system fonts via fontconfig
    std::string screenshot;  // PNG written after `at` seconds of simulated frames, then exit
    float at = 0.f;
    std::string hostConfig;  // simulated host's settings (JSON); checked when parsed
    std::string lang;        // "zh" or "en"; empty = the system locale
    int level = 0;         // > 0: start stage N directly ("GameScene")
    float seconds = -1.f;  // >= 0: run S seconds of simulated 1/60 s frames, then exit
    std::string preset;    // testing preset file for --level
    bool autoplay = false;  // the bot plays (AutoPlay.h)
    std::string bot = "kite";  // its policy (BotPolicy.h): idle, kite or random; --bot implies --autoplay
    std::string runRecord;     // JSON record of a headless stage run (RunRecord.h)
};

struct FlagSpec {
    const char* name;   // "--frames"
    const char* value;  // "N", or nullptr for a switch
    const char* help;
    // Applies the value (empty for a switch); false with error set when the value is unusable.
    std::function<bool(AppOptions&, std::string_view value, std::string& error)> apply;
};

const std::vector<FlagSpec>& Flags();

enum class ParseStatus { Ok, Help, Error };
ParseStatus ParseArgs(int argc, const char* const* argv, AppOptions& out, std::string& error);
std::string Usage();

// Setter helpers for table rows.
using Setter = std::function<bool(AppOptions&, std::string_view, std::string&)>;
Setter SwitchFlag(bool AppOptions::*field);
Setter IntFlag(int AppOptions::*field, int min, int max = INT_MAX);
Setter UIntFlag(uint32_t AppOptions::*field);
Setter FloatFlag(float AppOptions::*field, float min, float max);
Setter StringFlag(std::string AppOptions::*field);

}  // namespace nf
