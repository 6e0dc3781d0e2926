#pragma once
// Log: the engine's three-level log (information, warning, error).
//
// Every line goes to stderr and, once a persistent folder is known, to "nightfield.log" in it.
// Counts per level are kept so that headless runs and tests can assert "no error logged".
// Sinks let tests capture lines. Main thread and the save writer may both log: writes are serialised.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(args)...));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(args)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(args)...));
    }

    static void Write(LogLevel level, std::string_view text);

    // Opens (appends to) the log file; called once the persistent folder is known.
    static void SetFile(const std::string& path);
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
