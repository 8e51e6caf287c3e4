// Tweska::Utils::EaseUtility: the easing curves that shape every tween's progress.
#pragma once

#include <cstdint>

namespace Tweska::Utils {

// Variant of a curve family: accelerating, decelerating or both.
enum class EaseType : std::int32_t { In = 0, Out = 1, IO = 2 };

// Curve family.
enum class EaseFunction : std::int32_t {
    Linear = 0,
    Sine = 1,
    Quad = 2,
    Cubic = 3,
    Quart = 4,
    Quint = 5,
    Expo = 6,
    Circ = 7,
    Back = 8,
    Elastic = 9,
    Bounce = 10,
    Bezier = 11,
};

// Maps a linear progress in 0..1 to an eased progress. Pure single-precision
// functions without state; callable from any thread. Progress outside 0..1 is
// evaluated as written (Back and Elastic leave 0..1 even inside it).
class EaseUtility {
public:
    // Back overshoot.
    static constexpr float c1 = 1.70158f;
    // c1 × 1.525.
    static constexpr float c2 = 2.5949094f;
    // c1 + 1.
    static constexpr float c3 = 2.70158f;
    // 2π / 3.
    static constexpr float c4 = 2.0943952f;
    // 2π / 4.5 as computed in single precision.
    static constexpr float c5 = 1.39626348f;

    // The curve value at progress. The pair is chosen by type + 3 × function;
    // an index outside 0..35 throws std::out_of_range.
    static float GetEasedProgress(float progress, EaseType type, EaseFunction function);
    // The curve value at clamp(elapsedTime / duration); 0 / 0 stays not a number.
    static float GetEasedProgress(float elapsedTime, float duration, EaseType type, EaseFunction function);
    // The curve value at clamp((currentTime − startTime) / duration).
    static float GetEasedProgress(float currentTime, float startTime, float duration, EaseType type,
                                  EaseFunction function);

    // One curve: the eased progress of a linear progress.
    using Curve = float (*)(float);
    // Number of curves.
    static constexpr std::int32_t CurveCount = 36;
    // The index of a pair's curve (outside 0..CurveCount − 1 for values outside the enumerations).
    static constexpr std::uint32_t CurveIndex(EaseType type, EaseFunction function) {
        return static_cast<std::uint32_t>(type) + 3u * static_cast<std::uint32_t>(function);
    }
    // The CurveCount curves by index, for callers that pick a curve once and
    // evaluate it many times. GetEasedProgress evaluates the same functions.
    static const Curve* Curves();

    // The curves cheap enough for such callers to evaluate inline; the table
    // holds these very functions.
    static float Linear(float p) { return p; }
    static float QuadIn(float p) { return p * p; }
    static float QuadOut(float p) {
        const float q = 1.0f - p;
        return 1.0f - q * q;
    }
    static float QuadIO(float p) {
        if (p < 0.5f)
            return 2.0f * p * p;
        const float q = 2.0f - 2.0f * p;
        return 1.0f - q * q * 0.5f;
    }
    static float CubicIn(float p) { return p * p * p; }

    // The bounce curve that Bounce In, Out and IO are built from.
    static float BounceOut(float x);
    // The one-dimensional cubic Bernstein polynomial with control values a, b, c, d.
    static float BezierCubic(float t, float a, float b, float c, float d);
};

} // namespace Tweska::Utils
