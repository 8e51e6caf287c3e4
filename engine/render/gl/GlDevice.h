// Engine::GlDevice: the OpenGL 3.3 core drawing back end (through libepoxy).
#pragma once

#include "engine/render/GraphicsDevice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine {

// Draws with the OpenGL context that is current on the main thread when it is made; the context
// must stay current (and alive) for the device's whole life. Textures, meshes, render textures
// and shader programs get their GL objects when first used and are updated when their content
// version changes. Main thread only.
class GlDevice final : public GraphicsDevice {
public:
    // Checks the context (3.3 core or later); throws std::runtime_error when it cannot be used.
    GlDevice();
    ~GlDevice() override;

    std::string_view Name() const override { return "opengl"; }
    // "OpenGL 4.5 (Core Profile) Mesa … / llvmpipe …".
    const std::string& Description() const { return description_; }

    void BeginFrame() override;
    void SetRenderTarget(RenderTexture* target) override;
    void SetViewport(const RectInt& viewport) override;
    void Clear(bool color, bool depth, Color clearColor) override;
    void SetFrameUniforms(const FrameUniforms& uniforms) override;
    void SetStream(std::span<const SpriteVertex> vertices, std::span<const std::uint32_t> indices) override;
    void DrawStream(const DrawParams& params, std::uint32_t firstIndex, std::uint32_t indexCount) override;
    void DrawMesh(const DrawParams& params, const Mesh& mesh) override;
    bool ReadPixels(const RectInt& rect, std::span<Color32> out) override;
    bool IsShaderSupported(const Shader& shader) override;
    bool CreateRenderTarget(RenderTexture& texture) override;
    void Finish() override;

private:
    struct Uniform;
    struct Program;
    struct MeshBuffers;
    Program* ProgramFor(const Shader& shader);
    bool BindMaterial(const DrawParams& params);
    void ApplyState(const Shader& shader, bool fullScreen);
    std::uint32_t TextureObject(const Texture& texture);
    void SyncTexture2D(const class Texture2D& texture);
    std::uint32_t SamplerFor(const Texture& texture, bool mipmapped);
    void DeleteReleased();
    void CheckErrors(const char* where);

    std::string description_;
    std::uint32_t streamVao_ = 0;
    std::uint32_t streamVbo_ = 0;
    std::uint32_t streamIbo_ = 0;
    std::size_t streamVboCapacity_ = 0;
    std::size_t streamIboCapacity_ = 0;
    FrameUniforms uniforms_;
    Matrix4x4 viewProjection_;
    RectInt viewport_;
    std::unordered_map<std::uint32_t, std::unique_ptr<Program>> programs_;
    std::unordered_set<std::int64_t> failedShaders_;
    std::unordered_map<std::uint32_t, std::uint32_t> depthBuffers_; // framebuffer → depth renderbuffer
    std::unordered_map<std::uint32_t, MeshBuffers> meshes_;         // vertex array → buffers
    std::unordered_map<std::uint32_t, bool> mipmapped_;             // texture → has mipmaps
    std::uint32_t samplers_[3][3][2] = {};
    std::vector<Released> released_;
    // Cached fixed-function state.
    int blend_ = -1;
    int depthTest_ = -1;
    int depthWrite_ = -1;
    int cull_ = -1;
    std::uint32_t boundProgram_ = 0;
    bool errorReported_ = false;
};

} // namespace Engine
