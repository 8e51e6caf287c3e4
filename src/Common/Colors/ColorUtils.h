// Common::Colors::ColorUtils: the colour texts of charts and timing files.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string_view>

namespace Common::Colors {

// Reading colours from texts and packed values.
struct ColorUtils {
    // A colour text, after trimming white space: a decimal unsigned 32-bit 0xRRGGBBAA value
    // ("255" is opaque black), "#RGB", "#RRGGBB" or "#RRGGBBAA", "oklab(…)" or "oklch(…)"
    // (case-sensitive). Never fails: anything else, and blank text, gives opaque white.
    static Engine::Color ParseColor(std::string_view src);
    // Bits 31..24 red, 23..16 green, 15..8 blue, 7..0 alpha, each divided by 255.
    static Engine::Color ParseUintColor(std::uint32_t src);
    // Each channel divided by 255.
    static Engine::Color MakeColorFromRgba(int red, int green, int blue, int alpha);
    // The channels unchanged.
    static Engine::Color MakeColorFromRgbaF(float red, float green, float blue, float alpha) {
        return {red, green, blue, alpha};
    }
};

} // namespace Common::Colors
