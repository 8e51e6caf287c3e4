// The chart easing families: the animation library's twelve, plus Custom, Smoothstep, Sqrt and QuartRoot.
#include "src/ChartAnimation/ChartEase.h"

#include "src/Tweska/Utils/Easing.h"

#include <cmath>
#include <stdexcept>

namespace ChartAnimation {

namespace {

// Powers of Sqrt and QuartRoot are taken in double precision from the single-precision argument.
float Power(float base, double exponent) { return static_cast<float>(std::pow(static_cast<double>(base), exponent)); }

constexpr double kQuartRootIn = static_cast<double>(0.255f);

} // namespace

float ChartEase::GetEasedProgress(float p, Corvik::Beatmaps::AnimationEaseType type,
                                  Corvik::Beatmaps::AnimationEasePress press) {
    const auto t = static_cast<std::int32_t>(type);
    const auto f = static_cast<std::int32_t>(press);
    const std::int64_t index = static_cast<std::int64_t>(t) + 3 * static_cast<std::int64_t>(f);
    if (t < 0 || t > 2 || index < 0 || index > 47) {
        throw std::out_of_range("ease index out of range");
    }
    if (f <= 11) {
        return Tweska::Utils::EaseUtility::GetEasedProgress(p, static_cast<Tweska::Utils::EaseType>(t),
                                                            static_cast<Tweska::Utils::EaseFunction>(f));
    }
    switch (f) {
    case 12: // Custom: the expression is the curve
        return p;
    case 13: { // Smoothstep, the same in every direction
        const float x = std::isnan(p) ? 1.0f : (p < 0.0f ? 0.0f : (p > 1.0f ? 1.0f : p));
        return x * x * (3.0f - 2.0f * x);
    }
    case 14: // Sqrt
        if (t == 0) {
            return Power(p, 0.5);
        }
        if (t == 1) {
            return 1.0f - Power(1.0f - p, 0.5);
        }
        return p < 0.5f ? Power(2.0f * p, 0.5) / 2.0f : 1.0f - Power(2.0f - 2.0f * p, 0.5) / 2.0f;
    default: // QuartRoot; In uses the single-precision exponent 0.255
        if (t == 0) {
            return Power(p, kQuartRootIn);
        }
        if (t == 1) {
            return 1.0f - Power(1.0f - p, 0.25);
        }
        return p < 0.5f ? Power(2.0f * p, 0.25) / 2.0f : 1.0f - Power(2.0f - 2.0f * p, 0.25) / 2.0f;
    }
}

} // namespace ChartAnimation
