// Draw groups, the renderer that hands their batches to the render pipeline, and the frame's UI update.
#include "engine/ui/CanvasBatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine::UIDetail {

// Hands a draw group's parts to the cameras that draw it.
class BatchRenderer final : public Renderer {
public:
    // Cleared by ReleaseBatchObject when the group goes away. The methods below test it, so a
    // renderer that outlives its group draws nothing.
    DrawGroup* group = nullptr;

    Bounds WorldBounds() const override { return group ? group->WorldBounds() : Bounds{}; }

    void CollectDrawItems(DrawItemSink& sink, const RenderContext& context) override {
        if (!group)
            return;
        // A null draw camera lets any camera through, which is how world space canvases reach all
        // of them. The part index given to the sink is what WriteGeometry gets back.
        const Camera* camera = group->DrawCamera();
        if (camera && context.camera != camera)
            return;
        for (int i = 0; i < group->PartCount(); ++i) {
            const DrawGroup::Part& p = group->PartAt(i);
            const Texture* texture = p.texture ? p.texture.get() : Texture2D::WhiteTexture().get();
            sink.Add(i, group->DrawMaterial(i), texture);
        }
    }

    void WriteGeometry(int part, GeometryWriter& out, const RenderContext&) override {
        if (!group || part < 0 || part >= group->PartCount())
            return;
        const DrawGroup::Part& p = group->PartAt(part);
        // Indices already count from the part's own first vertex, so both arrays are copied
        // unchanged.
        auto block = out.Allocate(static_cast<int>(p.vertices.size()), static_cast<int>(p.indices.size()));
        std::memcpy(block.vertices, p.vertices.data(), p.vertices.size() * sizeof(SpriteVertex));
        std::memcpy(block.indices, p.indices.data(), p.indices.size() * sizeof(std::uint32_t));
    }
};

namespace {

// Scales 0-255 channels by a float colour. The clamp comes before the narrowing, so 200 * 1.5 =
// 300 becomes 255 and doesn't wrap around.
Color32 Multiply(Color32 c, const Color& m) {
    auto q = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
    return {q(c.r * m.r), q(c.g * m.g), q(c.b * m.b), q(c.a * m.a)};
}

// Copies a material's shader and values into another.
void CopyMaterial(const Material& from, Material& to) {
    // Set only when it differs, and before the values, which belong to the new shader.
    if (to.GetShader() != from.GetShader())
        to.SetShader(from.GetShader());
    for (const MaterialValue& v : from.Values()) {
        switch (v.type) {
        case ShaderPropertyType::Float:
            to.SetFloat(v.id, v.vector.x);
            break;
        case ShaderPropertyType::Int:
            // Int values travel in the float vector's x, hence the cast back.
            to.SetInt(v.id, static_cast<int>(v.vector.x));
            break;
        case ShaderPropertyType::Vector:
            to.SetVector(v.id, v.vector);
            break;
        case ShaderPropertyType::Matrix:
            to.SetMatrix(Shader::PropertyName(v.id), v.matrix);
            break;
        case ShaderPropertyType::Texture:
            to.SetTexture(v.id, v.texture);
            break;
        }
    }
}

struct PropertyIds {
    int worldToCanvas = Shader::PropertyToID("_WorldToCanvas");
    int clipRect = Shader::PropertyToID("_ClipRect");
    int clipSoftness = Shader::PropertyToID("_ClipSoftness");
    int useClip = Shader::PropertyToID("_UseClip");
};
// The names are looked up once, on first use, and the ids are kept for the life of the process.
const PropertyIds& Ids() {
    static const PropertyIds ids;
    return ids;
}

// Counts the ancestors: 0 for an object without a parent, 1 for its child.
int HierarchyDepth(const Transform* t) {
    int depth = 0;
    for (t = t->Parent(); t; t = t->Parent())
        ++depth;
    return depth;
}

} // namespace

// --- DrawGroup ---

DrawGroup::DrawGroup(Canvas& canvas) : canvas_(canvas) {
    UpdateState::Get().AddGroup(this);
}

// Graphics are released only if they still point here, since another group may have claimed them
// in the meantime. Without this they would keep a pointer to a dead group.
DrawGroup::~DrawGroup() {
    UpdateState::Get().RemoveGroup(this);
    for (Graphic* g : graphicOrder_) {
        if (g && g->group_ == this) {
            g->group_ = nullptr;
            g->depth_ = -1;
        }
    }
    ReleaseBatchObject();
}

// renderer_ is a plain pointer that is valid only while the batch object lives, so that is tested
// first. The renderer's link is cut before Destroy is called, and the members are reset so that a
// later EnsureBatchObject can start again.
void DrawGroup::ReleaseBatchObject() {
    if (renderer_ && batchObject_.IsAlive())
        renderer_->group = nullptr;
    if (GameObject* go = batchObject_.Get())
        Object::Destroy(go);
    batchObject_.Reset();
    renderer_ = nullptr;
}

// Empties the graphic's places in the lists without moving the others, because depth_ is an index
// into them: taking out the second of three leaves the third at depth 2. The next gathering closes
// the holes.
void DrawGroup::RemoveGraphic(Graphic* graphic) {
    const int i = graphic->depth_;
    if (i >= 0 && i < static_cast<int>(infos_.size()) &&
        infos_[static_cast<std::size_t>(i)].graphic == graphic) {
        infos_[static_cast<std::size_t>(i)].graphic = nullptr;
        graphicOrder_[static_cast<std::size_t>(i)] = nullptr;
        // The entries of one graphic stand together, starting at infoFirstEntry_, so the loop ends
        // at the first entry of another one. The size test covers infos that have not been
        // partitioned yet.
        if (static_cast<std::size_t>(i) < infoFirstEntry_.size())
            for (std::size_t k = static_cast<std::size_t>(infoFirstEntry_[static_cast<std::size_t>(i)]);
                 k < entries_.size() && entries_[k].info == i; ++k)
                entries_[k].graphic = nullptr;
    } else {
        // Not where it should be: forget it wherever it is.
        std::replace(graphicOrder_.begin(), graphicOrder_.end(), graphic, static_cast<Graphic*>(nullptr));
        for (GraphicInfo& info : infos_)
            if (info.graphic == graphic)
                info.graphic = nullptr;
        for (Entry& e : entries_)
            if (e.graphic == graphic)
                e.graphic = nullptr;
    }
    graphic->depth_ = -1;
    hierarchyDirty_ = true;
}

