// Engine::RenderPipeline: one frame of drawing: cameras in order, culling, sorting, batching,
// post-processing; and Engine::Graphics, the immediate drawing calls game code uses.
#pragma once

#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Camera;
class ImageEffect;
class Material;
class RenderTexture;
class Texture;

// Draws the scene through the cameras. It keeps its working memory from frame to frame, so a
// steady scene renders without heap allocation. Main thread only.
class RenderPipeline {
public:
    static RenderPipeline& Instance();

    // Draws every enabled camera in order (Camera::AllCameras) and frees unused temporary textures.
    void RenderFrame(GraphicsDevice& device);
    // Draws one camera into its target.
    void RenderCamera(Camera& camera, GraphicsDevice& device);
    // Draws source through material (or a plain copy) into destination; nullptr means the camera's
    // own target inside an ImageEffect, else the window.
    void Blit(GraphicsDevice& device, const Texture* source, RenderTexture* destination,
              const Material* material);

    // What the last RenderFrame drew (cameras rendered by hand in between are counted in the next).
    const RenderStats& LastFrameStats() const { return last_; }

private:
    struct DrawItem {
        Renderer* renderer;
        const Material* material;
        const Texture* texture;
        int part;
        bool mesh;
    };
    // The drawing order of an item packed into three words compared in turn (see BuildBatches).
    struct SortKey {
        std::uint64_t first, second, third;
        std::uint32_t item;
    };
    struct Batch {
        const Material* material;
        const Texture* texture;
        const Renderer* meshRenderer; // set for mesh draws
        const Mesh* mesh;
        std::uint32_t firstIndex;
        std::uint32_t indexCount;
    };
    class Sink;
    static SortKey MakeKey(int queue, int layerValue, int order, float depth, std::int64_t material,
                           std::int64_t texture, std::int64_t sequence, int part, std::uint32_t item);
    void Collect(Camera& camera, const RenderContext& context);
    void BuildBatches(const RenderContext& context);
    void Submit(GraphicsDevice& device);

    std::vector<Camera*> cameras_;
    // The image effects of the camera being drawn, in the order they run.
    std::vector<ImageEffect*> effects_;
    std::vector<DrawItem> items_;
    std::vector<SortKey> order_;
    std::vector<Batch> batches_;
    std::vector<SpriteVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    RenderStats current_;
    RenderStats last_;
    // Where Blit(…, nullptr, …) draws while a camera's image effects run.
    bool inImageEffects_ = false;
    RenderTexture* cameraTarget_ = nullptr;
    RectInt cameraViewport_;
};

// Immediate drawing for game code and image effects.
class Graphics {
public:
    // Draws source through material into destination (see RenderPipeline::Blit); the material's
    // "_MainTex" is source. Does nothing when no device draws.
    static void Blit(const Texture* source, RenderTexture* destination, const Material* material = nullptr);
    // What the last frame drew.
    static const RenderStats& LastFrameStats() { return RenderPipeline::Instance().LastFrameStats(); }
};

} // namespace Engine
