// The 48 chart easing curves, bit for bit against the curve table evaluated in single precision.
#include "src/Util/EaseUtils.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

using Util::EaseUtils;
using Type = EaseUtils::EaseType;
using Press = EaseUtils::EasePress;

// The curve table written out again, family by family, the way the chart format defines it:
// single precision, xⁿ as a product of n factors taken before its coefficient, divisions by 2
// as written, root powers in double precision rounded back once.
float Bounce(float t) {
    const float k = 7.5625f;
    if (t < 0.36363637f)
        return k * (t * t);
    if (t < 0.72727275f) {
        const float y = t - 0.54545456f;
        return k * (y * y) + 0.75f;
    }
    if (t < 0.9090909f) {
        const float y = t - 0.8181818f;
        return k * (y * y) + 0.9375f;
    }
    const float y = t - 0.95454544f;
    return k * (y * y) + 0.984375f;
}

float Bezier(float t, float a, float b, float c, float d) {
    const float u = 1.0f - t;
    return (u * u * u) * a + 3.0f * (u * u) * t * b + 3.0f * u * (t * t) * c + (t * t * t) * d;
}

float Root(float x, double e) {
    return static_cast<float>(std::pow(static_cast<double>(x), e));
}

float Reference(int index, float p) {
    const float c1 = 1.70158f, c2 = 2.5949094f, c3 = 2.70158f, c4 = 2.0943952f, c5 = 1.3962635f;
    const float pi = 3.1415927f;
    const bool nearOne = std::fabs(p - 1.0f) < 0.0001f;
    const bool first = p < 0.5f;
    const int type = index % 3;
    switch (index / 3) {
    case 0:
    case 12:
        return p;
    case 1:
        return type == 0   ? 1.0f - std::cos(p * pi / 2.0f)
               : type == 1 ? std::sin(p * pi / 2.0f)
                           : -(std::cos(pi * p) - 1.0f) / 2.0f;
    case 2: {
        const float a = 1.0f - p, b = 2.0f - 2.0f * p;
        return type == 0 ? p * p : type == 1 ? 1.0f - a * a : first ? 2.0f * (p * p) : 1.0f - (b * b) / 2.0f;
    }
    case 3: {
        const float a = 1.0f - p, b = 2.0f - 2.0f * p;
        return type == 0   ? p * p * p
               : type == 1 ? 1.0f - a * a * a
               : first     ? 4.0f * (p * p * p)
                           : 1.0f - (b * b * b) / 2.0f;
    }
    case 4: {
        const float a = 1.0f - p, b = 2.0f - 2.0f * p;
        return type == 0   ? p * p * p * p
               : type == 1 ? 1.0f - a * a * a * a
               : first     ? 8.0f * (p * p * p * p)
                           : 1.0f - (b * b * b * b) / 2.0f;
    }
    case 5: {
        const float a = 1.0f - p, b = 2.0f - 2.0f * p;
        return type == 0   ? p * p * p * p * p
               : type == 1 ? 1.0f - a * a * a * a * a
               : first     ? 16.0f * (p * p * p * p * p)
                           : 1.0f - (b * b * b * b * b) / 2.0f;
    }
    case 6:
        if (type == 0)
            return p == 0.0f ? 0.0f : std::exp2(10.0f * p - 10.0f);
        if (type == 1)
            return nearOne ? 1.0f : 1.0f - std::exp2(-10.0f * p);
        if (p == 0.0f)
            return 0.0f;
        if (nearOne)
            return 1.0f;
        return first ? std::exp2(20.0f * p - 10.0f) / 2.0f : (2.0f - std::exp2(10.0f - 20.0f * p)) / 2.0f;
    case 7: {
        const float q = p - 1.0f, d = 2.0f * p, e = 2.0f - 2.0f * p;
        return type == 0   ? 1.0f - std::sqrt(1.0f - p * p)
               : type == 1 ? std::sqrt(1.0f - q * q)
               : first     ? (1.0f - std::sqrt(1.0f - d * d)) / 2.0f
                           : (std::sqrt(1.0f - e * e) + 1.0f) / 2.0f;
    }
    case 8: {
        const float q = p - 1.0f, d = 2.0f * p, e = 2.0f * p - 2.0f;
        if (type == 0)
            return c3 * (p * p * p) - c1 * (p * p);
        if (type == 1)
            return 1.0f + c3 * (q * q * q) + c1 * (q * q);
        return first ? (d * d) * ((c2 + 1.0f) * d - c2) / 2.0f
                     : ((e * e) * ((c2 + 1.0f) * e + c2) + 2.0f) / 2.0f;
    }
    case 9:
        if (p == 0.0f)
            return 0.0f;
        if (nearOne)
            return 1.0f;
        if (type == 0)
            return -std::exp2(10.0f * p - 10.0f) * std::sin((10.0f * p - 10.75f) * c4);
        if (type == 1)
            return std::exp2(-10.0f * p) * std::sin((10.0f * p - 0.75f) * c4) + 1.0f;
        return first ? -std::exp2(20.0f * p - 10.0f) * std::sin((20.0f * p - 11.125f) * c5) / 2.0f
                     : std::exp2(10.0f - 20.0f * p) * std::sin((20.0f * p - 11.125f) * c5) / 2.0f + 1.0f;
    case 10:
        return type == 0   ? 1.0f - Bounce(1.0f - p)
               : type == 1 ? Bounce(p)
               : first     ? (1.0f - Bounce(1.0f - 2.0f * p)) / 2.0f
                           : (1.0f + Bounce(2.0f * p - 1.0f)) / 2.0f;
    case 11:
        return type == 0 ? Bezier(p, 0, 0, 0, 1) : type == 1 ? Bezier(p, 0, 1, 1, 1) : Bezier(p, 0, 0, 1, 1);
    case 13: {
        const float x = std::isnan(p) ? 1.0f : p > 1.0f ? 1.0f : p < 0.0f ? 0.0f : p;
        return (x * x) * (3.0f - 2.0f * x);
    }
    case 14:
        return type == 0   ? Root(p, 0.5)
               : type == 1 ? 1.0f - Root(1.0f - p, 0.5)
               : first     ? Root(2.0f * p, 0.5) / 2.0f
                           : 1.0f - Root(2.0f - 2.0f * p, 0.5) / 2.0f;
    default:
        return type == 0   ? Root(p, static_cast<double>(0.255f))
               : type == 1 ? 1.0f - Root(1.0f - p, 0.25)
               : first     ? Root(2.0f * p, 0.25) / 2.0f
                           : 1.0f - Root(2.0f - 2.0f * p, 0.25) / 2.0f;
    }
}

