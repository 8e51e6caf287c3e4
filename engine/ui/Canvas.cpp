// Canvases: render modes, sorting values, root placement and the draw groups they own.
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/CanvasBatch.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"

#include <cmath>

namespace Engine {

// Defined here and not in the header, where DrawGroup is only declared: the unique_ptr member
// needs the full type to destroy it.
Canvas::Canvas() = default;

Canvas::~Canvas() {
    group_.reset();
}

// A new mode needs no new group, only a fresh gathering of this root's groups; they read the
// effective mode again when they update.
void Canvas::SetRenderMode(CanvasRenderMode mode) {
    if (renderMode_ == mode)
        return;
    renderMode_ = mode;
    MarkHierarchyDirty();
}

void Canvas::SetWorldCamera(Camera* camera) {
    camera_ = camera;
    MarkHierarchyDirty();
}

void Canvas::SetPlaneDistance(float distance) {
    planeDistance_ = distance;
}

// Only stored: the group copies the sorting values to its renderer at each update, so nothing has
// to be marked dirty.
void Canvas::SetSortingOrder(int order) {
    sortingOrder_ = order;
}

void Canvas::SetSortingLayerID(int id) {
    sortingLayerId_ = id;
}

void Canvas::SetSortingLayerName(std::string_view name) {
    sortingLayerId_ = SortingLayer::NameToID(name);
}

// Decides whether a nested canvas owns a group, so groups may have to be made or dropped and the
// others gathered again.
void Canvas::SetOverrideSorting(bool on) {
    if (overrideSorting_ == on)
        return;
    overrideSorting_ = on;
    NotifyTreeChanged();
}

// UpdatePlacement divides by the factor, so zero, negative values and NaN (which fails the
// comparison) all become 0.0001.
void Canvas::SetScaleFactor(float factor) {
    scaleFactor_ = factor > 0.0001f ? factor : 0.0001f;
}

// The search starts at the parent, and disabled or dying canvases don't count, so disabling an
// outer canvas turns the next enabled one below it into a root.
bool Canvas::IsRootCanvas() const {
    const Transform* t = GetTransform();
    for (t = t ? t->Parent() : nullptr; t; t = t->Parent())
        for (const auto& c : t->GetGameObject()->Components())
            if (auto* canvas = UIDetail::As<const Canvas>(c.get());
                canvas && canvas->IsActiveAndEnabled() && !canvas->IsDestroyPending())
                return false;
    return true;
}

// Keeps climbing after a match, so the topmost enabled canvas wins. With none above, the result is
// this canvas itself, never null.
Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    const Transform* t = GetTransform();
    for (t = t ? t->Parent() : nullptr; t; t = t->Parent())
        for (const auto& c : t->GetGameObject()->Components())
            if (auto* canvas = UIDetail::As<Canvas>(c.get());
                canvas && canvas->IsActiveAndEnabled() && !canvas->IsDestroyPending())
                root = canvas;
    return root;
}

// The root's mode decides; the mode stored in a nested canvas has no effect while it is nested.
CanvasRenderMode Canvas::EffectiveRenderMode() const {
    const Canvas* root = RootCanvas();
    if (root->renderMode_ == CanvasRenderMode::ScreenSpaceCamera && !root->camera_.IsAlive())
        return CanvasRenderMode::ScreenSpaceOverlay;
    return root->renderMode_;
}

Camera* Canvas::EventCamera() const {
    const Canvas* root = RootCanvas();
    switch (EffectiveRenderMode()) {
    case CanvasRenderMode::ScreenSpaceOverlay:
        return nullptr;
    case CanvasRenderMode::ScreenSpaceCamera:
        return root->camera_.Get();
    case CanvasRenderMode::WorldSpace:
        return root->camera_.IsAlive() ? root->camera_.Get() : Camera::Main();
    }
    return nullptr;
}

// The camera is used without a test because EffectiveRenderMode reports ScreenSpaceCamera only
// while the root's camera is alive.
Rect Canvas::PixelRect() const {
    const Canvas* root = RootCanvas();
    if (EffectiveRenderMode() == CanvasRenderMode::ScreenSpaceCamera) {
        const RectInt r = root->camera_->PixelRect();
        return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                static_cast<float>(r.height)};
    }
    return {0, 0, static_cast<float>(Platform::ScreenWidth()), static_cast<float>(Platform::ScreenHeight())};
}

