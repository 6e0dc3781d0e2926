#pragma once
// DataFile / DataNode: strict reading of authored JSON data (databases, tuning, timelines, animation and
// input maps).
//
// Every accessor checks what it reads; the first problem throws DataError whose message names the file,
// the JSON pointer of the value inside it and what was expected, e.g.
//   "assets/data/enemies.json: /enemies/3/speed: expected a number, found a string".
// A typo never becomes a silent default: required members must exist, optional ones are read with
// Optional()/Get(key, default) explicitly. Integers are range-checked to 32 bits.
// Loaders catch DataError at their top level and report it; nothing escapes into the frame loop.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DataNode {
public:
    DataNode(const nlohmann::ordered_json* value, std::string path, std::shared_ptr<const std::string> file);

    const std::string& Path() const { return path_; }
    const std::string& File() const { return *file_; }
    const nlohmann::ordered_json& Json() const { return *value_; }

    bool IsObject() const { return value_->is_object(); }
    bool IsArray() const { return value_->is_array(); }
    bool IsNull() const { return value_->is_null(); }
    bool Has(std::string_view key) const;

    // Object members.
    DataNode operator[](std::string_view key) const;            // required
    std::optional<DataNode> Optional(std::string_view key) const;
    std::vector<std::string> Keys() const;                      // in file order (objects only)
    // Fails when the object has a member that is not listed (catches misspelt optional members).
    void AllowOnly(std::initializer_list<std::string_view> keys) const;

    // Arrays.
    size_t Size() const;                                        // array length (fails for non-arrays)
    DataNode operator[](size_t index) const;
    DataNode operator[](int index) const { return (*this)[static_cast<size_t>(index)]; }

    // Scalars.
    float Float() const;
    double Double() const;
    // Numbers with a domain (inclusive bounds); the message names the range, e.g.
    //   "enemies.json: /enemies/3/speed: expected a number in 0..1000, found -2".
    float Float(double min, double max) const;
    double Double(double min, double max) const;
    // Greater than 0 and at most max: durations, speeds, sizes and rates that must not be 0.
    float Positive(double max) const;
    int32_t Int() const;
    int32_t Int(int32_t min, int32_t max) const;                // inclusive range
    bool Bool() const;
    std::string String() const;
    // An enumeration member by exact name.
    template <class E>
    E Enum(const std::vector<std::pair<std::string_view, E>>& names) const {
        const std::string s = String();
        for (auto& [n, v] : names)
            if (n == s) return v;
        std::string list;
        for (auto& [n, v] : names) list += (list.empty() ? "" : ", ") + std::string(n);
        FailMessage("expected one of " + list + ", found \"" + s + "\"");
    }

    float Get(std::string_view key, float def) const;
    float Get(std::string_view key, float def, double min, double max) const;  // default when absent
    int32_t Get(std::string_view key, int32_t def) const;
    bool Get(std::string_view key, bool def) const;
    std::string Get(std::string_view key, const char* def) const;

    [[noreturn]] void Fail(std::string_view expected) const;
    // Throws with the file and path in front of the given message.
    [[noreturn]] void FailMessage(std::string_view message) const;

private:
    std::string Found() const;
    const nlohmann::ordered_json* value_;
    std::string path_;
    std::shared_ptr<const std::string> file_;
};

// Upper bounds of authored numbers. Generous on purpose: they catch a slipped exponent or a sign, not
// tuning (a stage runs for minutes, a projectile crosses a screen of ~20 units in a fraction of one).
namespace datalimits {
inline constexpr double kSeconds = 3600;        // a duration, delay, cooldown or lifetime
inline constexpr double kTimelineSeconds = 36000;  // a timeline clip's start or length
inline constexpr double kSpeed = 1000;           // units (or degrees) per second
inline constexpr double kSize = 1000;            // world units: sizes, radii, distances, offsets
inline constexpr double kFactor = 1000;          // multipliers, scales, rates
inline constexpr double kAmount = 1e9;           // hit points, damage, experience, coins
}  // namespace datalimits

// Parses a data file and keeps its document alive for the nodes that point into it.
class DataFile {
public:
    // Throws DataError naming the file when it cannot be read or is not valid JSON (with the byte offset).
    static DataFile Load(const std::string& path, std::string displayName = {});
    static DataFile Parse(std::string_view text, std::string displayName);

    DataNode Root() const;
    const std::string& Name() const { return *name_; }

private:
    std::shared_ptr<nlohmann::ordered_json> doc_;
    std::shared_ptr<const std::string> name_;
};

}  // namespace engine
