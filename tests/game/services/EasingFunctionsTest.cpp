/*
 * Checks the easing curves, which turn a progress value into an eased one. A table of reference
 * values is compared with ApplyEasing, which picks a curve by its enum value, and the named
 * functions are then compared with ApplyEasing bit for bit, so the table covers both ways in. The
 * remaining tests pin what a tolerance would hide: exact end points, the approximate comparison
 * behind the Expo curves, the joins between formulas, and the enum's numbers and names. Progress
 * is not clamped, so values beyond 1 are part of the contract.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/services/EasingFunctions.h"

using nf::EasingFunctions;
using nf::EasingType;

namespace {

// Expected where a curve has no real value: CircIn at 1.1 takes the square root of 1 - 1.21. NaN
// is unequal even to itself, so the tests ask isnan and don't compare.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Reference values of every curve, worked out independently in double precision from the curve
// definitions; 1.1 is the overshooting progress that an ease's last frame evaluates (no clamping).
const float kProgress[] = {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f, 1.1f};

// One curve's expected results; expected[i] belongs to kProgress[i], so both lists must change
// together.
struct CurveRow {
    EasingType type;
    std::vector<float> expected;
};

// An example of a row: QuadOut is 1 - (1 - t)^2, so 0.1 gives 1 - 0.81 = 0.19, and 1.1 gives 1 -
// 0.01 = 0.99, past the peak and coming down again. Entries such as -1.77635684e-15 are rounding
// left over where the exact value is 0; the tolerance covers them.
const CurveRow kCurves[] = {
    {EasingType::Linear, {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f, 1.1f}},
    {EasingType::QuadIn, {0.0f, 0.01f, 0.0625f, 0.25f, 0.5625f, 0.81f, 1.0f, 1.21f}},
    {EasingType::QuadOut, {0.0f, 0.19f, 0.4375f, 0.75f, 0.9375f, 0.99f, 1.0f, 0.99f}},
    {EasingType::QuadOutIn, {0.0f, 0.02f, 0.125f, 0.5f, 0.875f, 0.98f, 1.0f, 0.98f}},
    {EasingType::CubicIn, {0.0f, 0.001f, 0.015625f, 0.125f, 0.421875f, 0.729f, 1.0f, 1.331f}},
    {EasingType::CubicOut, {0.0f, 0.271f, 0.578125f, 0.875f, 0.984375f, 0.999f, 1.0f, 1.001f}},
    {EasingType::CubicInOut, {0.0f, 0.004f, 0.0625f, 0.5f, 0.9375f, 0.996f, 1.0f, 1.004f}},
    {EasingType::QuartIn, {0.0f, 0.0001f, 0.00390625f, 0.0625f, 0.31640625f, 0.6561f, 1.0f, 1.4641f}},
    {EasingType::QuartOut, {0.0f, 0.3439f, 0.68359375f, 0.9375f, 0.99609375f, 0.9999f, 1.0f, 0.9999f}},
    {EasingType::QuartInOut, {0.0f, 0.0008f, 0.03125f, 0.5f, 0.96875f, 0.9992f, 1.0f, 0.9992f}},
    {EasingType::QuintIn, {0.0f, 1e-05f, 0.0009765625f, 0.03125f, 0.237304688f, 0.59049f, 1.0f, 1.61051f}},
    {EasingType::QuintOut, {0.0f, 0.40951f, 0.762695312f, 0.96875f, 0.999023438f, 0.99999f, 1.0f, 1.00001f}},
    {EasingType::QuintInOut, {0.0f, 0.00016f, 0.015625f, 0.5f, 0.984375f, 0.99984f, 1.0f, 1.00016f}},
    {EasingType::SineIn, {0.0f, 0.0123116594f, 0.0761204675f, 0.292893219f, 0.617316568f, 0.843565535f, 1.0f, 1.15643447f}},
    {EasingType::SineOut, {0.0f, 0.156434465f, 0.382683432f, 0.707106781f, 0.923879533f, 0.987688341f, 1.0f, 0.987688341f}},
    {EasingType::SineInOut, {0.0f, 0.0244717419f, 0.146446609f, 0.5f, 0.853553391f, 0.975528258f, 1.0f, 0.975528258f}},
    {EasingType::CircIn, {0.0f, 0.00501256289f, 0.0317541634f, 0.133974596f, 0.338562172f, 0.564110106f, 1.0f, kNaN}},
    {EasingType::CircOut, {0.0f, 0.435889894f, 0.661437828f, 0.866025404f, 0.968245837f, 0.994987437f, 1.0f, 0.994987437f}},
    {EasingType::CircInOut, {0.0f, 0.0101020514f, 0.0669872981f, 0.5f, 0.933012702f, 0.989897949f, 1.0f, 0.989897949f}},
    {EasingType::ExpoIn, {0.0f, 0.001953125f, 0.00552427173f, 0.03125f, 0.176776695f, 0.5f, 1.0f, 2.0f}},
    {EasingType::ExpoOut, {0.0f, 0.5f, 0.823223305f, 0.96875f, 0.994475728f, 0.998046875f, 1.0f, 0.999511719f}},
    {EasingType::ExpoInOut, {0.0f, 0.001953125f, 0.015625f, 0.5f, 0.984375f, 0.998046875f, 1.0f, 0.99987793f}},
    {EasingType::ElasticIn, {0.0f, 0.00174024712f, -0.00510376158f, -0.0220970869f, 0.0676495125f, -0.22699525f, 1.0f, -0.907980999f}},
    {EasingType::ElasticOut, {0.0f, 1.22699525f, 0.932350487f, 1.02209709f, 1.00510376f, 0.998259753f, 1.0f, 1.00043506f}},
    {EasingType::ElasticInOut, {0.0f, -0.00158011132f, -0.0110485435f, 0.5f, 1.01104854f, 1.00158011f, 1.0f, 0.999901243f}},
    {EasingType::BackIn, {0.0f, -0.0299016994f, -0.161151695f, -0.375f, -0.108455086f, 0.450884705f, 1.0f, 1.67091869f}},
    {EasingType::BackOut, {1.11022302e-16f, 0.549115295f, 1.10845509f, 1.375f, 1.1611517f, 1.0299017f, 1.0f, 1.0319017f}},
    {EasingType::BackInOut, {0.0f, -0.0547785252f, -0.1875f, 0.5f, 1.1875f, 1.05477853f, 1.0f, 1.06277853f}},
    {EasingType::BounceIn, {-1.77635684e-15f, -1.77635684e-15f, 0.0411357341f, 0.28125f, 0.52734375f, 0.924375f, 1.0f, 0.924375f}},
    {EasingType::BounceOut, {0.0f, 0.075625f, 0.47265625f, 0.71875f, 0.958864266f, 1.0f, 1.0f, 1.216f}},
    {EasingType::BounceInOut, {-8.8817842e-16f, 0.0438781163f, 0.140625f, 0.5f, 0.859375f, 0.956121884f, 1.0f, 1.324f}},
};

using Fn = float (*)(float);
// Indexed by the enum value, so the order here must be that of EasingType: ElasticIn stands at 22
// and BackIn at 25. A curve added to the enum but not here would leave a null pointer at the end,
// which the loop below would call.
const Fn kNamed[nf::kEasingTypeCount] = {
    EasingFunctions::Linear,     EasingFunctions::QuadIn,       EasingFunctions::QuadOut,    EasingFunctions::QuadOutIn,
    EasingFunctions::CubicIn,    EasingFunctions::CubicOut,     EasingFunctions::CubicInOut, EasingFunctions::QuartIn,
    EasingFunctions::QuartOut,   EasingFunctions::QuartInOut,   EasingFunctions::QuintIn,    EasingFunctions::QuintOut,
    EasingFunctions::QuintInOut, EasingFunctions::SineIn,       EasingFunctions::SineOut,    EasingFunctions::SineInOut,
    EasingFunctions::CircIn,     EasingFunctions::CircOut,      EasingFunctions::CircInOut,  EasingFunctions::ExpoIn,
    EasingFunctions::ExpoOut,    EasingFunctions::ExpoInOut,    EasingFunctions::ElasticIn,  EasingFunctions::ElasticOut,
    EasingFunctions::ElasticInOut, EasingFunctions::BackIn,     EasingFunctions::BackOut,    EasingFunctions::BackInOut,
    EasingFunctions::BounceIn,   EasingFunctions::BounceOut,    EasingFunctions::BounceInOut};

}  // namespace

TEST(EasingFunctions, EveryCurveMatchesItsReferenceValues) {
    // A new curve without a row in the table stops the test here, where it would otherwise go
    // unchecked.
    ASSERT_EQ(std::size(kCurves), static_cast<size_t>(nf::kEasingTypeCount));
    for (const CurveRow& row : kCurves) {
        // Has to hold before the loop, which indexes expected by the position in kProgress.
        ASSERT_EQ(row.expected.size(), std::size(kProgress));
        for (size_t i = 0; i < std::size(kProgress); ++i) {
            float t = kProgress[i];
            float got = EasingFunctions::ApplyEasing(t, row.type);
            float want = row.expected[i];
            SCOPED_TRACE(testing::Message() << nf::EasingTypeName(row.type) << "(" << t << ")");
            if (std::isnan(want)) {
                EXPECT_TRUE(std::isnan(got)) << got;
            } else {
                // The references are rounded from double precision while the curves work in float,
                // so a small absolute difference is allowed.
                EXPECT_NEAR(got, want, 5e-6f);
            }
        }
    }
}

// Steps through -0.20 to 1.40 in hundredths, 161 values for each curve, so both overshoot and
// progress below 0 are covered.
TEST(EasingFunctions, NamedFunctionsAreBitIdenticalToApplyEasing) {
    for (int type = 0; type < nf::kEasingTypeCount; ++type) {
        for (int i = -20; i <= 140; ++i) {
            float t = static_cast<float>(i) * 0.01f;
            float a = EasingFunctions::ApplyEasing(t, static_cast<EasingType>(type));
            float b = kNamed[type](t);
            if (std::isnan(a)) {
                EXPECT_TRUE(std::isnan(b));
            } else {
                // No tolerance: both ways in must do the same arithmetic in the same order.
                // Rewriting a formula in only one of them can fail here even if it is equal on
                // paper.
                EXPECT_EQ(a, b) << nf::EasingTypeName(static_cast<EasingType>(type)) << "(" << t << ")";
            }
        }
    }
}

TEST(EasingFunctions, ExactValuesTheAnimationsRelyOn) {
    // The bare formula misses the end points: 2^(10(t - 1)) at 0 is 2^-10, about 0.00098, and
    // ExpoOut at 1 would be 1 - 2^-10. The curves therefore treat the ends apart, and an animation
    // starts and stops exactly on its values.
    EXPECT_EQ(EasingFunctions::ApplyEasing(0.0f, EasingType::ExpoIn), 0.0f);
    EXPECT_EQ(EasingFunctions::ApplyEasing(1.0f, EasingType::ExpoOut), 1.0f);
    EXPECT_EQ(EasingFunctions::ApplyEasing(0.0f, EasingType::ExpoInOut), 0.0f);
    EXPECT_EQ(EasingFunctions::ApplyEasing(1.0f, EasingType::ExpoInOut), 1.0f);
    // 7.5625 * 0.25^2 = 0.47265625, and each of these numbers is exact in binary, so equality can
    // be asked for.
    EXPECT_EQ(EasingFunctions::ApplyEasing(0.25f, EasingType::BounceOut), 0.47265625f);
    EXPECT_TRUE(EasingFunctions::Approximately(EasingFunctions::ApplyEasing(0.5f, EasingType::BounceOut), 0.71875f));
    EXPECT_EQ(EasingFunctions::ApplyEasing(1.0f, EasingType::BounceOut), 1.0f);
    // Values outside the table behave as Linear.
    for (float t : {-0.5f, 0.0f, 0.3f, 1.0f, 2.5f}) {
        // 31 is the first value after the last curve, the nearest miss above; -1 is the nearest
        // below. Progress is returned as it came, also outside 0 to 1.
        EXPECT_EQ(EasingFunctions::ApplyEasing(t, static_cast<EasingType>(31)), t);
        EXPECT_EQ(EasingFunctions::ApplyEasing(t, static_cast<EasingType>(-1)), t);
        EXPECT_EQ(EasingFunctions::ApplyEasing(t, static_cast<EasingType>(1000)), t);
    }
}

// ExpoIn and ExpoInOut look for 0, ExpoOut and ExpoInOut for 1, and inputs close enough are
// returned as they are. The inputs here are near the ends but not on them, which tells this apart
// from a plain equality test.
TEST(EasingFunctions, ApproximateEqualityDecidesTheExpoEndPoints) {
    const float tiny = std::numeric_limits<float>::denorm_min();
    // Within 8 smallest floats of 0 counts as 0: the input comes back unchanged instead of 2^-10.
    EXPECT_EQ(EasingFunctions::ExpoIn(tiny * 3), tiny * 3);
    EXPECT_EQ(EasingFunctions::ExpoInOut(tiny * 3), tiny * 3);
    // Within a relative 1e-6 of 1 counts as 1.
    const float nearOne = std::nextafter(1.0f, 2.0f);
    EXPECT_EQ(EasingFunctions::ExpoOut(nearOne), nearOne);
    EXPECT_EQ(EasingFunctions::ExpoInOut(nearOne), nearOne);
    // Clearly away from the end points the formula applies.
    EXPECT_NEAR(EasingFunctions::ExpoIn(1e-3f), std::pow(2.0f, 10.0f * (1e-3f - 1.0f)), 1e-9f);

    struct Case { float a, b; bool equal; };
    // The allowed gap grows with the values, with a floor of 8 smallest floats near 0. Around 1000
    // it is about 0.001, so a gap of 0.0009 passes and 0.002 doesn't; around 1 it is 1e-6. Next to
    // 0 the relative part vanishes and the floor decides: 7 passes, 9 doesn't.
    const Case cases[] = {
        {0.0f, 0.0f, true},
        {0.0f, tiny * 7, true},
        {0.0f, tiny * 9, false},
        {1.0f, 1.0f + 5e-7f, true},
        {1.0f, 1.0f + 2e-6f, false},
        {1000.0f, 1000.0009f, true},
        {1000.0f, 1000.002f, false},
        {-1.0f, -1.0f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EasingFunctions::Approximately(c.a, c.b), c.equal) << c.a << " ~ " << c.b;
        // Swapping the arguments must not matter, so the gap can't be scaled by the first one
        // alone.
        EXPECT_EQ(EasingFunctions::Approximately(c.b, c.a), c.equal) << c.b << " ~ " << c.a;
    }
}

TEST(EasingFunctions, BranchBoundariesGoToTheLaterFormula) {
    // At exactly 0.5 the in-out curves use their second half; both halves meet there, so the value is 0.5.
    for (EasingType type : {EasingType::QuadOutIn, EasingType::CubicInOut, EasingType::QuartInOut,
                            EasingType::QuintInOut, EasingType::CircInOut, EasingType::ExpoInOut,
                            EasingType::BackInOut, EasingType::BounceInOut}) {
        // For CubicInOut the first half gives 4 * 0.5^3 = 0.5 and the second 1 - 1^3 / 2 = 0.5. A
        // changed coefficient in the second half would show up as a jump in mid-animation.
        EXPECT_NEAR(EasingFunctions::ApplyEasing(0.5f, type), 0.5f, 1e-6f) << nf::EasingTypeName(type);
    }
    // BounceOut at its last boundary: 0.9 takes the final arc (10.8t^2 - 20.52t + 10.72 = 1).
    EXPECT_NEAR(EasingFunctions::BounceOut(0.9f), 1.0f, 1e-5f);
    // The float just below 0.9 still belongs to the arc before. That arc comes to about 9.77385 -
    // 17.67191 + 8.89806 = 1, so the two arcs join without a step. The expected value is computed
    // at 0.9 itself, a difference far below the tolerance.
    EXPECT_NEAR(EasingFunctions::BounceOut(std::nextafter(0.9f, 0.0f)),
                12.066481f * 0.9f * 0.9f - 19.635458f * 0.9f + 8.898061f, 1e-5f);
}

TEST(EasingFunctions, NamesFollowTheEnumeration) {
    EXPECT_STREQ(nf::EasingTypeName(EasingType::Linear), "Linear");
    EXPECT_STREQ(nf::EasingTypeName(EasingType::QuadOutIn), "QuadOutIn");
    EXPECT_STREQ(nf::EasingTypeName(EasingType::BounceInOut), "BounceInOut");
    // A value outside the enum gives an empty string and not null, so the result can be printed
    // without a check.
    EXPECT_STREQ(nf::EasingTypeName(static_cast<EasingType>(31)), "");
    // Pins two positions late in the enum: inserting or removing a curve ahead of them shifts
    // these numbers, and with them the meaning of any type given as a plain integer.
    EXPECT_EQ(static_cast<int>(EasingType::ElasticIn), 22);
    EXPECT_EQ(static_cast<int>(EasingType::BackIn), 25);
}
