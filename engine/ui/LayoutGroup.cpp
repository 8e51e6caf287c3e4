// Layout groups: rows, columns and grids of children.
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasBatch.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Engine {

namespace {
// Axis 0 is horizontal and 1 vertical here and in the two-element arrays of the groups. A
// reference is returned so that one component can be written while the other keeps its value.
float& Slot(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Component2(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float ScaleOf(const RectTransform* rect, int axis) {
    const Vector3 s = rect->LocalScale();
    return axis == 0 ? s.x : s.y;
}
} // namespace

// --- LayoutGroup ---

RectTransform* LayoutGroup::GetRectTransform() const {
    return GetGameObject() ? GetGameObject()->GetRectTransform() : nullptr;
}

void LayoutGroup::SetPadding(RectOffset padding) {
    if (padding_ == padding)
        return;
    padding_ = padding;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    if (childAlignment_ == alignment)
        return;
    childAlignment_ = alignment;
    SetDirty();
}

// Rebuilds children_, which the vertical pass and both placement passes then reuse, so this has to
// run before them. The list holds plain pointers and is only as current as the last horizontal
// pass. Without a RectTransform it is left empty.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    children_.clear();
    const RectTransform* rt = GetRectTransform();
    if (!rt)
        return;
    for (Transform* t : rt->Children()) {
        auto* child = UIDetail::As<RectTransform>(t);
        // An object waiting to be destroyed can still be in the child list; counting it would
        // leave a gap in the layout.
        if (!child || !child->GetGameObject()->ActiveInHierarchy() ||
            child->GetGameObject()->IsDestroyPending())
            continue;
        if (LayoutUtility::IgnoresLayout(child))
            continue;
        children_.push_back(child);
    }
}

// The single place that writes the totals. The size getters report them to the parent's layout,
// and SetChildrenAlongAxis reads them back when it divides the space.
void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

// Reads the anchor's number as a cell of a 3 by 3 table, column from the remainder and row from
// the quotient. Value 5 gives column 2 and row 1, so 1 on axis 0 and 0.5 on axis 1. This depends
// on the order of the TextAnchor values.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment_);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding + (axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    const float available = Component2(GetRectTransform()->GetRect().Size(), axis);
    // With a width of 200, padding of 10 on both sides and content of 100, the surplus is 80; at
    // alignment 0.5 the content starts at 10 + 40 = 50. Content larger than the rectangle makes
    // the surplus negative, so any alignment but 0 moves the start back and the overflow is shared
    // out or goes to the left or top.
    const float surplus = available - required;
    return (axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float scale) {
    // The size is read before the anchors are moved. A child with stretched anchors takes part of
    // its size from its parent, and that part would be lost once the anchors meet in one point.
    SetChildAlongAxis(child, axis, pos, Component2(child->GetRect().Size(), axis), scale);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, float scale) {
    if (!child)
        return;
    // Remembered so that ChildPlaced is called only if the setters below changed the child's
    // rectangle version.
    const std::uint64_t version = child->RectVersion();
    // Anchored to the top-left corner along the driven axis, so the size delta is the size.
    Vector2 amin = child->AnchorMin(), amax = child->AnchorMax();
    Slot(amin, axis) = axis == 0 ? 0.0f : 1.0f;
    Slot(amax, axis) = axis == 0 ? 0.0f : 1.0f;
    child->SetAnchorMin(amin);
    child->SetAnchorMax(amax);
    Vector2 sizeDelta = child->SizeDelta();
    Slot(sizeDelta, axis) = size;
    child->SetSizeDelta(sizeDelta);
    Vector2 position = child->AnchoredPosition();
    const Vector2 pivot = child->Pivot();
    // Turns a distance from the top-left edge into a pivot position. For pos 10, size 40, pivot
    // 0.5 and scale 1, x becomes 30. On the vertical axis y grows upwards, so the sign flips and
    // the pivot is measured from the top, which gives -30. Scale acts around the pivot, hence it
    // multiplies only the pivot's share of the size.
    Slot(position, axis) = axis == 0 ? pos + size * pivot.x * scale : -pos - size * (1.0f - pivot.y) * scale;
    child->SetAnchoredPosition(position);
    if (child->RectVersion() != version)
        UIDetail::ChildPlaced(child);
}

void LayoutGroup::SetDirty() {
    if (IsActiveAndEnabled())
        LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void LayoutGroup::OnEnable() {
    SetDirty();
}

// Marks the layout directly, because the IsActiveAndEnabled test in SetDirty could drop the
// request while the group is being turned off.
void LayoutGroup::OnDisable() {
    if (auto* rt = GetRectTransform())
        LayoutRebuilder::MarkLayoutForRebuild(rt);
}

// Child positions depend on the group's own size, so a resize needs a new layout even if no child
// changed.
void LayoutGroup::OnRectTransformDimensionsChange() {
    SetDirty();
}

void LayoutGroup::OnTransformChildrenChanged() {
    SetDirty();
}

// --- HorizontalOrVerticalLayoutGroup ---

void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing) {
    if (spacing_ == spacing)
        return;
    spacing_ = spacing;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetFlag(bool& flag, bool on) {
    if (flag == on)
        return;
    flag = on;
    SetDirty();
}

// Used by both the measuring and the placing pass with the same flags, so the sizes placed agree
// with the totals they are divided by.
void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform* child, int axis, bool control,
                                                 bool forceExpand, float& min, float& preferred,
                                                 float& flexible) const {
    if (!control) {
        // An uncontrolled child has equal minimum and preferred sizes, so lack of space never
        // shrinks it.
        min = Component2(child->GetRect().Size(), axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Applies to uncontrolled children too: their cell grows with the free space, while the child
    // keeps its size and is aligned inside the cell.
    if (forceExpand)
        flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float padding = axis == 0 ? Padding().Horizontal() : Padding().Vertical();
    const bool control = control_[axis];
    const bool useScale = scale_[axis];
    const bool forceExpand = forceExpand_[axis];
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    // Across the main axis the largest child counts; along it they add up.
    const bool across = isVertical != (axis == 1);
    for (const RectTransform* child : children_) {
        float min, preferred, flexible;
        ChildSizes(child, axis, control, forceExpand, min, preferred, flexible);
        if (useScale) {
            const float s = ScaleOf(child, axis);
            min *= s;
            preferred *= s;
            // The flexible size is scaled as well, so that the shares add up to the surplus after
            // placement multiplies each child's size by its scale. One child of scale 2 and
            // flexible 1 with a surplus of 60 gets a multiplier of 30, grows by 30 and covers 60
            // more.
            flexible *= s;
        }
        if (across) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // The loop adds a gap after every child, one too many. Three children of 50 with spacing 10
    // and padding 20 come to 20 + 3 * 60 = 200, less 10 is 190. An empty group has no gap to take
    // back and reports its padding.
    if (!across && !children_.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    // Keeps preferred from falling below minimum, so the range used for interpolation in
    // SetChildrenAlongAxis is not negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Needs children_ and the totals from the calculation pass of the same axis. Across the main axis
// each child is fitted on its own; along it a running position moves from child to child.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const RectTransform* rt = GetRectTransform();
    if (!rt)
        return;
    const float size = Component2(rt->GetRect().Size(), axis);
    const bool control = control_[axis];
    const bool useScale = scale_[axis];
    const bool forceExpand = forceExpand_[axis];
    const float alignment = AlignmentOnAxis(axis);
    const bool across = isVertical != (axis == 1);
    const int count = static_cast<int>(children_.size());
    // Reversal changes only which child takes each place; positions still run from the left or
    // top.
    auto childAt = [&](int i) { return children_[static_cast<std::size_t>(reverse_ ? count - 1 - i : i)]; };

    if (across) {
        const float inner = size - (axis == 0 ? Padding().Horizontal() : Padding().Vertical());
        for (int i = 0; i < count; ++i) {
            RectTransform* child = childAt(i);
            float min, preferred, flexible;
            ChildSizes(child, axis, control, forceExpand, min, preferred, flexible);
            const float scale = useScale ? ScaleOf(child, axis) : 1.0f;
            // With size 200, padding 20, minimum 50 and preferred 100, a child gets 100, or the
            // whole inner 180 if flexible. A minimum of 250 wins over the space and overflows. The
            // inner std::max keeps the upper bound at or above the lower one, which std::clamp
            // requires.
            const float required = std::clamp(inner, min, std::max(min, flexible > 0 ? size : preferred));
            const float start = StartOffset(axis, required * scale);
            if (control) {
                SetChildAlongAxis(child, axis, start, required, scale);
            } else {
                const float offsetInCell = (required - Component2(child->GetRect().Size(), axis)) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell, scale);
            }
        }
        return;
    }

    float pos = axis == 0 ? Padding().left : Padding().top;
    float flexibleMultiplier = 0;
    const float surplus = size - TotalPreferredSize(axis);
    if (surplus > 0) {
        // Nothing can grow, so the row or column is aligned as one block. StartOffset adds the
        // padding itself, hence it is taken off the total first.
        if (TotalFlexibleSize(axis) == 0)
            pos = StartOffset(axis, TotalPreferredSize(axis) -
                                        (axis == 0 ? Padding().Horizontal() : Padding().Vertical()));
        else
            flexibleMultiplier = surplus / TotalFlexibleSize(axis);
    }
    // Between the minimum and preferred sizes in proportion to the space there is.
    float minToPreferred = 0;
    // Equal totals would divide by zero; the factor then stays 0 and children get their minimum.
    // With totals of 100 and 200 and a size of 150 it is 0.5, so a child between 20 and 60 gets
    // 40. Below the total minimum it is held at 0 and the children overflow.
    if (TotalMinSize(axis) != TotalPreferredSize(axis))
        minToPreferred =
            Mathf::Clamp01((size - TotalMinSize(axis)) / (TotalPreferredSize(axis) - TotalMinSize(axis)));
    for (int i = 0; i < count; ++i) {
        RectTransform* child = childAt(i);
        float min, preferred, flexible;
        ChildSizes(child, axis, control, forceExpand, min, preferred, flexible);
        const float scale = useScale ? ScaleOf(child, axis) : 1.0f;
        float childSize = Mathf::LerpUnclamped(min, preferred, minToPreferred);
        childSize += flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize, scale);
        } else {
            // The child keeps its size, and the room left in its cell is split by the alignment: a
            // child of 50 in a cell of 80 moves by 15 at 0.5.
            const float offsetInCell = (childSize - Component2(child->GetRect().Size(), axis)) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell, scale);
        }
        pos += childSize * scale + spacing_;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base call gathers the children that CalcAlongAxis sums up, so it has to come first.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
}

// --- GridLayoutGroup ---

void GridLayoutGroup::SetStartCorner(Corner corner) {
    startCorner_ = corner;
    SetDirty();
}
void GridLayoutGroup::SetStartAxis(Axis axis) {
    startAxis_ = axis;
    SetDirty();
}
void GridLayoutGroup::SetCellSize(Vector2 size) {
    cellSize_ = size;
    SetDirty();
}
void GridLayoutGroup::SetSpacing(Vector2 spacing) {
    spacing_ = spacing;
    SetDirty();
}
void GridLayoutGroup::SetConstraint(Constraint constraint) {
    constraint_ = constraint;
    SetDirty();
}
void GridLayoutGroup::SetConstraintCount(int count) {
    // Row and column counts are divided by this value, so it must not reach 0.
    constraintCount_ = std::max(1, count);
    SetDirty();
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(children_.size());
    int minColumns = 1, preferredColumns = 1;
    switch (constraint_) {
    case Constraint::FixedColumnCount:
        minColumns = preferredColumns = constraintCount_;
        break;
    case Constraint::FixedRowCount:
        // Division rounded up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
        minColumns = preferredColumns = std::max(1, (count + constraintCount_ - 1) / constraintCount_);
        break;
    case Constraint::Flexible:
        minColumns = 1;
        // Prefers a grid close to square: 10 children ask for 4 columns, since the root is about
        // 3.16. The minimum stays at one column, so a parent may narrow the grid.
        preferredColumns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count)))));
        break;
    }
    const float step = cellSize_.x + spacing_.x;
    // The step includes a gap for each column, so one is taken off: 3 columns of 100 with spacing
    // 10 need 330 - 10 = 320, plus padding.
    SetLayoutInputForAxis(Padding().Horizontal() + step * static_cast<float>(minColumns) - spacing_.x,
                          Padding().Horizontal() + step * static_cast<float>(preferredColumns) - spacing_.x,
                          -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(children_.size());
    int rows = 1;
    switch (constraint_) {
    case Constraint::FixedColumnCount:
        rows = (count + constraintCount_ - 1) / constraintCount_;
        break;
    case Constraint::FixedRowCount:
        rows = constraintCount_;
        break;
    case Constraint::Flexible: {
        // The row count follows from the group's current width, so the width has to be settled
        // before this pass runs.
        const float width = GetRectTransform()->GetRect().width;
        // One spacing is added because the last column has no gap after it: a width of 320 without
        // padding, with cells of 100 and spacing 10, gives 330 / 110 = 3 columns. The 0.001 keeps
        // an exact fit from losing a column to rounding.
        const int columns =
            std::max(1, static_cast<int>(std::floor((width - Padding().Horizontal() + spacing_.x + 0.001f) /
                                                    (cellSize_.x + spacing_.x))));
        rows = (count + columns - 1) / columns;
        break;
    }
    }
    const float space =
        Padding().Vertical() + (cellSize_.y + spacing_.y) * static_cast<float>(rows) - spacing_.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

// Each call works out the whole grid but places the children on one axis only, so both calls are
// needed to position a cell.
void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const int count = static_cast<int>(children_.size());
    if (count == 0)
        return;
    const Rect r = GetRectTransform()->GetRect();
    int columns = 1, rows = 1;
    auto fit = [](float space, float padding, float cell, float spacing) {
        if (cell + spacing <= 0)
            return INT_MAX;
        return std::max(
            1, static_cast<int>(std::floor((space - padding + spacing + 0.001f) / (cell + spacing))));
    };
    switch (constraint_) {
    case Constraint::FixedColumnCount:
        columns = constraintCount_;
        rows = (count + columns - 1) / columns;
        break;
    case Constraint::FixedRowCount:
        rows = constraintCount_;
        columns = (count + rows - 1) / rows;
        break;
    case Constraint::Flexible:
        columns = fit(r.width, Padding().Horizontal(), cellSize_.x, spacing_.x);
        rows = fit(r.height, Padding().Vertical(), cellSize_.y, spacing_.y);
        break;
    }
    const bool rowsFirst = startAxis_ == Axis::Horizontal;
    const int perLine = std::max(1, rowsFirst ? columns : rows);
    const int lines = (count + perLine - 1) / perLine;
    // Limits the block to the cells in use, so alignment works on the visible content: 2 children
    // with room for 5 columns are aligned as 2 columns wide. The early return for no children
    // keeps count and lines at 1 or more, and so the clamp bounds in order.
    const int usedColumns = rowsFirst ? std::clamp(columns, 1, count) : std::clamp(columns, 1, lines);
    const int usedRows = rowsFirst ? std::clamp(rows, 1, lines) : std::clamp(rows, 1, count);
    const Vector2 required{
        static_cast<float>(usedColumns) * cellSize_.x + static_cast<float>(usedColumns - 1) * spacing_.x,
        static_cast<float>(usedRows) * cellSize_.y + static_cast<float>(usedRows - 1) * spacing_.y};
    const float start = StartOffset(axis, axis == 0 ? required.x : required.y);
    const int corner = static_cast<int>(startCorner_);
    // Relies on the order of Corner: odd values are on the right, and 2 and 3 at the bottom.
    const bool fromRight = corner % 2 == 1, fromBottom = corner / 2 == 1;
    for (int i = 0; i < count; ++i) {
        // With 3 per line and rows first, child 5 falls in column 2 of row 1. Starting from the
        // right with 3 used columns mirrors it to column 0.
        int column = rowsFirst ? i % perLine : i / perLine;
        int row = rowsFirst ? i / perLine : i % perLine;
        if (fromRight)
            column = usedColumns - 1 - column;
        if (fromBottom)
            row = usedRows - 1 - row;
        RectTransform* child = children_[static_cast<std::size_t>(i)];
        // Cells have one fixed size, so the children's own layout sizes and scale play no part.
        if (axis == 0)
            SetChildAlongAxis(child, 0, start + (cellSize_.x + spacing_.x) * static_cast<float>(column),
                              cellSize_.x, 1);
        else
            SetChildAlongAxis(child, 1, start + (cellSize_.y + spacing_.y) * static_cast<float>(row),
                              cellSize_.y, 1);
    }
}

} // namespace Engine
