// The six colour blends and the colour transformation's registry answers.
#include "src/Tweska/Translate/ColorTransformation.h"

#include <algorithm>
#include <cmath>

namespace Tweska::Translate {

namespace {
// A NaN passes through unchanged, since both comparisons with it are false.
double Clamp(double v, double lo, double hi) {
    return std::min(std::max(v, lo), hi);
}
} // namespace

bool ColorTransformation::CanTranslate(std::type_index valueType) const {
    return valueType == typeid(Color) || valueType == typeid(Oklab) || valueType == typeid(Oklch);
}

// The any holds the blend for exactly the given value type. The colour space is read now, so a
// later configuration change does not affect blends already made.
std::any ColorTransformation::MakeBlend(std::type_index valueType, Core::BlendingMode blendingMode) const {
    const Core::ColorTransformationType space =
        Core::TweskaConfiguration::Configuration().DefaultColorTransformationType;
    if (valueType == typeid(Oklab))
        return Blend<Oklab>(space, blendingMode);
    if (valueType == typeid(Oklch))
        return Blend<Oklch>(space, blendingMode);
    // Any type other than the two above ends here, so CanTranslate has to be asked first.
    return Blend<Color>(space, blendingMode);
}

// A progress above 1 overshoots: from 0.2 to 0.8 at 1.1 gives 0.86.
ColorTransformation::Color ColorTransformation::RgbNormalTransformation(const Color& s, const Color& to,
                                                                        const Color& /*o*/, float p) {
    return {s.r + p * (to.r - s.r), s.g + p * (to.g - s.g), s.b + p * (to.b - s.b), s.a + p * (to.a - s.a)};
}

// Alpha is summed like the other channels: with o, s and to all opaque the result is 2.
ColorTransformation::Color ColorTransformation::RgbAdditiveTransformation(const Color& s, const Color& to,
                                                                          const Color& o, float p) {
    return {o.r + s.r + p * (to.r - s.r), o.g + s.g + p * (to.g - s.g), o.b + s.b + p * (to.b - s.b),
            o.a + s.a + p * (to.a - s.a)};
}

ColorTransformation::Oklab ColorTransformation::OklabNormalTransformation(const Oklab& s, const Oklab& to,
                                                                          const Oklab& /*o*/, float p) {
    const double t = p;
    return {s.L + (to.L - s.L) * t, s.A + (to.A - s.A) * t, s.B + (to.B - s.B) * t,
            s.Opacity + (to.Opacity - s.Opacity) * t};
}

ColorTransformation::Oklab ColorTransformation::OklabAdditiveTransformation(const Oklab& s, const Oklab& to,
                                                                            const Oklab& o, float p) {
    const double t = p;
    // With s and to both 0.3 and o 0.2, A would reach 0.5 and is held at 0.4.
    return {Clamp(s.L + (o.L + (to.L - s.L) * t), 0.0, 1.0), Clamp(s.A + (o.A + (to.A - s.A) * t), -0.4, 0.4),
            Clamp(s.B + (o.B + (to.B - s.B) * t), -0.4, 0.4),
            s.Opacity + (o.Opacity + (to.Opacity - s.Opacity) * t)};
}

ColorTransformation::Oklch ColorTransformation::OklchNormalTransformation(const Oklch& s, const Oklch& to,
                                                                          const Oklch& /*o*/, float p) {
    const double t = p;
    // From 350 to 10 the raw difference of -340 becomes 20, so the hue passes through 360 instead
    // of going back round. At t = 0.75 it is 365, brought to 5 below. For s.H in 0..360 and t in
    // 0..1 the sum stays within -180..540, so one correction is enough.
    double h = s.H + NormalizeHue(to.H - s.H) * t;
    if (h < 0)
        h += 360;
    else if (h > 360)
        h -= 360;
    return {s.L + (to.L - s.L) * t, s.C + (to.C - s.C) * t, h, s.Opacity + (to.Opacity - s.Opacity) * t};
}

ColorTransformation::Oklch ColorTransformation::OklchAdditiveTransformation(const Oklch& s, const Oklch& to,
                                                                            const Oklch& o, float p) {
    const double t = p;
    // The hue comes out in -180..180, unlike the 0..360 of the normal blend: o 20, s 170 and to
    // 190 at t = 0.5 sum to 200, which becomes -160. Opacity leaves o out, so it does not add up
    // as it does in the OKLAB blend.
    return {Clamp(s.L + (o.L + (to.L - s.L) * t), 0.0, 1.0), s.C + (o.C + (to.C - s.C) * t),
            NormalizeHue(o.H + s.H + NormalizeHue(to.H - s.H) * t),
            Clamp(s.Opacity + (to.Opacity - s.Opacity) * t, 0.0, 1.0)};
}

double ColorTransformation::NormalizeHue(double hue) {
    // Whole turns first, exactly, so that huge or infinite hues cannot keep the loops going.
    if (!std::isfinite(hue))
        return hue;
    // The remainder keeps the sign and lies strictly between -360 and 360, so the loops below run
    // at most once.
    hue = std::fmod(hue, 360.0);
    while (hue > 180)
        hue -= 360;
    while (hue < -180)
        hue += 360;
    // Both ends can occur: 540 gives 180 and -540 gives -180.
    return hue;
}

} // namespace Tweska::Translate
