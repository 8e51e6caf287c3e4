// Safe-area fitting, background scaling, canvas binding, render-texture cameras, camera switching,
// sky materials, the transfer capture and the low-frame-rate switch.
#include "src/General/ScreenFit/ScreenFit.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "src/Quenta/Event/EventBus.h"

#include <algorithm>
#include <cmath>

namespace General {

namespace {
// Fits cameras, backgrounds and render textures to the screen, mostly once at Awake. State shared
// between objects sits in function-local statics, built on first use: the settings source, the
// live fitters, the graphics tier and the transfer capture. Viewports are fractions of the screen,
// so the code multiplies them by the screen size whenever it needs pixels or a true aspect ratio.
// Components that change something global, such as the sky or the capture, put it back or drop it
// in OnDestroy.
std::function<SafeAreaSettings()>& SettingsSource() {
    static std::function<SafeAreaSettings()> source;
    return source;
}
// Raw, non-owning pointers: Awake adds a fitter and OnDestroy must remove it, or UpdateFitters
// would call into a dead object.
std::vector<SafeAreaFit*>& Fitters() {
    static std::vector<SafeAreaFit*> fitters;
    return fitters;
}
int& Tier() {
    static int tier = 3;
    return tier;
}
std::shared_ptr<Engine::RenderTexture>& TransferCapture() {
    static std::shared_ptr<Engine::RenderTexture> capture;
    return capture;
}
// Under the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(float value) {
    return static_cast<int>(std::nearbyint(value));
}
} // namespace

// ---- SafeAreaFit ----

void SafeAreaFit::SetSettingsSource(std::function<SafeAreaSettings()> source) {
    SettingsSource() = std::move(source);
}
SafeAreaSettings SafeAreaFit::Settings() {
    return SettingsSource() ? SettingsSource()() : SafeAreaSettings{};
}
const std::vector<SafeAreaFit*>& SafeAreaFit::ActiveFitters() {
    return Fitters();
}

Engine::Rect SafeAreaFit::SafeViewport() {
    const Engine::Rect safe = Engine::Screen::SafeArea();
    const float w = static_cast<float>(Engine::Screen::Width()),
                h = static_cast<float>(Engine::Screen::Height());
    // On a 2400 by 1080 screen, a safe area 2160 wide starting at x 120 gives x 0.05 and width
    // 0.9.
    return {safe.x / w, safe.y / h, safe.width / w, safe.height / h};
}

void SafeAreaFit::Awake() {
    // Registered even without a camera; UpdateFitter then returns early for this object.
    Fitters().push_back(this);
    auto* cam = GetComponent<Engine::Camera>();
    if (!cam)
        return;
    // With the setting off, the viewport stays as the scene set it, and only the ratio limit may
    // still change it.
    if (Settings().RenderWithinSafeArea)
        cam->SetViewportRect(SafeViewport());
    LimitRatio(*cam);
}

void SafeAreaFit::OnDestroy() {
    std::erase(Fitters(), this);
}

void SafeAreaFit::UpdateFitters(bool renderOutsideSafeArea) {
    // A refit must not create or destroy a fitter, as changing the vector would invalidate this
    // loop.
    for (auto* fitter : Fitters())
        fitter->UpdateFitter(renderOutsideSafeArea);
    Quenta::EventBus::Instance().Publish(OnSafeAreaChangeEvent{});
}

void SafeAreaFit::UpdateFitter(bool renderOutsideSafeArea) {
    auto* cam = GetComponent<Engine::Camera>();
    if (!cam)
        return;
    // The viewport is set afresh before the limit is applied, so a camera narrowed earlier can
    // widen again when the screen or the setting changes.
    cam->SetViewportRect(renderOutsideSafeArea ? Engine::Rect{0, 0, 1, 1} : SafeViewport());
    LimitRatio(*cam);
}

bool SafeAreaFit::IsFitNeeded(const Engine::Camera& cam) {
    const Engine::Rect v = cam.ViewportRect();
    // A full viewport on 1920 by 1080 gives 1.78 and needs no fit; on 2400 by 1080 it gives 2.22
    // and does. Exactly 2 passes as it is.
    return v.width * static_cast<float>(Engine::Screen::Width()) /
               (v.height * static_cast<float>(Engine::Screen::Height())) >
           LIMIT_RATIO;
}