// Null stands for no single camera: world space, or an overlay whose camera does not exist.
const Camera* DrawGroup::DrawCamera() const {
    switch (canvas_.EffectiveRenderMode()) {
    case CanvasRenderMode::ScreenSpaceOverlay:
        return UpdateState::Get().OverlayCamera();
    case CanvasRenderMode::ScreenSpaceCamera:
        return canvas_.RootCanvas()->WorldCamera();
    case CanvasRenderMode::WorldSpace:
        return nullptr;
    }
    return nullptr;
}

// Null past the end of the list; a negative index becomes a huge one in the cast and gets null as
// well.
const Material* DrawGroup::DrawMaterial(int index) const {
    return static_cast<std::size_t>(index) < drawMaterials_.size()
               ? drawMaterials_[static_cast<std::size_t>(index)].get()
               : nullptr;
}

// Built from the root's rectangle and not this canvas's own, so that groups under one root share a
// centre and differ only by their rank. Rank 3 moves the centre 0.03 units towards the camera;
// without a single draw camera no shift is made.
Bounds DrawGroup::WorldBounds() const {
    const RectTransform* rt = canvas_.RootCanvas()->GetGameObject()->GetRectTransform();
    if (!rt)
        return {};
    Bounds b(rt->Position(), Vector3::Zero());
    for (const Vector3& c : rt->GetWorldCorners())
        b.Encapsulate(c);
    // A flat rectangle facing along z has no depth, so the box is given at least one unit each
    // way.
    b.extents.z = std::max(b.extents.z, 1.0f);
    // Groups with equal sorting values draw in rank order: each rank sits a little nearer the
    // camera, and equal sorting values draw far to near.
    if (const Camera* camera = DrawCamera())
        b.center = b.center - camera->GetTransform()->Forward() * (static_cast<float>(rank_) * 0.01f);
    return b;
}

// Without a graphics device no object is made, though the batches are still assembled. Update
// calls this each time, so the object appears once there is a device, and is made again if
// something destroyed it.
void DrawGroup::EnsureBatchObject() {
    if (batchObject_.IsAlive() || !GraphicsDevice::Current())
        return;
    GameObject* go = GameObject::Create("Canvas Batches (" + canvas_.Name() + ")");
    GameObject::DontDestroyOnLoad(go);
    renderer_ = go->AddComponent<BatchRenderer>();
    renderer_->group = this;
    batchObject_ = go;
}

// Copied at each update, which is why changing a sorting value or the object's layer needs no
// dirty mark.
void DrawGroup::SyncBatchObject() {
    if (!renderer_ || !batchObject_.IsAlive())
        return;
    renderer_->SetSortingLayerID(canvas_.SortingLayerID());
    renderer_->SetSortingOrder(canvas_.SortingOrder());
    const int layer = canvas_.EffectiveRenderMode() == CanvasRenderMode::ScreenSpaceOverlay
                          ? Canvas::OverlayLayer
                          : canvas_.GetGameObject()->Layer();
    batchObject_->SetLayer(layer);
}

// Update compares this with the value stored by the last Walk to notice moved, added or switched
// objects that nobody reported. Components are not hashed: adding or disabling one has to mark the
// group dirty by another way.
std::uint64_t DrawGroup::HierarchySignature() const {
    // FNV-1a over the subtree's transforms, activity and child counts, depth first.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    // Scratch memory kept between calls, since this can run at each update; the cast allows its
    // reuse from a const method and changes nothing a caller can see.
    auto& stack = const_cast<std::vector<Transform*>&>(walkStack_);
    stack.clear();
    stack.push_back(canvas_.GetTransform());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        const GameObject* go = t->GetGameObject();
        mix(reinterpret_cast<std::uintptr_t>(t));
        mix(go->ActiveInHierarchy() && !go->IsDestroyPending() ? 1 : 2);
        mix(t->Children().size());
        // Children of an inactive object are not drawn, so changes below it don't matter until it
        // is active again.
        if (!go->ActiveInHierarchy())
            continue;
        // Pushed in reverse so that the first child is popped first. The hash depends on order, so
        // swapping two siblings changes it.
        for (auto it = t->Children().rbegin(); it != t->Children().rend(); ++it)
            stack.push_back(*it);
    }
    return h;
}

// Parent is the index of the enclosing clip, or -1. New clips are added after their parents, an
// order UpdateClips relies on, and start as changed so that the first update applies them.
int DrawGroup::PushClip(int parent, const RectMask* mask) {
    clips_.push_back({parent, mask, {}, {}, false, true});
    return static_cast<int>(clips_.size()) - 1;
}

// Gathers the graphics in draw order with their inherited alpha and clip. The old ones are
// released first, so a graphic that is not found again ends up with no group and depth -1.
void DrawGroup::Walk(UIUpdateStats& stats) {
    ++stats.hierarchyWalks;
    for (Graphic* g : graphicOrder_) {
        if (g && g->group_ == this) {
            g->group_ = nullptr;
            g->depth_ = -1;
        }
    }
    clips_.clear();
    infos_.clear();
    graphicOrder_.clear();
    float alpha = 1;
    int clip = -1;
    if (!canvas_.IsRootCanvas()) {
        // What the ancestors up to the root canvas give a nested canvas's subtree.
        std::vector<Transform*> chain;
        // The chain is collected from the parent up to the root and then read backwards, so that
        // outer masks are pushed before the inner ones that refer to them.
        const Transform* rootTransform = canvas_.RootCanvas()->GetTransform();
        for (Transform* t = canvas_.GetTransform()->Parent(); t; t = t->Parent()) {
            chain.push_back(t);
            if (t == rootTransform)
                break;
        }
        alpha = CanvasGroup::EffectiveAlpha(canvas_.GetTransform()->Parent()->GetGameObject());
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            for (const auto& c : (*it)->GetGameObject()->Components())
                if (auto* m = As<const RectMask>(c.get()); m && m->IsActiveAndEnabled())
                    clip = PushClip(clip, m);
    }
    WalkNode(canvas_.GetTransform(), alpha, clip, true);
    // Taken after the walk, as the state later updates compare against.
    signature_ = HierarchySignature();
    hierarchyDirty_ = false;
    // The entries still describe the old list, and their info indices no longer fit the new one.
    partitionDirty_ = true;
}

