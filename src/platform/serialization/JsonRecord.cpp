#include "platform/serialization/JsonRecord.h"

#include <fstream>
#include <sstream>

#include "platform/core/Utf8.h"

namespace engine::json {

void AppendFloat(std::string& out, float value) {
    if (std::isnan(value)) value = 0.0f;
    if (std::isinf(value)) value = value > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    // Negative zero as "-0" would read back as the integer 0 and lose its sign: write it as a float.
    if (value == 0.0f && std::signbit(value)) {
        out.append("-0.0");
        return;
    }
    // {fmt} prints the shortest digits that read back as the same float ("0.1", "12.5", "1e-07").
    fmt::format_to(std::back_inserter(out), "{}", value);
}

// Written straight into `out` (no allocation once it has room), byte for byte what the JSON library's
// compact dump writes for the same text: only '"', '\\' and control characters are escaped, other
// characters stay UTF-8. Text that is not well-formed UTF-8 goes through the library itself, which puts
// U+FFFD where the bytes break (rare: every text the game writes is well-formed).
void AppendString(std::string& out, std::string_view utf8) {
    if (!IsValidUtf8(utf8)) {
        out.append(RecordJson(std::string(utf8)).dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace));
        return;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    size_t run = 0;  // start of the bytes not yet copied
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(utf8.data() + run, i - run);
        run = i + 1;
        switch (c) {
            case '"': out.append("\\\""); break;
            case '\\': out.append("\\\\"); break;
            case '\b': out.append("\\b"); break;
            case '\f': out.append("\\f"); break;
            case '\n': out.append("\\n"); break;
            case '\r': out.append("\\r"); break;
            case '\t': out.append("\\t"); break;
            default: {
                const char escaped[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
                out.append(escaped, sizeof escaped);
            }
        }
    }
    out.append(utf8.data() + run, utf8.size() - run);
    out.push_back('"');
}

bool ReadTextFile(const std::string& path, std::string& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool ParseObject(std::string_view text, RecordJson& out, std::string& error) {
    out = RecordJson::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (out.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!out.is_object()) {
        error = "not a JSON object";
        return false;
    }
    return true;
}

}  // namespace engine::json
