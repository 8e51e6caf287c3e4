// Engine::Camera: draws the renderers it sees into the window or a render texture.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/RenderTypes.h"

#include <memory>
#include <vector>

namespace Engine {

class RenderTexture;

// What a camera clears before drawing.
enum class CameraClearFlags : std::uint8_t {
    Skybox = 1,     // the background colour (no sky boxes are drawn yet)
    SolidColor = 2, // the background colour and depth
    Depth = 3,      // depth only: draws over what earlier cameras drew
    Nothing = 4,
};

// A view of the scene. A camera looks along its transform's +Z with +Y up; screen coordinates are
// pixels of its target from the bottom-left corner, viewport coordinates run 0..1 over its
// viewport rect, and the z of a screen or viewport point is the distance in front of the camera.
// Every enabled camera renders each frame: cameras with a target texture first, then the ones
// drawing to the window, each group by ascending Depth (equal depths in creation order).
class Camera final : public Behaviour {
public:
    Camera();
    ~Camera() override;

    // The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* Main();
    // Every enabled camera, in rendering order.
    static std::vector<Camera*> AllCameras();
    // The same into a list the caller keeps (no allocation once it has grown).
    static void AllCameras(std::vector<Camera*>& out);

    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool o) { orthographic_ = o; }
    // Half the view height in world units (orthographic).
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float s) { orthographicSize_ = s; }
    // Vertical field of view in degrees (perspective).
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float f) { fieldOfView_ = f; }
    float NearClipPlane() const { return near_; }
    void SetNearClipPlane(float n) { near_ = n; }
    float FarClipPlane() const { return far_; }
    void SetFarClipPlane(float f) { far_ = f; }
    float Depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    // The part of the target drawn to, normalised (0, 0, 1, 1 is all of it).
    Rect ViewportRect() const { return rect_; }
    void SetViewportRect(Rect r) { rect_ = r; }
    CameraClearFlags ClearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }
    // Layers drawn (bit n for game-object layer n); all by default.
    std::uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
    // nullptr draws to the window.
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return target_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { target_ = std::move(target); }

    PostProcessChain& PostProcessing() { return chain_; }

    // The size of the target (the window or the target texture) and the pixel rect drawn to.
    int TargetWidth() const;
    int TargetHeight() const;
    RectInt PixelRect() const;
    int PixelWidth() const { return PixelRect().width; }
    int PixelHeight() const { return PixelRect().height; }
    float Aspect() const;

    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 CameraToWorldMatrix() const;
    Matrix4x4 ProjectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // The ray from the camera through a screen point.
    Ray ScreenPointToRay(Vector3 screen) const;

    // Renders this camera now (also a disabled one), when a device draws; does nothing headless.
    void Render();

    // Fired on this camera before it collects what to draw, and after it has drawn (post passes
    // included).
    Event<Camera&>& PreCull() { return preCull_; }
    Event<Camera&>& PostRender() { return postRender_; }

    // Creation order, for stable sorting.
    std::uint64_t Sequence() const { return sequence_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool orthographic_ = false;
    float orthographicSize_ = 5;
    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    float depth_ = 0;
    Rect rect_{0, 0, 1, 1};
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color background_{0.19f, 0.30f, 0.47f, 0.0f};
    std::uint32_t cullingMask_ = 0xFFFFFFFFu;
    std::shared_ptr<RenderTexture> target_;
    PostProcessChain chain_;
    Event<Camera&> preCull_;
    Event<Camera&> postRender_;
    std::uint64_t sequence_;
    bool registered_ = false;
};

} // namespace Engine
