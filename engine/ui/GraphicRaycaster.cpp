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

namespace Engine {

namespace {

// Whether every mask above the graphic (below the root canvas) lets the point through.
bool InsideMasks(const Graphic& graphic, Vector2 point, const Camera* camera, const Transform* root) {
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

} // namespace

Canvas* GraphicRaycaster::GetCanvas() const { return GetComponent<Canvas>(); }

const Camera* GraphicRaycaster::EventCamera() const {
    const Canvas* canvas = GetCanvas();
    return canvas ? canvas->EventCamera() : nullptr;
}

void GraphicRaycaster::Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) {
    Canvas* canvas = GetCanvas();
    if (!canvas || !canvas->IsActiveAndEnabled())
        return;
    const Camera* camera = EventCamera();
    const Vector2 point = pointer.Position;
    if (camera) {
        const RectInt r = camera->PixelRect();
        if (point.x < static_cast<float>(r.x) || point.y < static_cast<float>(r.y) ||
            point.x >= static_cast<float>(r.x + r.width) || point.y >= static_cast<float>(r.y + r.height))
            return;
    }
    const Transform* root = canvas->RootCanvas()->GetTransform();
    const Transform* mine = canvas->GetTransform();
    for (const UIDetail::DrawGroup* group : UIDetail::UpdateState::Get().Groups()) {
        const Canvas& drawn = group->GetCanvas();
        if (!drawn.GetTransform()->IsChildOf(mine))
            continue;
        const int layer = SortingLayer::GetLayerValueFromID(drawn.SortingLayerID());
        const auto& graphics = group->Graphics();
        for (std::size_t i = 0; i < graphics.size(); ++i) {
            const Graphic* g = graphics[i];
            if (!g || !g->RaycastTarget() || !g->IsActiveAndEnabled() || g->IsDestroyPending())
                continue;
            const RectTransform* rt = g->GetRectTransform();
            if (!RectTransformUtility::RectangleContainsScreenPoint(rt, point, camera, g->RaycastPadding()))
                continue;
            if (!InsideMasks(*g, point, camera, root) || !CanvasGroup::AllowsRaycasts(g->GetGameObject()) ||
                !g->Raycast(point, camera))
                continue;
            RaycastResult hit;
            hit.HitObject = g->GetGameObject();
            hit.Raycaster = this;
            hit.Depth = static_cast<std::int64_t>(group->Rank()) * 1'000'000 + static_cast<std::int64_t>(i);
            hit.SortingLayer = layer;
            hit.SortingOrder = drawn.SortingOrder();
            hit.Overlay = camera == nullptr;
            hit.CameraDepth = camera ? camera->Depth() : 0;
            hit.ScreenPosition = point;
            Vector3 world;
            if (RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, point, camera, world)) {
                hit.WorldPosition = world;
                hit.Distance = camera ? Vector3::Distance(camera->GetTransform()->Position(), world) : 0;
            }
            results.push_back(std::move(hit));
        }
    }
}

} // namespace Engine
