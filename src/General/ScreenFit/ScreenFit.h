// Scene components that fit what is drawn to the screen: SafeAreaFit (camera viewports inside the
// safe area, the play field's camera no wider than 2:1), BackgroundScaler, CanvasAutoBinder,
// RTCamera (a camera into its own render texture sized by the graphics tier), MainCameraSwitcher,
// SkyboxSetter and SkyboxProxy, TransferSceneBackground (a one-shot capture shown by the next
// scene) and LowFPSProxy (post-processing off while the frame rate is low).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/postprocessing/PostProcessVolume.h"
#include "src/Util/EaseUtils.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Camera;
class Canvas;
class ImageEffect;
class Material;
class RawImage;
class RenderTexture;
} // namespace Engine

namespace General {

// Published on the event bus after every fitter was refitted.
struct OnSafeAreaChangeEvent {};

// The two video settings the fitters follow.
struct SafeAreaSettings {
    bool RenderWithinSafeArea = false;
    bool FitGamePlayScreenRatio = false;
};

class SafeAreaFit : public Engine::Behaviour {
public:
    static constexpr float LIMIT_RATIO = 2.0f;
    bool IsGamePlayCamera = false;

    // Where the fitters read the video settings; the configuration installs its own (both off
    // until then).
    static void SetSettingsSource(std::function<SafeAreaSettings()> source);
    static SafeAreaSettings Settings();

    static const std::vector<SafeAreaFit*>& ActiveFitters();
    // Refits every live fitter, then publishes one OnSafeAreaChangeEvent.
    static void UpdateFitters(bool renderOutsideSafeArea);
    // True when the camera's viewport in pixels is more than twice as wide as high.
    static bool IsFitNeeded(const Engine::Camera& cam);
    void UpdateFitter(bool renderOutsideSafeArea);
    void LimitRatio(Engine::Camera& cam);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The screen's safe area over its size (on desktop the whole window: 0, 0, 1, 1).
    static Engine::Rect SafeViewport();
};

class BackgroundScaler : public Engine::Behaviour {
protected:
    void Awake() override;
};

class CanvasAutoBinder : public Engine::Behaviour {
protected:
    void Awake() override;
};

class RTCamera : public Engine::Behaviour {
public:
    std::vector<Engine::RawImage*> Renderers;
    const std::shared_ptr<Engine::RenderTexture>& RenderTexture() const { return _renderTexture; }

    // The device's graphics tier, 1 to 3 (3 on desktop unless set).
    static int GraphicsTier();
    static void SetGraphicsTier(int tier);
    // 1 for tier 3, 0.8 for tier 2, 0.5 for tier 1.
    static float TierScale(int tier);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Engine::RenderTexture> _renderTexture;
};

class MainCameraSwitcher : public Engine::Behaviour {
public:
    Engine::Camera* MyCamera = nullptr;
    void SwitchToMine();
    void SwitchToOriginal();

private:
    Engine::Ref<Engine::Camera> _originalCamera;
    std::string _originalTag;
};

class SkyboxSetter : public Engine::Behaviour {
public:
    std::shared_ptr<Engine::Material> Skybox;
    std::shared_ptr<Engine::Material> Original;

protected:
    void Awake() override;
    void OnDestroy() override;
};

class SkyboxProxy : public Engine::Behaviour {
public:
    float blend = 0.0f;
    Util::EaseUtils::EaseType EaseType = Util::EaseUtils::EaseType::In;
    Util::EaseUtils::EasePress EaseFunction{};
    float lstBlend = -1.0f;
    static int Blend();

protected:
    void Update() override;
};

class TransferSceneBackground : public Engine::Behaviour {
public:
    Engine::RawImage* Background = nullptr;
    // Takes a new capture of the main camera, then of each additional camera in order, into one
    // texture the size of the main camera's viewport in pixels.
    static void CaptureOnce(const std::vector<Engine::Camera*>& addCameras = {});
    static const std::shared_ptr<Engine::RenderTexture>& Capture();

protected:
    void Awake() override;
    void OnDestroy() override;
};

class LowFPSProxy : public Engine::Behaviour {
public:
    int LowFPS = 20;
    int RecoverFPS = 40;
    // The post-processing volume of the same object, found at wake (none: nothing to switch).
    Engine::Ref<Engine::PostProcessVolume> volume;
    int count = 0;
    float lowDeltaTime = 0.0f;
    float recoverDeltaTime = 0.0f;
    // One frame of the given length (the engine's frame time each Update).
    void Step(float dt);

protected:
    void Awake() override;
    void Update() override;
};

} // namespace General
