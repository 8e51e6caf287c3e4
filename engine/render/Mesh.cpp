// Mesh data in the standard or a custom vertex layout.
#include "engine/render/Mesh.h"

#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace Engine {

// Holds a mesh's vertices in one of two forms and hands them out as one packed byte array. In the
// standard layout separate position, colour, uv and normal arrays are the source, and
// PackedVertices interleaves them when they have changed. In a custom layout the packed bytes
// themselves are the source and the separate arrays stay empty. Vertices must be set before
// indices, because indices are checked against the current vertex count.
int SizeOf(VertexAttributeFormat format) {
    switch (format) {
    case VertexAttributeFormat::Float32:
    case VertexAttributeFormat::SInt32:
        return 4;
    case VertexAttributeFormat::UNorm8:
    case VertexAttributeFormat::UInt8:
        return 1;
    }
    return 4;
}

std::span<const VertexAttributeDescriptor> Mesh::StandardLayout() {
    static const VertexAttributeDescriptor layout[] = {
        {VertexAttribute::Position, VertexAttributeFormat::Float32, 3},
        {VertexAttribute::Color, VertexAttributeFormat::UNorm8, 4},
        {VertexAttribute::TexCoord0, VertexAttributeFormat::Float32, 2},
    };
    return layout;
}

void Mesh::UseStandardLayout() {
    layout_.assign(StandardLayout().begin(), StandardLayout().end());
    // The attributes listed add up to 12 + 4 + 8 = 24 bytes, so SpriteVertex must keep that order
    // and have no padding.
    stride_ = sizeof(SpriteVertex);
    // Normals follow the SpriteVertex part and take the stride from 24 to 36 bytes. This must
    // therefore run again whenever normals appear or vanish.
    if (!normals_.empty()) {
        layout_.push_back({VertexAttribute::Normal, VertexAttributeFormat::Float32, 3});
        stride_ += static_cast<int>(sizeof(Vector3));
    }
}

void Mesh::SetVertices(std::span<const Vector3> positions) {
    // Setting positions leaves the custom layout and discards its bytes.
    if (customLayout_) {
        customLayout_ = false;
        packed_.clear();
    }
    positions_.assign(positions.begin(), positions.end());
    vertexCount_ = static_cast<int>(positions_.size());
    // Colours, uvs and normals survive only if the count is unchanged: moving 4 vertices keeps
    // them, going from 4 to 5 drops them. This must precede UseStandardLayout, which looks at
    // whether normals exist.
    if (colors_.size() != positions_.size())
        colors_.clear();
    if (uvs_.size() != positions_.size())
        uvs_.clear();
    if (normals_.size() != positions_.size())
        normals_.clear();
    UseStandardLayout();
    packedDirty_ = true;
    Changed();
}

void Mesh::SetColors(std::span<const Color32> colors) {
    // An empty span is allowed and removes the colours, after which the vertices pack as white. In
    // a custom layout positions_ is empty, so colours are refused there.
    if (!colors.empty() && colors.size() != positions_.size())
        throw std::invalid_argument(
            fmt::format("{} colours for a mesh of {} vertices", colors.size(), positions_.size()));
    colors_.assign(colors.begin(), colors.end());
    packedDirty_ = true;
    Changed();
}

void Mesh::SetColors(std::span<const Color> colors) {
    std::vector<Color32> converted;
    converted.reserve(colors.size());
    for (const Color& c : colors)
        converted.push_back(Color32::FromColor(c));
    SetColors(std::span<const Color32>(converted));
}

void Mesh::SetUVs(std::span<const Vector2> uvs) {
    if (!uvs.empty() && uvs.size() != positions_.size())
        throw std::invalid_argument(
            fmt::format("{} uvs for a mesh of {} vertices", uvs.size(), positions_.size()));
    uvs_.assign(uvs.begin(), uvs.end());
    packedDirty_ = true;
    Changed();
}

void Mesh::SetNormals(std::span<const Vector3> normals) {
    if (customLayout_)
        throw std::logic_error("SetNormals needs the standard layout (a custom layout carries its own)");
    if (!normals.empty() && normals.size() != positions_.size())
        throw std::invalid_argument(
            fmt::format("{} normals for a mesh of {} vertices", normals.size(), positions_.size()));
    normals_.assign(normals.begin(), normals.end());
    UseStandardLayout();
    packedDirty_ = true;
    Changed();
}

