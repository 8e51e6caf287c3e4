// Util::InputUtils: keyboard, mouse and touch queries of the current frame. Main thread.
#pragma once

#include "engine/input/KeyCode.h"

namespace Util {

struct InputUtils {
    // Pressed in this frame (auto-repeat does not count).
    static bool IsKeyDown(Engine::KeyCode key);
    // Released in this frame.
    static bool IsKeyUp(Engine::KeyCode key);
    // Held now.
    static bool IsKeyPressing(Engine::KeyCode key);
    // The left mouse button or the primary touch went down in this frame.
    static bool IsClicked();
    // The primary touch or any keyboard key (not a mouse button) went down in this frame.
    static bool IsAnyProducedThisFrame();
};

} // namespace Util
