// Common::Colors::Oklch: a colour in Oklch, the polar form of Oklab.
#pragma once

#include "src/Common/Colors/Oklab.h"

namespace Common::Colors {

// A colour as Oklab lightness L, chroma C, hue H in degrees and opacity (0..1).
struct Oklch {
    double L = 0;
    double C = 0;
    double H = 0;
    double Opacity = 0;

    static constexpr int OklchPrefixLength = 6; // "oklch("
    static constexpr int OklchSuffixLength = 1; // ")"

    constexpr Oklch() = default;
    constexpr Oklch(double l, double c, double h, double opacity) : L(l), C(c), H(h), Opacity(opacity) {}

    // Opaque white.
    static Oklch White();
    static Oklch FromColor(Engine::Color colour) { return FromOklab(Oklab::FromColor(colour)); }
    static Oklch FromColor(double r, double g, double b, double a) {
        return FromOklab(Oklab::FromColor(r, g, b, a));
    }
    // C = √(A² + B²), H = atan2(B, A) in degrees within 0 ≤ H < 360; L and opacity kept.
    static Oklch FromOklab(const Oklab& lab);
    // Reads "oklch(L C H)" or "oklch(L C H / alpha)": L a percentage or number clamped to 0..1, C a
    // percentage (100% is 0.4) or number, H an angle ("deg", "grad", "rad", "turn" or bare degrees,
    // not normalised), alpha as for Oklab. A malformed text is reported through Tools::LogError and
    // gives White().
    static Oklch ParseOklch(std::string_view ssrc);

    // Through Oklab to the sRGB-encoded engine colour.
    Engine::Color ToColor() const { return Oklab::FromOklch(*this).ToColor(); }
    // "oklch(L C H)", or "oklch(L C H / opacity)" when the opacity is 0.999 or less.
    std::string ToString() const;

    bool operator==(const Oklch&) const = default;
};

} // namespace Common::Colors
