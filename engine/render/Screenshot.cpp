// Pixel read-back and queued window captures.
#include "engine/render/Screenshot.h"

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Texture.h"

#include <vector>

namespace Engine {

namespace {
// Callbacks waiting for the window's image, in the order they were requested. ServeRequests and
// DropRequests both empty the list.
std::vector<std::function<void(const PixelImage&)>>& Requests() {
    static std::vector<std::function<void(const PixelImage&)>> requests;
    return requests;
}

// A null target stands for the window's back buffer.
PixelImage Read(GraphicsDevice& device, RenderTexture* target, int width, int height) {
    RenderTexture* previous = device.RenderTarget();
    device.SetRenderTarget(target);
    PixelImage image(width, height);
    const bool ok = device.ReadPixels({0, 0, width, height}, image.pixels);
    // Restored before the result is checked, so a failed read throws with the caller's render
    // target bound again.
    device.SetRenderTarget(previous);
    if (!ok)
        throw ScreenshotException(fmt::format("the {} device cannot read pixels", device.Name()));
    return image;
}
} // namespace

PixelImage Screenshot::Capture(RenderTexture& texture) {
    auto* device = GraphicsDevice::Current();
    if (!device)
        throw ScreenshotException("no graphics device draws, so there are no pixels to read");
    // Read binds the texture as a target, so its target has to exist on the device first.
    if (!device->CreateRenderTarget(texture))
        throw ScreenshotException("the render texture could not be made");
    return Read(*device, &texture, texture.Width(), texture.Height());
}

PixelImage Screenshot::CaptureWindow() {
    auto* device = GraphicsDevice::Current();
    if (!device)
        throw ScreenshotException("no graphics device draws, so there are no pixels to read");
    return Read(*device, nullptr, device->BackBufferWidth(), device->BackBufferHeight());
}

void Screenshot::RequestWindowCapture(std::function<void(const PixelImage&)> callback) {
    Requests().push_back(std::move(callback));
}

void Screenshot::RequestWindowCapture(std::filesystem::path file) {
    // The path moves into the closure because the write happens later, when ServeRequests calls
    // it. Codec errors are logged here; other exceptions reach the handler in ServeRequests.
    RequestWindowCapture([file = std::move(file)](const PixelImage& image) {
        try {
            image.WritePng(file);
            Log::Info("Screenshot saved to {} ({}x{})", file.string(), image.width, image.height);
        } catch (const ImageCodecException& e) {
            Log::Error("Screenshot not saved: {}", e.what());
        }
    });
}

bool Screenshot::HasPendingRequests() {
    return !Requests().empty();
}

void Screenshot::ServeRequests(GraphicsDevice& device) {
    if (Requests().empty())
        return;
    // The queue is emptied before the callbacks run. A callback that requests another capture
    // therefore adds to the next batch and does not disturb the loop below.
    auto requests = std::move(Requests());
    Requests().clear();
    PixelImage image;
    try {
        device.Finish();
        // One read serves the whole batch. If it fails, the batch is gone: one error is logged and
        // no callback runs.
        image = Read(device, nullptr, device.BackBufferWidth(), device.BackBufferHeight());
    } catch (const ScreenshotException& e) {
        Log::Error("Screenshot failed: {}", e.what());
        return;
    }
    for (auto& request : requests) {
        // Each callback has its own try, so one that throws does not keep the image from those
        // after it.
        try {
            request(image);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
}

void Screenshot::DropRequests(const char* reason) {
    if (Requests().empty())
        return;
    // Logs one line however many requests wait; their callbacks are not called.
    Log::Error("Screenshot failed: {}", reason);
    Requests().clear();
}

} // namespace Engine
