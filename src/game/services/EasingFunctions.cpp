/*
 * Maps linear progress t, normally 0 to 1, to an eased factor, with ApplyEasing choosing the
 * formula from an EasingType. The functions keep no state and do not clamp, so the Back and
 * Elastic curves can leave the 0 to 1 range on purpose. Out variants mirror their In variants as 1
 * - In(1 - t), and two-part curves switch formula at t = 0.5, where both halves must give 0.5.
 */
#include "game/services/EasingFunctions.h"

#include <cmath>
#include <limits>

namespace nf {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = kPi / 2.0f;
constexpr float kThirteenHalfPi = 20.420353f;  // 13 * pi / 2 as tuned

// Transcendentals are evaluated in double and rounded once to float: the factor is then the correctly
// rounded value of the float argument, independent of the libm's float variants.
float Sin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
float Cos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
float Pow(float x, float y) { return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y))); }
float Sqrt(float x) { return static_cast<float>(std::sqrt(static_cast<double>(x))); }

// Indexed by the numeric value of EasingType, so the order must match the enum. A new type needs
// an entry here and a case in ApplyEasing.
constexpr const char* kNames[kEasingTypeCount] = {
    "Linear",     "QuadIn",    "QuadOut",    "QuadOutIn",  "CubicIn",      "CubicOut",  "CubicInOut", "QuartIn",
    "QuartOut",   "QuartInOut", "QuintIn",   "QuintOut",   "QuintInOut",   "SineIn",    "SineOut",    "SineInOut",
    "CircIn",     "CircOut",   "CircInOut",  "ExpoIn",     "ExpoOut",      "ExpoInOut", "ElasticIn",  "ElasticOut",
    "ElasticInOut", "BackIn",  "BackOut",    "BackInOut",  "BounceIn",     "BounceOut", "BounceInOut"};

}  // namespace

const char* EasingTypeName(EasingType type) {
    auto i = static_cast<int32_t>(type);
    // The range check covers values cast from a bad integer, which would otherwise index outside
    // the table.
    return (i >= 0 && i < kEasingTypeCount) ? kNames[i] : "";
}

// The tolerance is one millionth of the larger magnitude, so 1 and 0.9999995 match. Against 0 that
// share is smaller than the difference itself, leaving the tiny eps8 floor to decide; in practice
// t must be zero to match.
bool EasingFunctions::Approximately(float a, float b) {
    const float eps8 = std::numeric_limits<float>::denorm_min() * 8.0f;
    float scale = std::fmax(std::fabs(a), std::fabs(b)) * 1e-6f;
    return std::fabs(b - a) < std::fmax(scale, eps8);
}

float EasingFunctions::Linear(float t) { return t; }
float EasingFunctions::QuadIn(float t) { return t * t; }
float EasingFunctions::QuadOut(float t) { return -(t * (t - 2.0f)); }
// Slow at both ends and fastest in the middle: 0.25 gives 0.125 and 0.75 gives 0.875.
float EasingFunctions::QuadOutIn(float t) {
    if (t < 0.5f) return 2.0f * t * t;
    return (-2.0f * t * t) + (4.0f * t) - 1.0f;
}

float EasingFunctions::CubicIn(float t) { return t * t * t; }
// f runs from -1 to 0, and the odd power keeps its sign, so adding 1 yields a rise from 0 to 1; t
// = 0.5 gives -0.125 + 1 = 0.875.
float EasingFunctions::CubicOut(float t) {
    float f = t - 1.0f;
    return f * f * f + 1.0f;
}
float EasingFunctions::CubicInOut(float t) {
    if (t < 0.5f) return 4.0f * t * t * t;
    float f = (2.0f * t) - 2.0f;
    return 0.5f * f * f * f + 1.0f;
}

