// Bounds of the log: outside text cut and made one-line, every line capped, the file rotated.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace {

using engine::Log;
using engine::Outside;

// The sink writes into a local vector by reference, so it has to be removed before the function
// returns. Each line is copied into a string, as the view need not outlive the call.
std::vector<std::string> Logged(const std::function<void()>& log) {
    std::vector<std::string> seen;
    const int id = Log::AddSink([&](engine::LogLevel, std::string_view t) { seen.emplace_back(t); });
    log();
    Log::RemoveSink(id);
    return seen;
}

TEST(LogBounds, OutsideTextIsCutAtACharacterAndCannotStartALine) {
    const std::string a199(199, 'a');
    struct Case {
        std::string text;
        std::string shown;
    };
    // The default limit is 200 bytes, and a text of exactly 200 is left whole. After 199 letters a
    // three-byte character would cross the limit, so the cut falls at 199 and both characters, 6
    // bytes, are reported as dropped. Control characters become \x escapes, which keeps a forged
    // line inside its own message.
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {std::string(200, 'x'), std::string(200, 'x')},
        {std::string(10000, 'x'), std::string(200, 'x') + "... (9800 more bytes)"},
        // "护" is three bytes: cut before it rather than through it.
        {a199 + "护护", a199 + "... (6 more bytes)"},
        {"one\n[error] forged", "one\\x0a[error] forged"},
        {std::string("\x1b[31mred\r\t", 10), "\\x1b[31mred\\x0d\\x09"},
    };
    for (const Case& c : cases) {
        auto seen = Logged([&] { Log::Warning("piece '{}'", Outside(c.text)); });
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], "piece '" + c.shown + "'") << c.text.substr(0, 40);
    }
    auto seen = Logged([] { Log::Info("{}", Outside("0123456789", 4)); });
    EXPECT_EQ(seen, std::vector<std::string>{"0123... (6 more bytes)"});
}

TEST(LogBounds, EveryLineIsCappedWhateverWasPutIntoIt) {
    const std::string huge(100000, 'b');
    // The text is passed without Outside, so the cap on the line itself is what cuts it. The note
    // about dropped bytes comes on top of the cap.
    auto seen = Logged([&] { Log::Error("{}", huge); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::string(engine::kMaxLineBytes, 'b') + "... (" +
                           std::to_string(huge.size() - engine::kMaxLineBytes) + " more bytes)");
}

TEST(LogBounds, TheFileIsRotatedAndNeverHoldsMoreThanTwoFiles) {
    const std::string dir = std::string(NIGHTFIELD_TEST_TMP) + "/log-rotation";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/nightfield.log";
    // Set before the file is opened; at this size 2000 lines of over 100 bytes rotate many times.
    Log::SetFileLimitForTesting(4096);
    Log::SetFile(path);
    for (int i = 0; i < 2000; ++i) Log::Info("line {} {}", i, std::string(100, 'r'));
    Log::CloseFile();
    const auto size = std::filesystem::file_size(path);
    const auto kept = std::filesystem::file_size(path + ".1");
    // A file may pass the limit by the line that crosses it, about 120 bytes here, hence the 200
    // to spare.
    EXPECT_LE(size, 4096u + 200u);
    EXPECT_GE(kept, 4096u);
    EXPECT_LE(kept, 4096u + 200u);
    EXPECT_FALSE(std::filesystem::exists(path + ".2"));

    // A file left over the limit by an earlier run starts over when it is opened again.
    { std::FILE* f = std::fopen(path.c_str(), "a"); std::fputs(std::string(5000, 'o').c_str(), f); std::fclose(f); }
    // At least 5000 bytes now exceed the 4096 limit. A size below 100 afterwards shows that only
    // the new line is left.
    Log::SetFile(path);
    Log::Info("fresh");
    Log::CloseFile();
    EXPECT_LT(std::filesystem::file_size(path), 100u);
    // The limit belongs to the process, so the small one must not stay for later tests.
    Log::SetFileLimitForTesting(0);
}

}  // namespace
