/*
 * Rewrites colour tags in a line as terminal escape sequences, or drops them. RenderLogTags scans
 * from one '<' to the next, copies the text between, and keeps a stack of open colours so that a
 * closing tag can bring back the enclosing one. ParseColour decides whether a tag is valid, and
 * the Emit helpers write what the chosen mode needs, nothing for Strip. TagOutputFor picks that
 * mode from the stream and the environment. No state is kept between calls.
 */
#include "platform/core/LogTags.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include <unistd.h>

namespace engine {
namespace {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The length test comes first, so the indexing below stays in range. On failure out is left as it
// was.
bool ParseHex(std::string_view v, Rgb& out) {
    if (v.size() != 4 && v.size() != 7 && v.size() != 9) return false;
    if (v[0] != '#') return false;
    for (char c : v.substr(1))
        if (HexDigit(c) < 0) return false;
    // One digit stands for two equal ones, and d * 16 + d is d * 17: 'f' gives 255, '8' gives 136
    // (0x88).
    if (v.size() == 4) {
        out = {static_cast<uint8_t>(HexDigit(v[1]) * 17), static_cast<uint8_t>(HexDigit(v[2]) * 17),
               static_cast<uint8_t>(HexDigit(v[3]) * 17)};
        return true;
    }
    // Reads two digits from position i. The alpha pair of the nine-character form was checked as
    // hex above but is not used.
    auto byte = [&](size_t i) { return static_cast<uint8_t>(HexDigit(v[i]) * 16 + HexDigit(v[i + 1])); };
    out = {byte(1), byte(3), byte(5)};
    return true;
}

// Only a is lower-cased, so b must already be lower case, as the names in kNames are.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (x != b[i]) return false;
    }
    return true;
}

bool ParseName(std::string_view v, Rgb& out) {
    struct Named {
        std::string_view name;
        Rgb rgb;
    };
    static constexpr Named kNames[] = {
        {"black", {0, 0, 0}},        {"white", {255, 255, 255}},  {"red", {255, 0, 0}},
        {"green", {0, 128, 0}},      {"blue", {0, 0, 255}},       {"yellow", {255, 255, 0}},
        {"cyan", {0, 255, 255}},     {"magenta", {255, 0, 255}},  {"orange", {255, 165, 0}},
        {"purple", {128, 0, 128}},   {"grey", {128, 128, 128}},   {"gray", {128, 128, 128}},
        {"lime", {0, 255, 0}},       {"brown", {165, 42, 42}},    {"silver", {192, 192, 192}},
        {"maroon", {128, 0, 0}},     {"navy", {0, 0, 128}},       {"olive", {128, 128, 0}},
        {"teal", {0, 128, 128}},
    };
    for (const Named& n : kNames)
        if (EqualsNoCase(v, n.name)) {
            out = n.rgb;
            return true;
        }
    return false;
}

bool ParseColour(std::string_view v, Rgb& out) {
    // The size test keeps a lone quote from counting as both ends. A quoted empty value becomes
    // empty here and is refused below.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (v.empty()) return false;
    return v[0] == '#' ? ParseHex(v, out) : ParseName(v, out);
}

// The xterm 256-colour index nearest to c: the 6x6x6 cube or the 24-step grey ramp.
int Nearest256(Rgb c) {
    // The steps are uneven, so the nearest level is searched for, not calculated. On a tie the
    // lower level stays.
    static constexpr std::array<int, 6> kLevels = {0, 95, 135, 175, 215, 255};
    auto nearestLevel = [](int v) {
        int best = 0;
        for (int i = 1; i < 6; ++i)
            if (std::abs(kLevels[i] - v) < std::abs(kLevels[best] - v)) best = i;
        return best;
    };
    auto dist = [&](int r, int g, int b) { return (r - c.r) * (r - c.r) + (g - c.g) * (g - c.g) + (b - c.b) * (b - c.b); };
    const int ri = nearestLevel(c.r), gi = nearestLevel(c.g), bi = nearestLevel(c.b);
    const int cubeDist = dist(kLevels[ri], kLevels[gi], kLevels[bi]);
    const int mean = (c.r + c.g + c.b) / 3;
    // Grey step n has the value 8 + 10n, and the + 5 rounds to the nearest step. A mean of 128
    // gives 125 / 10 = 12, value 128, index 244. A mean of 255 gives 24 or more before the clamp
    // and ends at 23.
    int grey = (mean - 8 + 5) / 10;
    grey = grey < 0 ? 0 : (grey > 23 ? 23 : grey);
    const int gv = 8 + grey * 10;
    // The cube wins ties. For #fbff00 the levels are 5, 5, 0 at distance 16, far closer than grey
    // 168, so the index is 16 + 180 + 30 + 0 = 226.
    if (dist(gv, gv, gv) < cubeDist) return 232 + grey;
    return 16 + 36 * ri + 6 * gi + bi;
}