void Mesh::RecalculateNormals() {
    if (customLayout_)
        throw std::logic_error("RecalculateNormals needs the standard layout");
    std::vector<Vector3> sum(positions_.size(), Vector3{});
    // The i + 2 bound ignores a trailing incomplete triangle, which SetIndexBufferParams can leave
    // by allowing a count that is not a multiple of 3.
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const std::uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        // Twice the face's area along its normal, so larger faces weigh more.
        const Vector3 face = Vector3::Cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
        // Vertices shared by several faces collect all their normals and shade smoothly; a hard
        // edge needs duplicated vertices.
        sum[a] = sum[a] + face;
        sum[b] = sum[b] + face;
        sum[c] = sum[c] + face;
    }
    for (Vector3& n : sum) {
        const float length = std::sqrt(Vector3::Dot(n, n));
        // A vertex used by no face, or only by faces without area, has a zero sum and gets a unit
        // normal along -Z instead of a division by zero.
        n = length > 0 ? n * (1 / length) : Vector3{0, 0, -1};
    }
    SetNormals(sum);
}

void Mesh::CheckIndices(std::span<const std::uint32_t> indices) const {
    // Uses vertexCount_ rather than the size of positions_, which is empty in a custom layout.
    for (std::uint32_t i : indices)
        if (i >= static_cast<std::uint32_t>(vertexCount_))
            throw std::out_of_range(
                fmt::format("index {} names no vertex of a mesh of {} vertices", i, vertexCount_));
}

void Mesh::SetTriangles(std::span<const int> triangles, bool calculateBounds) {
    if (triangles.size() % 3 != 0)
        throw std::invalid_argument(fmt::format("{} indices do not make whole triangles", triangles.size()));
    // Built aside and moved in only after every check, so a bad index leaves the old triangles in
    // place.
    std::vector<std::uint32_t> indices;
    indices.reserve(triangles.size());
    for (int i : triangles) {
        if (i < 0)
            throw std::out_of_range(fmt::format("index {} names no vertex", i));
        indices.push_back(static_cast<std::uint32_t>(i));
    }
    CheckIndices(indices);
    indices_ = std::move(indices);
    // 65536 vertices still fit 16 bits, as their highest index is 65535; 65537 need 32. A format
    // chosen explicitly is kept.
    if (!indexFormatSet_)
        indexFormat_ = vertexCount_ > 65536 ? IndexFormat::UInt32 : IndexFormat::UInt16;
    if (calculateBounds)
        RecalculateBounds();
    Changed();
}

std::vector<int> Mesh::GetTriangles() const {
    return {indices_.begin(), indices_.end()};
}

void Mesh::SetVertexBufferParams(int vertexCount, std::span<const VertexAttributeDescriptor> layout) {
    if (vertexCount < 0)
        throw std::invalid_argument("negative vertex count");
    // RecalculateBounds reads the position as floats from the first bytes of each vertex, so it
    // has to come first in this format.
    if (layout.empty() || layout[0].attribute != VertexAttribute::Position ||
        layout[0].format != VertexAttributeFormat::Float32 || layout[0].dimension < 2 ||
        layout[0].dimension > 3)
        throw std::invalid_argument("a vertex layout starts with a Float32 position of 2 or 3 components");
    int stride = 0;
    for (const auto& a : layout) {
        if (a.dimension < 1 || a.dimension > 4)
            throw std::invalid_argument(fmt::format("attribute dimension {} is not 1 to 4", a.dimension));
        // Attributes are packed without gaps: a Float32 position of 3 and a UNorm8 colour of 4
        // make 12 + 4 = 16 bytes.
        stride += SizeOf(a.format) * a.dimension;
    }
    customLayout_ = true;
    layout_.assign(layout.begin(), layout.end());
    stride_ = stride;
    vertexCount_ = vertexCount;
    positions_.clear();
    colors_.clear();
    uvs_.clear();
    normals_.clear();
    // Vertices start as zero bytes until SetVertexBufferData fills them. The dirty flag is cleared
    // because these bytes are the data itself, with nothing to rebuild them from.
    packed_.assign(static_cast<std::size_t>(vertexCount) * stride, std::byte{0});
    packedDirty_ = false;
    Changed();
}

void Mesh::SetVertexBufferData(std::span<const std::byte> data, int destinationVertex) {
    if (!customLayout_)
        throw std::logic_error("SetVertexBufferData needs a layout from SetVertexBufferParams");
    if (data.size() % stride_ != 0)
        throw std::invalid_argument(
            fmt::format("{} bytes are not whole vertices of {} bytes", data.size(), stride_));
    // With 16-byte vertices, vertex 2 starts at byte 32. A negative vertex would wrap to a huge
    // offset here, but the sign test comes first in the condition below.
    const std::size_t offset = static_cast<std::size_t>(destinationVertex) * stride_;
    if (destinationVertex < 0 || offset + data.size() > packed_.size())
        throw std::out_of_range(fmt::format("vertex data at vertex {} runs past the {} vertices",
                                            destinationVertex, vertexCount_));
    std::memcpy(packed_.data() + offset, data.data(), data.size());
    Changed();
}

