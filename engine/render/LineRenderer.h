// Engine::LineRenderer: a polyline of a given width and colour gradient.
#pragma once

#include "engine/render/Renderer.h"

#include <span>
#include <vector>

namespace Engine {

// Draws a strip through its points, widened in the XY plane (the plane the 2D cameras look at),
// with joints mitred so that segments meet without gaps. Width and colour go linearly from the
// start values at the first point to the end values at the last, by length along the line.
class LineRenderer final : public Renderer {
public:
    LineRenderer();

    int PositionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const { return positions_.at(index); }
    void SetPosition(int index, Vector3 position);
    void SetPositions(std::span<const Vector3> positions);
    const std::vector<Vector3>& Positions() const { return positions_; }

    float StartWidth() const { return startWidth_; }
    void SetStartWidth(float w) { startWidth_ = w; }
    float EndWidth() const { return endWidth_; }
    void SetEndWidth(float w) { endWidth_ = w; }
    // Both widths at once.
    void SetWidth(float w) { startWidth_ = endWidth_ = w; }
    Color StartColor() const { return startColor_; }
    void SetStartColor(Color c) { startColor_ = c; }
    Color EndColor() const { return endColor_; }
    void SetEndColor(Color c) { endColor_ = c; }
    void SetColor(Color c) { startColor_ = endColor_ = c; }
    // Points in world space (true, the default) or in the object's local space.
    bool UseWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }
    // Joins the last point back to the first.
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    Bounds WorldBounds() const override;
    void CollectDrawItems(DrawItemSink& sink, const RenderContext& context) override;
    void WriteGeometry(int part, GeometryWriter& out, const RenderContext& context) override;

private:
    Vector3 WorldPoint(int i) const;
    std::vector<Vector3> positions_;
    float startWidth_ = 0.1f;
    float endWidth_ = 0.1f;
    Color startColor_ = Color::White();
    Color endColor_ = Color::White();
    bool useWorldSpace_ = true;
    bool loop_ = false;
};

} // namespace Engine
