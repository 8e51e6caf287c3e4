// Util::EaseUtils: the 48 easing curves that charts and timed value controls name by kind and
// family; part of how a chart looks when played, so every value is reproduced bit for bit.
#pragma once

#include <cstdint>

namespace Util {

struct EaseUtils {
    // Variant of a family.
    enum class EaseType : std::int32_t { In = 0, Out = 1, IO = 2 };
    // Curve family. The first twelve share their names with the animation library's curves but
    // are evaluated as charts define them: powers as repeated products taken before their
    // coefficient, bounce branches compared in single precision. The two tables can differ in the
    // last bit, so neither may stand in for the other.
    enum class EasePress : std::int32_t {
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
        ChartCustom = 12,
        Smoothstep = 13,
        Sqrt = 14,
        QuartRoot = 15,
    };

    static constexpr std::int32_t CurveCount = 48;

    // The curve type + 3 × press at pro, in single precision; an index outside 0..47 throws
    // std::out_of_range.
    static float GetEasedProgress(float pro, EaseType type, EasePress press);
    // The curve at clamp((time − startTime) / duration): above 1 is 1, below 0 is 0, not a
    // number passes through.
    static float GetEasedProgress(float time, float startTime, float duration, EaseType type,
                                  EasePress press);
    // The curve at clamp(proceedTime / duration).
    static float GetEasedProgress(float proceedTime, float duration, EaseType type, EasePress press);
    // The bounce-out curve the Bounce family is built from.
    static float BounceOut(float t);
    // (1 − t)³·a + 3(1 − t)²t·b + 3(1 − t)t²·c + t³·d.
    static float BezierCubic(float t, float a, float b, float c, float d);
};

} // namespace Util
