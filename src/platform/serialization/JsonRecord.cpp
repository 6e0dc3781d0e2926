#include "platform/serialization/JsonRecord.h"

#include <fstream>
#include <sstream>

namespace engine::json {

void AppendFloat(std::string& out, float value) {
    if (std::isnan(value)) value = 0.0f;
    if (std::isinf(value)) value = value > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    // {fmt} prints the shortest digits that read back as the same float ("0.1", "12.5", "1e-07").
    fmt::format_to(std::back_inserter(out), "{}", value);
}

void AppendString(std::string& out, std::string_view utf8) {
    out.append(RecordJson(std::string(utf8)).dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace));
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
