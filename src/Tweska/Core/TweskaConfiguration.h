// Tweska::Core::TweskaConfiguration: the library-wide settings.
#pragma once

#include <cstdint>

namespace Tweska::Core {

// Colour space in which colour tweens blend.
enum class ColorTransformationType : std::int32_t { RGB = 0, OKLCH = 1, OKLAB = 2 };

// The library's settings; one object per process.
struct TweskaConfiguration {
    // Read when a colour tween is built.
    ColorTransformationType DefaultColorTransformationType = ColorTransformationType::OKLCH;

    // The settings in force.
    static TweskaConfiguration& Configuration();
    static void SetConfiguration(const TweskaConfiguration& configuration);
};

} // namespace Tweska::Core
