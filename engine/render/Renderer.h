// Engine::Renderer: the base of components that draw (sprites, meshes, lines, particles, text),
// with their material and sorting, and the interface they give the render pipeline.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class Camera;
class Mesh;
class Renderer;
class Texture;

// Collects the vertices and indices of batched geometry for one camera. A block's indices are
// written relative to its first vertex; the writer turns them into indices of the whole vertex
// list when the next block is allocated or at Finish. Memory is reused from frame to frame.
class GeometryWriter {
public:
    struct Block {
        SpriteVertex* vertices;
        std::uint32_t* indices;
    };
    GeometryWriter(std::vector<SpriteVertex>& vertices, std::vector<std::uint32_t>& indices)
        : vertices_(vertices), indices_(indices) {}
    // Room for vertexCount vertices and indexCount indices (indices 0-based within the block).
    Block Allocate(int vertexCount, int indexCount);
    // A quad from four corners (bottom-left, top-left, top-right, bottom-right) and its uvs
    // (uMin, vMin, uMax, vMax).
    void Quad(const Vector3 (&corners)[4], Vector4 uv, Color32 color);
    // Rebases the last block's indices onto the whole vertex list (after a renderer has written).
    void Finish();
    std::size_t VertexCount() const { return vertices_.size(); }

private:
    std::vector<SpriteVertex>& vertices_;
    std::vector<std::uint32_t>& indices_;
    // The last block, whose indices are still relative to its first vertex.
    std::size_t pendingVertex_ = 0;
    std::size_t pendingIndex_ = 0;
    bool pending_ = false;
};

// What the camera hands renderers while collecting what to draw.
struct RenderContext {
    const Camera* camera = nullptr;
    Vector3 cameraPosition;
    Vector3 cameraForward{0, 0, 1};
    Vector3 cameraRight{1, 0, 0};
    Vector3 cameraUp{0, 1, 0};
};

// Receives the draw items of one renderer: one per material and texture it draws with.
class DrawItemSink {
public:
    virtual ~DrawItemSink() = default;
    // part is the renderer's own number for the item, handed back to WriteGeometry.
    virtual void Add(int part, const Material* material, const Texture* texture) = 0;
};

// A component that draws. Renderers register themselves while enabled and active; every camera
// whose culling mask holds the object's layer draws those whose bounds it sees. Transparent
// renderers (render queue 2500 and up) are drawn back to front by sorting layer value, then
// sorting order, then distance along the camera's view; consecutive items with the same material
// and texture are drawn in one batch.
class Renderer : public Behaviour {
public:
    ~Renderer() override;

    // The material drawn with; renderers start with their kind's default material.
    const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    // This renderer's own material: the first call copies the shared one (and keeps the copy).
    const std::shared_ptr<Material>& GetMaterial();

    int SortingLayerID() const { return sortingLayerId_; }
    void SetSortingLayerID(int id) { sortingLayerId_ = id; }
    std::string SortingLayerName() const;
    void SetSortingLayerName(std::string_view name);
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // The world box the camera culls with.
    virtual Bounds WorldBounds() const = 0;

    // Every registered renderer (enabled, on an active object), in no particular order.
    static const std::vector<Renderer*>& All();

    // Render pipeline use.
    // Adds the items to draw for a camera; the default adds one item with the material's main texture.
    virtual void CollectDrawItems(DrawItemSink& sink, const RenderContext& context);
    // Writes the geometry of one item (batched renderers).
    virtual void WriteGeometry(int /*part*/, GeometryWriter& /*out*/, const RenderContext& /*context*/) {}
    // The mesh to draw for an item instead of batched geometry, or nullptr.
    virtual const Mesh* DrawnMesh(int /*part*/) const { return nullptr; }

protected:
    Renderer() = default;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> material_;
    bool ownMaterial_ = false;
    int sortingLayerId_ = 0;
    int sortingOrder_ = 0;
    int registryIndex_ = -1;
};

} // namespace Engine
