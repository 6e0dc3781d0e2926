#pragma once
// JsonRecord: saved records as one compact JSON object, fields in declaration order.
//
// A record type lists its saved fields once, in a member template:
//     template <class V> void Describe(V& v) { v("amount", amount); v("levels", levels); }
// and gets WriteRecord (text) and ReadRecord (parse) for free. Supported field types: bool, integers
// (range-checked against the C++ type), float (written as the shortest text that reads back as the
// same float), std::string, enums (as their number; an enum with an ADL function `bool IsDefined(E)`
// is range-checked by it), std::vector of those or of records, std::optional<std::vector<...>>
// (absent is written as null), and nested records (anything with Describe).
//
// Reading: members missing from the text keep the values the record already has (its defaults);
// unknown members are ignored; a member of the wrong type or out of range fails the whole read with an
// error naming the member path ("levels[2].cost: expected an integer"). Parsing never throws.
// Non-finite floats cannot be written as JSON: NaN is written as 0 and infinities as the largest float.
// Writing appends to the caller's string and allocates nothing else: a reused buffer that has reached its
// size makes a write allocation-free (text members that are not well-formed UTF-8 excepted). The text is
// byte for byte what the JSON library's compact dump gives for the same values.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine::json {

// Ordered JSON whose floating-point numbers are 32-bit floats: the parser converts a number's text with
// strtof directly, so a float written as its shortest text reads back exactly.
using RecordJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                        std::uint64_t, float>;

class RecordWriter;
class RecordReader;

template <class T>
concept Record = requires(T& t, RecordWriter& w) { t.Describe(w); };

template <class E>
concept CheckedEnum = std::is_enum_v<E> && requires(E e) {
    { IsDefined(e) } -> std::convertible_to<bool>;
};

void AppendFloat(std::string& out, float value);
void AppendString(std::string& out, std::string_view utf8);

class RecordWriter {
public:
    explicit RecordWriter(std::string& out) : out(out) {}

    template <class T>
    void operator()(std::string_view name, const T& value) {
        out.push_back(first ? '{' : ',');
        first = false;
        AppendString(out, name);
        out.push_back(':');
        Value(value);
    }

    void Begin() { first = true; }
    void End() { out.append(first ? "{}" : "}"); }

private:
    template <class T>
    void Value(const T& v) {
        if constexpr (std::is_same_v<T, bool>) {
            out.append(v ? "true" : "false");
        } else if constexpr (std::is_enum_v<T>) {
            fmt::format_to(std::back_inserter(out), "{}", static_cast<std::underlying_type_t<T>>(v));
        } else if constexpr (std::is_integral_v<T>) {
            fmt::format_to(std::back_inserter(out), "{}", v);
        } else if constexpr (std::is_same_v<T, float>) {
            AppendFloat(out, v);
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            AppendString(out, v);
        } else if constexpr (Record<T>) {
            RecordWriter nested(out);
            nested.Begin();
            const_cast<T&>(v).Describe(nested);
            nested.End();
        } else {
            Container(v);
        }
    }
    template <class T>
    void Container(const std::vector<T>& v) {
        out.push_back('[');
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out.push_back(',');
            if constexpr (std::is_same_v<T, bool>)
                out.append(v[i] ? "true" : "false");  // vector<bool> hands out proxies
            else
                Value(v[i]);
        }
        out.push_back(']');
    }
    template <class T>
    void Container(const std::optional<T>& v) {
        if (v)
            Value(*v);
        else
            out.append("null");
    }

    std::string& out;
    bool first = true;
};

// Collects the member names a record describes.
struct MemberNames {
    std::vector<std::string_view> names;
    template <class U>
    void operator()(std::string_view n, U&) {
        names.push_back(n);
    }
};

class RecordReader {
public:
    // strict (authored data): every member must be present and no other member may appear.
    RecordReader(const RecordJson& object, std::string path, bool strict = false)
        : object(object), path(std::move(path)), strict(strict) {}

    template <class T>
    void operator()(std::string_view name, T& value) {
        if (!error.empty()) return;
        ++visited;
        auto it = object.find(name);
        if (it == object.end()) {  // missing: keep the default (saved records), or reject (data)
            if (strict) Fail(Path(name), "missing");
            return;
        }
        T parsed = value;
        if (Value(*it, parsed, Path(name))) value = std::move(parsed);
    }

    const std::string& Error() const { return error; }

