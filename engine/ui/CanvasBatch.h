// Internal to the UI library: the draw groups that batch a canvas's graphics for the render
// pipeline, and the registries of the frame's UI update. Not for game code.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Canvas.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Engine {

class Camera;
class CanvasGroup;
class Graphic;
class Material;
class RectMask;
class Texture;
class GameObject;
class Transform;

namespace UIDetail {

class BatchRenderer;

// The drawn content of one root canvas or one nested canvas with OverrideSorting: its graphics in
// draw order, split into parts of one material, texture and clipping area, with their vertices in
// world space ready for the render pipeline. Each part gets a draw material of its own (a copy of
// its source material carrying the clipping values); draw materials are made in part order, so
// their ids rise with it.
class DrawGroup {
public:
    explicit DrawGroup(Canvas& canvas);
    ~DrawGroup();
    DrawGroup(const DrawGroup&) = delete;
    DrawGroup& operator=(const DrawGroup&) = delete;

    Canvas& GetCanvas() const { return canvas_; }
    // Gather the graphics from the hierarchy again / assemble the parts again.
    void MarkHierarchyDirty() { hierarchyDirty_ = true; }
    void MarkPartitionDirty() { partitionDirty_ = true; }
    // A graphic of this group rebuilt its mesh or changed its tint.
    void MarkContentDirty() { contentDirty_ = true; }
    // A graphic of this group is going away.
    void RemoveGraphic(Graphic* graphic);

    // The per-frame refresh (after layout and mesh rebuilds).
    void Update(UIUpdateStats& stats);
    // The place among all groups that breaks ties of the sorting values.
    void SetRank(int rank) { rank_ = rank; }
    int Rank() const { return rank_; }
    // Finds the batch object again (it is made on the first update).
    void ReleaseBatchObject();

    // Drawn graphics in order (including those culled or with empty meshes), for raycasts.
    const std::vector<Graphic*>& Graphics() const { return graphicOrder_; }
    int PartCount() const { return static_cast<int>(parts_.size()); }

    // Renderer use.
    struct Part {
        std::shared_ptr<Material> source;
        std::shared_ptr<Texture> texture;
        int clip = -1;
        const Graphic* owner = nullptr; // set for graphics with their own material state
        std::vector<SpriteVertex> vertices;
        std::vector<std::uint32_t> indices;
    };
    const Part& PartAt(int index) const { return parts_[static_cast<std::size_t>(index)]; }
    const Material* DrawMaterial(int index) const;
    // The camera that draws the group: the overlay camera, the canvas camera, or nullptr (any).
    const Camera* DrawCamera() const;
    Bounds WorldBounds() const;

private:
    struct Clip {
        int parent;
        const RectMask* mask;
        Rect rect;
        Vector4 softness; // left, bottom, right, top
        bool empty;
        bool changed;
    };
    struct GraphicInfo {
        Graphic* graphic;
        float alpha;
        int clip;
        // Sub-meshes the graphic had at the last partition: entries exist only for those, so a
        // graphic that gains one (a label given its first text) needs a new partition.
        std::size_t subMeshes = 0;
    };
    struct Entry {
        Graphic* graphic;
        const Transform* transform;
        int info;
        int subMesh;
        std::uint64_t transformVersion;
        std::uint64_t meshVersion;
        std::uint64_t tintVersion;
        int part;
        std::uint32_t vertexOffset;
        std::uint32_t vertexCount;
        std::uint32_t indexOffset;
        std::uint32_t indexCount;
        bool culled;
    };

    void EnsureBatchObject();
    void SyncBatchObject();
    void Walk(UIUpdateStats& stats);
    void WalkNode(Transform* t, float alpha, int clip, bool isRoot);
    int PushClip(int parent, const RectMask* mask);
    bool UpdateClips();
    void Partition(UIUpdateStats& stats);
    bool Culled(const Entry& e) const;
    void WriteEntry(const Entry& e, bool indices);
    void Splice(std::size_t index);
    void ConfigureDrawMaterials();
    std::uint64_t HierarchySignature() const;

