// Engine::Canvas: the root of a UI tree that places it on the screen (or in front of a camera) and
// draws its graphics in hierarchy order, batched by material, texture and clipping.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

class Camera;
class Graphic;
class RectTransform;
namespace UIDetail {
class DrawGroup;
class UpdateState;
} // namespace UIDetail

// Where a root canvas is drawn.
enum class CanvasRenderMode : std::uint8_t {
    // Over everything, in window pixels: the canvas covers the window.
    ScreenSpaceOverlay,
    // In front of WorldCamera at PlaneDistance, covering its view; drawn by that camera, sorted
    // with its other renderers (and seen by its image effects). Without a camera: as overlay.
    ScreenSpaceCamera,
    // Placed by its own transform and drawn by every camera that shows its layer.
    WorldSpace,
};

// What the frame's UI update did, for tests, benchmarks and the debug overlay.
struct UIUpdateStats {
    int layoutRoots = 0;      // layout roots rebuilt
    int graphicsRebuilt = 0;  // meshes built again
    int hierarchyWalks = 0;   // draw lists gathered again from the hierarchy
    int partitions = 0;       // batches assembled again
    int entriesRewritten = 0; // graphics whose vertices were rewritten in place
    int batches = 0;          // draw batches of all canvases
    int vertices = 0;         // vertices of all canvases
};

// Something that takes part in the frame's UI update: LayoutComplete runs after layout (scroll
// views read their content's new size there), BeforeMeshRebuild before meshes are rebuilt.
// Elements take part in registration order.
class ICanvasElement {
public:
    ICanvasElement() = default;
    // A copy is not registered.
    ICanvasElement(const ICanvasElement&) {}
    ICanvasElement& operator=(const ICanvasElement&) { return *this; }
    virtual ~ICanvasElement() = default;
    virtual void LayoutComplete() {}
    virtual void BeforeMeshRebuild() {}

private:
    friend class UIDetail::UpdateState;
    // Where the UI update lists the element while it is registered, so that registering and
    // unregistering cost no search.
    std::uint32_t elementSlot_ = ~0u;
};

// A canvas on an object with a RectTransform makes its subtree UI. A root canvas (one without an
// enabled canvas above it) sizes and places its own rectangle each frame: in pixels of its screen
// divided by the scale factor (which a CanvasScaler on the same object computes). Its graphics
// draw in hierarchy order, parents before children and siblings in order. A nested canvas
// with OverrideSorting draws its subtree as a unit with its own sorting values; otherwise a nested
// canvas only groups. Root canvases draw by sorting layer, then sorting order (higher on top),
// then creation order.
//
// Each frame after LateUpdate the UI update lays out what changed, rebuilds the meshes of changed
// graphics and refreshes the batches: a graphic that moved or changed colour is rewritten in
// place; only a change of what is drawn (graphics added, removed, reordered, culled or changing
// texture or vertex count) assembles the batches again.
class Canvas : public Behaviour {
public:
    // The layer of the objects that carry overlay batches; the overlay camera draws only it.
    static constexpr int OverlayLayer = 31;

    Canvas();
    ~Canvas() override;

    CanvasRenderMode RenderMode() const { return renderMode_; }
    void SetRenderMode(CanvasRenderMode mode);
    // The camera of ScreenSpaceCamera (and the event camera of WorldSpace).
    Camera* WorldCamera() const { return camera_.Get(); }
    void SetWorldCamera(Camera* camera);
    // Distance of a ScreenSpaceCamera canvas in front of its camera (100 by default).
    float PlaneDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance);

    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    int SortingLayerID() const { return sortingLayerId_; }
    void SetSortingLayerID(int id);
    void SetSortingLayerName(std::string_view name);
    // For nested canvases: draw the subtree with this canvas's own sorting values.
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on);

    // Canvas units per pixel of the screen: set by a CanvasScaler, or by hand without one.
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor);
    // Sprite pixels per unit that match one canvas unit (100 by default).
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float ppu) { referencePixelsPerUnit_ = ppu > 0 ? ppu : 100.0f; }

    bool IsRootCanvas() const;
    Canvas* RootCanvas() const;
    // The mode this root's tree draws in (ScreenSpaceCamera without a camera counts as overlay).
    CanvasRenderMode EffectiveRenderMode() const;
    // The camera that sees pointer events for this tree: nullptr for overlay.
    Camera* EventCamera() const;
    // The part of the window the root canvas covers, in pixels from the bottom-left corner.
    Rect PixelRect() const;

    // Lays out, rebuilds and batches every canvas now (the frame does this after LateUpdate).
    static void ForceUpdateCanvases();
    // Every enabled canvas, in the order they were enabled.
    static const std::vector<Canvas*>& AllCanvases();
    // Fired at the start of every UI update, before layout.
    static Event<>& WillRenderCanvases();
    // What the last UI update did.
    static const UIUpdateStats& LastUpdateStats();
    // Adds / removes an element of the UI update (unknown elements are ignored).
    static void RegisterCanvasElement(ICanvasElement* element);
    static void UnregisterCanvasElement(ICanvasElement* element);

    // The draw calls this canvas's own batches make (0 for a nested canvas without OverrideSorting).
    int BatchCount() const;
    // The graphics this canvas's batches draw, in draw order, as of the last UI update.
    std::vector<Graphic*> DrawnGraphics() const;

    // Places and sizes a root canvas's rectangle for the screen now (part of the UI update).
    void UpdatePlacement();

    // Internal: the draw group of a root or sorting canvas; marks every group of this root dirty.
    UIDetail::DrawGroup* Group() const { return group_.get(); }
    void MarkHierarchyDirty();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

private:
    void RefreshGroup();
    void NotifyTreeChanged();

    CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<Camera> camera_;
    float planeDistance_ = 100;
    int sortingOrder_ = 0;
    int sortingLayerId_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1;
    float referencePixelsPerUnit_ = 100;
    std::unique_ptr<UIDetail::DrawGroup> group_;
};

} // namespace Engine
