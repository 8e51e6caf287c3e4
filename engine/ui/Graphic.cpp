// Graphics: colour, material, mesh building, tint fades and the canvas notifications.
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasBatch.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIResources.h"

#include <algorithm>
#include <limits>

namespace Engine {

// --- VertexHelper ---

UISubMesh& VertexHelper::Current() {
    // Adding geometry without BeginSubMesh still works: a sub-mesh with no texture set is made on
    // first use. The reference points into the vector, so a later BeginSubMesh may invalidate it.
    if (subMeshes_.empty())
        subMeshes_.emplace_back();
    return subMeshes_.back();
}

void VertexHelper::BeginSubMesh(std::shared_ptr<Texture> texture) {
    // A last sub-mesh that has no vertices yet is retargeted instead of being left behind empty. A
    // graphic that begins its own sub-mesh first thing thus replaces the one Rebuild opened with
    // the main texture.
    if (!subMeshes_.empty() && subMeshes_.back().vertices.empty()) {
        subMeshes_.back().texture = std::move(texture);
        return;
    }
    subMeshes_.emplace_back();
    subMeshes_.back().texture = std::move(texture);
}

int VertexHelper::CurrentVertexCount() const {
    return subMeshes_.empty() ? 0 : static_cast<int>(subMeshes_.back().vertices.size());
}

void VertexHelper::AddVert(Vector3 position, Color32 color, Vector2 uv) {
    Current().vertices.push_back({position, color, uv});
}

// The indices are stored as given, without a range check, and count from the current sub-mesh's
// first vertex. Callers that append to earlier geometry add CurrentVertexCount, taken before their
// first AddVert.
void VertexHelper::AddTriangle(int a, int b, int c) {
    auto& indices = Current().indices;
    indices.push_back(static_cast<std::uint32_t>(a));
    indices.push_back(static_cast<std::uint32_t>(b));
    indices.push_back(static_cast<std::uint32_t>(c));
}

void VertexHelper::AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color32 color) {
    const SpriteVertex corners[4] = {{{min.x, min.y, 0}, color, {uvMin.x, uvMin.y}},
                                     {{min.x, max.y, 0}, color, {uvMin.x, uvMax.y}},
                                     {{max.x, max.y, 0}, color, {uvMax.x, uvMax.y}},
                                     {{max.x, min.y, 0}, color, {uvMax.x, uvMin.y}}};
    AddQuad(corners);
}

void VertexHelper::AddQuad(const SpriteVertex (&corners)[4]) {
    UISubMesh& m = Current();
    // The base must be read before the insert, since it is the index the first new corner will
    // get. With 4 vertices already present the quad adds triangles 4, 5, 6 and 4, 6, 7, which
    // share the diagonal from bottom-left to top-right.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), std::begin(corners), std::end(corners));
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        m.indices.push_back(base + i);
}

void VertexHelper::Clear() {
    subMeshes_.clear();
}

int VertexHelper::TotalVertexCount() const {
    int n = 0;
    for (const auto& m : subMeshes_)
        n += static_cast<int>(m.vertices.size());
    return n;
}

// --- Graphic ---

Graphic::Graphic() = default;

Graphic::~Graphic() {
    auto& state = UIDetail::UpdateState::Get();
    // The update state was handed a raw pointer for each queue, and so was the draw group. Both
    // have to drop it here, or they would later reach a destroyed graphic.
    if (queuedForRebuild_ || queuedForFade_ || queuedLayoutMark_)
        state.Dequeue(this);
    if (group_)
        group_->RemoveGraphic(this);
}

void Graphic::SetColor(Engine::Color color) {
    if (color_ == color)
        return;
    color_ = color;
    SetVerticesDirty();
}

// Goes through SetColor, so a changed alpha rebuilds the mesh, because the colour is baked into
// the vertices. CrossFadeAlpha changes the tint instead and leaves the mesh alone.
void Graphic::SetAlpha(float alpha) {
    Engine::Color c = color_;
    c.a = alpha;
    SetColor(c);
}

void Graphic::SetMaterial(std::shared_ptr<Material> material) {
    if (material_ == material)
        return;
    material_ = std::move(material);
    SetMaterialDirty();
}

std::shared_ptr<Material> Graphic::MaterialForRendering() const {
    return material_ ? material_ : UIResources::DefaultMaterial();
}

std::shared_ptr<Texture> Graphic::MainTexture() const {
    return Texture2D::WhiteTexture();
}

