// Engine::NullGraphicsDevice and Engine::NullRenderDriver: rendering without a GPU, for headless
// runs and tests that check what would be drawn.
#pragma once

#include "engine/core/Driver.h"
#include "engine/render/GraphicsDevice.h"

#include <memory>
#include <vector>

namespace Engine {

// A device that draws nothing but records each call, so tests can see the draw calls, their
// materials, textures and vertex counts. Every shader counts as supported.
class NullGraphicsDevice final : public GraphicsDevice {
public:
    // One recorded draw.
    struct Call {
        const Material* material;
        const Texture* texture;
        const RenderTexture* target;
        RectInt viewport;
        std::uint32_t indexCount;
        bool mesh;
        bool fullScreen;
    };

    std::string_view Name() const override { return "null"; }
    bool IsNull() const override { return true; }
    void BeginFrame() override;
    void SetRenderTarget(RenderTexture* target) override { target_ = target; }
    void SetViewport(const RectInt& viewport) override { viewport_ = viewport; }
    void Clear(bool, bool, Color) override { ++clears_; }
    void SetFrameUniforms(const FrameUniforms& uniforms) override { uniforms_ = uniforms; }
    void SetStream(std::span<const SpriteVertex> vertices, std::span<const std::uint32_t> indices) override;
    void DrawStream(const DrawParams& params, std::uint32_t firstIndex, std::uint32_t indexCount) override;
    void DrawMesh(const DrawParams& params, const Mesh& mesh) override;
    bool ReadPixels(const RectInt&, std::span<Color32>) override { return false; }
    bool IsShaderSupported(const Shader&) override { return true; }
    bool CreateRenderTarget(RenderTexture& texture) override;

    // The draws since the last BeginFrame.
    const std::vector<Call>& Calls() const { return calls_; }
    // The vertices of the last SetStream.
    const std::vector<SpriteVertex>& StreamVertices() const { return vertices_; }
    const std::vector<std::uint32_t>& StreamIndices() const { return indices_; }
    const FrameUniforms& LastUniforms() const { return uniforms_; }
    int Clears() const { return clears_; }

private:
    std::vector<Call> calls_;
    std::vector<SpriteVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Released> released_;
    FrameUniforms uniforms_;
    RectInt viewport_;
    int clears_ = 0;
    std::uint32_t nextId_ = 1;
};

// A headless driver that runs the render pipeline on a NullGraphicsDevice every frame, with a
// back buffer of the given size: culling, sorting and batching happen as with a window.
class NullRenderDriver final : public Driver {
public:
    NullRenderDriver(int width = 1920, int height = 1080);
    ~NullRenderDriver() override;
    std::string_view Name() const override { return "null-render"; }
    bool IsHeadless() const override { return true; }
    void Start() override;
    void Stop() override;
    void Render() override;

    NullGraphicsDevice& Device() { return *device_; }

private:
    std::unique_ptr<NullGraphicsDevice> device_;
    int width_;
    int height_;
};

} // namespace Engine
