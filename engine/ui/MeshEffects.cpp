// Shadow and outline mesh effects.
#include "engine/ui/MeshEffects.h"

#include "engine/core/GameObject.h"

#include <cmath>

namespace Engine {

void Shadow::SetEffectColor(Color color) {
    color_ = color;
    Refresh();
}

void Shadow::SetEffectDistance(Vector2 distance) {
    distance_ = distance;
    Refresh();
}

void Shadow::SetUseGraphicAlpha(bool on) {
    useGraphicAlpha_ = on;
    Refresh();
}

// The copies are made when the graphic's mesh is built, so a changed setting shows only after its
// vertices are marked dirty. Without a Graphic there is nothing to do.
void Shadow::Refresh() {
    if (Graphic* g = GetComponent<Graphic>())
        g->SetVerticesDirty();
}

// Rebuilds each sub-mesh with the copies first and the original last; triangles are drawn in index
// order, so the original ends up on top.
void Shadow::AddCopies(VertexHelper& mesh, const Vector2* offsets, int count) const {
    const Color32 tint = Color32::FromColor(color_);
    for (UISubMesh& m : mesh.SubMeshes()) {
        const std::size_t n = m.vertices.size();
        std::vector<SpriteVertex> vertices;
        std::vector<std::uint32_t> indices;
        vertices.reserve(n * static_cast<std::size_t>(count + 1));
        indices.reserve(m.indices.size() * static_cast<std::size_t>(count + 1));
        for (int k = 0; k < count; ++k) {
            const auto base = static_cast<std::uint32_t>(vertices.size());
            for (SpriteVertex v : m.vertices) {
                v.position.x += offsets[k].x;
                v.position.y += offsets[k].y;
                Color32 c = tint;
                // A tint alpha of 128 on a vertex of alpha 128 gives 64, so the copies fade with
                // the graphic.
                if (useGraphicAlpha_)
                    c.a = static_cast<std::uint8_t>(std::lround(tint.a * (v.color.a / 255.0f)));
                v.color = c;
                vertices.push_back(v);
            }
            // Indices are shifted to the copy's own vertices: for a quad, index 2 of the second
            // copy becomes 6.
            for (std::uint32_t i : m.indices)
                indices.push_back(base + i);
        }
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), m.vertices.begin(), m.vertices.end());
        for (std::uint32_t i : m.indices)
            indices.push_back(base + i);
        m.vertices = std::move(vertices);
        m.indices = std::move(indices);
    }
}

void Shadow::ModifyMesh(VertexHelper& mesh) {
    const Vector2 offset = EffectDistance();
    AddCopies(mesh, &offset, 1);
}

void Outline::ModifyMesh(VertexHelper& mesh) {
    const Vector2 d = EffectDistance();
    // All four sign combinations are used, so the signs of the distance do not matter. A quad
    // grows from 4 to 20 vertices.
    const Vector2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
    AddCopies(mesh, offsets, 4);
}

} // namespace Engine
