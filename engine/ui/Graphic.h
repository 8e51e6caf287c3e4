// Engine::Graphic: the base of everything a canvas draws (images, raw images, labels), with
// Engine::VertexHelper, the mesh a graphic fills, and Engine::IMeshModifier, the effects that
// change that mesh afterwards.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class Camera;
class Canvas;
class Material;
class RectTransform;
class Texture;
namespace UIDetail {
class DrawGroup;
class UpdateState;
} // namespace UIDetail

// The triangles of a graphic that use one texture, in the graphic's local space (the pivot of its
// rectangle at the origin). Indices count from the sub-mesh's first vertex.
struct UISubMesh {
    std::shared_ptr<Texture> texture; // nullptr draws with the white texture
    std::vector<SpriteVertex> vertices;
    std::vector<std::uint32_t> indices;
    // The box around the vertices (filled by the graphic after building).
    Vector2 boundsMin;
    Vector2 boundsMax;
};

// Collects the mesh of a graphic: vertices and triangles, in one or more sub-meshes (one per
// texture). What is added goes to the current sub-mesh; the first one starts with the graphic's
// main texture.
class VertexHelper {
public:
    // Starts a new sub-mesh drawn with texture.
    void BeginSubMesh(std::shared_ptr<Texture> texture);
    // Vertices of the current sub-mesh so far.
    int CurrentVertexCount() const;
    void AddVert(Vector3 position, Color32 color, Vector2 uv);
    // A triangle of three vertex indices of the current sub-mesh.
    void AddTriangle(int a, int b, int c);
    // An axis-aligned quad with its texture rectangle.
    void AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color32 color);
    // A quad from four vertices: bottom-left, top-left, top-right, bottom-right.
    void AddQuad(const SpriteVertex (&corners)[4]);
    void Clear();
    int TotalVertexCount() const;
    std::vector<UISubMesh>& SubMeshes() { return subMeshes_; }
    const std::vector<UISubMesh>& SubMeshes() const { return subMeshes_; }

private:
    UISubMesh& Current();
    std::vector<UISubMesh> subMeshes_;
};

// A component next to a graphic that changes its mesh after the graphic built it (shadows,
// outlines). Call the graphic's SetVerticesDirty when a setting changes.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& mesh) = 0;
};

// A component next to a graphic that draws it with a shader of its own kind (a burn, a glow): while
// it is attached the graphic draws with its own copy of the material and the modifier writes its
// settings into that copy every frame, so changing a setting costs no mesh rebuild.
class IMaterialModifier {
public:
    virtual ~IMaterialModifier() = default;
    virtual void ModifyMaterial(Material& drawMaterial) const = 0;
};

// Something drawn by a canvas. A graphic has a colour, a material (the canvas's default UI
// material unless set) and a mesh that it builds from its rectangle when something that shapes it
// changes; the canvas then copies it into its batches, so moving a graphic or changing its tint
// costs no rebuild. A graphic only shows under a Canvas. The colour transitions of widgets fade a
// separate tint, which multiplies the colour.
class Graphic : public Behaviour {
public:
    ~Graphic() override;

    // The colour multiplied into the mesh (white by default).
    Engine::Color Color() const { return color_; }
    void SetColor(Engine::Color color);
    float Alpha() const { return color_.a; }
    void SetAlpha(float alpha);