std::vector<float> Progresses() {
    std::vector<float> ps;
    for (int i = 0; i <= 1024; ++i)
        ps.push_back(static_cast<float>(i) / 1024.0f);
    for (float p : {1e-7f, 0.1f, 0.3f, 0.7f, 0.9f, 0.99995f, 0.9999f, 0.36363637f, 0.72727275f, 0.9090909f,
                    0.18181819f, 0.45454547f})
        ps.push_back(p);
    ps.push_back(std::nextafter(0.5f, 0.0f));
    ps.push_back(std::nextafter(0.9090909f, 0.0f));
    ps.push_back(std::nextafter(0.36363637f, 0.0f));
    return ps;
}

class ChartCurve : public ::testing::TestWithParam<int> {};

TEST_P(ChartCurve, MatchesTheCurveTableBitForBit) {
    const int index = GetParam();
    const auto type = static_cast<Type>(index % 3);
    const auto press = static_cast<Press>(index / 3);
    for (float p : Progresses()) {
        const float got = EaseUtils::GetEasedProgress(p, type, press);
        const float want = Reference(index, p);
        if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(got)) << "at " << p;
            continue;
        }
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(want))
            << "curve " << index << " at p = " << p << ": " << got << " vs " << want;
    }
}

INSTANTIATE_TEST_SUITE_P(All48, ChartCurve, ::testing::Range(0, 48));

