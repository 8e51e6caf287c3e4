// Engine::MeshFilter and Engine::MeshRenderer: a mesh held by an object and the renderer that draws it.
#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace Engine {

// Holds the mesh of its object for the object's MeshRenderer.
class MeshFilter final : public Component {
public:
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

private:
    std::shared_ptr<Mesh> mesh_;
};

// Draws the mesh of the object's MeshFilter with its material, placed by the transform. Each
// mesh renderer is its own draw call (meshes are not batched).
class MeshRenderer final : public Renderer {
public:
    MeshRenderer();

    Bounds WorldBounds() const override;
    void CollectDrawItems(DrawItemSink& sink, const RenderContext& context) override;
    const Mesh* DrawnMesh(int part) const override;

private:
    const Mesh* CurrentMesh() const;
};

} // namespace Engine