bool Graphic::Raycast(Vector2, const Camera*) const {
    return true;
}

RectTransform* Graphic::GetRectTransform() const {
    // Looked up lazily and kept only once found, so a call made before the object has its
    // rectangle returns null and the next call tries again.
    if (!cachedRect_ && GetGameObject())
        cachedRect_ = GetGameObject()->GetRectTransform();
    return cachedRect_;
}

Canvas* Graphic::GetCanvas() const {
    return UIDetail::FindCanvas(GetGameObject());
}

void Graphic::QueueRebuild() {
    // An inactive graphic keeps verticesDirty_ set but is not queued; OnEnable queues it when it
    // comes back. The flag set below stops SetVerticesDirty from queueing the same graphic twice.
    if (!IsActiveAndEnabled())
        return;
    queuedForRebuild_ = true;
    UIDetail::UpdateState::Get().QueueRebuild(this);
}

void Graphic::SetMaterialDirty() {
    ++materialVersion_;
    // The batches split by material: rebuilding the mesh makes them look again.
    SetVerticesDirty();
}

void Graphic::QueueLayoutMark() {
    if (!IsActiveAndEnabled())
        return;
    queuedLayoutMark_ = true;
    UIDetail::UpdateState::Get().QueueLayoutMark(this);
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetMaterialDirty();
}

void Graphic::Rebuild() {
    if (!verticesDirty_)
        return;
    // Cleared before the mesh is filled, so a SetVerticesDirty made from OnPopulateMesh or a
    // modifier is not lost when this build ends.
    verticesDirty_ = false;
    if (const RectTransform* rt = GetRectTransform()) {
        // The rectangle and its version are recorded together, as RebuildIfRectShifted compares
        // against both to decide whether this mesh still fits.
        builtRect_ = rt->GetRect();
        builtRectVersion_ = rt->RectVersion();
    }
    VertexHelper helper;
    helper.BeginSubMesh(MainTexture());
    OnPopulateMesh(helper);
    if (GetGameObject()) {
        // Modifiers run in component order, each on the mesh the previous one left. A modifier
        // that is also a Behaviour is skipped while disabled; one that is not a Behaviour has no
        // such switch and runs unless it is about to be destroyed.
        for (const auto& c : GetGameObject()->Components()) {
            auto* modifier = UIDetail::As<IMeshModifier>(c.get());
            auto* behaviour = UIDetail::As<Behaviour>(c.get());
            if (modifier && (!behaviour || behaviour->IsActiveAndEnabled()) && !c->IsDestroyPending())
                modifier->ModifyMesh(helper);
        }
    }
    mesh_ = std::move(helper.SubMeshes());
    // Sub-meshes without triangles draw nothing, so they go before the bounds are worked out.
    std::erase_if(mesh_, [](const UISubMesh& m) { return m.indices.empty(); });
    for (UISubMesh& m : mesh_) {
        // Starting from an inverted box lets the first vertex set both corners. The bounds come
        // after the modifiers, so geometry they added, such as a shadow's offset copy, is
        // included.
        Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        Vector2 hi{-lo.x, -lo.y};
        for (const SpriteVertex& v : m.vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
        }
        m.boundsMin = lo;
        m.boundsMax = hi;
    }
    ++meshVersion_;
    if (group_)
        group_->MarkContentDirty();
    OnMeshRebuilt();
}

bool Graphic::RebuildIfRectShifted() {
    const RectTransform* rt = GetRectTransform();
    if (!rt || rt->RectVersion() == builtRectVersion_)
        return false;
    // The version is stored even when the rectangle proves equal, so a change that left the
    // rectangle alone costs one comparison and not one on each later call.
    builtRectVersion_ = rt->RectVersion();
    if (rt->GetRect() == builtRect_)
        return false;
    verticesDirty_ = true;
    Rebuild();
    return true;
}

void Graphic::OnPopulateMesh(VertexHelper& mesh) {
    const RectTransform* rt = GetRectTransform();
    if (!rt)
        return;
    const Rect r = rt->GetRect();
    mesh.AddQuad({r.XMin(), r.YMin()}, {r.XMax(), r.YMax()}, {0, 0}, {1, 1}, VertexColor());
}

void Graphic::SetTintColor(Engine::Color tint) {
    // Setting the tint directly cancels a running fade, even when the colour is unchanged;
    // otherwise the next AdvanceFade would overwrite the value.
    fade_.active = false;
    if (tint_ == tint)
        return;
    tint_ = tint;
    ++tintVersion_;
    if (group_)
        group_->MarkContentDirty();
}