// Visits an object before its children and siblings in order. Alpha and clip are passed by value,
// so what one branch adds does not reach its siblings.
void DrawGroup::WalkNode(Transform* t, float alpha, int clip, bool isRoot) {
    GameObject* go = t->GetGameObject();
    if (!go->ActiveInHierarchy() || go->IsDestroyPending())
        return;
    const auto& components = go->Components();
    // The group's own canvas is exempt: it may override sorting itself, and the test would then
    // end the walk before it began.
    if (!isRoot) {
        for (const auto& c : components)
            if (auto* nested = As<const Canvas>(c.get());
                nested && nested->IsActiveAndEnabled() && nested->OverrideSorting())
                return; // drawn by its own group
    }
    const RectMask* mask = nullptr;
    const std::size_t firstGraphic = infos_.size();
    for (const auto& c : components) {
        if (c->IsDestroyPending())
            continue;
        if (auto* g = As<const CanvasGroup>(c.get()); g && g->IsActiveAndEnabled()) {
            // A group of 0.5 under another of 0.5 gives 0.25; if the inner one ignores its
            // parents, it stays at 0.5.
            alpha = g->IgnoreParentGroups() ? g->Alpha() : alpha * g->Alpha();
        } else if (auto* m = As<const RectMask>(c.get()); m && m->IsActiveAndEnabled()) {
            mask = m;
        } else if (auto* graphic = As<Graphic>(c.get()); graphic && graphic->IsActiveAndEnabled()) {
            // The clip is the inherited one: a mask on this same object does not cut the object's
            // own graphics. The alpha of 1 is a placeholder, filled in below.
            infos_.push_back({graphic, 1, clip});
        }
    }
    // Groups count for every graphic of the object, whatever the component order.
    for (std::size_t i = firstGraphic; i < infos_.size(); ++i) {
        GraphicInfo& info = infos_[i];
        info.alpha = alpha;
        info.graphic->group_ = this;
        // The depth is the index in both infos_ and graphicOrder_, which RemoveGraphic uses to
        // find the graphic without a search.
        info.graphic->depth_ = static_cast<int>(i);
        graphicOrder_.push_back(info.graphic);
    }
    // Only the children get the object's own mask.
    const int childClip = mask ? PushClip(clip, mask) : clip;
    for (Transform* child : t->Children())
        WalkNode(child, alpha, childClip, false);
}

