// Engine::RectTransform: a transform with a rectangle placed by anchors and pivot.
#pragma once

#include "engine/core/Transform.h"

#include <array>
#include <cstddef>

namespace Engine {

// The placement of UI elements. The rectangle's size is the parent's size
// times (AnchorMax − AnchorMin) plus SizeDelta; its pivot sits at
// AnchoredPosition from the anchor reference point, the point between the
// anchors chosen by the pivot. A parent without a rectangle counts as a
// rectangle of size zero at its origin.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() { isRect_ = true; }

    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    // Inline: a move reads and writes only the placement (see Transform), from the anchor
    // reference point kept since its inputs last changed.
    void SetAnchoredPosition(Vector2 v) {
        if (anchoredPosition_ == v)
            return;
        anchoredPosition_ = v;
        ++rectVersion_;
        SetLocalPositionRaw({anchorReference_.x + v.x, anchorReference_.y + v.y, LocalPosition().z});
    }
    // The anchored position with the local depth (z) as third component.
    Vector3 AnchoredPosition3D() const {
        return {anchoredPosition_.x, anchoredPosition_.y, LocalPosition().z};
    }
    void SetAnchoredPosition3D(Vector3 v);
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    // Offsets of the lower-left and upper-right corners from their anchors.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 v);

    // The rectangle in local coordinates (pivot at the origin).
    Rect GetRect() const;
    // Sets the size along an axis, keeping anchors and pivot.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge, at an inset, with a size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Corners in local / world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    void SetLocalPosition(Vector3 p) override;

    // A counter bumped whenever this rectangle's size or placement changes.
    std::uint64_t RectVersion() const { return rectVersion_; }

protected:
    void OnParentRectChanged() override;

private:
    // The parent when it has a rectangle, else nullptr.
    const RectTransform* RectParent() const {
        return parent_ && parent_->isRect_ ? static_cast<const RectTransform*>(parent_) : nullptr;
    }
    Vector2 ParentSize() const;
    void Changed(bool sizeMayChange);
    // The anchor reference point from the parent's rectangle, the anchors and the pivot.
    Vector2 ComputeAnchorReference() const;
    // Takes up the parent's rectangle without moving (the parent was set from outside).
    friend class GameObject;
    void RefreshAnchorReference() { anchorReference_ = ComputeAnchorReference(); }
    // Places the pivot at the anchored position, at depth z.
    void UpdateLocalPosition(float z);

    // The anchored position, and the anchor reference point it is measured from, are kept with
    // the transform's own placement (see Transform). The reference point is computed again
    // whenever the parent's rectangle, the parent, the anchors or the pivot change, so that
    // moving the rectangle reads neither the parent nor the anchors.
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    Vector2 lastSize_{-1, -1};
    // Pads the object to whole cache lines: the component pool hands out blocks of such a size
    // on line boundaries, so that the placement lies in one line of every rectangle transform.
    [[maybe_unused]] std::byte linePadding_[56];
};

} // namespace Engine
