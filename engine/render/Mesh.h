// Engine::Mesh: vertices and triangles for mesh renderers, in the standard layout or a custom one.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTypes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace Engine {

// What a vertex attribute means (for bounds and messages; shaders read attributes by location,
// which is the attribute's place in the layout).
enum class VertexAttribute : std::uint8_t {
    Position,
    Normal,
    Tangent,
    Color,
    TexCoord0,
    TexCoord1,
    TexCoord2,
    TexCoord3
};
// How an attribute's components are stored.
enum class VertexAttributeFormat : std::uint8_t {
    Float32,
    UNorm8, // bytes read as 0..1
    UInt8,
    SInt32,
};
int SizeOf(VertexAttributeFormat format);

// One attribute of a custom vertex layout.
struct VertexAttributeDescriptor {
    VertexAttribute attribute = VertexAttribute::Position;
    VertexAttributeFormat format = VertexAttributeFormat::Float32;
    int dimension = 3;
    constexpr bool operator==(const VertexAttributeDescriptor&) const = default;
};

enum class IndexFormat : std::uint8_t { UInt16, UInt32 };

// Triangles to draw with a mesh renderer. Either set positions, colours, uvs and triangles (the
// standard layout: position, colour, uv; with normals set, a normal follows at location 3), or
// describe a custom interleaved layout with SetVertexBufferParams and fill it with
// SetVertexBufferData. Indices are 16-bit unless the mesh needs more (or IndexFormat is set to
// UInt32). Main thread only once drawn.
class Mesh final : public Object {
public:
    Mesh() = default;

    int VertexCount() const { return vertexCount_; }
    int IndexCount() const { return static_cast<int>(indices_.size()); }

    // Standard layout. Setting positions sets the vertex count; colours (white when absent) and uvs
    // (zero when absent) must then have that count (std::invalid_argument).
    void SetVertices(std::span<const Vector3> positions);
    void SetColors(std::span<const Color32> colors);
    void SetColors(std::span<const Color> colors);
    void SetUVs(std::span<const Vector2> uvs);
    const std::vector<Vector3>& Vertices() const { return positions_; }
    const std::vector<Color32>& Colors() const { return colors_; }
    const std::vector<Vector2>& UVs() const { return uvs_; }
    // Normals for lit shaders (vertex count, or empty to drop them; std::invalid_argument).
    void SetNormals(std::span<const Vector3> normals);
    const std::vector<Vector3>& Normals() const { return normals_; }
    // Normals from the triangles (standard layout): each vertex gets the area-weighted mean of the
    // faces that use it, a face facing the side from which its corners run clockwise.
    void RecalculateNormals();
    // Three indices a triangle; each must name a vertex (std::out_of_range).
    void SetTriangles(std::span<const int> triangles, bool calculateBounds = true);
    std::vector<int> GetTriangles() const;

    // Custom layout: vertexCount vertices of the given attributes, interleaved in that order.
    // The first attribute must be a Float32 position of 2 or 3 components.
    void SetVertexBufferParams(int vertexCount, std::span<const VertexAttributeDescriptor> layout);
    // Copies vertex bytes (whole vertices) to the vertex at destinationVertex.
    void SetVertexBufferData(std::span<const std::byte> data, int destinationVertex = 0);
    template <typename T> void SetVertexBufferData(std::span<const T> vertices, int destinationVertex = 0) {
        SetVertexBufferData(std::as_bytes(vertices), destinationVertex);
    }
    void SetIndexBufferParams(int indexCount, IndexFormat format);
    void SetIndexBufferData(std::span<const std::uint32_t> indices, int destinationIndex = 0);
    void SetIndexBufferData(std::span<const std::uint16_t> indices, int destinationIndex = 0);

    IndexFormat GetIndexFormat() const { return indexFormat_; }
    void SetIndexFormat(IndexFormat format);
    const std::vector<VertexAttributeDescriptor>& Layout() const { return layout_; }
    bool HasCustomLayout() const { return customLayout_; }
    int VertexStride() const { return stride_; }

    // Local box of the positions; recomputed by SetTriangles(…, true) and RecalculateBounds.
    const Bounds& GetBounds() const { return bounds_; }
    void SetBounds(const Bounds& bounds) { bounds_ = bounds; }
    void RecalculateBounds();
    void Clear();

    // Device use: the interleaved vertex bytes and the indices, and a counter bumped by changes.
    std::span<const std::byte> PackedVertices() const;
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    std::uint64_t Version() const { return version_; }
    GpuHandle& Gpu() const { return gpu_; }

    // The standard layout.
    static std::span<const VertexAttributeDescriptor> StandardLayout();

private:
    void Changed() { ++version_; }
    void CheckIndices(std::span<const std::uint32_t> indices) const;
    // The standard layout, with or without the normal.
    void UseStandardLayout();
    bool customLayout_ = false;
    int vertexCount_ = 0;
    int stride_ = sizeof(SpriteVertex);
    std::vector<VertexAttributeDescriptor> layout_{StandardLayout().begin(), StandardLayout().end()};
    std::vector<Vector3> positions_;
    std::vector<Color32> colors_;
    std::vector<Vector2> uvs_;
    std::vector<Vector3> normals_;
    mutable std::vector<std::byte> packed_;
    mutable bool packedDirty_ = true;
    std::vector<std::uint32_t> indices_;
    IndexFormat indexFormat_ = IndexFormat::UInt16;
    bool indexFormatSet_ = false;
    Bounds bounds_;
    std::uint64_t version_ = 1;
    mutable GpuHandle gpu_;
};

} // namespace Engine
