// UI::BlurPanel: a popup's translucent, blurred backdrop of what lies behind it. Each time the
// panel is enabled its blur source renders for one frame (retrying up to five more frames while no
// source can be found) and then freezes, so an open popup costs no blur rendering per frame.
// While the picture is taken the camera clears to opaque black.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/tasks/Task.h"

#include <map>
#include <memory>

namespace Engine {
class BlurSource;
class Material;
class TranslucentImage;
} // namespace Engine

namespace UI {

class BlurPanel : public Engine::Behaviour {
public:
    struct CameraSettings {
        Engine::CameraClearFlags clearFlags;
        Engine::Color background;
    };

    Engine::TranslucentImage* image = nullptr;
    Engine::Ref<Engine::BlurSource> source;
    Engine::Ref<Engine::Camera> cam;
    bool initialized = false;
    bool operating = false;
    std::map<Engine::Camera*, CameraSettings> camSettings;
    // True when the image's source sits on a camera of its own, switched on only for the capture;
    // false to blur what lies under the topmost popup.
    bool OperateWholeCamera = false;
    // Hides the panel's own object while the picture is taken.
    bool HideSelfWhenOperate = false;
    std::shared_ptr<Engine::Material> blurMat;

    void EnsureInitialized();
    void FixSource();
    void FixSourceAndEnableBlur();
    Engine::Task<> RenderOnce();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

} // namespace UI
