// Conversions between sRGB and Oklab, and the "oklab(…)" text form.
#include "src/Common/Colors/Oklab.h"

#include "src/Common/Colors/ColorFunctionText.h"
#include "src/Common/Colors/Constance.h"
#include "src/Common/Colors/Oklch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Common::Colors {

namespace {

// Converts colours between gamma-encoded sRGB and Oklab, and reads and writes the "oklab(…)" text.
// FromColor linearises the channels, mixes them, takes cube roots and mixes again; ToColor runs
// the inverse steps in reverse order. Opacity passes through both unchanged. ParseOklch gives
// White() at the first part that cannot be read.
double SrgbToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double LinearToSrgb(double c) {
    // Negative input takes the linear branch, so std::pow never gets a negative base, which would
    // give not-a-number.
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

// A or B: a percentage maps 0..100% onto -0.4..0.4; the result is clamped to that range.
double AxisValue(Detail::ColorComponent c) {
    // "75%" gives 0.75 * 0.8 - 0.4 = 0.2, the same as a plain "0.2"; "50%" is the neutral 0.
    return std::clamp(c.percent ? c.value * 0.8 - 0.4 : c.value, -0.4, 0.4);
}

} // namespace

Oklab Oklab::White() {
    static const Oklab white = FromColor(Constance::White);
    return white;
}

Oklab Oklab::FromColor(double inputR, double inputG, double inputB, double inputA) {
    const double r = SrgbToLinear(inputR);
    const double g = SrgbToLinear(inputG);
    const double b = SrgbToLinear(inputB);

    // Unlike std::pow with a fractional exponent, std::cbrt accepts the negative sums that
    // channels below 0 can produce.
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);

    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s, inputA};
}

Oklab Oklab::FromOklch(const Oklch& lch) {
    // H is in degrees: C 0.1 with H 90 gives A near 0 and B 0.1.
    const double h = lch.H * std::numbers::pi / 180.0;
    return {lch.L, lch.C * std::cos(h), lch.C * std::sin(h), lch.Opacity};
}

Engine::Color Oklab::ToColor() const {
    const double l_ = L + 0.3963377774 * A + 0.2158037573 * B;
    const double m_ = L - 0.1055613458 * A - 0.0638541728 * B;
    const double s_ = L - 0.0894841775 * A - 1.2914855480 * B;
    const double l = l_ * l_ * l_;
    const double m = m_ * m_ * m_;
    const double s = s_ * s_ * s_;

    const double r = 4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s;
    const double g = -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s;
    const double b = -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s;
    // Nothing is clamped, so a colour outside the sRGB gamut yields channels below 0 or above 1.
    return {static_cast<float>(LinearToSrgb(r)), static_cast<float>(LinearToSrgb(g)),
            static_cast<float>(LinearToSrgb(b)), static_cast<float>(Opacity)};
}

Oklab Oklab::ParseOklch(std::string_view ssrc) {
    const auto parts = Detail::SplitColorFunction(ssrc, "oklab(");
    if (!parts)
        return White();
    const auto l = Detail::ParseNamedComponent(ssrc, parts->components[0], "lightness");
    if (!l)
        return White();
    const auto a = Detail::ParseNamedComponent(ssrc, parts->components[1], "a axis");
    if (!a)
        return White();
    const auto b = Detail::ParseNamedComponent(ssrc, parts->components[2], "b axis");
    if (!b)
        return White();
    // Lightness is neither scaled nor clamped, so "50%" and "0.5" agree; only the two axes treat
    // percentages specially.
    return {l->value, AxisValue(*a), AxisValue(*b), parts->opacity};
}

std::string Oklab::ToString() const {
    // The axes are written as plain numbers, so reading them back skips the percentage mapping.
    return Detail::FormatColorFunction("oklab", L, A, B, Opacity);
}

} // namespace Common::Colors
