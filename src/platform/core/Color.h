/*
 * Holds a colour as a plain value: its operations return a new Color and leave their operands
 * alone. No function here clamps a channel, so sums, differences and scaled colours can leave
 * 0..1; Lerp limits its factor, not its result.
 */
#pragma once
// Color: an RGBA colour of four floats (linear 0..1 values as authored; no gamma handling here).
#include <cstdint>

#include <glm/vec4.hpp>

namespace engine {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    // 0xRRGGBB or 0xRRGGBBAA when hasAlpha.
    static constexpr Color FromHex(uint32_t hex, bool hasAlpha = false) {
        // Moving RGB up a byte and adding 0xFF lets both forms unpack alike: 0xFF8000 becomes
        // 0xFF8000FF, giving r 1, g 128/255, b 0, a 1.
        if (!hasAlpha) hex = (hex << 8) | 0xFFu;
        return Color(((hex >> 24) & 0xFF) / 255.0f, ((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f,
                     (hex & 0xFF) / 255.0f);
    }

    // Unclamped per-component interpolation a + (b - a) * t.
    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return Color(x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t);
    }
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        // A t of 1.5 blends as 1 and a t of -2 as 0; a NaN fails both tests and passes through.
        return LerpUnclamped(x, y, t < 0 ? 0 : (t > 1 ? 1 : t));
    }

    constexpr Color WithAlpha(float alpha) const { return Color(r, g, b, alpha); }
    constexpr glm::vec4 ToVec4() const { return glm::vec4(r, g, b, a); }
    static constexpr Color FromVec4(const glm::vec4& v) { return Color(v.x, v.y, v.z, v.w); }

    constexpr Color operator*(const Color& o) const { return Color(r * o.r, g * o.g, b * o.b, a * o.a); }
    // Alpha is scaled too: White() * 0.5f ends up half transparent as well as half as bright.
    constexpr Color operator*(float s) const { return Color(r * s, g * s, b * s, a * s); }
    constexpr Color operator+(const Color& o) const { return Color(r + o.r, g + o.g, b + o.b, a + o.a); }
    constexpr Color operator-(const Color& o) const { return Color(r - o.r, g - o.g, b - o.b, a - o.a); }
    // Compares the floats exactly, with no tolerance, so a computed colour may differ from the
    // constant it should land on.
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return Color(1, 1, 1, 1); }
    static constexpr Color Black() { return Color(0, 0, 0, 1); }
    static constexpr Color Clear() { return Color(0, 0, 0, 0); }
    static constexpr Color Red() { return Color(1, 0, 0, 1); }
    static constexpr Color Green() { return Color(0, 1, 0, 1); }
    static constexpr Color Blue() { return Color(0, 0, 1, 1); }
    static constexpr Color Yellow() { return Color(1, 0.92156863f, 0.015686275f, 1); }
};

}  // namespace engine
