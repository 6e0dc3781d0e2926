#pragma once
// Colour tags in log lines. The shell marks what it sends the host as "<color=#fbff00> ... </color>"
// (the markup of its own log viewer); a terminal shows these as colours, a file or a pipe gets the bare
// text.
//
// Tags: "<color=VALUE>" with VALUE "#RGB", "#RRGGBB", "#RRGGBBAA" (alpha ignored) or a colour name
// (black, white, red, green, blue, yellow, cyan, magenta, orange, purple, grey/gray, lime, brown,
// silver, maroon, navy, olive, teal; any case), optionally in double quotes; "</color>" closes the
// innermost open one (nested tags restore the enclosing colour). Anything else that starts with '<' -
// "a < b", "<3", "<colour=red>", "<color=#12>", a tag missing its '>' - is text and passes unchanged.
// A closing tag with nothing open is dropped; colours still open at the end of the line are closed
// there, so no colour leaks into the next line.
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace engine {

enum class TagOutput {
    Strip,      // tags removed (log file, pipes)
    Ansi256,    // nearest of the 256 terminal colours
    AnsiTrue,   // 24-bit terminal colours
};

void RenderLogTags(std::string_view text, TagOutput mode, fmt::memory_buffer& out);
std::string RenderLogTags(std::string_view text, TagOutput mode);

// What a terminal on this stream can show: Strip when it is no terminal (or NO_COLOR is set, or TERM is
// "dumb"), AnsiTrue when COLORTERM says "truecolor"/"24bit", else Ansi256.
TagOutput TagOutputFor(int fd);

}  // namespace engine
