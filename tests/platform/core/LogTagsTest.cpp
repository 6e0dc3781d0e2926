// Colour tags in log lines: colours on a terminal (24-bit or the nearest of 256), bare text elsewhere.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/core/LogTags.h"

namespace {

using engine::RenderLogTags;
using engine::TagOutput;

// Resets only the foreground colour. It is 5 bytes long, which the check on the end of deeply
// nested output relies on.
constexpr const char* kDefault = "\x1b[39m";

TEST(LogTags, TagsBecomeColoursOrVanish) {
    const std::string yellow = "\x1b[38;2;251;255;0m", red = "\x1b[38;2;255;0;0m", blue = "\x1b[38;2;0;0;255m";
    struct Case {
        const char* what;
        std::string in, stripped, truecolour;
    };
    // Closing an inner tag sends the outer colour again, since a terminal keeps no stack of
    // colours. In the case with '<' inside a value, "<color=re" stays as text and scanning resumes
    // at the second '<', which opens blue. With an unknown name the opening tag stays as text, so
    // its closing tag has nothing to close and is dropped. Alpha digits are accepted but have no
    // effect on the output.
    const Case cases[] = {
        {"no tags", "plain text", "plain text", "plain text"},
        {"the shell's line", "<color=#fbff00> ==== Cell: onReady ==== </color>", " ==== Cell: onReady ==== ",
         yellow + " ==== Cell: onReady ==== " + kDefault},
        {"nested: the outer colour comes back", "<color=red>a<color=blue>b</color>c</color>d", "abcd",
         red + "a" + blue + "b" + red + "c" + kDefault + "d"},
        {"unclosed: closed at the end of the line", "<color=#f00>warm", "warm", red + "warm" + kDefault},
        {"a closing tag with nothing open is dropped", "x</color>y", "xy", "xy"},
        {"short and alpha forms, names in any case, quotes", "<color=#00f>1</color><color=#0000FFCC>2</color>"
         "<color=BLUE>3</color><color=\"blue\">4</color>", "1234",
         blue + "1" + kDefault + blue + "2" + kDefault + blue + "3" + kDefault + blue + "4" + kDefault},
        {"comparisons and hearts are text", "a < b, c <3 d, e<f", "a < b, c <3 d, e<f", "a < b, c <3 d, e<f"},
        {"malformed tags are text", "<color=#12>x<color=>y<colour=red>z<color=#gggggg>w",
         "<color=#12>x<color=>y<colour=red>z<color=#gggggg>w", "<color=#12>x<color=>y<colour=red>z<color=#gggggg>w"},
        {"an opening tag without its '>' is text", "<color=red and more", "<color=red and more", "<color=red and more"},
        {"a '<' inside the value ends it: text", "<color=re<color=blue>d>", "<color=red>",
         "<color=re" + blue + "d>" + kDefault},
        {"an unknown name is text", "<color=chartreuse>x</color>", "<color=chartreuse>x", "<color=chartreuse>x"},
        {"a lone '<' at the end", "end <", "end <", "end <"},
        {"text around tags stays, Chinese too", "前<color=#fbff00>中</color>后", "前中后",
         "前" + yellow + "中" + kDefault + "后"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both modes run on the same input, so they must agree on what is a tag and what is text.
        EXPECT_EQ(RenderLogTags(c.in, TagOutput::Strip), c.stripped);
        EXPECT_EQ(RenderLogTags(c.in, TagOutput::AnsiTrue), c.truecolour);
    }
}

TEST(LogTags, TheNearestOf256ColoursForTerminalsWithoutTrueColour) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Cube colours are numbered 16 + 36r + 6g + b with steps 0 to 5, so 5,5,0 gives 16 + 180 + 30
    // = 226. The grey ramp starts at 232 with level 8 and rises by 10: 244 is level 128, exactly
    // #808080, while the nearest cube level is 135.
    const Case cases[] = {
        {"<color=#fbff00>x</color>", "\x1b[38;5;226mx\x1b[39m"},  // yellow: the cube's 5,5,0
        {"<color=#000000>x</color>", "\x1b[38;5;16mx\x1b[39m"},   // black
        {"<color=#ffffff>x</color>", "\x1b[38;5;231mx\x1b[39m"},  // white
        {"<color=#808080>x</color>", "\x1b[38;5;244mx\x1b[39m"},  // mid grey: the grey ramp is nearer
        {"<color=#d93444>x</color>", "\x1b[38;5;167mx\x1b[39m"},  // the palette's red: 3,1,1
    };
    for (const Case& c : cases) EXPECT_EQ(RenderLogTags(c.in, TagOutput::Ansi256), c.out) << c.in;
}

TEST(LogTags, DeepNestingStillStripsAndEndsInTheDefaultColour) {
    std::string in, plain;
    for (int i = 0; i < 40; ++i) in += "<color=#0f0>";
    in += "deep";
    for (int i = 0; i < 40; ++i) in += "</color>";
    EXPECT_EQ(RenderLogTags(in, TagOutput::Strip), "deep");
    // The coloured output is not compared in full; what matters is that the text survives and that
    // the last bytes put the terminal back to its default colour.
    const std::string shown = RenderLogTags(in, TagOutput::AnsiTrue);
    EXPECT_NE(shown.find("deep"), std::string::npos);
    EXPECT_EQ(shown.substr(shown.size() - 5), kDefault);
}

// The log file gets the bare text; sinks get the line as it was logged.
TEST(LogTags, TheLogFileHoldsNoTags) {
    // The process id keeps test processes running at the same time from writing to one file.
    const std::string path = std::string(NIGHTFIELD_TEST_TMP) + "/logtags-" + std::to_string(::getpid()) + ".log";
    std::filesystem::remove(path);
    std::string sunk;
    const int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view t) { sunk = std::string(t); });
    engine::Log::SetFile(path);
    engine::Log::Info("<color=#fbff00> ==== Cell: {} ==== </color>", "onReady");
    // Closed before it is read back, so that the whole line is on disk. The sink goes too, because
    // it refers to a local string.
    engine::Log::CloseFile();
    engine::Log::RemoveSink(sink);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // The file adds the level and a newline. Only the tags are removed, so the space that followed
    // the opening tag makes two after "[info]". The sink's line has its argument filled in but
    // carries no level.
    EXPECT_EQ(text.str(), "[info]  ==== Cell: onReady ==== \n");
    EXPECT_EQ(sunk, "<color=#fbff00> ==== Cell: onReady ==== </color>");
    std::filesystem::remove(path);
}

TEST(LogTags, NoTerminalMeansBareText) {
    // A temporary file is never a terminal, so the result does not depend on where the tests are
    // run; closing it also deletes it.
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(engine::TagOutputFor(fileno(f)), TagOutput::Strip);
    std::fclose(f);
}

}  // namespace