TEST(ChartCurveChecks, KnownValuesOfTheTable) {
    EXPECT_EQ(EaseUtils::GetEasedProgress(0.5f, Type::IO, Press::QuartRoot), 0.5f);
    EXPECT_EQ(EaseUtils::GetEasedProgress(0.99995f, Type::Out, Press::Expo), 1.0f);
    EXPECT_EQ(EaseUtils::GetEasedProgress(0.0f, Type::In, Press::Elastic), 0.0f);
    EXPECT_NEAR(EaseUtils::GetEasedProgress(0.5f, Type::In, Press::QuartRoot), 0.8380, 1e-4);
    EXPECT_EQ(EaseUtils::GetEasedProgress(0.5f, Type::In, Press::QuartRoot),
              static_cast<float>(std::pow(0.5, static_cast<double>(0.255f))));
    EXPECT_EQ(EaseUtils::GetEasedProgress(0.25f, Type::IO, Press::Bezier), 0.15625f);
    EXPECT_EQ(EaseUtils::GetEasedProgress(std::nanf(""), Type::Out, Press::Smoothstep), 1.0f);
    EXPECT_EQ(EaseUtils::GetEasedProgress(2.0f, Type::In, Press::Smoothstep), 1.0f);
    // The bounce compares in single precision: the float 0.9090909 (just below 10/11) is in the
    // last branch, where a double comparison with 10/11 would keep it in the third.
    const float boundary = 0.9090909f;
    EXPECT_EQ(EaseUtils::BounceOut(boundary),
              7.5625f * ((boundary - 0.95454544f) * (boundary - 0.95454544f)) + 0.984375f);
    for (int index = 0; index < 48; ++index) {
        EXPECT_EQ(
            EaseUtils::GetEasedProgress(0.0f, static_cast<Type>(index % 3), static_cast<Press>(index / 3)),
            0.0f)
            << index;
        EXPECT_NEAR(
            EaseUtils::GetEasedProgress(1.0f, static_cast<Type>(index % 3), static_cast<Press>(index / 3)),
            1.0f, 1e-6f)
            << index;
    }
}

TEST(ChartCurveChecks, IndexAndTimeForms) {
    EXPECT_THROW(EaseUtils::GetEasedProgress(0.5f, Type::In, static_cast<Press>(16)), std::out_of_range);
    EXPECT_THROW(EaseUtils::GetEasedProgress(0.5f, static_cast<Type>(-1), Press::Linear), std::out_of_range);
    EXPECT_THROW(EaseUtils::GetEasedProgress(0.5f, static_cast<Type>(0x7fffffff), Press::QuartRoot),
                 std::out_of_range);
    // Type 3 of Linear is index 3, Sine In.
    EXPECT_EQ(EaseUtils::GetEasedProgress(0.3f, static_cast<Type>(3), Press::Linear),
              EaseUtils::GetEasedProgress(0.3f, Type::In, Press::Sine));
    EXPECT_EQ(EaseUtils::GetEasedProgress(4.0f, 1.0f, 2.0f, Type::In, Press::Linear), 1.0f);
    EXPECT_EQ(EaseUtils::GetEasedProgress(0.0f, 1.0f, 2.0f, Type::In, Press::Linear), 0.0f);
    EXPECT_EQ(EaseUtils::GetEasedProgress(2.0f, 1.0f, 2.0f, Type::In, Press::Quad), 0.25f);
    EXPECT_EQ(EaseUtils::GetEasedProgress(1.0f, 4.0f, Type::In, Press::Quad), 0.0625f);
    EXPECT_TRUE(std::isnan(EaseUtils::GetEasedProgress(0.0f, 0.0f, Type::In, Press::Linear)));
}

} // namespace
