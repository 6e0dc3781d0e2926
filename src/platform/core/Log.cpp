#include "platform/core/Log.h"

#include <cstdio>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/LogTags.h"

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    LogLevel consoleLevel = LogLevel::Info;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextSinkId = 1;
    int64_t counts[3] = {0, 0, 0};
    fmt::memory_buffer rendered;  // a tagged line as shown (kept between lines, under the mutex)
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

void Log::Format(LogLevel level, fmt::string_view format, fmt::format_args args) {
    fmt::memory_buffer text;
    fmt::vformat_to(std::back_inserter(text), format, args);
    Write(level, std::string_view(text.data(), text.size()));
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::vector<Sink> sinks;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.counts[static_cast<int>(level)]++;
        // Colour tags become colours on a terminal and vanish elsewhere (LogTags.h); sinks get the line
        // as it was logged. A line without '<' is written as it is.
        const bool tagged = text.find('<') != std::string_view::npos;
        if (level >= s.consoleLevel) {
            static const TagOutput console = TagOutputFor(2);
            std::string_view shown = text;
            if (tagged) {
                s.rendered.clear();
                RenderLogTags(text, console, s.rendered);
                shown = std::string_view(s.rendered.data(), s.rendered.size());
            }
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(shown.size()), shown.data());
        }
        if (s.file) {
            std::string_view shown = text;
            if (tagged) {
                s.rendered.clear();
                RenderLogTags(text, TagOutput::Strip, s.rendered);
                shown = std::string_view(s.rendered.data(), s.rendered.size());
            }
            std::fprintf(s.file, "[%s] %.*s\n", LevelName(level), static_cast<int>(shown.size()), shown.data());
            std::fflush(s.file);
        }
        sinks.reserve(s.sinks.size());
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    for (auto& sink : sinks) sink(level, text);
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = std::fopen(path.c_str(), "a");
    if (!s.file) std::fprintf(stderr, "[warning] cannot open log file %s\n", path.c_str());
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::SetConsoleLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.consoleLevel = level;
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    int id = s.nextSinkId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

int64_t Log::InfoCount() { std::lock_guard<std::mutex> l(State().mutex); return State().counts[0]; }
int64_t Log::WarningCount() { std::lock_guard<std::mutex> l(State().mutex); return State().counts[1]; }
int64_t Log::ErrorCount() { std::lock_guard<std::mutex> l(State().mutex); return State().counts[2]; }

void Log::ResetCounts() {
    std::lock_guard<std::mutex> l(State().mutex);
    for (auto& c : State().counts) c = 0;
}

}  // namespace engine
