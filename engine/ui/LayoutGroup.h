// Layout groups: Engine::HorizontalLayoutGroup and Engine::VerticalLayoutGroup (children in a
// row or a column) and Engine::GridLayoutGroup (children in cells), on the shared Engine::LayoutGroup.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/text/TextRenderer.h"
#include "engine/ui/Layout.h"

#include <cstdint>
#include <vector>

namespace Engine {

class RectTransform;

// Insets of a layout group's content from its rectangle, in canvas units.
struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

// The base of layout groups. The laid-out children are the active ones with a RectTransform that
// no ILayoutIgnorer leaves out, in sibling order. A group is itself a layout element (its sizes
// come from its children), so groups nest and a ContentSizeFitter can size one. Children are
// anchored to the group's top-left corner along the axes the group drives; their positions are
// measured from the top-left inside the padding, and ChildAlignment places content that is
// smaller than the rectangle.
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutGroup {
public:
    RectOffset Padding() const { return padding_; }
    void SetPadding(RectOffset padding);
    TextAnchor ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override {}
    float MinWidth() const override { return totalMin_[0]; }
    float PreferredWidth() const override { return totalPreferred_[0]; }
    float FlexibleWidth() const override { return totalFlexible_[0]; }
    float MinHeight() const override { return totalMin_[1]; }
    float PreferredHeight() const override { return totalPreferred_[1]; }
    float FlexibleHeight() const override { return totalFlexible_[1]; }
    int LayoutPriority() const override { return 0; }

    // The children laid out in the last pass.
    const std::vector<RectTransform*>& RectChildren() const { return children_; }
    RectTransform* GetRectTransform() const;

protected:
    // Marks the layout for the next UI update.
    void SetDirty();
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float TotalMinSize(int axis) const { return totalMin_[axis]; }
    float TotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float TotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    // Where content of this size (padding excluded) starts along an axis, after alignment.
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // 0, 0.5 or 1: where ChildAlignment puts content along an axis (0 left / top).
    float AlignmentOnAxis(int axis) const;
    // Places a child at pos from the top-left along an axis, keeping or setting its size.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float scale = 1);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, float scale);

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnTransformChildrenChanged() override;

    std::vector<RectTransform*> children_;

private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
};

// The shared part of horizontal and vertical groups: children one after another along the main
// axis, Spacing apart. With ChildControl on an axis, children get sizes from their layout
// elements: between their minimum and preferred sizes as space allows, and space left over shared
// by their flexible sizes (ChildForceExpand counts every child as flexible 1 or more); without
// it, children keep their sizes and are only placed. Across the main axis, controlled children
// fill the space (up to their preferred size unless flexible).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing);
    bool ChildForceExpandWidth() const { return forceExpand_[0]; }
    void SetChildForceExpandWidth(bool on) { SetFlag(forceExpand_[0], on); }
    bool ChildForceExpandHeight() const { return forceExpand_[1]; }
    void SetChildForceExpandHeight(bool on) { SetFlag(forceExpand_[1], on); }
    bool ChildControlWidth() const { return control_[0]; }
    void SetChildControlWidth(bool on) { SetFlag(control_[0], on); }
    bool ChildControlHeight() const { return control_[1]; }
    void SetChildControlHeight(bool on) { SetFlag(control_[1], on); }
    // Use the children's local scale in sizes and placement.
    bool ChildScaleWidth() const { return scale_[0]; }
    void SetChildScaleWidth(bool on) { SetFlag(scale_[0], on); }
    bool ChildScaleHeight() const { return scale_[1]; }
    void SetChildScaleHeight(bool on) { SetFlag(scale_[1], on); }
    // Lay the children out last to first.
    bool ReverseArrangement() const { return reverse_; }
    void SetReverseArrangement(bool on) { SetFlag(reverse_, on); }

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void SetFlag(bool& flag, bool on);
    void ChildSizes(const RectTransform* child, int axis, bool control, bool forceExpand, float& min,
                    float& preferred, float& flexible) const;

    float spacing_ = 0;
    bool forceExpand_[2] = {false, false};
    bool control_[2] = {true, true};
    bool scale_[2] = {false, false};
    bool reverse_ = false;
};

// Children in a row, left to right.
class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

// Children in a column, top to bottom.
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

// Children in cells of CellSize, Spacing apart, filled from StartCorner along StartAxis. The
// number of columns (or rows) is fixed by the constraint, or else follows the width.
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Corner : std::uint8_t { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis : std::uint8_t { Horizontal, Vertical };
    enum class Constraint : std::uint8_t { Flexible, FixedColumnCount, FixedRowCount };

    Corner StartCorner() const { return startCorner_; }
    void SetStartCorner(Corner corner);
    Axis StartAxis() const { return startAxis_; }
    void SetStartAxis(Axis axis);
    Vector2 CellSize() const { return cellSize_; }
    void SetCellSize(Vector2 size);
    Vector2 Spacing() const { return spacing_; }
    void SetSpacing(Vector2 spacing);
    Constraint GetConstraint() const { return constraint_; }
    void SetConstraint(Constraint constraint);
    // Columns or rows of the fixed constraints; at least 1.
    int ConstraintCount() const { return constraintCount_; }
    void SetConstraintCount(int count);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

private:
    void SetCellsAlongAxis(int axis);

    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Vector2 cellSize_{100, 100};
    Vector2 spacing_;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

} // namespace Engine