void EmitColour(Rgb c, TagOutput mode, fmt::memory_buffer& out) {
    if (mode == TagOutput::AnsiTrue)
        fmt::format_to(std::back_inserter(out), "\x1b[38;2;{};{};{}m", c.r, c.g, c.b);
    else if (mode == TagOutput::Ansi256)
        fmt::format_to(std::back_inserter(out), "\x1b[38;5;{}m", Nearest256(c));
}

void EmitDefault(TagOutput mode, fmt::memory_buffer& out) {
    // Code 39 resets the foreground colour only and leaves other terminal attributes alone.
    if (mode != TagOutput::Strip) out.append(std::string_view("\x1b[39m"));
}

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";
constexpr size_t kMaxDepth = 16;  // deeper nesting still strips; colours past it keep the outer one

}  // namespace

// Appends to out without clearing it, so a caller that reuses a buffer clears it first. Each pass
// of the loop moves i forward past text, a tag or a single '<'.
void RenderLogTags(std::string_view text, TagOutput mode, fmt::memory_buffer& out) {
    Rgb stack[kMaxDepth];
    size_t depth = 0;  // open tags, including those past kMaxDepth
    size_t i = 0;
    while (i < text.size()) {
        const size_t lt = text.find('<', i);
        if (lt == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, lt - i));
        const std::string_view rest = text.substr(lt);
        if (rest.substr(0, kClose.size()) == kClose) {
            i = lt + kClose.size();
            if (depth == 0) continue;  // nothing open: dropped
            // After the decrement, depth - 1 is the enclosing colour: closing blue inside red
            // leaves depth 1 and emits stack[0], red, again. Depths past the stack use its last
            // entry.
            --depth;
            if (depth == 0) EmitDefault(mode, out);
            else EmitColour(stack[depth <= kMaxDepth ? depth - 1 : kMaxDepth - 1], mode, out);
            continue;
        }
        if (rest.substr(0, kOpen.size()) == kOpen) {
            const size_t gt = rest.find('>');
            // The tag's '>' must come before any further '<'. Otherwise an unfinished tag such as
            // "<color=red </color>" would swallow the one after it.
            const size_t nextLt = rest.find('<', 1);
            Rgb c;
            if (gt != std::string_view::npos && (nextLt == std::string_view::npos || gt < nextLt) &&
                ParseColour(rest.substr(kOpen.size(), gt - kOpen.size()), c)) {
                // Depth grows even when the stack is full, so that every opening tag still pairs
                // with its own closing tag.
                if (depth < kMaxDepth) stack[depth] = c;
                ++depth;
                EmitColour(depth <= kMaxDepth ? c : stack[kMaxDepth - 1], mode, out);
                // gt is counted from lt, where rest begins, so the two are added.
                i = lt + gt + 1;
                continue;
            }
        }
        // Only the '<' is copied, and the scan resumes right behind it, so a valid tag later in
        // the same stretch is still found.
        out.push_back('<');  // not a tag: text
        i = lt + 1;
    }
    if (depth > 0) EmitDefault(mode, out);
}

std::string RenderLogTags(std::string_view text, TagOutput mode) {
    fmt::memory_buffer out;
    RenderLogTags(text, mode, out);
    return std::string(out.data(), out.size());
}

TagOutput TagOutputFor(int fd) {
    if (!::isatty(fd)) return TagOutput::Strip;
    // A NO_COLOR that is set but empty counts as not set.
    if (const char* no = std::getenv("NO_COLOR"); no && *no) return TagOutput::Strip;
    if (const char* term = std::getenv("TERM"); term && std::string_view(term) == "dumb") return TagOutput::Strip;
    const char* ct = std::getenv("COLORTERM");
    // A string_view must not be built from a null pointer, hence the empty text for an unset
    // variable.
    const std::string_view colorterm = ct ? ct : "";
    if (colorterm == "truecolor" || colorterm == "24bit") return TagOutput::AnsiTrue;
    return TagOutput::Ansi256;
}

}  // namespace engine
