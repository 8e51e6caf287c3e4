// Raycasts against the graphics a canvas draws.
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasBatch.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>

namespace Engine {

namespace {

// Whether every mask above the graphic (below the root canvas) lets the point through.
bool InsideMasks(const Graphic& graphic, Vector2 point, const Camera* camera, const Transform* root) {
    // The walk starts at the parent, so a mask on the graphic's own object does not cut it. The
    // root's components are tested before the loop stops there, so a mask on the root canvas
    // object does count.
    for (const Transform* t = graphic.GetTransform()->Parent(); t; t = t->Parent()) {
        for (const auto& c : t->GetGameObject()->Components())
            if (auto* mask = UIDetail::As<const RectMask>(c.get());
                mask && mask->IsActiveAndEnabled() && !mask->ContainsScreenPoint(point, camera))
                return false;
        if (t == root)
            break;
    }
    return true;
}

// A quick test that rules most graphics out: whether the point lies in the screen box around the
// corners of the rectangle the graphic was last built for (padding that grows the rectangle
// skips the test).
bool MayContain(const Graphic& g, Vector2 point, const Camera* camera) {
    const Vector4 padding = g.RaycastPadding();
    // Negative padding puts the hit area outside the built rectangle, so the box below could
    // reject a valid point. Positive padding only shrinks the area, and the box stays a cautious
    // outer limit.
    if (padding.x < 0 || padding.y < 0 || padding.z < 0 || padding.w < 0)
        return true;
    const Rect r = g.BuiltRect();
    const Matrix4x4& m = g.GetTransform()->LocalToWorldMatrix();
    // All four corners are needed because a rotated rectangle's extremes can lie at any of them.
    // Without a camera, world x and y are taken as screen pixels directly.
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vector3 local : {Vector3(r.XMin(), r.YMin()), Vector3(r.XMin(), r.YMax()),
                                Vector3(r.XMax(), r.YMax()), Vector3(r.XMax(), r.YMin())}) {
        const Vector3 c = m.MultiplyPoint3x4(local);
        Vector2 s{c.x, c.y};
        if (camera) {
            const Vector3 p = camera->WorldToScreenPoint(c);
            if (p.z <= 0)
                return true; // behind the camera: leave it to the exact test
            s = {p.x, p.y};
        }
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    // Half a pixel of slack keeps rounding from rejecting a point on the edge that the exact test
    // would accept. With a box ending at x = 200, a point at 200.4 still goes on to that test.
    constexpr float slack = 0.5f;
    return point.x >= lo.x - slack && point.x <= hi.x + slack && point.y >= lo.y - slack &&
           point.y <= hi.y + slack;
}

} // namespace

Canvas* GraphicRaycaster::GetCanvas() const {
    return GetComponent<Canvas>();
}

const Camera* GraphicRaycaster::EventCamera() const {
    const Canvas* canvas = GetCanvas();
    return canvas ? canvas->EventCamera() : nullptr;
}

// Hits are appended to results, which is neither cleared nor sorted here. The tests run roughly
// from cheap to costly: flags, screen box, exact rectangle, then masks, canvas groups and the
// graphic's own test.
void GraphicRaycaster::Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) {
    Canvas* canvas = GetCanvas();
    if (!canvas || !canvas->IsActiveAndEnabled())
        return;
    const Camera* camera = EventCamera();
    const Vector2 point = pointer.Position;
    if (camera) {
        const RectInt r = camera->PixelRect();
        // The camera's area is half-open: with x = 0 and a width of 800, a point at 799.5 is
        // inside and one at 800 is not, so cameras side by side do not both claim the shared edge.
        if (point.x < static_cast<float>(r.x) || point.y < static_cast<float>(r.y) ||
            point.x >= static_cast<float>(r.x + r.width) || point.y >= static_cast<float>(r.y + r.height))
            return;
    }
    // Masks are followed up to the root canvas even when this raycaster sits on a nested one,
    // since masks above the nested canvas also cut its graphics.
    const Transform* root = canvas->RootCanvas()->GetTransform();
    const Transform* mine = canvas->GetTransform();
    for (const UIDetail::DrawGroup* group : UIDetail::UpdateState::Get().Groups()) {
        const Canvas& drawn = group->GetCanvas();
        // The update state lists the groups of every canvas, so those outside this canvas's
        // subtree are filtered out here.
        if (!drawn.GetTransform()->IsChildOf(mine))
            continue;
        const int layer = SortingLayer::GetLayerValueFromID(drawn.SortingLayerID());
        const auto& graphics = group->Graphics();
        for (std::size_t i = 0; i < graphics.size(); ++i) {
            const Graphic* g = graphics[i];
            // Slots in the group's list can be null, so the check comes before any use. Skipped
            // slots still count towards i, which keeps the index in step with the draw order.
            if (!g || !g->RaycastTarget() || !g->IsActiveAndEnabled() || g->IsDestroyPending())
                continue;
            if (!MayContain(*g, point, camera))
                continue;
            const RectTransform* rt = g->GetRectTransform();
            if (!rt ||
                !RectTransformUtility::RectangleContainsScreenPoint(rt, point, camera, g->RaycastPadding()))
                continue;
            if (!InsideMasks(*g, point, camera, root) || !CanvasGroup::AllowsRaycasts(g->GetGameObject()) ||
                !g->Raycast(point, camera))
                continue;
            RaycastResult hit;
            hit.HitObject = g->GetGameObject();
            hit.Raycaster = this;
            // The group's rank outweighs the place inside the group: rank 2 and index 5 give
            // 2000005. This holds while a group has fewer than a million graphics. Widening to 64
            // bits before the multiplication keeps large ranks from overflowing an int.
            hit.Depth = static_cast<std::int64_t>(group->Rank()) * 1'000'000 + static_cast<std::int64_t>(i);
            hit.SortingLayer = layer;
            hit.SortingOrder = drawn.SortingOrder();
            hit.Overlay = camera == nullptr;
            hit.CameraDepth = camera ? camera->Depth() : 0;
            hit.ScreenPosition = point;
            Vector3 world;
            // The world position and distance are filled only if the ray meets the rectangle's
            // plane; otherwise the hit is still reported with the defaults of RaycastResult.
            if (RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, point, camera, world)) {
                hit.WorldPosition = world;
                hit.Distance = camera ? Vector3::Distance(camera->GetTransform()->Position(), world) : 0;
            }
            results.push_back(std::move(hit));
        }
    }
}

} // namespace Engine