    // Reads a whole record from a parsed object (must be an object).
    template <class T>
    static bool Read(const RecordJson& j, T& record, const std::string& path, std::string& error, bool strict = false) {
        if (!j.is_object()) {
            error = (path.empty() ? std::string("record") : path) + ": expected an object";
            return false;
        }
        RecordReader r(j, path, strict);
        record.Describe(r);
        r.CheckNoUnknownMembers(record);
        error = r.error;
        return error.empty();
    }

private:
    // In strict mode every member of the object must have been asked for by Describe.
    template <class T>
    void CheckNoUnknownMembers(T& record) {
        if (!strict || !error.empty() || visited == object.size()) return;
        MemberNames names;
        record.Describe(names);
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool known = false;
            for (std::string_view n : names.names) known = known || n == it.key();
            if (!known) {
                Fail(Path(it.key()), "unknown member");
                return;
            }
        }
    }

    std::string Path(std::string_view name) const {
        return path.empty() ? std::string(name) : path + "." + std::string(name);
    }
    bool Fail(const std::string& at, std::string_view what) {
        if (error.empty()) error = at + ": " + std::string(what);
        return false;
    }

    template <class T>
    bool Value(const RecordJson& j, T& v, const std::string& at) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) return Fail(at, "expected true or false");
            v = j.get<bool>();
            return true;
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> n{};
            if (!Integer(j, n, at)) return false;
            v = static_cast<T>(n);
            if constexpr (CheckedEnum<T>) {
                if (!IsDefined(v)) return Fail(at, fmt::format("{} is not a known value", n));
            }
            return true;
        } else if constexpr (std::is_integral_v<T>) {
            return Integer(j, v, at);
        } else if constexpr (std::is_same_v<T, float>) {
            if (!j.is_number()) return Fail(at, "expected a number");
            if (j.is_number_float())
                v = j.get<float>();
            else if (j.is_number_unsigned())
                v = static_cast<float>(j.get<std::uint64_t>());
            else
                v = static_cast<float>(j.get<std::int64_t>());
            if (!std::isfinite(v)) return Fail(at, "number out of range for a float");
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!j.is_string()) return Fail(at, "expected a string");
            v = j.get<std::string>();
            return true;
        } else if constexpr (Record<T>) {
            if (!j.is_object()) return Fail(at, "expected an object");
            RecordReader nested(j, at, strict);
            v.Describe(nested);
            nested.CheckNoUnknownMembers(v);
            if (nested.error.empty()) return true;
            if (error.empty()) error = nested.error;
            return false;
        } else {
            return Container(j, v, at);
        }
    }
    template <class T>
    bool Integer(const RecordJson& j, T& v, const std::string& at) {
        if (!j.is_number_integer()) return Fail(at, "expected an integer");
        if (j.is_number_unsigned()) {
            const std::uint64_t u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                return Fail(at, fmt::format("{} is out of range", u));
            v = static_cast<T>(u);
        } else {
            const std::int64_t s = j.get<std::int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (s < 0 || static_cast<std::uint64_t>(s) > std::numeric_limits<T>::max())
                    return Fail(at, fmt::format("{} is out of range", s));
            } else {
                if (s < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                    s > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                    return Fail(at, fmt::format("{} is out of range", s));
            }
            v = static_cast<T>(s);
        }
        return true;
    }
    template <class T>
    bool Container(const RecordJson& j, std::vector<T>& v, const std::string& at) {
        if (!j.is_array()) return Fail(at, "expected an array");
        std::vector<T> items;
        items.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            T item{};
            if (!Value(j[i], item, fmt::format("{}[{}]", at, i))) return false;
            items.push_back(std::move(item));
        }
        v = std::move(items);
        return true;
    }
    template <class T>
    bool Container(const RecordJson& j, std::optional<T>& v, const std::string& at) {
        if (j.is_null()) {
            v.reset();
            return true;
        }
        T inner{};
        if (!Value(j, inner, at)) return false;
        v = std::move(inner);
        return true;
    }

    const RecordJson& object;
    std::string path;
    std::string error;
    bool strict = false;
    size_t visited = 0;
};

// Appends the record as one compact JSON object.
template <Record T>
void WriteRecord(const T& record, std::string& out) {
    RecordWriter w(out);
    w.Begin();
    const_cast<T&>(record).Describe(w);
    w.End();
}

template <Record T>
std::string ToJson(const T& record) {
    std::string out;
    WriteRecord(record, out);
    return out;
}

bool ReadTextFile(const std::string& path, std::string& out, std::string& error);

// Parses text without throwing; false (error filled) for text that is not a JSON object.
bool ParseObject(std::string_view text, RecordJson& out, std::string& error);

// Reads text into record (in place: records may hold events and need not be copyable). On failure
// error names the problem and the record may be partly read - callers start again from a fresh one.
template <Record T>
bool ReadRecord(std::string_view text, T& record, std::string& error) {
    RecordJson j;
    if (!ParseObject(text, j, error)) return false;
    return RecordReader::Read(j, record, "", error);
}

// Authored data: like ReadRecord, but every member must be present and unknown members are errors.
template <Record T>
bool ReadDataRecord(std::string_view text, T& record, std::string& error) {
    RecordJson j;
    if (!ParseObject(text, j, error)) return false;
    return RecordReader::Read(j, record, "", error, /*strict=*/true);
}

// Reads a whole file with ReadDataRecord; errors name the file.
template <Record T>
bool LoadDataFile(const std::string& path, T& record, std::string& error) {
    std::string text;
    if (!ReadTextFile(path, text, error) || !ReadDataRecord(text, record, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace engine::json
