// Engine::Screenshot: reads back what was drawn, from the window or a render texture, and saves PNGs.
#pragma once

#include "engine/render/PixelImage.h"

#include <filesystem>
#include <functional>
#include <stdexcept>

namespace Engine {

class GraphicsDevice;
class RenderTexture;

// Raised when there is nothing to read pixels from (no device draws, or the device cannot read).
class ScreenshotException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Pictures of what the game draws. The window's image only exists between drawing a frame and
// showing it, so window captures are requests that the driver carries out at the end of the
// frame's Render phase; render textures can be read at any time.
class Screenshot {
public:
    // Reads a render texture now. Throws ScreenshotException.
    static PixelImage Capture(RenderTexture& texture);
    // Reads the window's image now; only meaningful between drawing and presenting (drivers,
    // tests that render by hand). Throws ScreenshotException.
    static PixelImage CaptureWindow();

    // Hands the window's image of the current frame to callback (on the main thread, at the end of
    // the frame's drawing). Requests made during the Render phase are served the next frame.
    static void RequestWindowCapture(std::function<void(const PixelImage&)> callback);
    // Writes the current frame's window image to a PNG file; success and failure are logged.
    static void RequestWindowCapture(std::filesystem::path file);
    static bool HasPendingRequests();
    // Driver use: serves the pending requests from the device's back buffer.
    static void ServeRequests(GraphicsDevice& device);
    // Driver use when no image can be had (headless): fails the pending requests with a log line.
    static void DropRequests(const char* reason);
};

} // namespace Engine
