/*
 * Rounds floats and turns numbers or seconds into text, without keeping state between calls.
 */
#include "platform/core/Format.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace engine {

int RoundToInt(float value) {
    // nearbyint honours the default rounding mode, round-to-nearest-even.
    const double r = std::nearbyint(static_cast<double>(value));
    // Written negated so NaN fails the comparison and returns here instead of reaching the int
    // cast.
    if (!(r > -2147483648.0)) return INT32_MIN;
    if (!(r < 2147483647.0)) return INT32_MAX;
    return static_cast<int>(r);
}

std::string FormatMinutesSeconds(double seconds) {
    // The same negated form turns NaN into 0.
    if (!(seconds > 0)) seconds = 0;
    const long long total = static_cast<long long>(seconds);
    // 3725 s gives 62 minutes, wrapped to 2, and 5 seconds: "02:05".
    return fmt::format("{:02}:{:02}", (total / 60) % 60, total % 60);
}

std::string FormatPlainMinutesSeconds(double seconds) {
    if (!(seconds > 0)) seconds = 0;
    const long long total = static_cast<long long>(seconds);
    return fmt::format("{}:{}", total / 60, total % 60);
}

std::string FormatFloat(float value) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof(buf), value);
    return std::string(buf, res.ptr);
}

}  // namespace engine
