/*
 * Reads the host's channel settings from JSON text into a ChannelObj. Each key goes through a
 * small typed reader that keeps the field's default when the key is absent or has the wrong type,
 * so one bad value does not spoil the rest. Names of channel and platform are then mapped to their
 * enums, and the entrance text is split into a list of flags. Only a payload that is not a JSON
 * object makes the whole parse fail.
 */
#include "game/shell/ChannelObj.h"

#include <cctype>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace nf {

namespace {

// The result is a view into the caller's text, so it lives no longer than that text. The casts
// matter because isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Only `a` is lowered, so `b` must already be in lower case, as the literals passed here are.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

}  // namespace

// Every piece yields one entry, even a bad or empty one, so positions in the list match positions
// in the text. With '_' as splitter, " True_x_" gives true, false, false: the last entry is the
// empty piece after the final splitter. Empty input gives an empty list.
std::vector<bool> StringToBoolList(std::string_view input, char splitter) {
    std::vector<bool> out;
    if (input.empty()) return out;
    // The text is the host's: the first few bad pieces are logged (cut), the rest only counted.
    constexpr int kLoggedBadPieces = 3;
    int bad = 0;
    size_t start = 0;
    while (true) {
        const size_t end = input.find(splitter, start);
        const std::string_view piece = input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const std::string_view t = Trim(piece);
        if (EqualsNoCase(t, "true")) {
            out.push_back(true);
        } else if (EqualsNoCase(t, "false")) {
            out.push_back(false);
        } else {
            out.push_back(false);
            if (++bad <= kLoggedBadPieces) engine::Log::Error("无法将字符串 '{}' 转换为布尔值", engine::Outside(piece));
        }
        // Tested after the piece is stored, so the last piece, which has no splitter behind it, is
        // still counted.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (bad > kLoggedBadPieces)
        engine::Log::Error("{} more pieces are neither true nor false; each reads as false", bad - kLoggedBadPieces);
    return out;
}

bool ParseChannelSettings(std::string_view payload, ChannelObj& out) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check catches.
    const nlohmann::json j = nlohmann::json::parse(payload, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::Log::Warning("channel settings rejected: not a JSON object");
        return false;
    }
    ChannelObj c;  // absent keys reset to the defaults
    auto str = [&](const char* key, std::string& field) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_string()) field = it->get<std::string>();
        else engine::Log::Warning("channel settings: \"{}\" is not a string, default used", key);
    };
    auto flag = [&](const char* key, bool& field) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_boolean()) field = it->get<bool>();
        else engine::Log::Warning("channel settings: \"{}\" is not true or false, default used", key);
    };
    auto integer = [&](const char* key, int& field) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_number_integer()) {
            // JSON integers may be signed or unsigned 64-bit; both are widened before the range
            // check, so a large unsigned value cannot wrap into range. 3000000000 fails the check
            // and keeps the default, as does 4.0, which is not stored as an integer.
            const auto v = it->is_number_unsigned() ? static_cast<long double>(it->get<uint64_t>())
                                                    : static_cast<long double>(it->get<int64_t>());
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                field = static_cast<int>(it->get<int64_t>());
                return;
            }
        }
        engine::Log::Warning("channel settings: \"{}\" is not a 32-bit whole number, default used", key);
    };
    std::string channelName, platformName, entrance;
    str("channelName", channelName);
    // An absent key keeps the default channel silently; without this test the empty name would be
    // looked up as well.
    if (j.contains("channelName")) {
        if (auto ch = ParseChannel(channelName)) c.initChannel = *ch;
        else engine::Log::Warning("channel settings: unknown channel '{}', Null used", engine::Outside(channelName));
    }
    str("mail", c.mail);
    flag("moreGames", c.moreGames);
    flag("ysclBtn", c.ysclBtn);
    flag("showMail", c.showMail);
    flag("showAdIcon", c.showAdIcon);
    flag("showExit", c.showExit);
    flag("showLogout", c.showLogout);
    flag("showSideCard", c.showSideCard);
    str("platform", platformName);
    if (j.contains("platform")) {
        if (auto p = ParsePlatform(platformName)) c.platform = *p;
        else engine::Log::Warning("channel settings: unknown platform '{}', Null used", engine::Outside(platformName));
    }
    integer("safeSize", c.safeSize);
    str("entrance", entrance);
    // A missing or non-string entrance leaves the text empty and so gives an empty list.
    c.entranceArr = StringToBoolList(entrance, '_');
    str("SCIauthor", c.SCIauthor);
    str("SCInumber", c.SCInumber);
    integer("AGE", c.AGE);
    // Assigned only once everything is read, so a rejected payload leaves the caller's settings
    // untouched.
    out = std::move(c);
    return true;
}

}  // namespace nf