    Canvas& canvas_;
    bool hierarchyDirty_ = true;
    bool partitionDirty_ = true;
    bool contentDirty_ = true;
    std::uint64_t globalVersion_ = ~0ull;
    int rank_ = 0;
    std::uint64_t signature_ = 0;
    std::vector<Clip> clips_;
    std::vector<GraphicInfo> infos_;
    std::vector<int> infoFirstEntry_;
    std::vector<Transform*> walkStack_;
    std::vector<Graphic*> graphicOrder_;
    std::vector<Entry> entries_;
    std::vector<Part> parts_;
    // Draw materials by part, and the source id and version each was copied from.
    std::vector<std::shared_ptr<Material>> drawMaterials_;
    std::vector<std::int64_t> drawSourceIds_;
    std::vector<std::uint64_t> drawSourceVersions_;
    Matrix4x4 worldToCanvas_;
    std::uint64_t canvasTransformVersion_ = ~0ull;
    bool canvasMoved_ = true;
    Ref<GameObject> batchObject_;
    BatchRenderer* renderer_ = nullptr;
};

// The registries of the UI update.
class UpdateState {
public:
    static UpdateState& Get();
    void AddGroup(DrawGroup* group);
    void RemoveGroup(DrawGroup* group);
    void QueueRebuild(Graphic* graphic);
    void Dequeue(Graphic* graphic);
    void QueueFade(Graphic* graphic);
    // A graphic's layout inputs changed: its layout is marked for rebuilding when the layout
    // pass next runs (FlushLayoutMarks), once however often it changed.
    void QueueLayoutMark(Graphic* graphic);
    // Marks the layouts of the queued graphics still active and enabled; run by the layout pass.
    void FlushLayoutMarks();
    // A canvas group's alpha changed: the canvas it is in gathers again in the next update (once,
    // however often it changed).
    void QueueGroupChange(CanvasGroup* group);
    void DequeueGroupChange(CanvasGroup* group);
    // Registers an element (once however often it is added); it takes part after those registered
    // before it. Removing leaves a hole, dropped when the lists are next compacted outside a
    // UI update.
    void AddElement(ICanvasElement* element);
    void RemoveElement(ICanvasElement* element);
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    const std::vector<Canvas*>& Canvases() const { return canvases_; }
    const std::vector<DrawGroup*>& Groups() const { return groups_; }
    // The camera that draws overlay canvases, made when a graphics device exists.
    Camera* OverlayCamera();
    // Runs one UI update; advanceTime runs the fades of this frame first.
    void Run(bool advanceTime);
    UIUpdateStats& Stats() { return stats_; }
    Event<>& WillRender() { return willRender_; }
    // Adds the frame hook once.
    void Install();

private:
    void UpdateOverlayCamera(bool needed);
    void RankGroups();
    void ApplyGroupChanges();
    void CompactElements();

    std::vector<DrawGroup*> groups_;
    std::vector<Graphic*> rebuildQueue_;
    std::vector<Graphic*> rebuildScratch_;
    std::vector<Graphic*> fades_;
    std::vector<Graphic*> layoutMarks_;
    std::vector<Graphic*> layoutMarkScratch_;
    std::vector<CanvasGroup*> groupChanges_;
    std::vector<CanvasGroup*> groupChangeScratch_;
    std::vector<Canvas*> canvases_;
    // Registered elements in registration order; removed ones leave null holes (elementHoles_).
    std::vector<ICanvasElement*> elements_;
    std::size_t elementHoles_ = 0;
    std::vector<Camera*> cameraScratch_;
    Ref<GameObject> overlayCameraObject_;
    Camera* overlayCamera_ = nullptr;
    UIUpdateStats stats_;
    Event<> willRender_;
    bool installed_ = false;
    bool running_ = false;
};

// dynamic_cast<T*>(c) for the UI's per-frame scans of components. For each most-derived type met,
// whether it is a T and where its T part lies relative to c are worked out once (both are fixed
// by the type's layout), so later casts cost a short search of the types seen. Main thread only.
template <typename T, typename C> T* As(C* c) {
    struct Known {
        const std::type_info* type;
        bool is;
        std::ptrdiff_t offset;
    };
    static std::vector<Known> known;
    if (!c)
        return nullptr;
    auto bytes = [](const void* p) { return static_cast<const char*>(p); };
    const std::type_info* type = &typeid(*c);
    for (const Known& k : known)
        if (k.type == type)
            return k.is ? reinterpret_cast<T*>(const_cast<char*>(bytes(c) + k.offset)) : nullptr;
    T* cast = dynamic_cast<T*>(c);
    known.push_back({type, cast != nullptr, cast ? bytes(cast) - bytes(c) : std::ptrdiff_t{0}});
    return cast;
}

// The nearest enabled canvas on object or above it.
Canvas* FindCanvas(const GameObject* object);
// Marks the draw groups of the canvas tree that object is in for gathering again.
void NotifyHierarchyChanged(const GameObject* object);

} // namespace UIDetail
} // namespace Engine
