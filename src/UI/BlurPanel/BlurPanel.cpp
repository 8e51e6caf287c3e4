// The blurred backdrop's initialisation, source repair and one-frame capture.
#include "src/UI/BlurPanel/BlurPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/tasks/FrameAwaitables.h"
#include "engine/ui/BlurSource.h"
#include "src/UI/Popup/PopupSequence.h"

#include <limits>

namespace UI {

namespace {
Engine::BlurSource* SourceOf(Engine::Camera* camera) {
    return camera ? camera->GetComponent<Engine::BlurSource>() : nullptr;
}
Engine::Camera* CameraOf(Engine::BlurSource* source) {
    return source ? source->GetComponent<Engine::Camera>() : nullptr;
}
} // namespace

void BlurPanel::Awake() {
    EnsureInitialized();
    if (image) {
        const auto& material =
            image->GetMaterial() ? image->GetMaterial() : Engine::TranslucentImage::DefaultMaterial();
        blurMat = std::make_shared<Engine::Material>(*material);
        image->SetMaterial(blurMat);
    }
}

void BlurPanel::EnsureInitialized() {
    if (initialized)
        return;
    image = GetComponent<Engine::TranslucentImage>();
    source = image ? image->Source() : nullptr;
    if (OperateWholeCamera) {
        cam = CameraOf(source.Get());
    } else {
        cam = PopupCamera::CurrentCamera();
        source = SourceOf(cam.Get());
        if (image)
            image->SetSource(source.Get());
    }
    FixSource();
    initialized = true;
}

void BlurPanel::FixSource() {
    if (!source) {
        source = SourceOf(PopupCamera::CurrentCamera());
        if (image)
            image->SetSource(source.Get());
        if (OperateWholeCamera)
            cam = CameraOf(source.Get());
    }
    if (!cam && !OperateWholeCamera)
        cam = PopupCamera::CurrentCamera();
}

void BlurPanel::FixSourceAndEnableBlur() {
    FixSource();
    if (auto* blur = source.Get()) {
        blur->SetEnabled(true);
        blur->SetMaxUpdateRate(std::numeric_limits<float>::infinity());
    }
    if (auto* camera = cam.Get()) {
        // Each run records what the camera has now; from the second run on of one operation that
        // is the black set by the run before, so the first record is kept instead.
        camSettings.try_emplace(camera, CameraSettings{camera->ClearFlags(), camera->BackgroundColor()});
        camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor({0, 0, 0, 1});
    }
}

void BlurPanel::OnEnable() {
    RenderOnce().Forget();
}

Engine::Task<> BlurPanel::RenderOnce() {
    if (operating)
        co_return;
    operating = true;
    try {
        Engine::Ref<BlurPanel> self = this;
        EnsureInitialized();
        Engine::GameObject* own = GetGameObject();
        const bool wasActive = own->ActiveSelf();
        if (HideSelfWhenOperate)
            own->SetActive(false);
        int budget = 5;
        FixSourceAndEnableBlur();
        // One frame, which must have drawn: an enable between two frames (after one's drawing,
        // before the next one's start) waits one frame more, so that the source renders once.
        const int rendersBefore = source ? source->RenderCount() : 0;
        const auto frameWait = [this, self, rendersBefore]() -> Engine::Task<> {
            co_await Engine::NextFrame(Engine::FramePhase::Initialization);
            if (self && source && source->RenderCount() == rendersBefore)
                co_await Engine::NextFrame(Engine::FramePhase::Initialization);
        };
        const auto retry = [&]() -> bool {
            if (source || budget <= 0)
                return false;
            --budget;
            FixSourceAndEnableBlur();
            return true;
        };
        if (OperateWholeCamera) {
            Engine::GameObject* cameraObject = cam ? cam->GetGameObject() : nullptr;
            if (cameraObject)
                cameraObject->SetActive(true);
            co_await frameWait();
            while (self && retry())
                co_await Engine::NextFrame(Engine::FramePhase::Initialization);
            if (!self)
                co_return;
            if (auto* camera = cam.Get())
                camera->GetGameObject()->SetActive(false);
            else if (cameraObject && Engine::IsAlive(cameraObject))
                cameraObject->SetActive(false);
        } else {
            co_await frameWait();
            while (self && retry())
                co_await Engine::NextFrame(Engine::FramePhase::Initialization);
            if (!self)
                co_return;
        }
        if (auto* blur = source.Get()) {
            blur->SetMaxUpdateRate(0);
            blur->SetEnabled(false);
        }
        if (auto* camera = cam.Get()) {
            if (const auto found = camSettings.find(camera); found != camSettings.end()) {
                camera->SetClearFlags(found->second.clearFlags);
                camera->SetBackgroundColor(found->second.background);
                camSettings.erase(found);
            }
        }
        // Before operating is cleared: re-activating the object enables the panel again, and that
        // call must find the operation still running.
        if (HideSelfWhenOperate)
            own->SetActive(wasActive);
        operating = false;
    } catch (const std::exception& e) {
        // operating stays set: later enables of this panel do nothing.
        Engine::Log::Exception(e);
    }
}

void BlurPanel::OnDestroy() {
    blurMat.reset();
}

} // namespace UI
