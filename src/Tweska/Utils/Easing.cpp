// The twelve curve families in their three variants, evaluated in single precision.
#include "src/Tweska/Utils/Easing.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace Tweska::Utils {

namespace {

constexpr float Pi = 3.1415927f;
constexpr float NearOneTolerance = 0.0001f;

bool NearOne(float p) {
    return std::fabs(p - 1.0f) < NearOneTolerance;
}

// Values clamped to 0..1; not a number passes through.
float Clamp01KeepNaN(float x) {
    if (x > 1.0f)
        return 1.0f;
    if (x < 0.0f)
        return 0.0f;
    return x;
}

// The exact order of operations below (and in the header's curves) is part
// of the curves' definition: powers of two use exp2, the third to fifth
// powers of (1 − p) and (2 − 2p) use pow, every other power is repeated
// multiplication.

float SineIn(float p) {
    return 1.0f - std::cos(p * Pi * 0.5f);
}
float SineOut(float p) {
    return std::sin(p * Pi * 0.5f);
}
float SineIO(float p) {
    return (std::cos(Pi * p) - 1.0f) * -0.5f;
}

float CubicOut(float p) {
    return 1.0f - std::pow(1.0f - p, 3.0f);
}
float CubicIO(float p) {
    if (p < 0.5f)
        return 4.0f * p * p * p;
    return 1.0f - std::pow(2.0f - 2.0f * p, 3.0f) * 0.5f;
}

float QuartIn(float p) {
    return p * p * p * p;
}
float QuartOut(float p) {
    return 1.0f - std::pow(1.0f - p, 4.0f);
}
float QuartIO(float p) {
    if (p < 0.5f)
        return 8.0f * p * p * p * p;
    return 1.0f - std::pow(2.0f - 2.0f * p, 4.0f) * 0.5f;
}

float QuintIn(float p) {
    return p * p * p * p * p;
}
float QuintOut(float p) {
    return 1.0f - std::pow(1.0f - p, 5.0f);
}
float QuintIO(float p) {
    if (p < 0.5f)
        return 16.0f * p * p * p * p * p;
    return 1.0f - std::pow(2.0f - 2.0f * p, 5.0f) * 0.5f;
}

float ExpoIn(float p) {
    return p == 0.0f ? 0.0f : std::exp2(10.0f * p - 10.0f);
}
float ExpoOut(float p) {
    return NearOne(p) ? 1.0f : 1.0f - std::exp2(-10.0f * p);
}
float ExpoIO(float p) {
    if (p == 0.0f)
        return 0.0f;
    if (NearOne(p))
        return 1.0f;
    if (p < 0.5f)
        return std::exp2(20.0f * p - 10.0f) * 0.5f;
    return (2.0f - std::exp2(10.0f - 20.0f * p)) * 0.5f;
}

float CircIn(float p) {
    return 1.0f - std::sqrt(1.0f - p * p);
}
float CircOut(float p) {
    const float q = p - 1.0f;
    return std::sqrt(1.0f - q * q);
}
float CircIO(float p) {
    if (p < 0.5f) {
        const float q = 2.0f * p;
        return (1.0f - std::sqrt(1.0f - q * q)) * 0.5f;
    }
    const float q = 2.0f - 2.0f * p;
    return (std::sqrt(1.0f - q * q) + 1.0f) * 0.5f;
}

float BackIn(float p) {
    return EaseUtility::c3 * p * p * p - EaseUtility::c1 * p * p;
}
float BackOut(float p) {
    const float q = p - 1.0f;
    return 1.0f + EaseUtility::c3 * q * q * q + EaseUtility::c1 * q * q;
}
float BackIO(float p) {
    if (p < 0.5f) {
        const float q = 2.0f * p;
        return q * q * (7.189819f * p - EaseUtility::c2) * 0.5f;
    }
    const float q = 2.0f * p - 2.0f;
    return (q * q * (3.5949094f * q + EaseUtility::c2) + 2.0f) * 0.5f;
}

float ElasticIn(float p) {
    if (p == 0.0f)
        return 0.0f;
    if (NearOne(p))
        return 1.0f;
    return -std::sin((10.0f * p - 10.75f) * EaseUtility::c4) * std::exp2(10.0f * p - 10.0f);
}
float ElasticOut(float p) {
    if (p == 0.0f)
        return 0.0f;
    if (NearOne(p))
        return 1.0f;
    return std::exp2(-10.0f * p) * std::sin((10.0f * p - 0.75f) * EaseUtility::c4) + 1.0f;
}
float ElasticIO(float p) {
    if (p == 0.0f)
        return 0.0f;
    if (NearOne(p))
        return 1.0f;
    if (p < 0.5f)
        return -(std::exp2(20.0f * p - 10.0f) * std::sin((20.0f * p - 11.125f) * EaseUtility::c5)) * 0.5f;
    return std::exp2(10.0f - 20.0f * p) * std::sin((20.0f * p - 11.125f) * EaseUtility::c5) * 0.5f + 1.0f;
}

float BounceIn(float p) {
    return 1.0f - EaseUtility::BounceOut(1.0f - p);
}
float BounceOutCurve(float p) {
    return EaseUtility::BounceOut(p);
}
float BounceIO(float p) {
    if (p < 0.5f)
        return (1.0f - EaseUtility::BounceOut(1.0f - 2.0f * p)) * 0.5f;
    return (1.0f + EaseUtility::BounceOut(2.0f * p - 1.0f)) * 0.5f;
}

float BezierIn(float p) {
    return EaseUtility::BezierCubic(p, 0.0f, 0.0f, 0.0f, 1.0f);
}
float BezierOut(float p) {
    return EaseUtility::BezierCubic(p, 0.0f, 1.0f, 1.0f, 1.0f);
}
float BezierIO(float p) {
    return EaseUtility::BezierCubic(p, 0.0f, 0.0f, 1.0f, 1.0f);
}

// The curves the header defines, under the table's names.
constexpr EaseUtility::Curve LinearAny = &EaseUtility::Linear;
constexpr EaseUtility::Curve QuadIn = &EaseUtility::QuadIn;
constexpr EaseUtility::Curve QuadOut = &EaseUtility::QuadOut;
constexpr EaseUtility::Curve QuadIO = &EaseUtility::QuadIO;
constexpr EaseUtility::Curve CubicIn = &EaseUtility::CubicIn;

// Indexed by type + 3 × function.
constexpr EaseUtility::Curve CurveTable[EaseUtility::CurveCount] = {
    LinearAny, LinearAny,      LinearAny, //
    SineIn,    SineOut,        SineIO,    //
    QuadIn,    QuadOut,        QuadIO,    //
    CubicIn,   CubicOut,       CubicIO,   //
    QuartIn,   QuartOut,       QuartIO,   //
    QuintIn,   QuintOut,       QuintIO,   //
    ExpoIn,    ExpoOut,        ExpoIO,    //
    CircIn,    CircOut,        CircIO,    //
    BackIn,    BackOut,        BackIO,    //
    ElasticIn, ElasticOut,     ElasticIO, //
    BounceIn,  BounceOutCurve, BounceIO,  //
    BezierIn,  BezierOut,      BezierIO,  //
};

} // namespace

