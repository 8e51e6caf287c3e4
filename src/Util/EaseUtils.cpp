// The 48 chart easing curves in single precision.
#include "src/Util/EaseUtils.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace Util {

namespace {

// The chart curves' constants, as single-precision literals.
constexpr float Pi = 3.1415927f;
constexpr float C1 = 1.70158f;
constexpr float C2 = 2.5949094f;
// C3 is C1 + 1, which makes BackIn end at 1: 2.70158 − 1.70158.
constexpr float C3 = 2.70158f;
// 2π / 3: with 10p inside the sine, one full swing takes 0.3 of the progress.
constexpr float C4 = 2.0943952f;
// 2π / 4.5: with 20p inside the sine, one full swing takes 0.225 of the progress.
constexpr float C5 = 1.3962635f;

// Used where a formula does not land on 1 by itself, so that a progress a rounding error short of
// the end, such as 0.99995, still gives exactly 1.
bool NearOne(float p) {
    return std::fabs(p - 1.0f) < 0.0001f;
}

// Both comparisons are false for a NaN, so it falls through to the last return unchanged.
float Clamp01KeepNaN(float x) {
    if (x > 1.0f)
        return 1.0f;
    if (x < 0.0f)
        return 0.0f;
    return x;
}

// Powers of the root families: taken in double precision from the single-precision argument and
// rounded back once.
float PowD(float base, double exponent) {
    return static_cast<float>(std::pow(static_cast<double>(base), exponent));
}

float Sq(float x) {
    return x * x;
}
float Cube(float x) {
    return x * x * x;
}
// The product runs from left to right; Sq(Sq(x)) would round at other points and could change the
// last bit.
float Pow4(float x) {
    return x * x * x * x;
}
float Pow5(float x) {
    return x * x * x * x * x;
}

float Linear(float p) {
    return p;
}

float SineIn(float p) {
    return 1.0f - std::cos(p * Pi / 2.0f);
}
float SineOut(float p) {
    return std::sin(p * Pi / 2.0f);
}
float SineIO(float p) {
    return -(std::cos(Pi * p) - 1.0f) / 2.0f;
}

float QuadIn(float p) {
    return Sq(p);
}
float QuadOut(float p) {
    return 1.0f - Sq(1.0f - p);
}
float QuadIO(float p) {
    // Two half-size copies of the curve meet at 0.5. At p = 0.75 the second gives 1 − 0.5² / 2 =
    // 0.875.
    return p < 0.5f ? 2.0f * Sq(p) : 1.0f - Sq(2.0f - 2.0f * p) / 2.0f;
}

float CubicIn(float p) {
    return Cube(p);
}
float CubicOut(float p) {
    return 1.0f - Cube(1.0f - p);
}
float CubicIO(float p) {
    // The 4 is 2³ / 2, from halving the In curve taken at 2p: p = 0.25 gives 4 × 0.015625 =
    // 0.0625. The 8 and 16 of the next two families arise in the same way.
    return p < 0.5f ? 4.0f * Cube(p) : 1.0f - Cube(2.0f - 2.0f * p) / 2.0f;
}

float QuartIn(float p) {
    return Pow4(p);
}
float QuartOut(float p) {
    return 1.0f - Pow4(1.0f - p);
}
float QuartIO(float p) {
    return p < 0.5f ? 8.0f * Pow4(p) : 1.0f - Pow4(2.0f - 2.0f * p) / 2.0f;
}

float QuintIn(float p) {
    return Pow5(p);
}
float QuintOut(float p) {
    return 1.0f - Pow5(1.0f - p);
}
float QuintIO(float p) {
    return p < 0.5f ? 16.0f * Pow5(p) : 1.0f - Pow5(2.0f - 2.0f * p) / 2.0f;
}

float ExpoIn(float p) {
    // Without the exact test the curve would start at 2^−10, about 0.00098, instead of 0.
    return p == 0.0f ? 0.0f : std::exp2(10.0f * p - 10.0f);
}
float ExpoOut(float p) {
    // The formula alone would stop at 1 − 2^−10, about 0.999.
    return NearOne(p) ? 1.0f : 1.0f - std::exp2(-10.0f * p);
}
float ExpoIO(float p) {
    if (p == 0.0f)
        return 0.0f;
    if (NearOne(p))
        return 1.0f;
    // Both halves give 0.5 at the middle: 2^0 / 2 on the left and (2 − 2^0) / 2 on the right.
    return p < 0.5f ? std::exp2(20.0f * p - 10.0f) / 2.0f : (2.0f - std::exp2(10.0f - 20.0f * p)) / 2.0f;
}

float CircIn(float p) {
    // Needs p within −1 to 1; beyond that the root of a negative number gives NaN.
    return 1.0f - std::sqrt(1.0f - Sq(p));
}
float CircOut(float p) {
    return std::sqrt(1.0f - Sq(p - 1.0f));
}
float CircIO(float p) {
    return p < 0.5f ? (1.0f - std::sqrt(1.0f - Sq(2.0f * p))) / 2.0f
                    : (std::sqrt(1.0f - Sq(2.0f - 2.0f * p)) + 1.0f) / 2.0f;
}

float BackIn(float p) {
    // Dips below 0 before it rises: p = 0.5 gives 0.3377 − 0.4254, about −0.088. Callers must
    // accept results outside 0..1.
    return C3 * Cube(p) - C1 * Sq(p);
}
float BackOut(float p) {
    return 1.0f + C3 * Cube(p - 1.0f) + C1 * Sq(p - 1.0f);
}
float BackIO(float p) {
    if (p < 0.5f)
        return Sq(2.0f * p) * ((C2 + 1.0f) * (2.0f * p) - C2) / 2.0f;
    return (Sq(2.0f * p - 2.0f) * ((C2 + 1.0f) * (2.0f * p - 2.0f) + C2) + 2.0f) / 2.0f;
}

float ElasticIn(float p) {
    if (p == 0.0f)
        return 0.0f;
    if (NearOne(p))
        return 1.0f;
    return -std::exp2(10.0f * p - 10.0f) * std::sin((10.0f * p - 10.75f) * C4);
}
float ElasticOut(float p) {
    if (p == 0.0f)
        return 0.0f;
    // The formula still gives about 1.0005 at p = 1, so the end value is set by hand.
    if (NearOne(p))
        return 1.0f;
    return std::exp2(-10.0f * p) * std::sin((10.0f * p - 0.75f) * C4) + 1.0f;
}
float ElasticIO(float p) {
    if (p == 0.0f)
        return 0.0f;
    if (NearOne(p))
        return 1.0f;
    if (p < 0.5f)
        return -std::exp2(20.0f * p - 10.0f) * std::sin((20.0f * p - 11.125f) * C5) / 2.0f;
    // At 0.5 the sine is −1, so the first half arrives at 0.5 and this one starts from −0.5 + 1 =
    // 0.5 without a jump.
    return std::exp2(10.0f - 20.0f * p) * std::sin((20.0f * p - 11.125f) * C5) / 2.0f + 1.0f;
}

float BounceIn(float p) {
    // The bounce-out curve turned by half a circle: the progress is reversed going in and the
    // value coming out.
    return 1.0f - EaseUtils::BounceOut(1.0f - p);
}
float BounceOut(float p) {
    // The qualifier is needed: a bare BounceOut here would name this function itself and recurse
    // without end.
    return EaseUtils::BounceOut(p);
}
float BounceIO(float p) {
    return p < 0.5f ? (1.0f - EaseUtils::BounceOut(1.0f - 2.0f * p)) / 2.0f
                    : (1.0f + EaseUtils::BounceOut(2.0f * p - 1.0f)) / 2.0f;
}

float BezierIn(float p) {
    // With these control values only the last term is left, so the curve is p³.
    return EaseUtils::BezierCubic(p, 0.0f, 0.0f, 0.0f, 1.0f);
}
float BezierOut(float p) {
    return EaseUtils::BezierCubic(p, 0.0f, 1.0f, 1.0f, 1.0f);
}
float BezierIO(float p) {
    // Works out as 3p² − 2p³: p = 0.25 gives 0.140625 + 0.015625 = 0.15625.
    return EaseUtils::BezierCubic(p, 0.0f, 0.0f, 1.0f, 1.0f);
}

// x is p clamped to 0..1, not a number counting as 1.
float Smoothstep(float p) {
    const float x = std::isnan(p) ? 1.0f : Clamp01KeepNaN(p);
    return Sq(x) * (3.0f - 2.0f * x);
}

float SqrtIn(float p) {
    // A negative base with a fractional exponent gives NaN, so p must not be below 0 here, nor
    // above 1 in SqrtOut.
    return PowD(p, 0.5);
}
float SqrtOut(float p) {
    return 1.0f - PowD(1.0f - p, 0.5);
}
float SqrtIO(float p) {
    return p < 0.5f ? PowD(2.0f * p, 0.5) / 2.0f : 1.0f - PowD(2.0f - 2.0f * p, 0.5) / 2.0f;
}

// In uses the single-precision exponent 0.255 (0.2549999952316284 widened), Out and IO 0.25.
float QuartRootIn(float p) {
    return PowD(p, static_cast<double>(0.255f));
}
float QuartRootOut(float p) {
    return 1.0f - PowD(1.0f - p, 0.25);
}
float QuartRootIO(float p) {
    return p < 0.5f ? PowD(2.0f * p, 0.25) / 2.0f : 1.0f - PowD(2.0f - 2.0f * p, 0.25) / 2.0f;
}

using Curve = float (*)(float);

// Indexed by type + 3 × press.
constexpr Curve Curves[EaseUtils::CurveCount] = {
    Linear,      Linear,       Linear,      //
    SineIn,      SineOut,      SineIO,      //
    QuadIn,      QuadOut,      QuadIO,      //
    CubicIn,     CubicOut,     CubicIO,     //
    QuartIn,     QuartOut,     QuartIO,     //
    QuintIn,     QuintOut,     QuintIO,     //
    ExpoIn,      ExpoOut,      ExpoIO,      //
    CircIn,      CircOut,      CircIO,      //
    BackIn,      BackOut,      BackIO,      //
    ElasticIn,   ElasticOut,   ElasticIO,   //
    BounceIn,    BounceOut,    BounceIO,    //
    BezierIn,    BezierOut,    BezierIO,    //
    Linear,      Linear,       Linear,      // ChartCustom
    Smoothstep,  Smoothstep,   Smoothstep,  //
    SqrtIn,      SqrtOut,      SqrtIO,      //
    QuartRootIn, QuartRootOut, QuartRootIO, //
};

} // namespace

