// Mesh renderers.
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/DefaultResources.h"

namespace Engine {

// Draws whatever mesh the object's MeshFilter holds when asked: bounds, draw items and the drawn
// mesh each look it up anew, so a swapped mesh shows without any notice to the renderer. With no
// filter or no mesh, the bounds shrink to the object's position and no draw item is added.
MeshRenderer::MeshRenderer() {
    SetSharedMaterial(DefaultResources::UnlitMaterial());
}

const Mesh* MeshRenderer::CurrentMesh() const {
    const auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->GetMesh().get() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
    const Mesh* mesh = CurrentMesh();
    if (!mesh)
        return Bounds(GetTransform()->Position(), {});
    return mesh->GetBounds().Transformed(GetTransform()->LocalToWorldMatrix());
}

void MeshRenderer::CollectDrawItems(DrawItemSink& sink, const RenderContext&) {
    const Mesh* mesh = CurrentMesh();
    if (mesh && mesh->IndexCount() > 0 && SharedMaterial())
        sink.Add(0, SharedMaterial().get(), SharedMaterial()->MainTexture().get());
}

const Mesh* MeshRenderer::DrawnMesh(int) const {
    return CurrentMesh();
}

} // namespace Engine