void Mesh::SetIndexBufferParams(int indexCount, IndexFormat format) {
    if (indexCount < 0)
        throw std::invalid_argument("negative index count");
    // Fixes the size that SetIndexBufferData may write into; earlier indices are lost, and the new
    // ones name vertex 0 until written.
    indices_.assign(static_cast<std::size_t>(indexCount), 0);
    indexFormat_ = format;
    indexFormatSet_ = true;
    Changed();
}

void Mesh::SetIndexBufferData(std::span<const std::uint32_t> indices, int destinationIndex) {
    if (destinationIndex < 0 || static_cast<std::size_t>(destinationIndex) + indices.size() > indices_.size())
        throw std::out_of_range(
            fmt::format("index data at {} runs past the {} indices", destinationIndex, indices_.size()));
    CheckIndices(indices);
    // Indices are held as 32 bits whatever the format, so one too large for 16 bits has to be
    // caught here.
    if (indexFormat_ == IndexFormat::UInt16)
        for (std::uint32_t i : indices)
            if (i > std::numeric_limits<std::uint16_t>::max())
                throw std::out_of_range(fmt::format("index {} does not fit 16-bit indices", i));
    std::copy(indices.begin(), indices.end(), indices_.begin() + destinationIndex);
    Changed();
}

void Mesh::SetIndexBufferData(std::span<const std::uint16_t> indices, int destinationIndex) {
    std::vector<std::uint32_t> wide(indices.begin(), indices.end());
    SetIndexBufferData(std::span<const std::uint32_t>(wide), destinationIndex);
}

void Mesh::SetIndexFormat(IndexFormat format) {
    // Narrowing is refused while a stored index exceeds 65535, and the old format then stays.
    if (format == IndexFormat::UInt16)
        for (std::uint32_t i : indices_)
            if (i > std::numeric_limits<std::uint16_t>::max())
                throw std::out_of_range(fmt::format("index {} does not fit 16-bit indices", i));
    indexFormat_ = format;
    indexFormatSet_ = true;
    Changed();
}

void Mesh::RecalculateBounds() {
    if (vertexCount_ == 0) {
        bounds_ = {};
        return;
    }
    auto position = [&](int i) -> Vector3 {
        if (!customLayout_)
            return positions_[i];
        // A position of 2 components fills only x and y, leaving z at 0.
        float xyz[3] = {0, 0, 0};
        std::memcpy(xyz, packed_.data() + static_cast<std::size_t>(i) * stride_,
                    sizeof(float) * layout_[0].dimension);
        return {xyz[0], xyz[1], xyz[2]};
    };
    // Starts from the first vertex, so the origin is not drawn into the box of a mesh that lies
    // away from it.
    Vector3 lo = position(0), hi = lo;
    for (int i = 1; i < vertexCount_; ++i) {
        const Vector3 p = position(i);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::Clear() {
    customLayout_ = false;
    vertexCount_ = 0;
    positions_.clear();
    colors_.clear();
    uvs_.clear();
    normals_.clear();
    // Comes after the normals are cleared, so the stride returns to that of SpriteVertex alone.
    UseStandardLayout();
    packed_.clear();
    packedDirty_ = true;
    indices_.clear();
    // Lets the next SetTriangles choose the index format by vertex count again.
    indexFormatSet_ = false;
    indexFormat_ = IndexFormat::UInt16;
    bounds_ = {};
    Changed();
}

std::span<const std::byte> Mesh::PackedVertices() const {
    // Packs at most once per change, even for repeated calls. The returned span points into
    // packed_, so a later change to the vertices can invalidate it.
    if (!customLayout_ && packedDirty_) {
        const std::size_t stride = static_cast<std::size_t>(stride_);
        packed_.resize(positions_.size() * stride);
        for (std::size_t i = 0; i < positions_.size(); ++i) {
            SpriteVertex v;
            v.position = positions_[i];
            v.color = colors_.empty() ? Color32{255, 255, 255, 255} : colors_[i];
            v.uv = uvs_.empty() ? Vector2{} : uvs_[i];
            std::memcpy(packed_.data() + i * stride, &v, sizeof v);
            if (!normals_.empty())
                std::memcpy(packed_.data() + i * stride + sizeof v, &normals_[i], sizeof(Vector3));
        }
        packedDirty_ = false;
    }
    return packed_;
}

} // namespace Engine