void SafeAreaFit::LimitRatio(Engine::Camera& cam) {
    if (!IsGamePlayCamera || !Settings().FitGamePlayScreenRatio || !IsFitNeeded(cam))
        return;
    Engine::Rect v = cam.ViewportRect();
    // Keeps the height and finds the width fraction that makes the pixel ratio 2. A full viewport
    // on 2400 by 1080 gets 1080 * 2 / 2400 = 0.9, and half of the removed 0.1 moves x to 0.05,
    // which keeps the picture centred.
    const float width = v.height * static_cast<float>(Engine::Screen::Height()) * LIMIT_RATIO /
                        static_cast<float>(Engine::Screen::Width());
    v.x += (v.width - width) / 2;
    v.width = width;
    cam.SetViewportRect(v);
}

// ---- BackgroundScaler, CanvasAutoBinder ----

void BackgroundScaler::Awake() {
    auto* rect = GetGameObject()->GetRectTransform();
    if (!rect)
        return;
    const auto resolution = Engine::Screen::CurrentResolution();
    const float w = static_cast<float>(resolution.width), h = static_cast<float>(resolution.height);
    const Engine::Vector2 size = rect->GetRect().Size();
    // Acts only when the screen is narrower in proportion than the rectangle; the size checks come
    // first to keep the division valid.
    if (size.x <= 0 || size.y <= 0 || !(w / h < size.x / size.y))
        return;
    // The height that matches the screen's shape at the present width; the width then grows by the
    // same factor to keep the picture's proportions. A 1920 by 1080 rectangle on a 1024 by 768
    // screen gets height 1440 and width 2560.
    const float height = size.x * h / w;
    // The growth is added to the size delta rather than assigned, because with stretched anchors
    // the delta is not the size itself.
    rect->SetSizeDelta(rect->SizeDelta() +
                       Engine::Vector2{height * size.x / size.y - size.x, height - size.y});
}

void CanvasAutoBinder::Awake() {
    if (auto* canvas = GetComponent<Engine::Canvas>())
        canvas->SetWorldCamera(Engine::Camera::Main());
}

// ---- RTCamera ----

int RTCamera::GraphicsTier() {
    return Tier();
}
void RTCamera::SetGraphicsTier(int tier) {
    // Out-of-range tiers are pulled in: 0 becomes 1 and 9 becomes 3.
    Tier() = std::clamp(tier, 1, 3);
}
float RTCamera::TierScale(int tier) {
    return tier >= 3 ? 1.0f : tier == 2 ? 0.8f : 0.5f;
}

void RTCamera::Awake() {
    const float s = TierScale(GraphicsTier());
    const Engine::Camera* main = Engine::Camera::Main();
    const Engine::Rect v = main ? main->ViewportRect() : Engine::Rect{0, 0, 1, 1};
    // The size follows the main camera's viewport, not this object's own camera. Tier 2 with a
    // full 1920 by 1080 view gives 1536 by 864; the minimum of 1 avoids an empty texture.
    const int width = std::max(1, RoundHalfEven(s * v.width * static_cast<float>(Engine::Screen::Width())));
    const int height =
        std::max(1, RoundHalfEven(s * v.height * static_cast<float>(Engine::Screen::Height())));
    _renderTexture =
        std::make_shared<Engine::RenderTexture>(width, height, 24, Engine::RenderTextureFormat::ARGB32);
    if (auto* cam = GetComponent<Engine::Camera>())
        cam->SetTargetTexture(_renderTexture);
    for (auto* image : Renderers)
        if (image)
            image->SetTexture(_renderTexture);
}

void RTCamera::OnDestroy() {
    // Clears the target only while it is still this texture, so one assigned by other code since
    // then stays.
    if (auto* cam = GetComponent<Engine::Camera>(); cam && cam->TargetTexture() == _renderTexture)
        cam->SetTargetTexture(nullptr);
    _renderTexture.reset();
}

// ---- MainCameraSwitcher ----

void MainCameraSwitcher::SwitchToMine() {
    // The main camera is remembered before it is switched off and before the tag moves, since both
    // steps can change what Main returns.
    _originalCamera = Engine::Camera::Main();
    if (auto* original = _originalCamera.Get())
        original->GetGameObject()->SetActive(false);
    if (MyCamera) {
        _originalTag = MyCamera->GetGameObject()->Tag();
        MyCamera->GetGameObject()->SetTag("MainCamera");
    }
}