float EasingFunctions::QuartIn(float t) { return t * t * t * t; }
float EasingFunctions::QuartOut(float t) {
    float f = t - 1.0f;
    // An even power would lose the sign of f, so the last factor is 1 - t, which equals -f. At t =
    // 0.5 this is -0.0625 + 1 = 0.9375.
    return f * f * f * (1.0f - t) + 1.0f;
}
float EasingFunctions::QuartInOut(float t) {
    if (t < 0.5f) return 8.0f * t * t * t * t;
    float f = t - 1.0f;
    return -8.0f * f * f * f * f + 1.0f;
}

float EasingFunctions::QuintIn(float t) { return t * t * t * t * t; }
float EasingFunctions::QuintOut(float t) {
    float f = t - 1.0f;
    return f * f * f * f * f + 1.0f;
}
float EasingFunctions::QuintInOut(float t) {
    if (t < 0.5f) return 16.0f * t * t * t * t * t;
    // f rescales the second half to -1..0: t = 0.75 gives f = -0.5 and a result of 0.984375.
    float f = (2.0f * t) - 2.0f;
    return 0.5f * f * f * f * f * f + 1.0f;
}

float EasingFunctions::SineIn(float t) { return Sin((t - 1.0f) * kHalfPi) + 1.0f; }
float EasingFunctions::SineOut(float t) { return Sin(t * kHalfPi); }
float EasingFunctions::SineInOut(float t) { return 0.5f * (1.0f - Cos(t * kPi)); }

// A t above 1 makes the root's argument negative and the result NaN, so progress must be kept in
// range before the Circ curves. Inside it, t = 0.6 gives 1 - 0.8 = 0.2.
float EasingFunctions::CircIn(float t) { return 1.0f - Sqrt(1.0f - (t * t)); }
float EasingFunctions::CircOut(float t) { return Sqrt((2.0f - t) * t); }
float EasingFunctions::CircInOut(float t) {
    if (t < 0.5f) return 0.5f * (1.0f - Sqrt(1.0f - 4.0f * (t * t)));
    return 0.5f * (Sqrt(-((2.0f * t) - 3.0f) * ((2.0f * t) - 1.0f)) + 1.0f);
}

float EasingFunctions::ExpoIn(float t) {
    // The power does not reach 0 at the start: it would give 2^-10, about 0.001, and a visible
    // jump from the start value. ExpoOut has the same gap at t = 1.
    if (Approximately(t, 0.0f)) return t;
    return Pow(2.0f, 10.0f * (t - 1.0f));
}
float EasingFunctions::ExpoOut(float t) {
    if (Approximately(t, 1.0f)) return t;
    return 1.0f - Pow(2.0f, -10.0f * t);
}
float EasingFunctions::ExpoInOut(float t) {
    if (Approximately(t, 0.0f) || Approximately(t, 1.0f)) return t;
    if (t < 0.5f) return 0.5f * Pow(2.0f, (20.0f * t) - 10.0f);
    return -0.5f * Pow(2.0f, (-20.0f * t) + 10.0f) + 1.0f;
}

// The sine makes 3.25 turns and ends at its peak of 1, where the power is also 1, so the curve
// arrives at 1 after swings that grow towards the end.
float EasingFunctions::ElasticIn(float t) { return Sin(kThirteenHalfPi * t) * Pow(2.0f, 10.0f * (t - 1.0f)); }
float EasingFunctions::ElasticOut(float t) {
    return Sin(-kThirteenHalfPi * (t + 1.0f)) * Pow(2.0f, -10.0f * t) + 1.0f;
}
float EasingFunctions::ElasticInOut(float t) {
    if (t < 0.5f) return 0.5f * Sin(kThirteenHalfPi * (2.0f * t)) * Pow(2.0f, 10.0f * ((2.0f * t) - 1.0f));
    // With s = 2t - 1 this is half of ElasticOut(s) plus 0.5; the trailing 2 combines that curve's
    // own + 1 with the offset of the second half.
    return 0.5f * (Sin(-kThirteenHalfPi * ((2.0f * t - 1.0f) + 1.0f)) * Pow(2.0f, -10.0f * (2.0f * t - 1.0f)) + 2.0f);
}

