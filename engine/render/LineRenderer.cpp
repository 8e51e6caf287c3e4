// Line strips widened in the XY plane.
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/DefaultResources.h"
#include "engine/render/Texture.h"

#include <cmath>

namespace Engine {

// Turns a list of points into a flat strip of quads with two vertices per point. The setters store
// the points, CollectDrawItems offers the strip as one draw item, and WriteGeometry computes its
// vertices and indices. Bounds and geometry both read the points through WorldPoint, so the choice
// between world and local space is applied in one place.
LineRenderer::LineRenderer() {
    SetSharedMaterial(DefaultResources::SpriteMaterial());
}

void LineRenderer::SetPositionCount(int count) {
    positions_.resize(static_cast<std::size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    // at() throws std::out_of_range for an index beyond the count, and for a negative one, which
    // converts to a huge unsigned value.
    positions_.at(index) = position;
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    positions_.assign(positions.begin(), positions.end());
}

Vector3 LineRenderer::WorldPoint(int i) const {
    return useWorldSpace_ ? positions_[i] : GetTransform()->TransformPoint(positions_[i]);
}

Bounds LineRenderer::WorldBounds() const {
    if (positions_.empty())
        return Bounds(GetTransform()->Position(), {});
    Bounds b(WorldPoint(0), {});
    for (int i = 1; i < PositionCount(); ++i)
        b.Encapsulate(WorldPoint(i));
    // Widths of 0.1 and 0.3 give a pad of 0.15; z gets none because the strip is flat.
    const float pad = std::max(startWidth_, endWidth_) * 0.5f;
    b.extents += Vector3{pad, pad, 0};
    return b;
}

void LineRenderer::CollectDrawItems(DrawItemSink& sink, const RenderContext&) {
    // WriteGeometry relies on this check: with no points and the loop on, its i % n would divide
    // by zero.
    if (positions_.size() >= 2 && SharedMaterial()) {
        const auto& texture = SharedMaterial()->MainTexture();
        sink.Add(0, SharedMaterial().get(), texture ? texture.get() : Texture2D::WhiteTexture().get());
    }
}

void LineRenderer::WriteGeometry(int, GeometryWriter& out, const RenderContext&) {
    const int n = PositionCount();
    // A loop of 3 points makes 4 stops, so 8 vertices and 18 indices. The repeated first point
    // needs its own vertices because its t is 1, not 0.
    const int points = loop_ ? n + 1 : n;
    auto point = [&](int i) { return WorldPoint(i % n); };

    // Length along the line, for the width and colour gradient.
    float total = 0;
    for (int i = 1; i < points; ++i)
        total += Vector3::Distance(point(i - 1), point(i));

    auto block = out.Allocate(points * 2, (points - 1) * 6);
    float along = 0;
    for (int i = 0; i < points; ++i) {
        const Vector3 p = point(i);
        if (i > 0)
            along += Vector3::Distance(point(i - 1), p);
        // Points that all coincide take the start width and colour instead of dividing by zero.
        const float t = total > 0 ? along / total : 0;
        // Joint direction: the mean of the neighbouring segments' normals, lengthened so that the
        // strip keeps its width across the bend (limited at sharp corners).
        auto normalOf = [](Vector3 a, Vector3 b) {
            const Vector2 d = Vector2(b.x - a.x, b.y - a.y).Normalized();
            return Vector2(-d.y, d.x);
        };
        Vector2 nPrev{}, nNext{};
        const bool hasPrev = i > 0 || loop_;
        const bool hasNext = i < points - 1 || loop_;
        if (hasPrev)
            nPrev = normalOf(i > 0 ? point(i - 1) : point(n - 1), p);
        if (hasNext)
            nNext = normalOf(p, i < points - 1 ? point(i + 1) : point(1));
        Vector2 normal = hasPrev && hasNext ? (nPrev + nNext).Normalized() : (hasPrev ? nPrev : nNext);
        if (normal.SqrMagnitude() == 0)
            normal = hasPrev ? nPrev : nNext;
        // The cosine of half the turn: a right-angle bend gives 0.707, so the half width grows
        // 1.41 times. The floor of 0.25 below caps the growth at 4 times.
        const float cosHalf = hasPrev && hasNext ? Vector2::Dot(normal, nNext) : 1.0f;
        const float miter = 1.0f / std::max(cosHalf, 0.25f);
        const float half = (startWidth_ + (endWidth_ - startWidth_) * t) * 0.5f * miter;
        const Color32 color = Color32::FromColor(Color::Lerp(startColor_, endColor_, t));
        const Vector3 offset{normal.x * half, normal.y * half, 0};
        block.vertices[i * 2] = {p - offset, color, {t, 0}};
        block.vertices[i * 2 + 1] = {p + offset, color, {t, 1}};
        if (i > 0) {
            std::uint32_t* idx = block.indices + (i - 1) * 6;
            const auto a = static_cast<std::uint32_t>((i - 1) * 2);
            // The first segment gets the triangles 0, 1, 3 and 0, 3, 2, counted from the block's
            // first vertex.
            idx[0] = a, idx[1] = a + 1, idx[2] = a + 3, idx[3] = a, idx[4] = a + 3, idx[5] = a + 2;
        }
    }
}

} // namespace Engine
