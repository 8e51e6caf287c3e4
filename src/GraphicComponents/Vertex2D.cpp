// Mesh fills of the 2-D vertex records.
#include "src/GraphicComponents/Vertex2D.h"

#include <stdexcept>

namespace GraphicComponents {

// Order, formats and counts must mirror Vertex_Dissolve, whose records are uploaded as they lie in
// memory: 12 + 16 + 12 = 40 bytes. A field added there needs its entry here.
const std::array<Engine::VertexAttributeDescriptor, 3> Vertex2D_Dissolve::vertexAttributeDescriptors{{
    {Engine::VertexAttribute::Position, Engine::VertexAttributeFormat::Float32, 3},
    {Engine::VertexAttribute::Color, Engine::VertexAttributeFormat::Float32, 4},
    {Engine::VertexAttribute::TexCoord0, Engine::VertexAttributeFormat::Float32, 3},
}};

void Vertex2D::SetVertices(Engine::Mesh& mesh, const std::vector<Vertex2D>& vertices) {
    const std::size_t n = vertices.size();
    std::vector<Engine::Vector3> positions;
    std::vector<Engine::Color> colors;
    std::vector<Engine::Vector2> uvs;
    std::vector<int> triangles;
    positions.reserve(n);
    colors.reserve(n);
    uvs.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        positions.push_back(vertices[i].position);
        colors.push_back(vertices[i].color);
        uvs.push_back(vertices[i].texCoord);
        // Written as i + 2 < n because n is unsigned and n − 2 would wrap for n below 2. Four
        // vertices give (0, 1, 2) and (1, 2, 3); fewer than three give no triangle.
        if (i + 2 < n)
            triangles.insert(triangles.end(), {int(i), int(i + 1), int(i + 2)});
    }
    mesh.SetVertices(positions);
    mesh.SetColors(colors);
    mesh.SetTriangles(triangles, true);
    mesh.SetUVs(uvs);
}

void Vertex2D_Dissolve::SetVertices(Engine::Mesh& mesh, std::span<const Vertex_Dissolve> vertices) {
    const int n = static_cast<int>(vertices.size());
    if (n < 2)
        throw std::invalid_argument("A dissolving strip needs at least two vertices.");
    // Must equal what the loop below pushes, three indices for each of n − 2 triangles: 62
    // vertices give 180, two give 0. A single vertex would give −3, hence the check above.
    const int indexCount = 3 * n - 6;
    // Per-call scratch space, kept between calls like per-frame temporary memory.
    thread_local std::vector<std::uint32_t> indices;
    // Clearing keeps the capacity, so a strip of unchanged size allocates nothing on later calls.
    indices.clear();
    for (int j = 0; j + 2 < n; ++j)
        indices.insert(indices.end(), {std::uint32_t(j), std::uint32_t(j + 1), std::uint32_t(j + 2)});
    mesh.SetVertexBufferParams(n, vertexAttributeDescriptors);
    mesh.SetVertexBufferData(vertices);
    mesh.SetIndexBufferParams(indexCount, Engine::IndexFormat::UInt32);
    mesh.SetIndexBufferData(std::span<const std::uint32_t>(indices.data(), indices.size()));
}

} // namespace GraphicComponents