// Cuts each clip to its parent, whose rectangle is already up to date because parents stand first.
// A child spanning x 50 to 150 in a parent spanning 0 to 100 becomes 50 to 100.
bool DrawGroup::UpdateClips() {
    bool any = false;
    for (Clip& clip : clips_) {
        Rect r = clip.mask->CanvasRect();
        const Vector2 s = clip.mask->Softness();
        // One softness per side: left, bottom, right, top. Where the parent's edge is the tighter
        // one, its softness comes along with it, so an edge fades as the mask that set it asks.
        Vector4 soft{s.x, s.y, s.x, s.y};
        if (clip.parent >= 0) {
            const Clip& p = clips_[static_cast<std::size_t>(clip.parent)];
            float x0 = r.XMin(), y0 = r.YMin(), x1 = r.XMax(), y1 = r.YMax();
            if (p.rect.XMin() > x0) {
                x0 = p.rect.XMin();
                soft.x = p.softness.x;
            }
            if (p.rect.YMin() > y0) {
                y0 = p.rect.YMin();
                soft.y = p.softness.y;
            }
            if (p.rect.XMax() < x1) {
                x1 = p.rect.XMax();
                soft.z = p.softness.z;
            }
            if (p.rect.YMax() < y1) {
                y1 = p.rect.YMax();
                soft.w = p.softness.w;
            }
            // Masks that don't overlap would give a negative size; it is held at zero and the clip
            // counts as empty.
            r = {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
        }
        const bool empty = r.width <= 0 || r.height <= 0;
        // Joined with the earlier flag and not overwritten: a new clip must stay marked until
        // Update clears the flags at its end.
        clip.changed = clip.changed || r != clip.rect || !(soft == clip.softness) || empty != clip.empty;
        clip.rect = r;
        clip.softness = soft;
        clip.empty = empty;
        any = any || clip.changed;
    }
    return any;
}

// Tells whether an entry can be left out of the batches: invisible by group alpha, without
// indices, or outside its clip. The tint is not considered, so a graphic faded out by its tint
// stays in its batch and can fade back by a rewrite.
bool DrawGroup::Culled(const Entry& e) const {
    const GraphicInfo& info = infos_[static_cast<std::size_t>(e.info)];
    if (info.alpha <= 0)
        return true;
    const UISubMesh& m = e.graphic->mesh_[static_cast<std::size_t>(e.subMesh)];
    if (m.indices.empty())
        return true;
    if (info.clip < 0)
        return false;
    const Clip& clip = clips_[static_cast<std::size_t>(info.clip)];
    if (clip.empty)
        return true;
    // The clip rectangles are in the root canvas's space, so the mesh bounds are brought there
    // before the comparison.
    const Matrix4x4 toCanvas = worldToCanvas_ * e.graphic->GetTransform()->LocalToWorldMatrix();
    // Starts inside out, so that the first corner sets both ends. For a rotated graphic the box
    // around the corners is larger than the shape: it may be kept although hidden, but it is not
    // dropped while it shows.
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vector3 c : {Vector3(m.boundsMin.x, m.boundsMin.y), Vector3(m.boundsMin.x, m.boundsMax.y),
                            Vector3(m.boundsMax.x, m.boundsMax.y), Vector3(m.boundsMax.x, m.boundsMin.y)}) {
        const Vector3 p = toCanvas.MultiplyPoint3x4(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Bounds that only touch the clip's edge count as outside.
    return hi.x <= clip.rect.XMin() || lo.x >= clip.rect.XMax() || hi.y <= clip.rect.YMin() ||
           lo.y >= clip.rect.YMax();
}

// Writes one entry into the place already set aside for it in its part; part, offsets and room
// must be set before. Positions go to world space, so graphics with different transforms can share
// a batch.
void DrawGroup::WriteEntry(const Entry& e, bool indices) {
    Part& p = parts_[static_cast<std::size_t>(e.part)];
    const Graphic& g = *e.graphic;
    const UISubMesh& m = g.mesh_[static_cast<std::size_t>(e.subMesh)];
    const Matrix4x4& world = g.GetTransform()->LocalToWorldMatrix();
    Color mul = g.tint_;
    mul.a *= infos_[static_cast<std::size_t>(e.info)].alpha;
    // White leaves colours as they are, so the multiplication per vertex can be skipped.
    const bool plain = mul == Color::White();
    SpriteVertex* out = p.vertices.data() + e.vertexOffset;
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
        SpriteVertex v = m.vertices[i];
        v.position = world.MultiplyPoint3x4(v.position);
        if (!plain)
            v.color = Multiply(v.color, mul);
        out[i] = v;
    }
    // Mesh indices start at 0 for each mesh and are shifted to the entry's place in the part: 0,
    // 1, 2 at vertex offset 40 become 40, 41, 42. They don't depend on transform or colour, so a
    // mere move leaves them alone.
    if (indices)
        for (std::size_t i = 0; i < m.indices.size(); ++i)
            p.indices[e.indexOffset + i] = m.indices[i] + e.vertexOffset;
}

void DrawGroup::Splice(std::size_t index) {
    // The entry's mesh changed size: its part makes room in place, and the entries after it in
    // the part move along, so nothing else is transformed again.
    Entry& e = entries_[index];
    Part& p = parts_[static_cast<std::size_t>(e.part)];
    const UISubMesh& m = e.graphic->mesh_[static_cast<std::size_t>(e.subMesh)];
    const auto newVertices = static_cast<std::uint32_t>(m.vertices.size());
    const auto newIndices = static_cast<std::uint32_t>(m.indices.size());
    const auto vertexEnd = p.vertices.begin() + e.vertexOffset;
    // Room is added or taken at the end of the entry's own range. Growing from 8 to 12 vertices
    // inserts 4 blank ones after the eighth, which WriteEntry fills at the end.
    if (newVertices > e.vertexCount)
        p.vertices.insert(vertexEnd + e.vertexCount, newVertices - e.vertexCount, SpriteVertex{});
    else
        p.vertices.erase(vertexEnd + newVertices, vertexEnd + e.vertexCount);
    const auto indexEnd = p.indices.begin() + e.indexOffset;
    if (newIndices > e.indexCount)
        p.indices.insert(indexEnd + e.indexCount, newIndices - e.indexCount, 0u);
    else
        p.indices.erase(indexEnd + newIndices, indexEnd + e.indexCount);
    // Signed, since the mesh may have shrunk.
    const std::int64_t dv = static_cast<std::int64_t>(newVertices) - e.vertexCount;
    const std::int64_t di = static_cast<std::int64_t>(newIndices) - e.indexCount;
    for (std::size_t j = index + 1; j < entries_.size(); ++j) {
        // Entries stand in part order, so the first one of another part ends the loop. Culled ones
        // hold no part and are passed over, as they can stand between two entries of the same
        // part.
        Entry& o = entries_[j];
        if (o.culled)
            continue;
        if (o.part != e.part)
            break;
        o.vertexOffset = static_cast<std::uint32_t>(o.vertexOffset + dv);
        o.indexOffset = static_cast<std::uint32_t>(o.indexOffset + di);
        // The indices have already moved in the vector, so the loop uses the new offset. With 4
        // more vertices ahead of it, an index of 40 becomes 44.
        for (std::uint32_t i = o.indexOffset; i < o.indexOffset + o.indexCount; ++i)
            p.indices[i] = static_cast<std::uint32_t>(p.indices[i] + dv);
    }
    // The counts must match the new mesh, or the next change would be measured against the old
    // size.
    e.vertexCount = newVertices;
    e.indexCount = newIndices;
    WriteEntry(e, true);
}

// Assembles the batches anew from the gathered graphics: first an entry for each submesh, then
// runs of compatible entries joined into parts.
void DrawGroup::Partition(UIUpdateStats& stats) {
    ++stats.partitions;
    entries_.clear();
    infoFirstEntry_.assign(infos_.size(), 0);
    for (std::size_t i = 0; i < infos_.size(); ++i) {
        infoFirstEntry_[i] = static_cast<int>(entries_.size());
        Graphic* g = infos_[i].graphic;
        if (!g)
            continue;
        // Remembered so that Update can notice a mesh gaining submeshes, for which no entry
        // exists.
        infos_[i].subMeshes = g->mesh_.size();
        for (std::size_t s = 0; s < g->mesh_.size(); ++s) {
            const Transform* t = g->GetTransform();
            // The versions record what the written vertices will be based on; Update rewrites an
            // entry when one of them differs.
            Entry e{g,
                    t,
                    static_cast<int>(i),
                    static_cast<int>(s),
                    t->Version(),
                    g->meshVersion_,
                    g->tintVersion_,
                    -1,
                    0,
                    0,
                    0,
                    0,
                    false};
            // Culled entries are kept in the list too: Update needs them to see when a graphic
            // comes back into view.
            e.culled = Culled(e);
            entries_.push_back(e);
        }
    }
    // Parts keep their vectors' memory from one assembly to the next.
    std::size_t count = 0;
    for (Entry& e : entries_) {
        if (e.culled)
            continue;
        const Graphic& g = *e.graphic;
        const UISubMesh& m = g.mesh_[static_cast<std::size_t>(e.subMesh)];
        std::shared_ptr<Material> source = g.MaterialForRendering();
        const int clip = infos_[static_cast<std::size_t>(e.info)].clip;
        // A graphic that writes its own material state gets a part of its own, since those values
        // would apply to everything else in the batch.
        const Graphic* owner = g.DrawsOwnMaterialState() ? &g : nullptr;
        Part* part = count > 0 ? &parts_[count - 1] : nullptr;
        // Only the last part is a candidate. Joining an earlier one would draw the graphic below
        // what lies between, so materials A, B, A make three parts.
        const bool same = part && !owner && !part->owner && part->source == source &&
                          part->texture == m.texture && part->clip == clip;
        if (!same) {
            if (count == parts_.size())
                parts_.emplace_back();
            part = &parts_[count++];
            part->source = std::move(source);
            part->texture = m.texture;
            part->clip = clip;
            part->owner = owner;
            part->vertices.clear();
            part->indices.clear();
        }
        e.part = static_cast<int>(count - 1);
        // The offsets are the sizes before growing; the room must exist before WriteEntry fills
        // it.
        e.vertexOffset = static_cast<std::uint32_t>(part->vertices.size());
        e.vertexCount = static_cast<std::uint32_t>(m.vertices.size());
        e.indexOffset = static_cast<std::uint32_t>(part->indices.size());
        e.indexCount = static_cast<std::uint32_t>(m.indices.size());
        part->vertices.resize(part->vertices.size() + m.vertices.size());
        part->indices.resize(part->indices.size() + m.indices.size());
        WriteEntry(e, true);
    }
    // Drops parts left over from a larger assembly, and with them their hold on materials and
    // textures.
    parts_.resize(count);
    partitionDirty_ = false;
    ConfigureDrawMaterials();
}

void DrawGroup::ConfigureDrawMaterials() {
    // Draw materials are made in part order so that their ids rise with it; a part whose source
    // changed gets a new one, and so do all parts after it.
    std::size_t keep = 0;
    // Counts the leading parts whose source is unchanged. Going from sources 5, 7, 9 to 5, 8, 9
    // keeps one draw material and makes two new ones.
    while (keep < parts_.size() && keep < drawMaterials_.size() &&
           drawSourceIds_[keep] == parts_[keep].source->InstanceId())
        ++keep;
    drawMaterials_.resize(keep);
    drawSourceIds_.resize(keep);
    drawSourceVersions_.resize(keep);
    const PropertyIds& ids = Ids();
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const Part& p = parts_[i];
        if (i >= drawMaterials_.size()) {
            // A copy for each part, because the clip values below differ between parts and must
            // not end up in the shared source material.
            auto m = std::make_shared<Material>(*p.source);
            m->SetName(p.source->Name() + " (canvas)");
            drawMaterials_.push_back(std::move(m));
            drawSourceIds_.push_back(p.source->InstanceId());
            drawSourceVersions_.push_back(p.source->Version());
        } else if (drawSourceVersions_[i] != p.source->Version()) {
            // Updated in place, so the material keeps its id and with it its place in the draw
            // order.
            CopyMaterial(*p.source, *drawMaterials_[i]);
            drawSourceVersions_[i] = p.source->Version();
        }
        Material& m = *drawMaterials_[i];
        // Written again after the copy, which may have brought other values from the source.
        m.SetRenderQueue(RenderQueue::Transparent);
        m.SetMatrix("_WorldToCanvas", worldToCanvas_);
        if (p.clip >= 0) {
            const Clip& c = clips_[static_cast<std::size_t>(p.clip)];
            m.SetFloat(ids.useClip, 1);
            m.SetVector(ids.clipRect, {c.rect.XMin(), c.rect.YMin(), c.rect.XMax(), c.rect.YMax()});
            m.SetVector(ids.clipSoftness, c.softness);
        } else {
            // Must be written even when there is no clip: a kept material may have served a
            // clipped part before.
            m.SetFloat(ids.useClip, 0);
        }
    }
}