float EaseUtility::GetEasedProgress(float progress, EaseType type, EaseFunction function) {
    // Computed as 32-bit integers wrap, so that huge enumeration values still
    // land outside the table instead of overflowing.
    const auto index = static_cast<std::int32_t>(CurveIndex(type, function));
    if (index < 0 || index >= CurveCount)
        throw std::out_of_range("");
    return CurveTable[index](progress);
}

const EaseUtility::Curve* EaseUtility::Curves() {
    return CurveTable;
}

float EaseUtility::GetEasedProgress(float elapsedTime, float duration, EaseType type, EaseFunction function) {
    return GetEasedProgress(Clamp01KeepNaN(elapsedTime / duration), type, function);
}

float EaseUtility::GetEasedProgress(float currentTime, float startTime, float duration, EaseType type,
                                    EaseFunction function) {
    return GetEasedProgress(Clamp01KeepNaN((currentTime - startTime) / duration), type, function);
}

float EaseUtility::BounceOut(float x) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (x < 1.0f / d)
        return n * x * x;
    if (x < 2.0f / d) {
        const float y = x - 1.5f / d;
        return n * y * y + 0.75f;
    }
    // This one comparison is made in double precision.
    if (static_cast<double>(x) < 2.5 / 2.75) {
        const float y = x - 2.25f / d;
        return n * y * y + 0.9375f;
    }
    const float y = x - 2.625f / d;
    return n * y * y + 0.984375f;
}

float EaseUtility::BezierCubic(float t, float a, float b, float c, float d) {
    const float u = 1.0f - t;
    return std::pow(u, 3.0f) * a + 3.0f * u * u * t * b + 3.0f * u * t * t * c + std::pow(t, 3.0f) * d;
}

} // namespace Tweska::Utils
