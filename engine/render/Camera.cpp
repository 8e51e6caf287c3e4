// Camera settings, matrices and screen/world conversions.
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Engine {

namespace {
// Keeps the list of enabled cameras and does the maths between world, viewport and screen space.
// Cameras enter and leave the list through OnEnable and OnDisable, and Main() and AllCameras()
// choose or order them from it. The conversions build on each other: PixelRect() gives the aspect,
// the aspect shapes the projection, and the screen functions go through viewport space. Matrices
// are computed from the transform and settings at each call, so a changed setting takes effect at
// once.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
std::atomic<std::uint64_t> g_cameraSequence{0};
} // namespace

// Numbers start at 1 and are not reused, so they give a total order that settles ties between
// cameras.
Camera::Camera() : sequence_(++g_cameraSequence) {}

// Takes a camera destroyed while enabled out of the list, which holds plain pointers and would
// otherwise keep a dangling one.
Camera::~Camera() {
    if (registered_)
        OnDisable();
}

void Camera::OnEnable() {
    // The flag keeps a repeated call from listing the camera twice.
    if (!registered_) {
        EnabledCameras().push_back(this);
        registered_ = true;
    }
}

void Camera::OnDisable() {
    if (registered_) {
        std::erase(EnabledCameras(), this);
        registered_ = false;
    }
}

Camera* Camera::Main() {
    Camera* best = nullptr;
    // The list is in order of enabling, so the lowest sequence is searched for: re-enabling a
    // camera does not change which one wins.
    for (Camera* c : EnabledCameras())
        if (c->CompareTag("MainCamera") && (!best || c->sequence_ < best->sequence_))
            best = c;
    return best;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> cameras;
    AllCameras(cameras);
    return cameras;
}

void Camera::AllCameras(std::vector<Camera*>& cameras) {
    // Sorting works on a copy; the shared list keeps its own order, and assign reuses the capacity
    // of the caller's vector.
    cameras.assign(EnabledCameras().begin(), EnabledCameras().end());
    std::sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        const bool at = a->target_ != nullptr, bt = b->target_ != nullptr;
        if (at != bt)
            return at;
        if (a->depth_ != b->depth_)
            return a->depth_ < b->depth_;
        return a->sequence_ < b->sequence_;
    });
}

int Camera::TargetWidth() const {
    // A window reported as 0 pixels wide counts as 1, so later divisions have a usable size.
    return target_ ? target_->Width() : std::max(1, Platform::ScreenWidth());
}
int Camera::TargetHeight() const {
    return target_ ? target_->Height() : std::max(1, Platform::ScreenHeight());
}

RectInt Camera::PixelRect() const {
    const float w = static_cast<float>(TargetWidth()), h = static_cast<float>(TargetHeight());
    auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    const int x0 = static_cast<int>(std::lround(clamp01(rect_.x) * w));
    const int y0 = static_cast<int>(std::lround(clamp01(rect_.y) * h));
    // The far edges are rounded rather than the size, so neighbouring viewports meet without gap
    // or overlap. On a target 101 wide, the left half covers 0 to 51 and the right half 51 to 101.
    const int x1 = static_cast<int>(std::lround(clamp01(rect_.XMax()) * w));
    const int y1 = static_cast<int>(std::lround(clamp01(rect_.YMax()) * h));
    // At least one pixel each way, which keeps Aspect() and ScreenToViewportPoint() from dividing
    // by zero.
    return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

float Camera::Aspect() const {
    const RectInt r = PixelRect();
    return static_cast<float>(r.width) / static_cast<float>(r.height);
}

Matrix4x4 Camera::CameraToWorldMatrix() const {
    const Transform* t = GetTransform();
    // View space looks down -Z while the transform looks along +Z, hence the flip. The transform's
    // scale is left out so that it cannot stretch the view.
    return Matrix4x4::TRS(t->Position(), t->Rotation(), {1, 1, 1}) * Matrix4x4::Scale({1, 1, -1});
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform* t = GetTransform();
    // The inverse of CameraToWorldMatrix(): the factors swap places, and the Z flip is its own
    // inverse.
    return Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(t->Position(), t->Rotation(), {1, 1, 1}).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (orthographic_) {
        const float h = orthographicSize_, w = orthographicSize_ * aspect;
        return Matrix4x4::Ortho(-w, w, -h, h, near_, far_);
    }
    return Matrix4x4::Perspective(fieldOfView_, aspect, near_, far_);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = ProjectionMatrix() * Vector4(view.x, view.y, view.z, 1);
    const float w = clip.w != 0 ? clip.w : 1e-20f;
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, -view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    // Undoes the projection by hand, with z as the distance ahead. At a 60 degree field of view
    // and distance 10, viewport y = 1 gives ny = 1 and a height of 10 × 0.577 = 5.77.
    const float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1, distance = viewport.z;
    Vector3 view;
    if (orthographic_) {
        view = {nx * orthographicSize_ * Aspect(), ny * orthographicSize_, -distance};
    } else {
        const float tanHalf = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
        view = {nx * distance * tanHalf * Aspect(), ny * distance * tanHalf, -distance};
    }
    return CameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const RectInt r = PixelRect();
    return {(screen.x - static_cast<float>(r.x)) / static_cast<float>(r.width),
            (screen.y - static_cast<float>(r.y)) / static_cast<float>(r.height), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    const RectInt r = PixelRect();
    return {static_cast<float>(r.x) + viewport.x * static_cast<float>(r.width),
            static_cast<float>(r.y) + viewport.y * static_cast<float>(r.height), viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    // The z passed in is ignored; the ray starts on the near plane. In perspective near_ must be
    // above 0, or this point falls on the camera position and leaves no direction.
    const Vector3 onNear = ScreenToWorldPoint({screen.x, screen.y, near_});
    Ray ray;
    ray.origin = onNear;
    ray.direction = orthographic_ ? GetTransform()->Forward().Normalized()
                                  : (onNear - GetTransform()->Position()).Normalized();
    return ray;
}

void Camera::Render() {
    if (auto* device = GraphicsDevice::Current())
        RenderPipeline::Instance().RenderCamera(*this, *device);
}

} // namespace Engine