// Does the least work that brings the batches up to date: gathers again if the hierarchy changed,
// assembles again if the set of drawn things changed, and otherwise rewrites single entries. The
// order matters, as each step uses the results of the ones before.
void DrawGroup::Update(UIUpdateStats& stats) {
    EnsureBatchObject();
    SyncBatchObject();
    const Transform* rootTransform = canvas_.RootCanvas()->GetTransform();
    // Comes before clipping and culling, which compare in canvas space.
    if (rootTransform->Version() != canvasTransformVersion_) {
        worldToCanvas_ = rootTransform->WorldToLocalMatrix();
        canvasTransformVersion_ = rootTransform->Version();
        canvasMoved_ = true;
    }
    // The hash is skipped when the group is already dirty, as Walk computes it afresh.
    if (!hierarchyDirty_ && HierarchySignature() != signature_)
        hierarchyDirty_ = true;
    if (hierarchyDirty_)
        Walk(stats);
    const bool clipsChanged = UpdateClips();

    // A rectangle can shift about its pivot without moving its transform or changing its size.
    for (const GraphicInfo& info : infos_)
        if (info.graphic && info.graphic->RebuildIfRectShifted())
            ++stats.graphicsRebuilt;
    // Nothing moved and no graphic changed: the batches stand.
    const bool anyMoved = Transform::GlobalVersion() != globalVersion_;
    // The global value only tells that some transform somewhere changed; the loop below compares
    // each entry's own version to find which.
    globalVersion_ = Transform::GlobalVersion();
    if (!partitionDirty_ && (contentDirty_ || anyMoved || clipsChanged)) {
        // Checked apart from the entries, because a submesh that was added has no entry to reveal
        // it.
        for (const GraphicInfo& info : infos_)
            if (info.graphic && info.graphic->mesh_.size() != info.subMeshes) {
                partitionDirty_ = true;
                break;
            }
    }
    if (!partitionDirty_ && (contentDirty_ || anyMoved || clipsChanged)) {
        for (std::size_t k = 0; k < entries_.size(); ++k) {
            Entry& e = entries_[k];
            Graphic* g = e.graphic;
            // The graphic was removed, or its mesh has fewer submeshes than when the entry was
            // made.
            if (!g || static_cast<std::size_t>(e.subMesh) >= g->mesh_.size()) {
                partitionDirty_ = true;
                break;
            }
            const std::uint64_t version = e.transform->Version();
            const bool moved = version != e.transformVersion;
            const bool meshChanged = g->meshVersion_ != e.meshVersion;
            const bool tinted = g->tintVersion_ != e.tintVersion;
            const int clip = infos_[static_cast<std::size_t>(e.info)].clip;
            const bool clipMoved =
                clipsChanged && clip >= 0 && clips_[static_cast<std::size_t>(clip)].changed;
            if (!moved && !meshChanged && !tinted && !clipMoved)
                continue;
            // Coming into view or leaving it changes what is drawn, so the batches are assembled
            // again. A new tint alone cannot do that, since Culled does not look at it.
            if ((moved || meshChanged || clipMoved) && Culled(e) != e.culled) {
                partitionDirty_ = true;
                break;
            }
            // Stored for culled entries as well, or they would be tested again at each pass.
            e.transformVersion = version;
            e.meshVersion = g->meshVersion_;
            e.tintVersion = g->tintVersion_;
            if (e.culled)
                continue;
            if (meshChanged) {
                const UISubMesh& m = g->mesh_[static_cast<std::size_t>(e.subMesh)];
                const Part& part = parts_[static_cast<std::size_t>(e.part)];
                // A changed mesh may come with another texture or material, which no longer fits
                // the part it was joined to.
                if (m.texture != part.texture || g->MaterialForRendering() != part.source ||
                    g->DrawsOwnMaterialState() != (part.owner != nullptr)) {
                    partitionDirty_ = true;
                    break;
                }
                // Splice makes the room and writes the entry itself, so the plain rewrite below is
                // skipped.
                if (m.vertices.size() != e.vertexCount || m.indices.size() != e.indexCount) {
                    Splice(k);
                    ++stats.entriesRewritten;
                    continue;
                }
            }
            WriteEntry(e, meshChanged);
            ++stats.entriesRewritten;
        }
    }
    // Partition ends by configuring the materials itself. Without it they need it only when a clip
    // or the canvas's matrix changed.
    if (partitionDirty_)
        Partition(stats);
    else if (clipsChanged || canvasMoved_)
        ConfigureDrawMaterials();
    // Runs at each update and after the configuring, so that a copy from the source cannot undo
    // it. The owner pointers are current here: removing a graphic marks the hierarchy dirty, which
    // led to new parts above.
    for (std::size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i].owner)
            parts_[i].owner->WriteOwnMaterialState(*drawMaterials_[i]);
    // Cleared last, as the entry loop reads the flags to find entries with a changed clip.
    for (Clip& c : clips_)
        c.changed = false;
    canvasMoved_ = false;
    contentDirty_ = false;
    // Added and not assigned: the stats are shared by all groups of the update.
    stats.batches += static_cast<int>(parts_.size());
    for (const Part& p : parts_)
        stats.vertices += static_cast<int>(p.vertices.size());
}

