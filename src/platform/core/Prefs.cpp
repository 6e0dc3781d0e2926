#include "platform/core/Prefs.h"

#include <cstdio>
#include <filesystem>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/core/DataNotices.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace engine {
namespace {

constexpr const char* kFileName = "prefs.json";

struct PrefsState {
    bool loaded = false;
    bool changed = false;  // a value differs from what the last successful write stored
    uint64_t generation = 0;  // of the last text taken for a write
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
};

PrefsState& State() {
    static PrefsState s;
    return s;
}

nlohmann::ordered_json& Values() {
    PrefsState& s = State();
    if (s.loaded) return s.values;
    s.loaded = true;
    s.values = nlohmann::ordered_json::object();
    const std::string path = Paths::PersistentFile(kFileName);
    if (RemoveLeftoverTemporary(path)) Log::Info("preferences: a temporary file left by an interrupted write was removed");
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return s.values;
    std::string text, err;
    if (!ReadFile(path, text, &err)) {
        Log::Error("preferences {}: {}", path, err);
        return s.values;
    }
    auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        // Kept aside, never overwritten: the player (or support) may still recover coins and levels from it.
        std::string why;
        const std::string kept = KeepAside(path, &why);
        if (kept.empty()) {
            Log::Error("preferences {} is not a JSON object and could not be kept aside ({}); starting empty", path,
                       why);
        } else {
            Log::Error("preferences {} is not a JSON object; kept as {}, starting empty", path, kept);
        }
        if (!kept.empty()) DataNotices::Raise(DataNotice::PrefsKeptAside, kept);
        else DataNotices::Raise(DataNotice::CannotWrite, Paths::PersistentDataPath());
        return s.values;
    }
    s.values = std::move(parsed);
    return s.values;
}

const nlohmann::ordered_json* Find(std::string_view key) {
    auto& v = Values();
    auto it = v.find(key);
    return it == v.end() ? nullptr : &*it;
}

}  // namespace

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const auto* v = Find(key);
    if (!v || !v->is_number_integer()) return defaultValue;
    auto n = v->get<int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) return defaultValue;
    return static_cast<int>(n);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    const auto* v = Find(key);
    if (!v || !v->is_number_float()) return defaultValue;
    return static_cast<float>(v->get<double>());
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const auto* v = Find(key);
    if (!v || !v->is_string()) return std::string(defaultValue);
    return v->get<std::string>();
}

namespace {
// Stores the value under key; the store is marked changed unless the key already held exactly it.
template <class T>
void Store(std::string_view key, T value) {
    auto& values = Values();
    auto it = values.find(key);
    if (it != values.end()) {
        if (*it == value && it->type() == nlohmann::ordered_json(value).type()) return;
        *it = std::move(value);
    } else {
        values[std::string(key)] = std::move(value);
    }
    State().changed = true;
}
}  // namespace

void Prefs::SetInt(std::string_view key, int value) { Store(key, static_cast<int64_t>(value)); }
// Stored as double: a float widened to double reads back as the same float.
void Prefs::SetFloat(std::string_view key, float value) { Store(key, static_cast<double>(value)); }
void Prefs::SetString(std::string_view key, std::string_view value) { Store(key, std::string(value)); }
bool Prefs::HasKey(std::string_view key) { return Find(key) != nullptr; }

// The text and the path are built in buffers kept between writes: the game writes at every save point
// while a stage runs, and a write then allocates nothing once the buffers have their size. The output is
// what dump(1, '\t') gives.
namespace {
struct SaveBuffers {
    std::string text;
    std::string path;
    nlohmann::detail::serializer<nlohmann::ordered_json> serializer{
        std::make_shared<nlohmann::detail::output_string_adapter<char, std::string>>(text), '\t',
        nlohmann::ordered_json::error_handler_t::replace};
};

// The text of the store, in the kept buffer.
const std::string& Serialize(SaveBuffers& buffers) {
    buffers.text.clear();
    buffers.serializer.dump(Values(), /*pretty_print=*/true, /*ensure_ascii=*/false, /*indent_step=*/1);
    return buffers.text;
}
SaveBuffers& Buffers() {
    static SaveBuffers buffers;
    return buffers;
}

// Writes of the file, from any thread, one at a time; a generation older than the one on disk is dropped.
std::mutex& WriteMutex() {
    static std::mutex m;
    return m;
}
uint64_t writtenGeneration = 0;  // guarded by WriteMutex

bool WriteGeneration(const std::string& text, const std::string& path, uint64_t generation, std::string* err) {
    std::lock_guard lock(WriteMutex());
    if (generation <= writtenGeneration) return true;
    if (!WriteFileAtomic(path, text, err)) return false;
    writtenGeneration = generation;
    return true;
}
}  // namespace

bool Prefs::Save() {
    SaveBuffers& buffers = Buffers();
    const std::string& text = Serialize(buffers);
    std::string& path = buffers.path;
    path.assign(Paths::PersistentDataPath());
    path.append(kFileName);
    std::string err;
    if (!WriteGeneration(text, path, ++State().generation, &err)) {
        Log::Error("cannot write preferences {}: {}", path, err);
        DataNotices::Raise(DataNotice::CannotWrite, Paths::PersistentDataPath());
        return false;
    }
    State().changed = false;
    return true;
}

bool Prefs::TakeUnsaved(std::string& text, std::string& path, uint64_t& generation) {
    if (!State().changed) return false;
    text.assign(Serialize(Buffers()));
    path.assign(Paths::PersistentDataPath());
    path.append(kFileName);
    generation = ++State().generation;
    State().changed = false;
    return true;
}

bool Prefs::WriteTaken(const std::string& text, const std::string& path, uint64_t generation, std::string* error) {
    return WriteGeneration(text, path, generation, error);
}

void Prefs::MarkUnsaved() { State().changed = true; }

bool Prefs::SaveIfChanged() { return !State().changed || Save(); }

bool Prefs::HasUnsavedChanges() { return State().changed; }

void Prefs::Reload() {
    State().loaded = false;
    State().changed = false;
    State().values = nlohmann::ordered_json::object();
}

}  // namespace engine
