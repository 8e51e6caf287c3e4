// Common::Colors::Constance: colour constants of the colour library.
#pragma once

#include "engine/core/Math.h"

namespace Common::Colors {

// Fixed colours.
struct Constance {
    // Opaque white, the colour of texts that are not colours.
    static constexpr Engine::Color White{1, 1, 1, 1};
};

} // namespace Common::Colors