// --- UpdateState ---

UpdateState& UpdateState::Get() {
    // Never destroyed: objects still alive when the process exits are destroyed with the object
    // registry, after function-local statics made later, and their graphics unregister here.
    static UpdateState* const state = new UpdateState;
    return *state;
}

// Each canvas calls this when enabled; the flag keeps the hook from being added twice, which would
// run the update twice a frame.
void UpdateState::Install() {
    if (installed_)
        return;
    installed_ = true;
    PlayerLoop::AddHook(FramePhase::LateUpdate, 1000, [] { UpdateState::Get().Run(true); });
}

void UpdateState::AddGroup(DrawGroup* group) {
    groups_.push_back(group);
}

void UpdateState::RemoveGroup(DrawGroup* group) {
    std::erase(groups_, group);
}

// Does not test whether the graphic is queued already, so callers must: a second entry would take
// over the slot and leave the first out of Dequeue's reach.
void UpdateState::QueueRebuild(Graphic* graphic) {
    graphic->rebuildSlot_ = static_cast<std::uint32_t>(rebuildQueue_.size());
    rebuildQueue_.push_back(graphic);
}

void UpdateState::QueueFade(Graphic* graphic) {
    graphic->fadeSlot_ = static_cast<std::uint32_t>(fades_.size());
    fades_.push_back(graphic);
}

// Leaves holes where the graphic stood (the lists skip them), so that destroying many queued
// graphics costs no search of the lists.
void UpdateState::Dequeue(Graphic* graphic) {
    // A slot may be stale or never set, so a place is emptied only if it really holds this
    // graphic.
    const auto clear = [graphic](std::vector<Graphic*>& list, std::uint32_t slot) {
        if (slot < list.size() && list[slot] == graphic)
            list[slot] = nullptr;
    };
    // A graphic taken out of the queue for this pass keeps its slot in the scratch list.
    clear(rebuildQueue_, graphic->rebuildSlot_);
    clear(rebuildScratch_, graphic->rebuildSlot_);
    clear(fades_, graphic->fadeSlot_);
    clear(layoutMarks_, graphic->layoutMarkSlot_);
    clear(layoutMarkScratch_, graphic->layoutMarkSlot_);
}

