// Polar Oklab and the "oklch(…)" text form.
#include "src/Common/Colors/Oklch.h"

#include "src/Common/Colors/ColorFunctionText.h"
#include "src/Common/Colors/Constance.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Common::Colors {

// Converts between rectangular Oklab and its polar form, and reads and writes the "oklch(…)" text.
// Parsing splits the text first, then reads lightness, chroma and hue in that order; the first
// part that fails ends the parse with White(), which is converted once and kept in a
// function-local static.
Oklch Oklch::White() {
    static const Oklch white = FromColor(Constance::White);
    return white;
}

Oklch Oklch::FromOklab(const Oklab& lab) {
    // atan2 gives -180 to 180 degrees, so a negative angle gets a full turn added: A = 0, B = -0.1
    // gives -90, stored as 270.
    double h = std::atan2(lab.B, lab.A) * 180.0 / std::numbers::pi;
    if (h < 0)
        h += 360.0;
    // A hue a hair below 0 wraps to exactly 360 in floating point; keep it within 0 ≤ H < 360.
    if (h >= 360.0)
        h = 0.0;
    return {lab.L, std::sqrt(lab.A * lab.A + lab.B * lab.B), h, lab.Opacity};
}

Oklch Oklch::ParseOklch(std::string_view ssrc) {
    const auto parts = Detail::SplitColorFunction(ssrc, "oklch(");
    if (!parts)
        return White();
    const auto l = Detail::ParseNamedComponent(ssrc, parts->components[0], "lightness");
    if (!l)
        return White();
    const auto c = Detail::ParseNamedComponent(ssrc, parts->components[1], "chroma");
    if (!c)
        return White();
    const auto h = Detail::ParseHue(parts->components[2]);
    if (!h) {
        Detail::ReportFailure(ssrc, "the hue is not an angle");
        return White();
    }
    // Chroma written as 50% arrives as 0.5 and becomes 0.2, while a plain 0.5 stays 0.5.
    return {std::clamp(l->value, 0.0, 1.0), c->percent ? c->value * 0.4 : c->value, *h, parts->opacity};
}

std::string Oklch::ToString() const {
    return Detail::FormatColorFunction("oklch", L, C, H, Opacity);
}

} // namespace Common::Colors
