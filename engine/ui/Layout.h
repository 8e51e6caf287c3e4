// The layout interfaces and passes: Engine::ILayoutElement (sizes that flow up from content),
// Engine::ILayoutController (sizes and places set down by groups and fitters), Engine::LayoutUtility
// (reading an object's layout sizes) and Engine::LayoutRebuilder (running the passes).
#pragma once

#include <cstdint>

namespace Engine {

class RectTransform;

// Gives an object's layout sizes. Negative values mean "not given". Sizes are computed in the
// CalculateLayoutInput calls, which the rebuild makes children first, horizontally before any
// vertical one, so a vertical size may depend on the width just set.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float MinWidth() const = 0;
    virtual float PreferredWidth() const = 0;
    virtual float FlexibleWidth() const = 0;
    virtual float MinHeight() const = 0;
    virtual float PreferredHeight() const = 0;
    virtual float FlexibleHeight() const = 0;
    // Among several elements on one object, the highest priority that gives a value wins.
    virtual int LayoutPriority() const = 0;
};

// Sets rectangles: its children's (layout groups) or its own (fitters). The rebuild calls every
// horizontal pass, parents before children, then every vertical pass.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// A controller of its children; layout marks go up through objects that have one.
class ILayoutGroup : public ILayoutController {};

// A controller of its own rectangle; it runs before the other controllers of its object.
class ILayoutSelfController : public ILayoutController {};

// A component that can take its object out of its parent's layout.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

// Reads the layout sizes of an object from its enabled layout elements: for each value the
// elements of the highest priority that give one (value ≥ 0) count, and the largest of their
// values wins; without any the default is 0 (sizes) and 0 (flexible). The preferred size is at
// least the minimum size. Axis 0 is horizontal, 1 vertical.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    static float GetMinWidth(const RectTransform* rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
    static float GetFlexibleWidth(const RectTransform* rect) { return GetFlexibleSize(rect, 0); }
    static float GetMinHeight(const RectTransform* rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }
    static float GetFlexibleHeight(const RectTransform* rect) { return GetFlexibleSize(rect, 1); }
    // One value by the rule above; source (optional) receives the element that gave it.
    static float GetLayoutProperty(const RectTransform* rect, float (ILayoutElement::*property)() const,
                                   float defaultValue, const ILayoutElement** source = nullptr);
    // Whether an enabled ILayoutIgnorer on the object says to leave it out.
    static bool IgnoresLayout(const RectTransform* rect);
};

// Runs the layout passes. Changes mark the layout root that must be laid out again: the topmost
// object reached by walking up from the changed one through parents that have an enabled layout
// group. Marked roots are rebuilt in the frame's UI update (before meshes and batches), or at once
// with ForceRebuildLayoutImmediate. A rebuild: horizontal inputs (children first), horizontal
// controllers (parents first, self controllers before groups), then the same vertically. Marks
// made by the passes themselves for roots already rebuilt in the same update are dropped, so
// layouts settle instead of looping.
class LayoutRebuilder {
public:
    // Marks the layout root of rect for the next UI update; nothing when nothing controls it.
    static void MarkLayoutForRebuild(RectTransform* rect);
    // The same for a change of rect's layout sizes alone (minimum, preferred, flexible): a grid
    // group lays its cells out whatever their sizes, so under one only rect's own controllers
    // (a size fitter) can be affected.
    static void MarkLayoutSizesForRebuild(RectTransform* rect);
    // Lays out the subtree of layoutRoot now.
    static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);
    // Rebuilds every marked root (the UI update calls it); returns how many were rebuilt.
    static int RebuildMarked();
    // Whether a rebuild is running now.
    static bool IsRebuilding();
    // Whether the object has an enabled layout group / any enabled layout controller.
    static bool HasLayoutGroup(const RectTransform* rect);
    static bool HasLayoutController(const RectTransform* rect);
};

namespace UIDetail {
// Called by the engine's layout groups for each child whose rectangle they changed; a rebuild
// that visits only what changed lays those children out again.
void ChildPlaced(const RectTransform* child);
} // namespace UIDetail

} // namespace Engine