// The press picks the row of the table and the type the column: IO with Cubic is 2 + 3 × 3 = 11,
// CubicIO. This overload hands pro on without clamping; the other two clamp first.
float EaseUtils::GetEasedProgress(float pro, EaseType type, EasePress press) {
    // As 32-bit integers wrap, so that huge enumeration values land outside the table.
    const auto index =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(type) + 3u * static_cast<std::uint32_t>(press));
    // The lower bound matters because a wrapped sum can come out negative: In with a press of −1
    // gives −3.
    if (index < 0 || index >= CurveCount)
        throw std::out_of_range("no easing curve at index " + std::to_string(index));
    return Curves[index](pro);
}

float EaseUtils::GetEasedProgress(float time, float startTime, float duration, EaseType type,
                                  EasePress press) {
    // A duration of 0 does not trap: a time after the start divides to infinity and gives 1, one
    // before it gives 0, and one equal to it gives NaN, which reaches the curve.
    return GetEasedProgress(Clamp01KeepNaN((time - startTime) / duration), type, press);
}

float EaseUtils::GetEasedProgress(float proceedTime, float duration, EaseType type, EasePress press) {
    return GetEasedProgress(Clamp01KeepNaN(proceedTime / duration), type, press);
}

float EaseUtils::BounceOut(float t) {
    constexpr float K = 7.5625f;
    // Four parabolas with the same steepness, each shifted to its own centre and lifted to its own
    // floor so that neighbours meet near 1. For t = 0.5 the second applies: 7.5625 × 0.04545² +
    // 0.75, about 0.7656.
    if (t < 0.36363637f)
        return K * Sq(t);
    if (t < 0.72727275f)
        return K * Sq(t - 0.54545456f) + 0.75f;
    if (t < 0.9090909f)
        return K * Sq(t - 0.8181818f) + 0.9375f;
    return K * Sq(t - 0.95454544f) + 0.984375f;
}

float EaseUtils::BezierCubic(float t, float a, float b, float c, float d) {
    const float u = 1.0f - t;
    // t is the curve parameter itself, not solved for from an x coordinate. The result is a at t =
    // 0 and d at t = 1, while b and c only bend the way between.
    return Cube(u) * a + 3.0f * Sq(u) * t * b + 3.0f * u * Sq(t) * c + Cube(t) * d;
}

} // namespace Util
