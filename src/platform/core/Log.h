#pragma once
// Log: the engine's three-level log (information, warning, error).
//
// Every line goes to stderr and, once a persistent folder is known, to "nightfield.log" in it. Colour
// tags in a line ("<color=#fbff00>...</color>", LogTags.h) are shown as colours when stderr is a
// terminal and removed on a pipe and in the file; sinks get the line as logged.
// Counts per level are kept so that headless runs and tests can assert "no error logged".
// Sinks let tests capture lines. Main thread and the save writer may both log: writes are serialised.
//
// Bounds: text from outside the game (host messages and payloads, stored text) goes into a line through
// Outside(text), which keeps at most kOutsideTextLimit bytes of it and shows control characters as \xNN,
// so a payload can neither flood the log nor forge a line of it. Every line is cut at kMaxLineBytes
// whatever it holds. The file is rotated: once it passes kMaxFileBytes it becomes "<file>.1" (replacing
// the one before) and a new file starts, so the log never takes more than twice that on disk.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Info, Warning, Error };

inline constexpr size_t kOutsideTextLimit = 200;
inline constexpr size_t kMaxLineBytes = 4096;
inline constexpr size_t kMaxFileBytes = size_t(1) << 20;

// Outside text for a log line (see the bounds above): Log::Warning("bad piece '{}'", Outside(piece)).
struct OutsideText {
    std::string_view text;
    size_t limit = kOutsideTextLimit;
};
inline OutsideText Outside(std::string_view text, size_t limit = kOutsideTextLimit) { return {text, limit}; }
// Appends text as Outside() shows it.
void AppendOutsideText(fmt::memory_buffer& out, const OutsideText& text);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... args) {
        Format(LogLevel::Info, fmt::string_view(f), fmt::make_format_args(args...));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... args) {
        Format(LogLevel::Warning, fmt::string_view(f), fmt::make_format_args(args...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... args) {
        Format(LogLevel::Error, fmt::string_view(f), fmt::make_format_args(args...));
    }

    static void Write(LogLevel level, std::string_view text);
    // Formats into a buffer on the stack (lines up to 500 bytes need no heap), then writes.
    static void Format(LogLevel level, fmt::string_view format, fmt::format_args args);

    // Opens (appends to) the log file; called once the persistent folder is known.
    static void SetFile(const std::string& path);
    // The rotation size (tests use a small one); kMaxFileBytes unless set.
    static void SetFileLimitForTesting(size_t bytes);
    static void CloseFile();
    // Lines below this level are not written to stderr (the file gets everything).
    static void SetConsoleLevel(LogLevel level);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    static int64_t InfoCount();
    static int64_t WarningCount();
    static int64_t ErrorCount();
    static void ResetCounts();
};

}  // namespace engine

template <>
struct fmt::formatter<engine::OutsideText> : fmt::formatter<fmt::string_view> {
    template <class Context>
    auto format(const engine::OutsideText& t, Context& ctx) const -> decltype(ctx.out()) {
        fmt::memory_buffer shown;
        engine::AppendOutsideText(shown, t);
        return std::copy(shown.begin(), shown.end(), ctx.out());
    }
};