// Needs an earlier SwitchToMine, which records the tag and the camera restored here. The original
// may have been destroyed meanwhile, hence the check on the reference.
void MainCameraSwitcher::SwitchToOriginal() {
    if (MyCamera)
        MyCamera->GetGameObject()->SetTag(_originalTag);
    if (auto* original = _originalCamera.Get())
        original->GetGameObject()->SetActive(true);
}

// ---- sky materials ----

void SkyboxSetter::Awake() {
    Original = Engine::RenderSettings::Skybox();
    Engine::RenderSettings::SetSkybox(Skybox);
}

void SkyboxSetter::OnDestroy() {
    // Puts back whatever sky was current at Awake, so setters whose lives overlap must be
    // destroyed in reverse order.
    Engine::RenderSettings::SetSkybox(Original);
}

int SkyboxProxy::Blend() {
    static const int id = Engine::Shader::PropertyToID("_Blend");
    return id;
}

void SkyboxProxy::Update() {
    // Writes to the material only on a change; lstBlend starts at -1, so a first blend of 0 is
    // still applied.
    if (blend == lstBlend)
        return;
    lstBlend = blend;
    if (const auto& sky = Engine::RenderSettings::Skybox())
        sky->SetFloat(Blend(), Util::EaseUtils::GetEasedProgress(blend, EaseType, EaseFunction));
}

// ---- TransferSceneBackground ----

const std::shared_ptr<Engine::RenderTexture>& TransferSceneBackground::Capture() {
    return TransferCapture();
}

void TransferSceneBackground::CaptureOnce(const std::vector<Engine::Camera*>& addCameras) {
    // The old capture goes first: without a main camera there is then none, and the next
    // background hides itself instead of showing a stale picture.
    TransferCapture().reset();
    Engine::Camera* main = Engine::Camera::Main();
    if (!main)
        return;
    const Engine::Rect v = main->ViewportRect();
    const int width = std::max(1, RoundHalfEven(v.width * static_cast<float>(Engine::Screen::Width())));
    const int height = std::max(1, RoundHalfEven(v.height * static_cast<float>(Engine::Screen::Height())));
    auto capture =
        std::make_shared<Engine::RenderTexture>(width, height, 24, Engine::RenderTextureFormat::ARGB32);
    std::vector<Engine::Camera*> cameras{main};
    cameras.insert(cameras.end(), addCameras.begin(), addCameras.end());
    for (auto* camera : cameras) {
        if (!camera)
            continue;
        // Each camera draws once into the shared texture and gets its own target back; a null
        // target means the screen again.
        auto own = camera->TargetTexture();
        camera->SetTargetTexture(capture);
        camera->Render();
        camera->SetTargetTexture(std::move(own));
    }
    TransferCapture() = std::move(capture);
}

void TransferSceneBackground::Awake() {
    if (!Background)
        return;
    if (TransferCapture())
        Background->SetTexture(TransferCapture());
    else
        Background->GetGameObject()->SetActive(false);
}

void TransferSceneBackground::OnDestroy() {
    // The shared capture is dropped with the background that showed it, so a later scene does not
    // pick it up.
    TransferCapture().reset();
}

// ---- LowFPSProxy ----

void LowFPSProxy::Awake() {
    volume = GetGameObject()->GetComponent<Engine::PostProcessVolume>();
    // The frame times are fixed at wake: 20 frames a second gives 0.05 s and 40 gives 0.025 s.
    lowDeltaTime = 1.0f / static_cast<float>(LowFPS);
    recoverDeltaTime = 1.0f / static_cast<float>(RecoverFPS);
}

void LowFPSProxy::Update() {
    Step(Engine::Time::DeltaTime());
}

// The counter keeps single slow or fast frames from toggling the volume. With LowFPS 20, ten slow
// frames raise count to 10 and the eleventh switches the volume off. Frames of 0.025 s or less
// count back down; those between the two limits leave a positive count alone. Once count is 0, the
// next frame that is not slow switches the volume on.
void LowFPSProxy::Step(float dt) {
    const auto setVolume = [this](bool on) {
        if (Engine::PostProcessVolume* post = volume.Get(); post && post->Enabled() != on)
            post->SetEnabled(on);
    };
    if (dt >= lowDeltaTime) {
        if (count < LowFPS / 2)
            ++count;
        else
            setVolume(false);
    } else if (count > 0) {
        if (dt <= recoverDeltaTime)
            --count;
    } else {
        setVolume(true);
    }
}

} // namespace General
