/*
 * Walks a parsed JSON tree through small nodes, each holding a raw pointer to one value, the JSON
 * pointer text that leads to it and the shared file name, so a mismatch can be thrown as a
 * DataError that says where it happened. Load reads the text and hands it to Parse, Root makes the
 * first node, and the lookups derive child nodes with a longer path. Typed readers check the kind
 * before converting, and the ranged ones build on them. Nodes share ownership of the name but not
 * of the document, so a DataFile holding it must outlive them.
 */
#include "platform/core/DataFile.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "platform/core/Paths.h"

namespace engine {
namespace {

// Makes a member name fit for one JSON pointer step. Going character by character keeps the ~ of
// an inserted ~1 from being escaped again: a/b~c becomes a~1b~0c.
std::string Escape(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

const char* TypeName(const nlohmann::ordered_json& j) {
    switch (j.type()) {
        case nlohmann::ordered_json::value_t::null: return "null";
        case nlohmann::ordered_json::value_t::object: return "an object";
        case nlohmann::ordered_json::value_t::array: return "an array";
        case nlohmann::ordered_json::value_t::string: return "a string";
        case nlohmann::ordered_json::value_t::boolean: return "a boolean";
        case nlohmann::ordered_json::value_t::number_integer:
        case nlohmann::ordered_json::value_t::number_unsigned: return "an integer";
        case nlohmann::ordered_json::value_t::number_float: return "a number";
        default: return "something else";
    }
}

}  // namespace

DataNode::DataNode(const nlohmann::ordered_json* value, std::string path, std::shared_ptr<const std::string> file)
    : value_(value), path_(std::move(path)), file_(std::move(file)) {}

// The root's path is empty and is shown as "/". The kind of the value found is appended, so this
// suits a wrong kind; when the value itself is out of bounds, FailMessage lets the caller print
// the number instead.
void DataNode::Fail(std::string_view expected) const {
    throw DataError(*file_ + ": " + (path_.empty() ? "/" : path_) + ": expected " + std::string(expected) +
                    Found());
}

void DataNode::FailMessage(std::string_view message) const {
    throw DataError(*file_ + ": " + (path_.empty() ? "/" : path_) + ": " + std::string(message));
}

std::string DataNode::Found() const { return std::string(", found ") + TypeName(*value_); }

// Never throws: a value that is not an object simply has no members. A member set to null counts
// as present here, while Optional treats it as absent.
bool DataNode::Has(std::string_view key) const { return value_->is_object() && value_->contains(key); }

DataNode DataNode::operator[](std::string_view key) const {
    if (!value_->is_object()) Fail("an object");
    auto it = value_->find(key);
    if (it == value_->end())
        throw DataError(*file_ + ": " + (path_.empty() ? "/" : path_) + ": missing member \"" + std::string(key) + "\"");
    // The child points into the same document tree, nothing is copied. From path /enemies/3 the
    // key speed gives /enemies/3/speed.
    return DataNode(&*it, path_ + "/" + Escape(key), file_);
}

std::optional<DataNode> DataNode::Optional(std::string_view key) const {
    if (!value_->is_object()) Fail("an object");
    auto it = value_->find(key);
    // An explicit null reads the same as a missing member, so every Get overload returns its
    // default for both.
    if (it == value_->end() || it->is_null()) return std::nullopt;
    return DataNode(&*it, path_ + "/" + Escape(key), file_);
}

std::vector<std::string> DataNode::Keys() const {
    if (!value_->is_object()) Fail("an object");
    std::vector<std::string> keys;
    for (auto it = value_->begin(); it != value_->end(); ++it) keys.push_back(it.key());
    return keys;
}

void DataNode::AllowOnly(std::initializer_list<std::string_view> keys) const {
    if (!value_->is_object()) Fail("an object");
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        bool known = false;
        for (auto k : keys) known = known || k == it.key();
        if (!known)
            throw DataError(*file_ + ": " + path_ + "/" + Escape(it.key()) + ": unknown member \"" + it.key() + "\"");
    }
}

size_t DataNode::Size() const {
    if (!value_->is_array()) Fail("an array");
    return value_->size();
}

DataNode DataNode::operator[](size_t index) const {
    if (!value_->is_array()) Fail("an array");
    // The message states the length that was needed: index 3 in an array of three asks for at
    // least 4 elements.
    if (index >= value_->size()) Fail("at least " + std::to_string(index + 1) + " elements");
    return DataNode(&(*value_)[index], path_ + "/" + std::to_string(index), file_);
}

double DataNode::Double() const {
    if (!value_->is_number()) Fail("a number");
    return value_->get<double>();
}

float DataNode::Float() const {
    const double d = Double();
    // Checked before the cast, because converting a double beyond float's range is undefined
    // behaviour. 1e39 stops here, as the largest float is about 3.4e38.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) Fail("a number within float range");
    return static_cast<float>(d);
}

namespace {
// Prints the shortest text that reads back as the same double, so bounds in messages are not
// padded with zeros as std::to_string would do.
std::string Number(double v) { return fmt::format("{}", v); }
}  // namespace

double DataNode::Double(double min, double max) const {
    const double v = Double();
    // Written as a negated "inside" test so that a NaN, which fails both comparisons, is rejected
    // too.
    if (!(v >= min && v <= max))
        FailMessage("expected a number in " + Number(min) + ".." + Number(max) + ", found " + Number(v));
    return v;
}

float DataNode::Float(double min, double max) const {
    // The bounds are compared in double, before any rounding to float. They may be wider than
    // float's own range, hence the separate check that follows.
    const double v = Double(min, max);
    (void)Float();  // float range
    return static_cast<float>(v);
}

float DataNode::Positive(double max) const {
    const double v = Double();
    if (!(v > 0 && v <= max))
        FailMessage("expected a number greater than 0 and at most " + Number(max) + ", found " + Number(v));
    return Float();
}

int32_t DataNode::Int() const {
    // True for signed and unsigned storage alike, but not for a number written with a fraction:
    // 3.0 is held as a float and rejected.
    if (value_->is_number_integer()) {
        if (value_->is_number_unsigned()) {
            const uint64_t u = value_->get<uint64_t>();
            // Compared while still unsigned, since a value above the int64 maximum would turn
            // negative if read as signed. 3000000000 fails against 2147483647.
            if (u > static_cast<uint64_t>(INT32_MAX)) Fail("a 32-bit integer");
            return static_cast<int32_t>(u);
        }
        const int64_t v = value_->get<int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) Fail("a 32-bit integer");
        return static_cast<int32_t>(v);
    }
    // Fail never returns, so this path needs no return value.
    Fail("an integer");
}

