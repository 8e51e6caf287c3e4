// The recording null device and its headless driver.
#include "engine/render/null/NullGraphicsDevice.h"

#include "engine/platform/Platform.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture.h"

namespace Engine {

// Drops the last frame's records, so draws and clears are counted per frame. The stream copies,
// uniforms, target and viewport carry over until they are set again.
void NullGraphicsDevice::BeginFrame() {
    calls_.clear();
    clears_ = 0;
    released_.clear();
    // No GPU object stands behind the ids this device hands out, so the released ones are only
    // collected here and dropped at the next frame.
    TakeReleased(released_);
}

void NullGraphicsDevice::SetStream(std::span<const SpriteVertex> vertices,
                                   std::span<const std::uint32_t> indices) {
    vertices_.assign(vertices.begin(), vertices.end());
    indices_.assign(indices.begin(), indices.end());
}

// The target and viewport recorded are those last set before the draw. The first index is not
// recorded. The pointers are not owned, so a record is readable only while its material and
// textures live.
void NullGraphicsDevice::DrawStream(const DrawParams& params, std::uint32_t, std::uint32_t indexCount) {
    calls_.push_back(
        {params.material, params.mainTexture, target_, viewport_, indexCount, false, params.fullScreen});
}

void NullGraphicsDevice::DrawMesh(const DrawParams& params, const Mesh& mesh) {
    calls_.push_back({params.material, params.mainTexture, target_, viewport_,
                      static_cast<std::uint32_t>(mesh.IndexCount()), true, false});
}

bool NullGraphicsDevice::CreateRenderTarget(RenderTexture& texture) {
    // An id given by this device is kept on repeated calls. A texture that has none, or one from a
    // device with another serial, gets the next number.
    if (!texture.Gpu().IsSet() || texture.Gpu().DeviceSerial() != Serial())
        texture.Gpu().Assign(GpuObjectKind::RenderTarget, nextId_++, 0, Serial());
    return true;
}

namespace {
// Screen facts of the null driver's back buffer.
class FixedDisplay final : public DisplayInfoBackend {
public:
    FixedDisplay(int w, int h) : w_(w), h_(h) {}
    int ScreenWidth() const override { return w_; }
    int ScreenHeight() const override { return h_; }
    float Dpi() const override { return 96; }
    double RefreshRate() const override { return 60; }
    Rect SafeArea() const override { return {0, 0, static_cast<float>(w_), static_cast<float>(h_)}; }

private:
    int w_, h_;
};
} // namespace

NullRenderDriver::NullRenderDriver(int width, int height)
    : device_(std::make_unique<NullGraphicsDevice>()), width_(width), height_(height) {}

NullRenderDriver::~NullRenderDriver() {
    // Another device may have become current since Start, and that one must stay. Clearing our own
    // here keeps the current pointer from outliving device_.
    if (GraphicsDevice::Current() == device_.get())
        GraphicsDevice::SetCurrent(nullptr);
}

void NullRenderDriver::Start() {
    device_->SetBackBufferSize(width_, height_);
    GraphicsDevice::SetCurrent(device_.get());
    Platform::SetDisplayInfoBackend(std::make_shared<FixedDisplay>(width_, height_));
}

void NullRenderDriver::Stop() {
    if (GraphicsDevice::Current() == device_.get())
        GraphicsDevice::SetCurrent(nullptr);
    Platform::SetDisplayInfoBackend(nullptr);
}

void NullRenderDriver::Render() {
    RenderPipeline::Instance().RenderFrame(*device_);
}

} // namespace Engine