void UpdateState::QueueLayoutMark(Graphic* graphic) {
    graphic->layoutMarkSlot_ = static_cast<std::uint32_t>(layoutMarks_.size());
    layoutMarks_.push_back(graphic);
}

// Graphics disabled since they were queued marked their parents' layouts when they were disabled.
void UpdateState::FlushLayoutMarks() {
    // The swap lets marks made during the loop go to the fresh list, where they wait for the next
    // flush and don't disturb this one.
    layoutMarkScratch_.swap(layoutMarks_);
    layoutMarks_.clear();
    for (std::size_t i = 0; i < layoutMarkScratch_.size(); ++i) {
        Graphic* g = layoutMarkScratch_[i];
        if (!g)
            continue;
        // Cleared before the layout is marked, so the graphic can be queued again from there on.
        g->queuedLayoutMark_ = false;
        g->OnUpdateDequeued();
        if (g->IsActiveAndEnabled())
            LayoutRebuilder::MarkLayoutForRebuild(g->GetRectTransform());
    }
    layoutMarkScratch_.clear();
}

void UpdateState::QueueGroupChange(CanvasGroup* group) {
    group->queuedChange_ = true;
    group->changeSlot_ = static_cast<std::uint32_t>(groupChanges_.size());
    groupChanges_.push_back(group);
}

void UpdateState::DequeueGroupChange(CanvasGroup* group) {
    // The slot stays valid through the swap in ApplyGroupChanges, so the group may stand in either
    // list.
    for (auto* list : {&groupChanges_, &groupChangeScratch_})
        if (group->changeSlot_ < list->size() && (*list)[group->changeSlot_] == group)
            (*list)[group->changeSlot_] = nullptr;
}

// The canvases of groups whose alpha changed gather again (groups disabled since then told
// them already when they were disabled).
void UpdateState::ApplyGroupChanges() {
    groupChangeScratch_.swap(groupChanges_);
    groupChanges_.clear();
    for (std::size_t i = 0; i < groupChangeScratch_.size(); ++i) {
        CanvasGroup* group = groupChangeScratch_[i];
        if (!group)
            continue;
        // The flag is cleared for disabled groups too; otherwise they would go on counting as
        // queued.
        group->queuedChange_ = false;
        if (group->IsActiveAndEnabled())
            NotifyHierarchyChanged(group->GetGameObject());
    }
    groupChangeScratch_.clear();
}

void UpdateState::AddElement(ICanvasElement* element) {
    const std::uint32_t slot = element->elementSlot_;
    // An element already listed keeps its place, so registering twice neither moves it nor calls
    // it twice.
    if (slot < elements_.size() && elements_[slot] == element)
        return;
    // Closes the holes only when they are many and more than half the list: 101 of 200 will do,
    // 100 will not. Never during an update, whose passes walk the list by index.
    if (!running_ && elementHoles_ > 64 && elementHoles_ > elements_.size() / 2)
        CompactElements();
    element->elementSlot_ = static_cast<std::uint32_t>(elements_.size());
    elements_.push_back(element);
}

// During an update the passes over the elements skip the hole, so that an element removed by
// another one's call is not called afterwards.
void UpdateState::RemoveElement(ICanvasElement* element) {
    const std::uint32_t slot = element->elementSlot_;
    if (slot < elements_.size() && elements_[slot] == element) {
        elements_[slot] = nullptr;
        ++elementHoles_;
    }
    element->elementSlot_ = ~0u;
}

// Keeps the registration order. Each element that moves is told its new slot, without which
// RemoveElement could not find it.
void UpdateState::CompactElements() {
    std::size_t kept = 0;
    for (ICanvasElement* e : elements_) {
        if (!e)
            continue;
        e->elementSlot_ = static_cast<std::uint32_t>(kept);
        elements_[kept++] = e;
    }
    elements_.resize(kept);
    elementHoles_ = 0;
}

// The list holds a canvas once, at the place where it was first added.
void UpdateState::AddCanvas(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
        canvases_.push_back(canvas);
}

void UpdateState::RemoveCanvas(Canvas* canvas) {
    std::erase(canvases_, canvas);
}

// overlayCamera_ is a plain pointer, so the object's life decides whether it may be used.
Camera* UpdateState::OverlayCamera() {
    return overlayCameraObject_.IsAlive() ? overlayCamera_ : nullptr;
}

void UpdateState::UpdateOverlayCamera(bool needed) {
    GameObject* go = overlayCameraObject_.Get();
    // The camera is switched off and not destroyed, ready for the next overlay canvas.
    if (!needed || !GraphicsDevice::Current()) {
        if (go && go->ActiveSelf())
            go->SetActive(false);
        return;
    }
    // Made on first need, and again if the object has been destroyed since.
    if (!go) {
        go = GameObject::Create("UI Overlay Camera");
        GameObject::DontDestroyOnLoad(go);
        overlayCamera_ = go->AddComponent<Camera>();
        overlayCamera_->SetOrthographic(true);
        overlayCamera_->SetNearClipPlane(0.1f);
        overlayCamera_->SetFarClipPlane(2000);
        overlayCamera_->SetDepth(1e9f);
        overlayCamera_->SetCullingMask(1u << Canvas::OverlayLayer);
        overlayCameraObject_ = go;
    }
    if (!go->ActiveSelf())
        go->SetActive(true);
    const float w = static_cast<float>(Platform::ScreenWidth()),
                h = static_cast<float>(Platform::ScreenHeight());
    // Half the window height makes one world unit one pixel. At 1080 pixels the size is 540 around
    // a centre at y 540, so the view runs from 0 to 1080, matching where UpdatePlacement puts
    // overlay canvases.
    overlayCamera_->SetOrthographicSize(h * 0.5f);
    go->GetTransform()->SetPosition({w * 0.5f, h * 0.5f, -1000});
    // Over what other cameras drew; alone, it clears the window itself.
    Camera::AllCameras(cameraScratch_);
    // Cameras that draw into a texture leave the window untouched, so they don't count.
    bool others = false;
    for (const Camera* c : cameraScratch_)
        others = others || (c != overlayCamera_ && !c->TargetTexture());
    overlayCamera_->SetClearFlags(others ? CameraClearFlags::Depth : CameraClearFlags::SolidColor);
    overlayCamera_->SetBackgroundColor({0, 0, 0, 1});
}

