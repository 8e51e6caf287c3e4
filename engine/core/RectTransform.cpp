// Rectangle placement by anchors, pivot, anchored position and size delta.
#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"

namespace Engine {

// Turns anchors, pivot, anchored position and size delta into a size and a local position. Size is
// never stored as such: GetRect works it out from the parent's rectangle, which may in turn ask
// its own parent. Setters that can alter the shape store their value and then call Changed, which
// places this transform first and then passes the change down to the children through
// OnParentRectChanged. Pure moves skip that walk. A new field has to be balanced in linePadding_,
// or this assertion fails.
static_assert(sizeof(RectTransform) % 64 == 0, "rectangle transforms fill whole cache lines");

namespace {
float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float AxisOf(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
} // namespace

Vector2 RectTransform::ParentSize() const {
    if (const RectTransform* p = RectParent())
        return p->GetRect().Size();
    return {};
}

// With a parent 200 wide, anchors 0.25 and 0.75 and a size delta of 10, the width is 200 * 0.5 +
// 10 = 110; a pivot of 0.5 puts the left edge at -55.
Rect RectTransform::GetRect() const {
    const Vector2 ps = ParentSize();
    const Vector2 size{ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                       ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::ComputeAnchorReference() const {
    const RectTransform* parent = RectParent();
    const Rect parentRect = parent ? parent->GetRect() : Rect{};
    const Vector2 ps = parentRect.Size();
    const Vector2 pmin = parentRect.Position();
    // A parent 200 wide with pivot 0.5 starts at -100; anchors 0 and 1 with an own pivot of 0.25
    // give -100 + 200 * 0.25 = -50.
    return {pmin.x + ps.x * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x),
            pmin.y + ps.y * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y)};
}

void RectTransform::UpdateLocalPosition(float z) {
    anchorReference_ = ComputeAnchorReference();
    SetLocalPositionRaw(
        {anchorReference_.x + anchoredPosition_.x, anchorReference_.y + anchoredPosition_.y, z});
}

void RectTransform::Changed(bool shapeMayChange) {
    ++rectVersion_;
    UpdateLocalPosition(LocalPosition().z);
    if (!shapeMayChange)
        return;
    const Vector2 size = GetRect().Size();
    const bool sizeChanged = size != lastSize_;
    // Stored before any callback runs, so a callback that resizes this rectangle again is compared
    // with the new size.
    lastSize_ = size;
    // Done even at equal size: a new pivot shifts this rectangle's origin, from which the
    // children's reference points are measured.
    NotifyChildrenParentRectChanged();
    if (sizeChanged && GetGameObject())
        for (std::size_t i = 0; i < GetGameObject()->Components().size(); ++i)
            GetGameObject()->Components()[i]->OnRectTransformDimensionsChange();
}

void RectTransform::OnParentRectChanged() {
    Changed(true);
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (anchorMin_ == v)
        return;
    anchorMin_ = v;
    Changed(true);
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (anchorMax_ == v)
        return;
    anchorMax_ = v;
    Changed(true);
}

void RectTransform::SetPivot(Vector2 v) {
    if (pivot_ == v)
        return;
    pivot_ = v;
    Changed(true);
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    if (anchoredPosition_ == Vector2{v.x, v.y} && LocalPosition().z == v.z)
        return;
    // Neither the size nor the rectangle in local coordinates depends on the position, so the
    // children need no notice.
    anchoredPosition_ = {v.x, v.y};
    ++rectVersion_;
    UpdateLocalPosition(v.z);
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (sizeDelta_ == v)
        return;
    sizeDelta_ = v;
    Changed(true);
}

Vector2 RectTransform::OffsetMin() const {
    return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::OffsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_);
}

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, size delta
// 100 and position 0, going from -50 to -30 gives size delta 80 and position 10, so OffsetMax
// stays 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offset = v - OffsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2::Scale(offset, Vector2::One() - pivot_);
    Changed(true);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - OffsetMax();
    sizeDelta_ += offset;
    // The pivot takes its share of the growth; at pivot 0 the position stays and only the size
    // changes.
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    Changed(true);
}

// Solves the size formula of GetRect for the size delta: size 150 in a parent 200 wide with
// anchors 0 and 1 gives -50. With anchors apart, a later resize of the parent changes the size
// again.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int a = static_cast<int>(axis);
    const Vector2 ps = ParentSize();
    Vector2 sd = sizeDelta_;
    ::Engine::Axis(sd, a) = size - AxisOf(ps, a) * (AxisOf(anchorMax_, a) - AxisOf(anchorMin_, a));
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    ::Engine::Axis(anchorMin_, a) = anchor;
    ::Engine::Axis(anchorMax_, a) = anchor;
    ::Engine::Axis(sizeDelta_, a) = size;
    // The position is that of the pivot, not of the edge. Right edge, inset 10, size 100, pivot
    // 0.5: -10 - 50 = -60, so the right side ends 10 inside the parent.
    const float p = AxisOf(pivot_, a);
    ::Engine::Axis(anchoredPosition_, a) = end ? -inset - size * (1 - p) : inset + size * p;
    Changed(true);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = GetRect();
    return {Vector3{r.XMin(), r.YMin(), 0}, Vector3{r.XMin(), r.YMax(), 0}, Vector3{r.XMax(), r.YMax(), 0},
            Vector3{r.XMax(), r.YMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    const Matrix4x4& m = LocalToWorldMatrix();
    for (auto& c : corners)
        c = m.MultiplyPoint3x4(c);
    return corners;
}

// Works backwards from the position to the anchored position, so that a later UpdateLocalPosition
// arrives at the same place instead of undoing the move.
void RectTransform::SetLocalPosition(Vector3 p) {
    anchorReference_ = ComputeAnchorReference();
    anchoredPosition_ = {p.x - anchorReference_.x, p.y - anchorReference_.y};
    ++rectVersion_;
    SetLocalPositionRaw(p);
}

} // namespace Engine
