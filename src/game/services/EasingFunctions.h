#pragma once
// EasingFunctions: the game's 31 easing curves, selected by EasingType.
//
// Every curve maps a progress value t to a factor, all arithmetic in 32-bit floats, and none clamps t:
// the easing task's last frame evaluates a progress a little beyond 1 and must get the curve's own
// continuation there. The numbers are part of the feel of every animation in the game, so each curve is
// written exactly as the tuned formula (constants, operand order, sine/power/root evaluated in double and
// rounded back to float) and `ApplyEasing` returns bit-identical results to the named functions.
// A value outside the table (and `Linear`) returns t unchanged.
#include <cstdint>

namespace nf {

enum class EasingType : int32_t {
    Linear = 0,
    QuadIn = 1,
    QuadOut = 2,
    QuadOutIn = 3,  // quadratic in-then-out; there is no other quadratic in-out
    CubicIn = 4,
    CubicOut = 5,
    CubicInOut = 6,
    QuartIn = 7,
    QuartOut = 8,
    QuartInOut = 9,
    QuintIn = 10,
    QuintOut = 11,
    QuintInOut = 12,
    SineIn = 13,
    SineOut = 14,
    SineInOut = 15,
    CircIn = 16,
    CircOut = 17,
    CircInOut = 18,
    ExpoIn = 19,
    ExpoOut = 20,
    ExpoInOut = 21,
    ElasticIn = 22,
    ElasticOut = 23,
    ElasticInOut = 24,
    BackIn = 25,
    BackOut = 26,
    BackInOut = 27,
    BounceIn = 28,
    BounceOut = 29,
    BounceInOut = 30,
};

inline constexpr int32_t kEasingTypeCount = 31;

// Name of a curve as written in the enumeration ("QuadIn"), or "" for a value outside the table.
const char* EasingTypeName(EasingType type);

struct EasingFunctions {
    // The engine's approximate float equality: |a - b| < max(1e-6 * max(|a|, |b|), 8 * smallest float).
    static bool Approximately(float a, float b);

    static float ApplyEasing(float t, EasingType easingType);

    static float Linear(float t);
    static float QuadIn(float t);
    static float QuadOut(float t);
    static float QuadOutIn(float t);
    static float CubicIn(float t);
    static float CubicOut(float t);
    static float CubicInOut(float t);
    static float QuartIn(float t);
    static float QuartOut(float t);
    static float QuartInOut(float t);
    static float QuintIn(float t);
    static float QuintOut(float t);
    static float QuintInOut(float t);
    static float SineIn(float t);
    static float SineOut(float t);
    static float SineInOut(float t);
    static float CircIn(float t);
    static float CircOut(float t);
    static float CircInOut(float t);
    static float ExpoIn(float t);
    static float ExpoOut(float t);
    static float ExpoInOut(float t);
    static float ElasticIn(float t);
    static float ElasticOut(float t);
    static float ElasticInOut(float t);
    static float BackIn(float t);
    static float BackOut(float t);
    static float BackInOut(float t);
    static float BounceIn(float t);
    static float BounceOut(float t);
    static float BounceInOut(float t);
};

}  // namespace nf