    // The graphic's own material, or nullptr for the default UI material.
    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material);
    // The material drawn with: the own one or the default.
    std::shared_ptr<Material> MaterialForRendering() const;
    // The texture of the first sub-mesh (the white texture unless a graphic kind says otherwise).
    virtual std::shared_ptr<Texture> MainTexture() const;

    // Whether pointer raycasts can hit it (true by default).
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    // Insets of the hit area from the rectangle: left, bottom, right, top (negative grows it).
    Vector4 RaycastPadding() const { return raycastPadding_; }
    void SetRaycastPadding(Vector4 padding) { raycastPadding_ = padding; }
    // A further test after the rectangle test, for graphic kinds with holes; true by default.
    virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

    RectTransform* GetRectTransform() const;
    // The nearest canvas on this object or above it, or nullptr.
    Canvas* GetCanvas() const;
    // The place in its canvas's draw order, or -1 while not drawn.
    int Depth() const { return depth_; }

    // What needs building again: the mesh, the material, the layout (sizes of layout groups).
    // A layout change is marked once and handed to the layout pass when it next runs, so that
    // a setting changed many times in a frame (a tweened font size) costs one mark.
    void SetVerticesDirty() {
        verticesDirty_ = true;
        if (!queuedForRebuild_)
            QueueRebuild();
    }
    void SetMaterialDirty();
    void SetLayoutDirty() {
        if (!queuedLayoutMark_)
            QueueLayoutMark();
    }
    void SetAllDirty();
    bool IsVerticesDirty() const { return verticesDirty_; }
    // Builds the mesh now if it is out of date (the frame's UI update does this for every graphic).
    void Rebuild();
    // The mesh of the last build.
    const std::vector<UISubMesh>& GetMesh() const { return mesh_; }
    // Bumped by every mesh build.
    std::uint64_t MeshVersion() const { return meshVersion_; }
    // The rectangle (in local space) the last mesh was built for.
    Rect BuiltRect() const { return builtRect_; }
    // Builds the mesh again when the rectangle moved about its pivot since the last build (a
    // pivot change moves the rectangle without resizing it); true when it did.
    bool RebuildIfRectShifted();

    // The tint that widget transitions fade (white by default); multiplied into the colour.
    Engine::Color TintColor() const { return tint_; }
    void SetTintColor(Engine::Color tint);
    // Fades the tint's colour (and alpha when useAlpha) to target over duration seconds of
    // unscaled (ignoreTimeScale) or scaled time; a duration of 0 sets it at once.
    void CrossFadeColor(Engine::Color target, float duration, bool ignoreTimeScale, bool useAlpha,
                        bool useRgb = true);
    // Fades only the tint's alpha.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool IsFading() const { return fade_.active; }

    // Graphics whose draw material carries state of their own (a blurred picture) get a material
    // of their own and are asked to write that state every frame.
    virtual bool HasOwnMaterialState() const { return false; }
    virtual void ApplyOwnMaterialState(Material& drawMaterial) const;
    // The effect writing into the draw material (one at a time; nullptr for none). Attaching or
    // detaching one rebuilds the batches.
    IMaterialModifier* MaterialModifier() const { return materialModifier_; }
    void SetMaterialModifier(IMaterialModifier* modifier);
    // Canvas use: whether the graphic needs a draw material of its own, and writing its state.
    bool DrawsOwnMaterialState() const { return materialModifier_ || HasOwnMaterialState(); }
    void WriteOwnMaterialState(Material& drawMaterial) const;

protected:
    Graphic();
    // Fills the mesh; the default is one quad over the rectangle in the graphic's colour.
    virtual void OnPopulateMesh(VertexHelper& mesh);
    // Called after a rebuild of the mesh.
    virtual void OnMeshRebuilt() {}
    // Called when the UI update takes the graphic off its rebuild queue or its layout-mark queue
    // (whether or not it then rebuilt or marked anything).
    virtual void OnUpdateDequeued() {}

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnRectTransformDimensionsChange() override;
    void OnTransformParentChanged() override;

    // The colour with the graphic's colour as 8-bit channels.
    Color32 VertexColor() const { return Color32::FromColor(color_); }

private:
    friend class UIDetail::DrawGroup;
    friend class UIDetail::UpdateState;
    struct Fade {
        bool active = false;
        bool ignoreTimeScale = true;
        bool useRgb = true;
        bool useAlpha = false;
        float elapsed = 0;
        float duration = 0;
        Engine::Color from;
        Engine::Color to;
    };
    void AdvanceFade(float scaledDelta, float unscaledDelta);
    // Queue the graphic for the next mesh rebuild / layout mark, when active and enabled.
    void QueueRebuild();
    void QueueLayoutMark();
    void NotifyCanvas() const;

    Engine::Color color_ = Engine::Color::White();
    Engine::Color tint_ = Engine::Color::White();
    std::shared_ptr<Material> material_;
    IMaterialModifier* materialModifier_ = nullptr;
    bool raycastTarget_ = true;
    Vector4 raycastPadding_;
    std::vector<UISubMesh> mesh_;
    std::uint64_t meshVersion_ = 0;
    Rect builtRect_;
    std::uint64_t builtRectVersion_ = ~0ull;
    // The object's rectangle, once found (a RectTransform is never replaced again).
    mutable RectTransform* cachedRect_ = nullptr;
    std::uint64_t tintVersion_ = 0;
    std::uint64_t materialVersion_ = 0;
    Fade fade_;
    // Where the canvas draws it.
    UIDetail::DrawGroup* group_ = nullptr;
    int depth_ = -1;
    // Where the graphic stands in the update's rebuild, fade and layout-mark lists while queued.
    std::uint32_t rebuildSlot_ = 0;
    std::uint32_t fadeSlot_ = 0;
    std::uint32_t layoutMarkSlot_ = 0;
    // Last, next to the first members of a graphic kind: a setting tweened every frame reads and
    // writes them with its own, in as few cache lines as it can.
    bool verticesDirty_ = true;
    bool queuedForRebuild_ = false;
    bool queuedLayoutMark_ = false;
    bool queuedForFade_ = false;
};

} // namespace Engine
