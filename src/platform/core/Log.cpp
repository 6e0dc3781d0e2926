/*
 * Turns each log call into one bounded line and hands it to stderr, the log file and the
 * registered sinks. Format renders the arguments and passes the text to Write, which cuts, counts,
 * renders colour tags and outputs. Settings, counters and the file handle live in one LogState
 * behind one mutex. RotateIfFull takes no lock itself and relies on its callers, Write and
 * SetFile, holding it. Sinks run last, after the mutex is released.
 */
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
    std::string path;
    size_t fileBytes = 0;  // what the open file holds
    size_t fileLimit = kMaxFileBytes;
    LogLevel consoleLevel = LogLevel::Info;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextSinkId = 1;
    // Indexed by the numeric value of LogLevel, so the order of that enum and the three count
    // getters must agree.
    int64_t counts[3] = {0, 0, 0};
    fmt::memory_buffer rendered;  // a tagged line as shown (kept between lines, under the mutex)
};

// Built on first use, so code that logs during static initialisation finds it ready.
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

// The longest prefix of text, at most max bytes, that does not end inside a UTF-8 sequence.
size_t CutAt(std::string_view text, size_t max) {
    if (text.size() <= max) return text.size();
    // text[cut] is the first byte left out. While it is a continuation byte (10xxxxxx) the cut
    // would split a character, so it moves back to that character's lead byte. With "abc" plus the
    // two bytes C3 A9 and max 4, text[4] is A9, so the result is 3 and the whole character goes.
    size_t cut = max;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

// Starts a new file once the open one has passed the limit; the old one is kept as "<file>.1".
void RotateIfFull(LogState& s) {
    // The size is tested after a line is written, so a file can pass the limit by the line that
    // filled it.
    if (!s.file || s.fileBytes < s.fileLimit) return;
    std::fclose(s.file);
    const std::string kept = s.path + ".1";
    std::remove(kept.c_str());
    std::rename(s.path.c_str(), kept.c_str());
    // If this open fails, file is null and Write skips the file from then on, while stderr and
    // sinks continue.
    s.file = std::fopen(s.path.c_str(), "w");
    s.fileBytes = 0;
}

}  // namespace

void AppendOutsideText(fmt::memory_buffer& out, const OutsideText& t) {
    // The limit counts source bytes, before escaping: 200 control characters still come out as 800
    // bytes.
    const size_t keep = CutAt(t.text, t.limit);
    static constexpr char kHex[] = "0123456789abcdef";
    for (size_t i = 0; i < keep; ++i) {
        const auto c = static_cast<unsigned char>(t.text[i]);
        if (c < 0x20 || c == 0x7f) {
            // Four characters without a terminator, appended by range. A newline (0x0a) becomes
            // \x0a, high nibble first, so the text stays on one line.
            const char esc[4] = {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
            out.append(esc, esc + 4);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    if (keep < t.text.size()) fmt::format_to(std::back_inserter(out), "... ({} more bytes)", t.text.size() - keep);
}

void Log::Format(LogLevel level, fmt::string_view format, fmt::format_args args) {
    fmt::memory_buffer text;
    fmt::vformat_to(std::back_inserter(text), format, args);
    Write(level, std::string_view(text.data(), text.size()));
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // A line is never longer than kMaxLineBytes, whatever was put into it.
    fmt::memory_buffer cutLine;
    // The cut comes before tag rendering, and the note is added after the kept bytes, so a cut
    // line ends slightly past kMaxLineBytes. From here on text may point into cutLine, which
    // therefore has to live until the sinks have run.
    if (text.size() > kMaxLineBytes) {
        const size_t keep = CutAt(text, kMaxLineBytes);
        cutLine.append(text.data(), text.data() + keep);
        fmt::format_to(std::back_inserter(cutLine), "... ({} more bytes)", text.size() - keep);
        text = std::string_view(cutLine.data(), cutLine.size());
    }
    // Sinks are copied under the lock and called outside it, because the mutex is not recursive: a
    // sink that logs or removes itself would otherwise deadlock. A sink removed by another thread
    // meanwhile can still receive this line.
    std::vector<Sink> sinks;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.counts[static_cast<int>(level)]++;
        // Colour tags become colours on a terminal and vanish elsewhere (LogTags.h); sinks get the line
        // as it was logged. A line without '<' is written as it is.
        const bool tagged = text.find('<') != std::string_view::npos;
        if (level >= s.consoleLevel) {
            // Decided once, at the first line shown on stderr; later changes to the environment
            // have no effect.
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
                // The console output is already written, so the shared buffer can be reused here.
                s.rendered.clear();
                RenderLogTags(text, TagOutput::Strip, s.rendered);
                shown = std::string_view(s.rendered.data(), s.rendered.size());
            }
            const int n =
                std::fprintf(s.file, "[%s] %.*s\n", LevelName(level), static_cast<int>(shown.size()), shown.data());
            // Flushed per line, so that the last lines before a crash are already with the system.
            std::fflush(s.file);
            // fprintf returns the bytes written, prefix and newline included, or a negative value
            // on failure, which must not reach the unsigned sum.
            if (n > 0) s.fileBytes += static_cast<size_t>(n);
            RotateIfFull(s);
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
    s.path = path;
    s.file = std::fopen(path.c_str(), "a");
    if (!s.file) {
        // Written directly, since Log::Warning would lock the mutex already held here.
        std::fprintf(stderr, "[warning] cannot open log file %s\n", path.c_str());
        return;
    }
    // The starting position of a stream opened for appending is implementation-defined, so it is
    // moved to the end before ftell is asked for the size.
    std::fseek(s.file, 0, SEEK_END);
    const long at = std::ftell(s.file);
    s.fileBytes = at > 0 ? static_cast<size_t>(at) : 0;
    RotateIfFull(s);  // a file left full by an earlier run starts over at once
}

void Log::SetFileLimitForTesting(size_t bytes) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Zero restores the default. A new limit is first applied after the next line written to the
    // file.
    s.fileLimit = bytes ? bytes : kMaxFileBytes;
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
    // Ids count up from 1 and are not reused, so a stale id cannot remove a later sink; RemoveSink
    // ignores an unknown one.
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
