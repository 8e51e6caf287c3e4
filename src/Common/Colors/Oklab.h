// Common::Colors::Oklab: a colour in the Oklab perceptual colour space.
#pragma once

#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace Common::Colors {

struct Oklch;

// A colour as Oklab lightness L (nominally 0..1), green-red axis A, blue-yellow axis B and opacity
// (0..1). Conversions from and to the engine's sRGB-encoded colour are exact to double precision
// and do not clamp: colours outside the sRGB gamut give channels below 0 or above 1.
struct Oklab {
    double L = 0;
    double A = 0;
    double B = 0;
    double Opacity = 0;

    static constexpr int OklabPrefixLength = 6; // "oklab("
    static constexpr int OklabSuffixLength = 1; // ")"

    constexpr Oklab() = default;
    constexpr Oklab(double l, double a, double b, double opacity) : L(l), A(a), B(b), Opacity(opacity) {}

    // Opaque white.
    static Oklab White();
    static Oklab FromColor(Engine::Color colour) { return FromColor(colour.r, colour.g, colour.b, colour.a); }
    static Oklab FromColor(double inputR, double inputG, double inputB, double inputA);
    // A = C cos H, B = C sin H; L and opacity kept.
    static Oklab FromOklch(const Oklch& lch);
    // Reads "oklab(L A B)" or "oklab(L A B / alpha)": L a percentage or number (not clamped), A and B
    // a percentage (0% is -0.4, 100% is +0.4) or number clamped to -0.4..0.4, alpha a percentage or
    // number clamped to 0..1. A malformed text is reported through Tools::LogError and gives White().
    static Oklab ParseOklch(std::string_view ssrc);

    // The sRGB-encoded engine colour; alpha is the opacity.
    Engine::Color ToColor() const;
    // "oklab(L A B)", or "oklab(L A B / opacity)" when the opacity is 0.999 or less.
    std::string ToString() const;

    bool operator==(const Oklab&) const = default;
};

} // namespace Common::Colors