// The sine term pulls the value below zero first: t = 0.5 gives 0.125 - 0.5 = -0.375. BackOut
// mirrors this and overshoots to 1.375 there.
float EasingFunctions::BackIn(float t) { return t * t * t - t * Sin(t * kPi); }
float EasingFunctions::BackOut(float t) {
    float f = 1.0f - t;
    return 1.0f - (f * f * f - f * Sin(f * kPi));
}
float EasingFunctions::BackInOut(float t) {
    if (t < 0.5f) {
        float f = 2.0f * t;
        return 0.5f * (f * f * f - f * Sin(f * kPi));
    }
    // f falls from 1 to 0 over the second half, so t = 0.75 gives f = 0.5 and a result of 1.1875.
    float f = 1.0f - (2.0f * t - 1.0f);
    return 0.5f * (1.0f - (f * f * f - f * Sin(f * kPi))) + 0.5f;
}

float EasingFunctions::BounceIn(float t) { return 1.0f - BounceOut(1.0f - t); }
// Four parabolas joined where the value touches 1, at about 4/11, 8/11 and 0.9. Between touches it
// dips to about 0.7, 0.91 and 0.973. The coefficients and limits belong together; changing one
// alone makes the curve jump at a joint.
float EasingFunctions::BounceOut(float t) {
    if (t < 0.36363637f) return 121.0f * t * t * 0.0625f;
    if (t < 0.72727275f) return 9.075f * t * t - 9.9f * t + 3.4f;
    if (t < 0.9f) return 12.066481f * t * t - 19.635458f * t + 8.898061f;
    return 10.8f * t * t - 20.52f * t + 10.72f;
}
float EasingFunctions::BounceInOut(float t) {
    // Each half is stretched to a full 0..1 run and scaled by 0.5: t = 0.75 uses BounceOut(0.5) =
    // 0.71875 and gives 0.859375.
    if (t < 0.5f) return 0.5f * BounceIn(t * 2.0f);
    return 0.5f * BounceOut(t * 2.0f - 1.0f) + 0.5f;
}

float EasingFunctions::ApplyEasing(float t, EasingType easingType) {
    switch (easingType) {
        case EasingType::Linear: return Linear(t);
        case EasingType::QuadIn: return QuadIn(t);
        case EasingType::QuadOut: return QuadOut(t);
        case EasingType::QuadOutIn: return QuadOutIn(t);
        case EasingType::CubicIn: return CubicIn(t);
        case EasingType::CubicOut: return CubicOut(t);
        case EasingType::CubicInOut: return CubicInOut(t);
        case EasingType::QuartIn: return QuartIn(t);
        case EasingType::QuartOut: return QuartOut(t);
        case EasingType::QuartInOut: return QuartInOut(t);
        case EasingType::QuintIn: return QuintIn(t);
        case EasingType::QuintOut: return QuintOut(t);
        case EasingType::QuintInOut: return QuintInOut(t);
        case EasingType::SineIn: return SineIn(t);
        case EasingType::SineOut: return SineOut(t);
        case EasingType::SineInOut: return SineInOut(t);
        case EasingType::CircIn: return CircIn(t);
        case EasingType::CircOut: return CircOut(t);
        case EasingType::CircInOut: return CircInOut(t);
        case EasingType::ExpoIn: return ExpoIn(t);
        case EasingType::ExpoOut: return ExpoOut(t);
        case EasingType::ExpoInOut: return ExpoInOut(t);
        case EasingType::ElasticIn: return ElasticIn(t);
        case EasingType::ElasticOut: return ElasticOut(t);
        case EasingType::ElasticInOut: return ElasticInOut(t);
        case EasingType::BackIn: return BackIn(t);
        case EasingType::BackOut: return BackOut(t);
        case EasingType::BackInOut: return BackInOut(t);
        case EasingType::BounceIn: return BounceIn(t);
        case EasingType::BounceOut: return BounceOut(t);
        case EasingType::BounceInOut: return BounceInOut(t);
    }
    // Reached for a value outside the enum, which then eases linearly.
    return t;
}

}  // namespace nf
