// Bootstrap::BootstrapperConfiguration: what the start-up chain takes from the game's own data
// beside the catalogue: the desktop mouse cursor.
#pragma once

#include "engine/core/Math.h"

#include <memory>

namespace Engine {
class Texture2D;
}

namespace Bootstrap {

struct BootstrapperConfiguration {
    // The cursor picture (readable, so the cursor can copy it): a white arrow with a dark rim
    // whose tip sits where CursorHotspot points.
    std::shared_ptr<Engine::Texture2D> CursorTexture;

    // Made on first use and kept for the run. Main thread.
    static const BootstrapperConfiguration& Instance();
    // The pixel of a cursor texture that points, from its top-left corner: (width / 95 × 16,
    // height / 92 × 16).
    static Engine::Vector2 CursorHotspot(int width, int height);
    // Shows the cursor over the game's window.
    static void ApplyCursor();
};

} // namespace Bootstrap
