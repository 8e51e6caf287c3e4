// Engine::Cursor: the mouse cursor: a picture from a texture with its hotspot, or the system's arrow.
#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <vector>

namespace Engine {

class Texture2D;

// A cursor picture: RGBA pixels with rows from the top, and the hotspot (the pixel that points)
// from the top-left corner.
struct CursorImage {
    int Width = 0;
    int Height = 0;
    std::vector<Color32> Pixels;
    Vector2Int Hotspot;
};

// Where the cursor goes; the SDL driver installs the window's, headless runs keep it.
class CursorBackend {
public:
    virtual ~CursorBackend() = default;
    // nullptr: the system's arrow.
    virtual void Show(const CursorImage* image) = 0;
    virtual void SetVisible(bool visible) = 0;
};

// The mouse cursor over the game's window. Main thread.
class Cursor {
public:
    // Shows texture as the cursor, pointing with hotspot: pixels from the texture's top-left
    // corner, x right and y down, clamped into the picture. nullptr restores the system arrow.
    // Throws std::invalid_argument for a texture that is no longer readable (Apply(…, true)).
    static void SetCursor(const Texture2D* texture, Vector2 hotspot);
    // The picture shown, or nullptr for the system arrow.
    static const CursorImage* Current();
    // Whether the cursor shows over the window (it does by default).
    static bool Visible();
    static void SetVisible(bool visible);
    // Replaces the backend (nullptr: the headless one); the new one gets the current cursor.
    static void SetBackend(std::shared_ptr<CursorBackend> backend);
};

} // namespace Engine
