// Tweska::Translate::ColorTransformation: colour tweens blended in RGB, OKLAB or OKLCH.
#pragma once

#include "engine/core/Math.h"
#include "src/Common/Colors/Oklab.h"
#include "src/Common/Colors/Oklch.h"
#include "src/Tweska/Core/TweskaConfiguration.h"
#include "src/Tweska/Translate/Transformation.h"

#include <any>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>

namespace Tweska::Translate {

// Blends colour members (the engine colour, Oklab and Oklch) in a chosen
// colour space, by default the configuration's (OKLCH). The blend is written
// in the member's own type: an Oklab or Oklch member receives the blended
// colour converted to its space.
class ColorTransformation final : public ITransformation {
public:
    using Color = Engine::Color;
    using Oklab = Common::Colors::Oklab;
    using Oklch = Common::Colors::Oklch;

    // True for the engine colour, Oklab and Oklch.
    bool CanTranslate(std::type_index valueType) const override;
    // The blend in the configured colour space.
    std::any MakeBlend(std::type_index valueType, Core::BlendingMode blendingMode) const override;

    // The handle function of a colour part, blending in colorTransformation.
    // Throws std::invalid_argument "unsupported color transformation mode" for
    // another blending mode, then std::out_of_range for another colour space.
    template <typename T, typename E>
    static Core::TweskaHandleFunction<T, E>
    MakeTransformation(Core::ColorTransformationType colorTransformation, Core::BlendingMode blendingMode) {
        return MakeHandleFunction<T, E>(Blend<E>(colorTransformation, blendingMode));
    }
    // The same in the configured colour space.
    template <typename T, typename E>
    static Core::TweskaHandleFunction<T, E> MakeTransformation(Core::BlendingMode blendingMode) {
        return MakeTransformation<T, E>(
            Core::TweskaConfiguration::Configuration().DefaultColorTransformationType, blendingMode);
    }

    // The blend functions: (start S, target To, first-read value O, progress p).
    // Per channel S + p × (To − S); nothing clamped.
    static Color RgbNormalTransformation(const Color& s, const Color& to, const Color& o, float p);
    // Per channel O + S + p × (To − S); nothing clamped.
    static Color RgbAdditiveTransformation(const Color& s, const Color& to, const Color& o, float p);
    // Each of L, A, B and opacity S + (To − S) × p; nothing clamped.
    static Oklab OklabNormalTransformation(const Oklab& s, const Oklab& to, const Oklab& o, float p);
    // S + (O + (To − S) × p), L clamped to 0..1, A and B to −0.4..0.4, opacity not clamped.
    static Oklab OklabAdditiveTransformation(const Oklab& s, const Oklab& to, const Oklab& o, float p);
    // L, C and opacity S + (To − S) × p; the hue turns the short way round.
    static Oklch OklchNormalTransformation(const Oklch& s, const Oklch& to, const Oklch& o, float p);
    // L (clamped to 0..1) and C as S + (O + (To − S) × p), the hue offset by
    // O's and turning the short way, opacity S + (To − S) × p clamped to 0..1.
    static Oklch OklchAdditiveTransformation(const Oklch& s, const Oklch& to, const Oklch& o, float p);

    // A hue difference brought into −180..180.
    static double NormalizeHue(double hue);

    // Conversions between the three representations.
    static Color GetColor(const Color& c) { return c; }
    static Color GetColor(const Oklab& c) { return c.ToColor(); }
    static Color GetColor(const Oklch& c) { return c.ToColor(); }
    static Oklab GetOklab(const Color& c) { return Oklab::FromColor(c); }
    static Oklab GetOklab(const Oklab& c) { return c; }
    static Oklab GetOklab(const Oklch& c) { return Oklab::FromOklch(c); }
    static Oklch GetOklch(const Color& c) { return Oklch::FromColor(c); }
    static Oklch GetOklch(const Oklab& c) { return Oklch::FromOklab(c); }
    static Oklch GetOklch(const Oklch& c) { return c; }

private:
    template <typename E> static E As(const Color& c) {
        if constexpr (std::is_same_v<E, Color>)
            return c;
        else if constexpr (std::is_same_v<E, Oklab>)
            return GetOklab(c);
        else
            return GetOklch(c);
    }
    template <typename E> static E As(const Oklab& c) {
        if constexpr (std::is_same_v<E, Color>)
            return c.ToColor();
        else if constexpr (std::is_same_v<E, Oklab>)
            return c;
        else
            return GetOklch(c);
    }
    template <typename E> static E As(const Oklch& c) {
        if constexpr (std::is_same_v<E, Color>)
            return c.ToColor();
        else if constexpr (std::is_same_v<E, Oklab>)
            return GetOklab(c);
        else
            return c;
    }

    template <typename E, auto Function, typename Space, Space (*Convert)(const E&)>
    static E BlendIn(const E& s, const E& to, const E& o, float p) {
        return As<E>(Function(Convert(s), Convert(to), Convert(o), p));
    }

    template <typename E>
    static ValueBlend<E> Blend(Core::ColorTransformationType colorTransformation,
                               Core::BlendingMode blendingMode) {
        static_assert(std::is_same_v<E, Color> || std::is_same_v<E, Oklab> || std::is_same_v<E, Oklch>,
                      "colour transformations blend the engine colour, Oklab and Oklch");
        const bool additive = blendingMode == Core::BlendingMode::Additive;
        if (!additive && blendingMode != Core::BlendingMode::Default)
            throw std::invalid_argument("unsupported color transformation mode");
        constexpr auto toColor = static_cast<Color (*)(const E&)>(&GetColor);
        constexpr auto toOklab = static_cast<Oklab (*)(const E&)>(&GetOklab);
        constexpr auto toOklch = static_cast<Oklch (*)(const E&)>(&GetOklch);
        switch (colorTransformation) {
        case Core::ColorTransformationType::RGB:
            return additive ? &BlendIn<E, &RgbAdditiveTransformation, Color, toColor>
                            : &BlendIn<E, &RgbNormalTransformation, Color, toColor>;
        case Core::ColorTransformationType::OKLAB:
            return additive ? &BlendIn<E, &OklabAdditiveTransformation, Oklab, toOklab>
                            : &BlendIn<E, &OklabNormalTransformation, Oklab, toOklab>;
        case Core::ColorTransformationType::OKLCH:
            return additive ? &BlendIn<E, &OklchAdditiveTransformation, Oklch, toOklch>
                            : &BlendIn<E, &OklchNormalTransformation, Oklch, toOklch>;
        }
        throw std::out_of_range("Specified argument was out of the range of valid values. (Parameter "
                                "'colorTransformation') Actual value was " +
                                std::to_string(static_cast<std::int32_t>(colorTransformation)) + ".");
    }
};

} // namespace Tweska::Translate