void Canvas::UpdatePlacement() {
    if (!IsActiveAndEnabled() || !IsRootCanvas())
        return;
    RectTransform* rt = GetGameObject()->GetRectTransform();
    if (!rt)
        return;
    const CanvasRenderMode mode = EffectiveRenderMode();
    // A world space root leaves before the scaler is asked, so its size, position and scale factor
    // stay as they were set.
    if (mode == CanvasRenderMode::WorldSpace)
        return;
    const Rect pixels = PixelRect();
    // Must come before the scale is read below; otherwise the rectangle would be sized with the
    // previous update's factor.
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled()) {
        SetScaleFactor(scaler->ComputeScaleFactor(pixels.Size(), Platform::Dpi()));
        referencePixelsPerUnit_ = scaler->ReferencePixelsPerUnit();
    }
    const float scale = scaleFactor_;
    // With both anchors on one point the size delta is the full size. A 1920x1080 window at scale
    // 2 gives 960x540 canvas units, which the local scale of 2 turns back into 1920x1080 pixels.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({pixels.width / scale, pixels.height / scale});
    if (mode == CanvasRenderMode::ScreenSpaceOverlay) {
        rt->SetRotation(Quaternion::Identity());
        rt->SetLocalScale({scale, scale, scale});
        rt->SetPosition({pixels.x + pixels.width * 0.5f, pixels.y + pixels.height * 0.5f, 0});
        return;
    }
    // In front of the camera, covering its view at the plane distance.
    const Camera* camera = camera_.Get();
    const Transform* ct = camera->GetTransform();
    const float distance = planeDistance_;
    // Height of the camera's view at the plane distance. A 60 degree view at distance 100 gives 2
    // * 100 * tan(30°), about 115.5 world units, or about 0.107 per pixel on 1080 pixels.
    const float worldHeight = camera->Orthographic()
                                  ? camera->OrthographicSize() * 2
                                  : 2 * distance * std::tan(camera->FieldOfView() * Mathf::Deg2Rad * 0.5f);
    const float unitsPerPixel = pixels.height > 0 ? worldHeight / pixels.height : 1;
    const float s = scale * unitsPerPixel;
    rt->SetRotation(ct->Rotation());
    rt->SetLocalScale({s, s, s});
    rt->SetPosition(ct->Position() + ct->Forward() * distance);
}

// Passing false leaves fades where they are, so extra updates within a frame don't speed them up.
// Called from inside a running update, it returns at once.
void Canvas::ForceUpdateCanvases() {
    UIDetail::UpdateState::Get().Run(false);
}

const std::vector<Canvas*>& Canvas::AllCanvases() {
    return UIDetail::UpdateState::Get().Canvases();
}

Event<>& Canvas::WillRenderCanvases() {
    return UIDetail::UpdateState::Get().WillRender();
}

const UIUpdateStats& Canvas::LastUpdateStats() {
    return UIDetail::UpdateState::Get().Stats();
}

void Canvas::RegisterCanvasElement(ICanvasElement* element) {
    UIDetail::UpdateState::Get().AddElement(element);
}

void Canvas::UnregisterCanvasElement(ICanvasElement* element) {
    UIDetail::UpdateState::Get().RemoveElement(element);
}

int Canvas::BatchCount() const {
    return group_ ? group_->PartCount() : 0;
}

// Graphics removed since the last gathering leave null holes in the group's list; they are left
// out here.
std::vector<Graphic*> Canvas::DrawnGraphics() const {
    std::vector<Graphic*> out;
    if (group_)
        for (Graphic* g : group_->Graphics())
            if (g)
                out.push_back(g);
    return out;
}

// Goes through all groups because nested canvases that override sorting have groups of their own
// under the same root.
void Canvas::MarkHierarchyDirty() {
    const Canvas* root = RootCanvas();
    for (UIDetail::DrawGroup* g : UIDetail::UpdateState::Get().Groups())
        if (g->GetCanvas().RootCanvas() == root)
            g->MarkHierarchyDirty();
}

// Brings the group in line with the canvas's present state. Making or dropping a group also enters
// it in, or takes it out of, the update's list.
void Canvas::RefreshGroup() {
    const bool needed = IsActiveAndEnabled() && !IsDestroyPending() && (overrideSorting_ || IsRootCanvas());
    if (needed && !group_)
        group_ = std::make_unique<UIDetail::DrawGroup>(*this);
    else if (!needed && group_)
        group_.reset();
}

void Canvas::NotifyTreeChanged() {
    // Enabling, disabling or moving a canvas can make other canvases roots or nested ones, and
    // changes what every group above and below draws.
    for (Canvas* c : UIDetail::UpdateState::Get().Canvases())
        c->RefreshGroup();
    // A canvas being disabled has already left the list walked above, so it is refreshed
    // separately; for a listed one the second call changes nothing.
    RefreshGroup();
    for (UIDetail::DrawGroup* g : UIDetail::UpdateState::Get().Groups())
        g->MarkHierarchyDirty();
}

void Canvas::OnEnable() {
    // The canvas must be listed before the tree is notified.
    auto& state = UIDetail::UpdateState::Get();
    state.Install();
    state.AddCanvas(this);
    NotifyTreeChanged();
}

void Canvas::OnDisable() {
    UIDetail::UpdateState::Get().RemoveCanvas(this);
    group_.reset();
    NotifyTreeChanged();
}

void Canvas::OnDestroy() {
    group_.reset();
}

// A disabled canvas has nothing to refresh; OnEnable does this work when it comes back.
void Canvas::OnTransformParentChanged() {
    if (IsActiveAndEnabled())
        NotifyTreeChanged();
}

} // namespace Engine
