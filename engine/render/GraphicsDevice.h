// Engine::GraphicsDevice: the interface of a drawing back end (OpenGL, or the null device of headless runs),
// and Engine::GpuHandle, the device-side object of one resource.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {

class Material;
class Mesh;
class RenderTexture;
class Shader;
class Texture;

// Kinds of device objects a resource may own.
enum class GpuObjectKind : std::uint8_t { None, Texture, RenderTarget, Mesh, Program };

// The device object that belongs to one texture, render texture, mesh or shader: the id the
// device gave it, the serial of that device and the content version last uploaded. Releasing it
// (or destroying it) hands the id back to its device, which deletes the object on the main thread
// at the start of its next frame; a handle of a device that has gone away is simply forgotten.
// Safe to release from any thread.
class GpuHandle {
public:
    GpuHandle() = default;
    GpuHandle(const GpuHandle&) = delete;
    GpuHandle& operator=(const GpuHandle&) = delete;
    ~GpuHandle() { Release(); }

    bool IsSet() const { return id_ != 0; }
    std::uint32_t Id() const { return id_; }
    std::uint32_t Extra() const { return extra_; }
    std::uint64_t DeviceSerial() const { return deviceSerial_; }
    std::uint64_t SyncedVersion() const { return syncedVersion_; }
    void SetSyncedVersion(std::uint64_t v) { syncedVersion_ = v; }
    // Device use: takes ownership of an object (and a second one, such as a framebuffer's texture).
    void Assign(GpuObjectKind kind, std::uint32_t id, std::uint32_t extra, std::uint64_t deviceSerial);
    // Gives the object back to its device.
    void Release();

private:
    GpuObjectKind kind_ = GpuObjectKind::None;
    std::uint32_t id_ = 0;
    std::uint32_t extra_ = 0;
    std::uint64_t deviceSerial_ = 0;
    std::uint64_t syncedVersion_ = 0;
};

// Values every pass sees: the camera's matrices and the time and target size.
struct FrameUniforms {
    Matrix4x4 view;
    Matrix4x4 projection;
    Vector3 cameraPosition;
    // t/20, t, 2t, 3t with t the scaled time since start-up.
    Vector4 time;
    // target width, height, 1 + 1/width, 1 + 1/height.
    Vector4 screenParams;
    // The camera's light (see Light): towards the light with w 1 (zero without one), colour ×
    // intensity; and the ambient light.
    Vector4 lightDirection;
    Vector4 lightColor;
    Vector4 ambientColor;
};

// One draw: what to draw with and where it sits.
struct DrawParams {
    const Material* material = nullptr;
    // Replaces the material's "_MainTex" when set (sprites, text and particles bring their own).
    const Texture* mainTexture = nullptr;
    Matrix4x4 objectToWorld;
    // A full-screen pass: no depth test or culling, and no blending unless the shader asks for it.
    bool fullScreen = false;
};

// A drawing back end. The render pipeline calls it on the main thread in this pattern per camera:
// set the target and viewport, clear, set the frame uniforms, stream the batched vertices, draw the
// batches and meshes. Resources are uploaded lazily when first drawn.
class GraphicsDevice {
public:
    GraphicsDevice();
    virtual ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    // Unique for the process; handles remember the serial of the device that made them.
    std::uint64_t Serial() const { return serial_; }
    virtual std::string_view Name() const = 0;
    // True for the device that draws nothing.
    virtual bool IsNull() const { return false; }

    // Starts a frame: deletes objects released since the last frame.
    virtual void BeginFrame() = 0;
    // The size of the window's drawing surface in pixels.
    void SetBackBufferSize(int width, int height);
    int BackBufferWidth() const { return backBufferWidth_; }
    int BackBufferHeight() const { return backBufferHeight_; }

    // nullptr draws to the window.
    virtual void SetRenderTarget(RenderTexture* target) = 0;
    RenderTexture* RenderTarget() const { return target_; }
    // Width and height of the current target.
    int TargetWidth() const;
    int TargetHeight() const;
    virtual void SetViewport(const RectInt& viewport) = 0;
    virtual void Clear(bool color, bool depth, Color clearColor) = 0;
    virtual void SetFrameUniforms(const FrameUniforms& uniforms) = 0;
    // Hands over this camera's batched geometry; DrawStream draws a range of its indices.
    virtual void SetStream(std::span<const SpriteVertex> vertices,
                           std::span<const std::uint32_t> indices) = 0;
    virtual void DrawStream(const DrawParams& params, std::uint32_t firstIndex, std::uint32_t indexCount) = 0;
    virtual void DrawMesh(const DrawParams& params, const Mesh& mesh) = 0;
    // Reads a rectangle of the current target as RGBA, bottom row first; false when it cannot.
    virtual bool ReadPixels(const RectInt& rect, std::span<Color32> out) = 0;
    // Whether the shader compiles and links on this device (compiles it on first ask).
    virtual bool IsShaderSupported(const Shader& shader) = 0;
    // Makes sure a render texture has its device object.
    virtual bool CreateRenderTarget(RenderTexture& texture) = 0;
    // Waits until every command sent has been carried out (screenshots, benchmarks).
    virtual void Finish() {}

    // The device the drivers set up, or nullptr (headless runs without rendering).
    static GraphicsDevice* Current();
    static void SetCurrent(GraphicsDevice* device);

    // Handles of this device that were released: the device deletes them in BeginFrame.
    struct Released {
        GpuObjectKind kind;
        std::uint32_t id;
        std::uint32_t extra;
    };

protected:
    // Takes the released handles of this device (thread-safe).
    void TakeReleased(std::vector<Released>& out);
    RenderTexture* target_ = nullptr;

private:
    friend class GpuHandle;
    static void Enqueue(std::uint64_t serial, Released object);
    std::uint64_t serial_;
    int backBufferWidth_ = 0;
    int backBufferHeight_ = 0;
};

} // namespace Engine