int32_t DataNode::Int(int32_t min, int32_t max) const {
    const int32_t v = Int();
    if (v < min || v > max)
        throw DataError(*file_ + ": " + path_ + ": expected an integer in " + std::to_string(min) + ".." +
                        std::to_string(max) + ", found " + std::to_string(v));
    return v;
}

bool DataNode::Bool() const {
    if (!value_->is_boolean()) Fail("true or false");
    return value_->get<bool>();
}

std::string DataNode::String() const {
    if (!value_->is_string()) Fail("a string");
    return value_->get<std::string>();
}

float DataNode::Get(std::string_view key, float def) const {
    auto n = Optional(key);
    return n ? n->Float() : def;
}
float DataNode::Get(std::string_view key, float def, double min, double max) const {
    auto n = Optional(key);
    // Only a value from the file is held to the bounds; the default is returned as given.
    return n ? n->Float(min, max) : def;
}
int32_t DataNode::Get(std::string_view key, int32_t def) const {
    auto n = Optional(key);
    return n ? n->Int() : def;
}
bool DataNode::Get(std::string_view key, bool def) const {
    auto n = Optional(key);
    return n ? n->Bool() : def;
}
// Taking const char* makes a string literal choose this overload; with a std::string parameter it
// would convert to bool and pick the one above. The default must not be null.
std::string DataNode::Get(std::string_view key, const char* def) const {
    auto n = Optional(key);
    return n ? n->String() : std::string(def);
}

DataFile DataFile::Parse(std::string_view text, std::string displayName) {
    DataFile f;
    // Set before parsing because the handlers below put it in their messages.
    f.name_ = std::make_shared<const std::string>(std::move(displayName));
    try {
        // The document lives on the heap, so its address, and with it every node's pointer, stays
        // good when the DataFile is moved or copied.
        f.doc_ = std::make_shared<nlohmann::ordered_json>(nlohmann::ordered_json::parse(text));
    } catch (const nlohmann::ordered_json::parse_error& e) {
        throw DataError(*f.name_ + ": not valid JSON at byte " + std::to_string(e.byte) + "");
    } catch (const nlohmann::ordered_json::out_of_range&) {
        // A literal such as 1e999 is valid JSON but no double holds it.
        throw DataError(*f.name_ + ": a number is out of range (larger than any double)");
    } catch (const nlohmann::ordered_json::exception& e) {
        // The general exception type comes last, as it is the base of the two above and would
        // catch them first.
        throw DataError(*f.name_ + ": not readable JSON (" + std::string(e.what()) + ")");
    }
    return f;
}

DataFile DataFile::Load(const std::string& path, std::string displayName) {
    if (displayName.empty()) displayName = path;
    std::string text, err;
    if (!ReadFile(path, text, &err)) throw DataError(displayName + ": " + err);
    return Parse(text, std::move(displayName));
}

DataNode DataFile::Root() const { return DataNode(doc_.get(), "", name_); }

}  // namespace engine
