// The easing curves: values across 0..1, exact ends, edge constants and the pair index.
#include "src/Tweska/Utils/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

using Tweska::Utils::EaseFunction;
using Tweska::Utils::EaseType;
using Tweska::Utils::EaseUtility;

// One row per pair of function and type, checked at five evenly spaced points. Back and Elastic
// leave the 0..1 range between the ends, so expected values may be negative or above 1.
struct CurveCase {
    EaseFunction function;
    EaseType type;
    // The curve's mathematical value at 0, 0.25, 0.5, 0.75 and 1.
    float expected[5];
};

// Reference values computed from the curves' definitions in double precision.
const CurveCase CurveCases[] = {
    {EaseFunction::Linear, EaseType::In, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    {EaseFunction::Linear, EaseType::Out, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    {EaseFunction::Linear, EaseType::IO, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    {EaseFunction::Sine, EaseType::In, {0.0f, 0.0761204675f, 0.292893219f, 0.617316568f, 1.0f}},
    {EaseFunction::Sine, EaseType::Out, {0.0f, 0.382683432f, 0.707106781f, 0.923879533f, 1.0f}},
    {EaseFunction::Sine, EaseType::IO, {0.0f, 0.146446609f, 0.5f, 0.853553391f, 1.0f}},
    {EaseFunction::Quad, EaseType::In, {0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f}},
    {EaseFunction::Quad, EaseType::Out, {0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f}},
    {EaseFunction::Quad, EaseType::IO, {0.0f, 0.125f, 0.5f, 0.875f, 1.0f}},
    {EaseFunction::Cubic, EaseType::In, {0.0f, 0.015625f, 0.125f, 0.421875f, 1.0f}},
    {EaseFunction::Cubic, EaseType::Out, {0.0f, 0.578125f, 0.875f, 0.984375f, 1.0f}},
    {EaseFunction::Cubic, EaseType::IO, {0.0f, 0.0625f, 0.5f, 0.9375f, 1.0f}},
    {EaseFunction::Quart, EaseType::In, {0.0f, 0.00390625f, 0.0625f, 0.31640625f, 1.0f}},
    {EaseFunction::Quart, EaseType::Out, {0.0f, 0.68359375f, 0.9375f, 0.99609375f, 1.0f}},
    {EaseFunction::Quart, EaseType::IO, {0.0f, 0.03125f, 0.5f, 0.96875f, 1.0f}},
    {EaseFunction::Quint, EaseType::In, {0.0f, 0.0009765625f, 0.03125f, 0.237304688f, 1.0f}},
    {EaseFunction::Quint, EaseType::Out, {0.0f, 0.762695312f, 0.96875f, 0.999023438f, 1.0f}},
    {EaseFunction::Quint, EaseType::IO, {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f}},
    {EaseFunction::Expo, EaseType::In, {0.0f, 0.00552427173f, 0.03125f, 0.176776695f, 1.0f}},
    {EaseFunction::Expo, EaseType::Out, {0.0f, 0.823223305f, 0.96875f, 0.994475728f, 1.0f}},
    {EaseFunction::Expo, EaseType::IO, {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f}},
    {EaseFunction::Circ, EaseType::In, {0.0f, 0.0317541634f, 0.133974596f, 0.338562172f, 1.0f}},
    {EaseFunction::Circ, EaseType::Out, {0.0f, 0.661437828f, 0.866025404f, 0.968245837f, 1.0f}},
    {EaseFunction::Circ, EaseType::IO, {0.0f, 0.0669872981f, 0.5f, 0.933012702f, 1.0f}},
    {EaseFunction::Back, EaseType::In, {0.0f, -0.0641365625f, -0.0876975f, 0.182590312f, 1.0f}},
    {EaseFunction::Back, EaseType::Out, {0.0f, 0.817409688f, 1.0876975f, 1.06413656f, 1.0f}},
    {EaseFunction::Back, EaseType::IO, {0.0f, -0.0996818437f, 0.5f, 1.09968184f, 1.0f}},
    {EaseFunction::Elastic, EaseType::In, {0.0f, -0.00552427173f, -0.015625f, 0.0883883476f, 1.0f}},
    {EaseFunction::Elastic, EaseType::Out, {0.0f, 0.911611652f, 1.015625f, 1.00552427f, 1.0f}},
    {EaseFunction::Elastic, EaseType::IO, {0.0f, 0.0119694444f, 0.5f, 0.988030556f, 1.0f}},
    {EaseFunction::Bounce, EaseType::In, {0.0f, 0.02734375f, 0.234375f, 0.52734375f, 1.0f}},
    {EaseFunction::Bounce, EaseType::Out, {0.0f, 0.47265625f, 0.765625f, 0.97265625f, 1.0f}},
    {EaseFunction::Bounce, EaseType::IO, {0.0f, 0.1171875f, 0.5f, 0.8828125f, 1.0f}},
    {EaseFunction::Bezier, EaseType::In, {0.0f, 0.015625f, 0.125f, 0.421875f, 1.0f}},
    {EaseFunction::Bezier, EaseType::Out, {0.0f, 0.578125f, 0.875f, 0.984375f, 1.0f}},
    {EaseFunction::Bezier, EaseType::IO, {0.0f, 0.15625f, 0.5f, 0.84375f, 1.0f}},
};

class CurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveTest, FollowsItsDefinitionAndEndsExactlyAtZeroAndOne) {
    const CurveCase& c = GetParam();
    const float progress[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    // The tolerance absorbs the rounding between single-precision results and references computed
    // in double. The ends are checked again below without it, because an animation has to finish
    // exactly on its target.
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(EaseUtility::GetEasedProgress(progress[i], c.type, c.function), c.expected[i], 2e-6f)
            << "at " << progress[i];
    EXPECT_EQ(EaseUtility::GetEasedProgress(0.0f, c.type, c.function), 0.0f);
    EXPECT_EQ(EaseUtility::GetEasedProgress(1.0f, c.type, c.function), 1.0f);
}

// Builds names from the enum numbers, such as Function1Type2 for Sine IO. Each pair occurs once in
// the table, so the names are unique, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(EveryCurve, CurveTest, ::testing::ValuesIn(CurveCases), [](const auto& info) {
    return "Function" + std::to_string(static_cast<int>(info.param.function)) + "Type" +
           std::to_string(static_cast<int>(info.param.type));
});

// The curves as their definitions write them, in single precision: powers of 2 by exp2, the third
// to fifth powers of (1 - p) and (2 - 2p) and the Bezier forms' cubes by powf, every other power by
// repeated multiplication, the constants as the floats given.
namespace Reference {
// Written out separately from EaseUtility's constants, so a changed constant there shows up as a
// mismatch instead of moving both sides together.
constexpr float Pi = 3.1415927f, c1 = 1.70158f, c2 = 2.5949094f, c3 = 2.70158f, c4 = 2.0943952f,
                c5 = 1.39626348f;
// The tolerance works on both sides of 1. 0.99995 is 0.00005 away and counts as one, 0.9998 is
// 0.0002 away and does not.
bool NearOne(float p) {
    return std::fabs(p - 1.0f) < 0.0001f;
}
// Both arguments are float, so the single-precision overload is chosen. An integer exponent would
// make std::pow compute in double and could change the last bits.
float Pow(float x, float n) {
    return std::pow(x, n);
}
// Four parabolas with the same steepness, each shifted sideways and raised so that it meets its
// neighbour at 1. Since 7.5625 is 2.75 squared, the first one reaches 1 exactly at x = 1 / 2.75.
float Bounce(float x) {
    const float n = 7.5625f, d = 2.75f;
    if (x < 1.0f / d)
        return n * x * x;
    if (x < 2.0f / d) {
        // For x = 0.5, y is 0.5 - 0.545455 = -0.045455, and 7.5625 * y * y + 0.75 gives 0.765625,
        // the Bounce Out value in the table.
        const float y = x - 1.5f / d;
        return n * y * y + 0.75f;
    }
    // This boundary is compared in double, unlike the two above. Of the neighbouring floats in the
    // progress list, 0.9090909f takes this branch and 0.90909094f falls through to the last.
    if (static_cast<double>(x) < 2.5 / 2.75) {
        const float y = x - 2.25f / d;
        return n * y * y + 0.9375f;
    }
    const float y = x - 2.625f / d;
    return n * y * y + 0.984375f;
}
// Cubic Bezier over four control values. With 0, 0, 1, 1 and t = 0.25 the last two terms give
// 0.140625 + 0.015625 = 0.15625. Terms with a zero control value are still computed, so an
// infinite t yields NaN through infinity times zero.
float Bezier(float t, float a, float b, float c, float d) {
    const float u = 1.0f - t;
    return Pow(u, 3.0f) * a + 3.0f * u * u * t * b + 3.0f * u * t * t * c + Pow(t, 3.0f) * d;
}
using Curve = float (*)(float);
// In the order of the pair index: type + 3 * function.
const Curve Curves[36] = {
    [](float p) { return p; },
    [](float p) { return p; },
    [](float p) { return p; },
    [](float p) { return 1.0f - std::cos(p * Pi * 0.5f); },
    [](float p) { return std::sin(p * Pi * 0.5f); },
    [](float p) { return (std::cos(Pi * p) - 1.0f) * -0.5f; },
    [](float p) { return p * p; },
    [](float p) { return 1.0f - (1.0f - p) * (1.0f - p); },
    [](float p) { return p < 0.5f ? 2.0f * p * p : 1.0f - (2.0f - 2.0f * p) * (2.0f - 2.0f * p) * 0.5f; },
    [](float p) { return p * p * p; },
    [](float p) { return 1.0f - Pow(1.0f - p, 3.0f); },
    [](float p) { return p < 0.5f ? 4.0f * p * p * p : 1.0f - Pow(2.0f - 2.0f * p, 3.0f) * 0.5f; },
    [](float p) { return p * p * p * p; },
    [](float p) { return 1.0f - Pow(1.0f - p, 4.0f); },
    [](float p) { return p < 0.5f ? 8.0f * p * p * p * p : 1.0f - Pow(2.0f - 2.0f * p, 4.0f) * 0.5f; },
    [](float p) { return p * p * p * p * p; },
    [](float p) { return 1.0f - Pow(1.0f - p, 5.0f); },
    [](float p) { return p < 0.5f ? 16.0f * p * p * p * p * p : 1.0f - Pow(2.0f - 2.0f * p, 5.0f) * 0.5f; },
    [](float p) { return p == 0.0f ? 0.0f : std::exp2(10.0f * p - 10.0f); },
    [](float p) { return NearOne(p) ? 1.0f : 1.0f - std::exp2(-10.0f * p); },
    [](float p) {
        // Without this check the formula would start at 2^-10 / 2, about 0.00049, instead of 0.
        if (p == 0.0f)
            return 0.0f;
        // The formula alone ends at (2 - 2^-10) / 2, about 0.9995, so the end has to be set by
        // hand.
        if (NearOne(p))
            return 1.0f;
        return p < 0.5f ? std::exp2(20.0f * p - 10.0f) * 0.5f : (2.0f - std::exp2(10.0f - 20.0f * p)) * 0.5f;
    },
    [](float p) { return 1.0f - std::sqrt(1.0f - p * p); },
    [](float p) { return std::sqrt(1.0f - (p - 1.0f) * (p - 1.0f)); },
    [](float p) {
        // Two mirrored quarter circles, each scaled to half the range. At 0.25 the first gives (1
        // - sqrt(0.75)) / 2 = 0.066987.
        return p < 0.5f ? (1.0f - std::sqrt(1.0f - (2.0f * p) * (2.0f * p))) * 0.5f
                        : (std::sqrt(1.0f - (2.0f - 2.0f * p) * (2.0f - 2.0f * p)) + 1.0f) * 0.5f;
    },
    [](float p) { return c3 * p * p * p - c1 * p * p; },
    [](float p) { return 1.0f + c3 * (p - 1.0f) * (p - 1.0f) * (p - 1.0f) + c1 * (p - 1.0f) * (p - 1.0f); },
    [](float p) {
        // 7.189819 is 2 * (c2 + 1), with the factor 2 from 2p already folded in. At 0.25 this
        // gives 0.25 * (1.797455 - 2.594909) / 2 = -0.099682, the dip below zero.
        if (p < 0.5f)
            return (2.0f * p) * (2.0f * p) * (7.189819f * p - c2) * 0.5f;
        // Shifts the second half to -1..0, so at p = 1 the cubic term vanishes and the result is
        // exactly 1.
        const float q = 2.0f * p - 2.0f;
        return (q * q * (3.5949094f * q + c2) + 2.0f) * 0.5f;
    },
    [](float p) {
        // At 0 the sine is not zero, and the formula would give about -0.00049.
        if (p == 0.0f)
            return 0.0f;
        // At 0.5 the angle is -5.75 * 120 = -690 degrees, whose sine is 0.5, so the result is -0.5
        // * 2^-5 = -0.015625.
        return NearOne(p) ? 1.0f : -std::sin((10.0f * p - 10.75f) * c4) * std::exp2(10.0f * p - 10.0f);
    },
    [](float p) {
        if (p == 0.0f)
            return 0.0f;
        // The decaying wave is added to 1, so the curve overshoots before it settles: 1.015625 at
        // 0.5.
        return NearOne(p) ? 1.0f : std::exp2(-10.0f * p) * std::sin((10.0f * p - 0.75f) * c4) + 1.0f;
    },
    [](float p) {
        if (p == 0.0f)
            return 0.0f;
        if (NearOne(p))
            return 1.0f;
        // The first half grows the oscillation and the second lets it decay around 1. The shared
        // phase makes the halves mirror each other: 0.011969 at 0.25 and 0.988031 at 0.75.
        if (p < 0.5f)
            return -(std::exp2(20.0f * p - 10.0f) * std::sin((20.0f * p - 11.125f) * c5)) * 0.5f;
        return std::exp2(10.0f - 20.0f * p) * std::sin((20.0f * p - 11.125f) * c5) * 0.5f + 1.0f;
    },
    [](float p) { return 1.0f - Bounce(1.0f - p); },
    [](float p) { return Bounce(p); },
    [](float p) { return p < 0.5f ? (1.0f - Bounce(1.0f - 2.0f * p)) * 0.5f : (1.0f + Bounce(2.0f * p - 1.0f)) * 0.5f; },
    [](float p) { return Bezier(p, 0, 0, 0, 1); },
    [](float p) { return Bezier(p, 0, 1, 1, 1); },
    [](float p) { return Bezier(p, 0, 0, 1, 1); },
};
} // namespace Reference

// Copies the representation with memcpy, which avoids an aliasing violation. Comparing bits also
// tells 0.0 from -0.0, which == treats as equal.
std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Every curve, bit for bit against its definition, at 1025 progress values across 0..1 and at the
// values where branches and tolerances switch (a tolerance would let a power computed another way
// pass: powf and repeated multiplication differ in the last bits for most inputs).
TEST(EaseCurves, AreBitExactToTheirDefinitions) {
    std::vector<float> progress;
    // Dividing by 1024, a power of two, is exact in float, so these inputs carry no rounding of
    // their own.
    for (int k = 0; k <= 1024; ++k)
        progress.push_back(static_cast<float>(k) / 1024.0f);
    // Includes floats on both sides of 0.5, where the IO curves change halves, values close to
    // Bounce's branch points, and values near the tolerance of 1. -0.25 and 1.25 check that this
    // form does not clamp: Linear must return them unchanged.
    for (float p : {0.99995f, 0.9999f, 0.36363637f, 0.72727275f, 0.9090909f, 0.90909094f, 0.18181819f,
                    0.45454547f, 0.49999997f, 0.50000006f, 1e-7f, 0.1f, 0.3f, 0.7f, 0.9f, -0.25f, 1.25f})
        progress.push_back(p);
    for (int index = 0; index < EaseUtility::CurveCount; ++index) {
        // Undoes type + 3 * function. Index 17 gives type 2 and function 5, which is Quint IO.
        const auto type = static_cast<EaseType>(index % 3);
        const auto function = static_cast<EaseFunction>(index / 3);
        int mismatches = 0;
        for (float p : progress) {
            const float actual = EaseUtility::GetEasedProgress(p, type, function);
            const float expected = Reference::Curves[index](p);
            // NaN is matched by kind and not by bits, since its sign and payload carry no meaning
            // here. It does occur: Circ In at 1.25 takes the square root of a negative number.
            if (std::isnan(expected) ? !std::isnan(actual) : Bits(actual) != Bits(expected)) {
                // Prints at most three failures for each curve, while counting goes on so that the
                // check after the loop reports the full number.
                if (++mismatches <= 3)
                    ADD_FAILURE() << "function " << index / 3 << " type " << index % 3 << " at " << p << ": "
                                  << actual << " instead of " << expected;
            }
        }
        EXPECT_EQ(mismatches, 0) << "function " << index / 3 << " type " << index % 3;
    }
}

TEST(EaseConstants, MatchTheirDerivationsInSinglePrecision) {
    // The product is formed in double and rounded once, whereas c3 below is a sum taken in single
    // precision.
    EXPECT_EQ(EaseUtility::c2, static_cast<float>(1.70158 * 1.525));
    EXPECT_EQ(EaseUtility::c3, EaseUtility::c1 + 1.0f);
    EXPECT_EQ(EaseUtility::c4, static_cast<float>(2 * M_PI / 3));
    // One step above the nearest float to 2π / 4.5: the value a float division gives.
    EXPECT_EQ(EaseUtility::c5, std::nextafter(static_cast<float>(2 * M_PI / 4.5), 2.0f));
}

TEST(EaseEdges, NearOneCurvesSnapToOneWithinTheTolerance) {
    const float nearOne = 0.99995f;
    // Elastic snaps for all three types. Expo In is left out of the checks below because its
    // definition has no rule near one.
    for (EaseType type : {EaseType::In, EaseType::Out, EaseType::IO})
        EXPECT_EQ(EaseUtility::GetEasedProgress(nearOne, type, EaseFunction::Elastic), 1.0f);
    EXPECT_EQ(EaseUtility::GetEasedProgress(nearOne, EaseType::Out, EaseFunction::Expo), 1.0f);
    EXPECT_EQ(EaseUtility::GetEasedProgress(nearOne, EaseType::IO, EaseFunction::Expo), 1.0f);
    // Outside the tolerance the formula applies.
    EXPECT_LT(EaseUtility::GetEasedProgress(0.9998f, EaseType::Out, EaseFunction::Expo), 1.0f);
}

TEST(EaseEdges, BounceTouchesOneAtTheFirstBranchBoundary) {
    const float boundary = 1.0f / 2.75f;
    // In the reference definition the boundary itself belongs to the second parabola: y is -0.5 /
    // 2.75, so the square term is 0.25 and the sum with 0.75 is 1.
    EXPECT_NEAR(EaseUtility::BounceOut(boundary), 1.0f, 1e-6f);
    const float below = std::nextafter(boundary, 0.0f);
    EXPECT_NEAR(EaseUtility::BounceOut(below), 1.0f, 1e-6f);
    // The largest float under the boundary still uses the first parabola, and rounding must not
    // lift it above 1.
    EXPECT_LE(EaseUtility::BounceOut(below), 1.0f);
}

TEST(EaseEdges, BezierMatchesCubicAndPropagatesNonFiniteProgress) {
    // With control values 0, 0, 0, 1 only t cubed remains, so Bezier In equals Cubic In up to
    // rounding. 1.5 and -0.5 extend this beyond the unit range.
    for (float p : {0.1f, 0.3f, 0.6f, 0.9f, 1.5f, -0.5f})
        EXPECT_NEAR(EaseUtility::GetEasedProgress(p, EaseType::In, EaseFunction::Bezier),
                    EaseUtility::GetEasedProgress(p, EaseType::In, EaseFunction::Cubic), 1e-6f);
    EXPECT_EQ(EaseUtility::GetEasedProgress(0.5f, EaseType::IO, EaseFunction::Bezier), 0.5f);
    const float inf = std::numeric_limits<float>::infinity();
    // The outcome must be NaN and not infinity, so replacing this curve with a plain cube would
    // fail here.
    EXPECT_TRUE(std::isnan(EaseUtility::GetEasedProgress(inf, EaseType::In, EaseFunction::Bezier)));
    EXPECT_TRUE(
        std::isnan(EaseUtility::GetEasedProgress(std::nanf(""), EaseType::Out, EaseFunction::Bezier)));
}

TEST(EaseProgressForms, ClampTheQuotientButPassNotANumberOn) {
    EXPECT_EQ(EaseUtility::GetEasedProgress(2.0f, 1.0f, EaseType::In, EaseFunction::Linear), 1.0f);
    EXPECT_EQ(EaseUtility::GetEasedProgress(-1.0f, 1.0f, EaseType::In, EaseFunction::Linear), 0.0f);
    // 0 / 0 is NaN and has to survive the clamp, while 1 / 0 on the next line is positive infinity
    // and is clamped to 1.
    EXPECT_TRUE(std::isnan(EaseUtility::GetEasedProgress(0.0f, 0.0f, EaseType::In, EaseFunction::Linear)));
    EXPECT_EQ(EaseUtility::GetEasedProgress(1.0f, 0.0f, EaseType::In, EaseFunction::Linear), 1.0f);
    // The longer form subtracts its second argument before dividing: (3 - 1) / 4 = 0.5, and Quad
    // In squares that to 0.25.
    EXPECT_EQ(EaseUtility::GetEasedProgress(3.0f, 1.0f, 4.0f, EaseType::In, EaseFunction::Quad), 0.25f);
}

TEST(EasePairIndex, SelectsByTypePlusThreeTimesFunctionAndRejectsOutsideTheTable) {
    EXPECT_EQ(EaseUtility::GetEasedProgress(0.5f, EaseType::IO, EaseFunction::Bezier), 0.5f);
    // Function 12 with type 0 gives index 36, one past the last of the 36 curves.
    EXPECT_THROW(EaseUtility::GetEasedProgress(0.5f, EaseType::In, static_cast<EaseFunction>(12)),
                 std::out_of_range);
    // A type of -1 with function 0 gives index -1, so the lower bound is checked as well.
    EXPECT_THROW(EaseUtility::GetEasedProgress(0.5f, static_cast<EaseType>(-1), EaseFunction::Linear),
                 std::out_of_range);
    // Adding 33 to 0x7fffffff does not fit in a signed 32-bit integer, and the pair must still be
    // rejected instead of wrapping to some other index.
    EXPECT_THROW(EaseUtility::GetEasedProgress(0.5f, static_cast<EaseType>(0x7fffffff), EaseFunction::Bezier),
                 std::out_of_range);
    // Type 3 of Linear is index 3: Sine In.
    EXPECT_EQ(EaseUtility::GetEasedProgress(0.5f, static_cast<EaseType>(3), EaseFunction::Linear),
              EaseUtility::GetEasedProgress(0.5f, EaseType::In, EaseFunction::Sine));
}

} // namespace