void Graphic::CrossFadeColor(Engine::Color target, float duration, bool ignoreTimeScale, bool useAlpha,
                             bool useRgb) {
    if (!useRgb && !useAlpha)
        return;
    // Channels that are not selected keep the present tint as their target. With a tint of (1, 1,
    // 1, 0.5) and an RGB fade to red, the target is (1, 0, 0, 0.5).
    Engine::Color to = tint_;
    if (useRgb) {
        to.r = target.r;
        to.g = target.g;
        to.b = target.b;
    }
    if (useAlpha)
        to.a = target.a;
    // Besides applying the colour at once, this keeps zero durations out of fade_, which
    // AdvanceFade relies on when it divides by the duration.
    if (duration <= 0 || !IsActiveAndEnabled()) {
        SetTintColor(to);
        return;
    }
    if (to == tint_) {
        fade_.active = false;
        return;
    }
    // A new fade starts from the tint as it is now, so interrupting one halfway causes no jump.
    // The graphic may still be queued from the earlier fade, in which case only the data is
    // replaced.
    fade_ = Fade{true, ignoreTimeScale, useRgb, useAlpha, 0, duration, tint_, to};
    if (!queuedForFade_) {
        queuedForFade_ = true;
        UIDetail::UpdateState::Get().QueueFade(this);
    }
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor(Engine::Color(1, 1, 1, alpha), duration, ignoreTimeScale, true, false);
}

void Graphic::AdvanceFade(float scaledDelta, float unscaledDelta) {
    if (!fade_.active)
        return;
    fade_.elapsed += fade_.ignoreTimeScale ? unscaledDelta : scaledDelta;
    const float t = Mathf::Clamp01(fade_.elapsed / fade_.duration);
    const Engine::Color c = Engine::Color::Lerp(fade_.from, fade_.to, t);
    // The tint version and the group are touched only when the colour really moved, so a frame
    // with a zero delta marks nothing. The mesh is not rebuilt in either case.
    if (c != tint_) {
        tint_ = c;
        ++tintVersion_;
        if (group_)
            group_->MarkContentDirty();
    }
    if (t >= 1)
        fade_.active = false;
}

void Graphic::ApplyOwnMaterialState(Material&) const {}

void Graphic::SetMaterialModifier(IMaterialModifier* modifier) {
    if (materialModifier_ == modifier)
        return;
    materialModifier_ = modifier;
    SetMaterialDirty();
}

void Graphic::WriteOwnMaterialState(Material& drawMaterial) const {
    // The graphic writes first and the modifier second, so the modifier wins where both set the
    // same property.
    ApplyOwnMaterialState(drawMaterial);
    if (materialModifier_)
        materialModifier_->ModifyMaterial(drawMaterial);
}

void Graphic::NotifyCanvas() const {
    UIDetail::NotifyHierarchyChanged(GetGameObject());
}

void Graphic::OnEnable() {
    UIDetail::UpdateState::Get().Install();
    verticesDirty_ = false; // so that SetVerticesDirty queues it
    SetVerticesDirty();
    // A fade still active from before the graphic was disabled goes back on the queue here and
    // resumes from its elapsed time.
    if (fade_.active && !queuedForFade_) {
        queuedForFade_ = true;
        UIDetail::UpdateState::Get().QueueFade(this);
    }
    SetLayoutDirty();
    NotifyCanvas();
}

void Graphic::OnDisable() {
    if (group_) {
        group_->RemoveGraphic(this);
        group_ = nullptr;
    }
    depth_ = -1;
    // Goes straight to the layout rebuilder, because QueueLayoutMark turns away graphics that are
    // not active and enabled. A rectangle without a parent is left out.
    if (GetRectTransform() && GetRectTransform()->Parent())
        LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void Graphic::OnDestroy() {
    if (group_) {
        group_->RemoveGraphic(this);
        group_ = nullptr;
    }
}

void Graphic::OnRectTransformDimensionsChange() {
    if (IsActiveAndEnabled())
        SetVerticesDirty();
}

void Graphic::OnTransformParentChanged() {
    if (!IsActiveAndEnabled())
        return;
    // The new parent may belong to another canvas, so the graphic leaves its old group before the
    // hierarchy notification goes out.
    if (group_) {
        group_->RemoveGraphic(this);
        group_ = nullptr;
    }
    SetAllDirty();
    NotifyCanvas();
}

} // namespace Engine