// Gives each group a rank that WorldBounds turns into a small shift. Groups of one root stay
// together, and deeper canvases come later and so draw over shallower ones; the canvas's id
// settles the rest, which keeps the order the same from frame to frame.
void UpdateState::RankGroups() {
    struct Key {
        std::int64_t root;
        int depth;
        std::int64_t id;
    };
    auto key = [](const DrawGroup* g) {
        const Canvas& c = g->GetCanvas();
        return Key{c.RootCanvas()->InstanceId(), HierarchyDepth(c.GetTransform()), c.InstanceId()};
    };
    std::sort(groups_.begin(), groups_.end(), [&](const DrawGroup* a, const DrawGroup* b) {
        const Key ka = key(a), kb = key(b);
        if (ka.root != kb.root)
            return ka.root < kb.root;
        if (ka.depth != kb.depth)
            return ka.depth < kb.depth;
        return ka.id < kb.id;
    });
    for (std::size_t i = 0; i < groups_.size(); ++i)
        groups_[i]->SetRank(static_cast<int>(i));
}

// One whole UI update. The order carries results forward: placement sizes the roots, layout uses
// those sizes, meshes are built for the final rectangles, and the groups batch the finished
// meshes.
void UpdateState::Run(bool advanceTime) {
    // A handler or element that asks for an update from inside one gets nothing, instead of
    // restarting the lists being walked.
    if (running_)
        return;
    // Has to come before running_ is set: during the passes the list must not move.
    if (elementHoles_ > 0)
        CompactElements();
    running_ = true;
    stats_ = {};
    try {
        if (advanceTime) {
            const float scaled = Time::DeltaTime(), unscaled = Time::UnscaledDeltaTime();
            // By index and with a null test, since advancing a fade may add graphics to the list
            // or take them out.
            for (std::size_t i = 0; i < fades_.size(); ++i)
                if (Graphic* g = fades_[i])
                    g->AdvanceFade(scaled, unscaled);
            std::size_t kept = 0;
            for (Graphic* g : fades_) {
                if (!g)
                    continue;
                // Finished fades leave the list; the others move up in order and get their new
                // slot.
                if (!g->fade_.active) {
                    g->queuedForFade_ = false;
                    continue;
                }
                g->fadeSlot_ = static_cast<std::uint32_t>(kept);
                fades_[kept++] = g;
            }
            fades_.resize(kept);
        }
        // Fired first, so that what handlers change, group alpha included, still counts in this
        // update.
        willRender_.Invoke();
        ApplyGroupChanges();
        for (std::size_t i = 0; i < canvases_.size(); ++i)
            canvases_[i]->UpdatePlacement();
        stats_.layoutRoots = LayoutRebuilder::RebuildMarked();
        // Each pass calls the elements registered when it begins (the list does not move during
        // the update: removals leave holes, additions go to the end).
        for (std::size_t i = 0, n = elements_.size(); i < n; ++i)
            if (ICanvasElement* e = elements_[i])
                e->LayoutComplete();
        for (std::size_t i = 0, n = elements_.size(); i < n; ++i)
            if (ICanvasElement* e = elements_[i])
                e->BeforeMeshRebuild();
        // A rebuild may mark others (a label that grew a glyph atlas): a few passes settle it.
        for (int pass = 0; pass < 4 && !rebuildQueue_.empty(); ++pass) {
            // Graphics marked while this pass runs go into the emptied queue and are handled by
            // the next one. What is still queued after four passes waits for the next update.
            rebuildScratch_.swap(rebuildQueue_);
            rebuildQueue_.clear();
            for (std::size_t i = 0; i < rebuildScratch_.size(); ++i) {
                Graphic* g = rebuildScratch_[i];
                if (!g)
                    continue;
                // Cleared before Rebuild, so that the graphic can be queued again by its own
                // rebuild.
                g->queuedForRebuild_ = false;
                g->OnUpdateDequeued();
                if (g->IsActiveAndEnabled() && g->IsVerticesDirty()) {
                    g->Rebuild();
                    ++stats_.graphicsRebuilt;
                }
            }
            rebuildScratch_.clear();
        }
        // One overlay group is enough to switch the camera on; it is set up before the groups
        // update.
        bool overlay = false;
        for (const DrawGroup* g : groups_)
            overlay = overlay || g->GetCanvas().EffectiveRenderMode() == CanvasRenderMode::ScreenSpaceOverlay;
        UpdateOverlayCamera(overlay);
        RankGroups();
        for (std::size_t i = 0; i < groups_.size(); ++i)
            groups_[i]->Update(stats_);
    } catch (...) {
        // Without this reset a single exception would make every later update return at its first
        // test.
        running_ = false;
        throw;
    }
    running_ = false;
}

// --- helpers ---

Canvas* FindCanvas(const GameObject* object) {
    // Starts at the object itself and stops at the nearest enabled canvas, unlike RootCanvas,
    // which goes on to the topmost. A null object gives null.
    for (const Transform* t = object ? object->GetTransform() : nullptr; t; t = t->Parent())
        for (const auto& c : t->GetGameObject()->Components())
            if (auto* canvas = As<Canvas>(c.get());
                canvas && canvas->IsActiveAndEnabled() && !canvas->IsDestroyPending())
                return canvas;
    return nullptr;
}

// Marks all groups under the canvas's root, not just the nearest one. Objects outside any enabled
// canvas are ignored.
void NotifyHierarchyChanged(const GameObject* object) {
    if (Canvas* canvas = FindCanvas(object))
        canvas->MarkHierarchyDirty();
}

} // namespace Engine::UIDetail
