/*
 * Converts channel and platform values to their names and back by using the enum number as an
 * index into a table, so each table must keep the order of its enum.
 */
#include "game/shell/ClientIde.h"

#include <array>

namespace nf {

namespace {
constexpr std::array<std::string_view, 27> kChannels = {
    "Null",       "vivo",         "huawei",     "huawei_o",     "huawei_blank", "test",       "xiaomi",
    "oppo",       "honor",        "honor_o",    "douyin",       "douyin_rpk",   "vivo_rpk",   "vivo_o_rpk",
    "oppo_rpk",   "oppo_o_rpk",   "xiaomi_rpk", "xiaomi_o_rpk", "huawei_rpk",   "huawei_o_rpk", "honor_rpk",
    "honor_o_rpk", "google",      "g233",       "wx",           "ohmo",         "other"};
// Null sits last here, at index 7, but first in the channel table. The spelling "Ohter" is the
// text that gets compared, so changing it changes which host name is accepted.
constexpr std::array<std::string_view, 8> kPlatforms = {"Android", "Ios", "WebGL", "Ohmo", "Rpk", "Ohter", "Pc", "Null"};
}  // namespace

// A negative value becomes a huge size_t, so the one comparison guards both ends of the table.
std::string_view ChannelName(Channel c) {
    const auto i = static_cast<size_t>(c);
    return i < kChannels.size() ? kChannels[i] : std::string_view("Null");
}

// The text "Null" is a valid name and returns Channel::Null, which differs from nullopt for an
// unknown name.
std::optional<Channel> ParseChannel(std::string_view name) {
    for (size_t i = 0; i < kChannels.size(); ++i)
        if (kChannels[i] == name) return static_cast<Channel>(i);
    return std::nullopt;
}

std::string_view PlatformName(Platform p) {
    const auto i = static_cast<size_t>(p);
    return i < kPlatforms.size() ? kPlatforms[i] : std::string_view("Null");
}

std::optional<Platform> ParsePlatform(std::string_view name) {
    for (size_t i = 0; i < kPlatforms.size(); ++i)
        if (kPlatforms[i] == name) return static_cast<Platform>(i);
    return std::nullopt;
}

}  // namespace nf
