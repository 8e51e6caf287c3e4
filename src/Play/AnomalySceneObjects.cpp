// The anomalies' canvases of the play scene.
#include "src/Play/AnomalySceneObjects.h"

#include "src/GraphicComponents/RainController.h"

#include "src/Quenta/Pooling/ObjectPool.h"

#include "engine/animation/Animator.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/Fog2D.h"
#include "engine/render/Texture.h"
#include "engine/render/Sprite.h"
#include "engine/render/postprocessing/PostProcessVolume.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIEffects.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Play {

namespace {

// Rain switched on by a provider's timing (in the frame's update) gets its first drops a frame
// later, after the canvas has taken it as empty and left it out of its batches: two updates after
// each switch-on, the rain registers with its canvas again, now with drops.
class RainRefresh final : public Engine::Behaviour {
public:
    GraphicComponents::RainController* Rain = nullptr;

protected:
    void OnEnable() override { updates_ = 0; }
    void Update() override {
        if (Rain != nullptr && ++updates_ == 2) {
            Rain->SetEnabled(false);
            Rain->SetEnabled(true);
        }
    }

private:
    int updates_ = 0;
};

// Just above the sky box and the player's dimming, below every field renderer.
constexpr int kBackOrder = -4990;
// Above the notes and the replay's key caps, below the overlay interface.
constexpr int kFrontOrder = 2000;

Engine::Canvas* CameraCanvas(const std::string& name, Engine::Camera* camera, int order) {
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas(
        name, camera != nullptr ? Engine::CanvasRenderMode::ScreenSpaceCamera : Engine::CanvasRenderMode::ScreenSpaceOverlay);
    if (camera != nullptr) {
        canvas->SetWorldCamera(camera);
        canvas->SetPlaneDistance(10);
    }
    canvas->SetSortingOrder(order);
    return canvas;
}

Engine::GameObject* FullScreen(Engine::Canvas* canvas, const std::string& name) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, canvas->GetGameObject()->GetTransform());
    auto* rect = go->GetRectTransform();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    return go;
}

Engine::GameObject* Panel(Engine::Canvas* canvas, const std::string& name, Engine::Color colour) {
    Engine::GameObject* go = FullScreen(canvas, name);
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(colour);
    image->SetRaycastTarget(false);
    return go;
}

Engine::GameObject* Rain(Engine::Canvas* canvas, const std::string& name, Engine::Color tint, float intensity,
                         float wind) {
    Engine::GameObject* go = FullScreen(canvas, name);
    auto* rain = go->AddComponent<GraphicComponents::RainController>();
    rain->SetColor(tint);
    rain->SetRainIntensity(intensity);
    rain->SetWind(wind);
    rain->SetRaycastTarget(false);
    go->AddComponent<RainRefresh>()->Rain = rain;
    return go;
}

// A full-screen raw image (another camera's picture) that can burn away.
Engine::GameObject* RenderPicture(Engine::Canvas* canvas, const std::string& name) {
    Engine::GameObject* go = FullScreen(canvas, name);
    auto* image = go->AddComponent<Engine::RawImage>();
    image->SetColor({0, 0, 0, 0});
    image->SetRaycastTarget(false);
    go->AddComponent<Engine::BurnEffect>()->SetEnabled(false);
    return go;
}

// A portrait standing at the right of the screen that can burn away (its picture is the anomaly's).
Engine::GameObject* CutIn(Engine::Canvas* canvas, const std::string& name) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, canvas->GetGameObject()->GetTransform());
    auto* rect = go->GetRectTransform();
    rect->SetAnchorMin({0.55f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetSizeDelta({0, 0});
    auto* image = go->AddComponent<Engine::Image>();
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    go->AddComponent<Engine::BurnEffect>()->SetEnabled(false);
    return go;
}

// The live-stream overlay: the viewer line at the top left, on a canvas measured as 1920 × 1080
// (the comments scroll across it from x = 3000 to −3000).
Engine::GameObject* LiveOverlay(Engine::Canvas* canvas) {
    auto* scaler = canvas->GetGameObject()->AddComponent<Engine::CanvasScaler>();
    scaler->SetScaleMode(Engine::CanvasScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1920, 1080});
    Engine::GameObject* go = FullScreen(canvas, "FoolLive");
    go->AddComponent<Engine::CanvasGroup>()->SetBlocksRaycasts(false);
    Engine::GameObject* title = Engine::GameObject::CreateUI("Title", go->GetTransform());
    auto* rect = title->GetRectTransform();
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    rect->SetSizeDelta({900, 70});
    // Right of the pause button.
    rect->SetAnchoredPosition({150, -40});
    auto* label = title->AddComponent<Engine::Label>();
    label->SetFontSize(44);
    label->SetColor({1, 0.35f, 0.45f, 1});
    label->SetRaycastTarget(false);
    return go;
}

// The crowd along the bottom edge, tinted black to white by the stream; "CrowdJump" lifts it.
Engine::GameObject* LiveCrowd(Engine::Canvas* canvas) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("Crowd", canvas->GetGameObject()->GetTransform());
    auto* rect = go->GetRectTransform();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 0});
    rect->SetPivot({0.5f, 0});
    rect->SetSizeDelta({0, 0});
    // A quarter of the screen's height, as wide as the screen.
    rect->SetAnchorMax({1, 0.25f});
    auto* image = go->AddComponent<Engine::Image>();
    if (auto sprite = Engine::Resources::Load<Engine::Sprite>("Anomalies/LiveCrowd")) {
        image->SetSprite(sprite);
    }
    image->SetColor({0, 0, 0, 0});
    image->SetRaycastTarget(false);
    auto* animator = go->AddComponent<Engine::Animator>();
    animator->AddState("Idle", std::make_shared<Engine::AnimationClip>(0.0f));
    auto jump = std::make_shared<Engine::AnimationClip>(0.3f);
    jump->AddTrack<float>([rect](float y) { rect->SetAnchoredPosition({0, y}); }, {{0, 0}, {0.12f, 18}, {0.3f, 0}});
    animator->AddState("CrowdJump", jump);
    animator->SetDefaultState("Idle");
    return go;
}

// The pooled viewer comment: one line of text, unwrapped.
void RegisterLiveComment() {
    constexpr const char* comment = "resources:///Anomalies/LiveComment";
    if (!Engine::Templates::Exists(comment)) {
        Engine::Templates::Register(
            comment,
            [](Engine::GameObject& root) {
                auto* poolable = root.AddComponent<Quenta::PoolableObject>();
                root.GetRectTransform()->SetSizeDelta({1400, 60});
                auto* label = root.AddComponent<Engine::Label>();
                label->SetFontSize(40);
                label->SetWrapping(false);
                label->SetRaycastTarget(false);
                poolable->MainComponent = label;
                poolable->Components = {label};
            },
            true);
    }
    constexpr const char* kiss = "resources:///Anomalies/EmojiKiss";
    if (!Engine::Templates::Exists(kiss)) {
        Engine::Templates::Register(
            kiss,
            [](Engine::GameObject& root) {
                auto* poolable = root.AddComponent<Quenta::PoolableObject>();
                auto* image = root.AddComponent<Engine::Image>();
                image->SetColor({1, 0.3f, 0.5f, 1});
                image->SetRaycastTarget(false);
                poolable->MainComponent = image;
                poolable->Components = {image};
            },
            true);
    }
}

// Drifting clouds for the camera's fog: smooth value noise that repeats across its edges, thick
// patches (red near 1) between thin gaps (near 0.2); with the fog colour's alpha below 1 even a
// full fog lets the field through.
std::shared_ptr<Engine::Texture2D> FogClouds() {
    constexpr int size = 128;
    const auto lattice = [](int x, int y, int period) {
        x = (x % period + period) % period;
        y = (y % period + period) % period;
        std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                          static_cast<std::uint32_t>(period) * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
    };
    const auto noise = [&](float u, float v, int period) {
        const float x = u * period, y = v * period;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = x - x0, fy = y - y0;
        const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
        const float top = lattice(x0, y0, period) + (lattice(x0 + 1, y0, period) - lattice(x0, y0, period)) * sx;
        const float bottom =
            lattice(x0, y0 + 1, period) + (lattice(x0 + 1, y0 + 1, period) - lattice(x0, y0 + 1, period)) * sx;
        return top + (bottom - top) * sy;
    };
    std::vector<Engine::Color32> pixels(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
            const float n = 0.55f * noise(u, v, 4) + 0.3f * noise(u, v, 8) + 0.15f * noise(u, v, 16);
            const float t = std::clamp((n - 0.2f) / 0.5f, 0.0f, 1.0f);
            const float shape = 0.2f + 0.8f * t * t * (3 - 2 * t);
            const auto level = static_cast<std::uint8_t>(std::lround(shape * 255));
            pixels[static_cast<std::size_t>(y) * size + x] = {level, level, level, 255};
        }
    auto texture = std::make_shared<Engine::Texture2D>(size, size);
    texture->SetPixels32(pixels);
    texture->SetWrapMode(Engine::TextureWrapMode::Repeat);
    texture->SetFilterMode(Engine::FilterMode::Bilinear);
    texture->Apply(false);
    return texture;
}

} // namespace

std::vector<Engine::GameObject*> CreateAnomalySceneObjects(Engine::Camera* camera) {
    RegisterLiveComment();
    // The camera's fog, off until an anomaly raises it: pale clouds drifting slowly sideways.
    if (camera != nullptr && camera->GetGameObject()->GetComponent<Engine::Fog2D>() == nullptr) {
        auto* fog = camera->GetGameObject()->AddComponent<Engine::Fog2D>();
        fog->SetFogTexture(FogClouds());
        fog->SetColor({0.82f, 0.84f, 0.88f, 0.85f});
        fog->SetTiling({1.5f, 1});
        fog->SetScroll({0.02f, 0.004f});
        fog->SetEnabled(false);
    }
    // One canvas each, in drawing order: the batches of one canvas share its sorting order, and
    // renderers of equal order are not kept in hierarchy order.
    int back = kBackOrder;
    int front = kFrontOrder;
    const auto behind = [&](const char* name) { return CameraCanvas(std::string(name) + "Canvas", camera, back++); };
    const auto before = [&](const char* name) { return CameraCanvas(std::string(name) + "Canvas", camera, front++); };
    std::vector<Engine::GameObject*> objects = {
        Panel(behind("BackPanel"), "BackPanel", {0, 0, 0, 1}),
        Panel(behind("BlackMask"), "BlackMask", {1, 1, 1, 0}),
        Panel(behind("YN-BackgroundCover"), "YN-BackgroundCover", {1, 1, 1, 0}),
        RenderPicture(behind("BackRenderImage"), "BackRenderImage"),
        Rain(behind("Rain"), "Rain", {0.85f, 0.9f, 1, 1}, 0.8f, 0.15f),
        Panel(before("YN-ForegroundCover"), "YN-ForegroundCover", {0, 0, 0, 0}),
        // Snow: pale, many and driven by the wind.
        Rain(before("SnowStorm"), "SnowStorm", {1, 1, 1, 0.9f}, 0.7f, 0.9f),
        Panel(before("BlackMaskFore"), "BlackMaskFore", {0, 0, 0, 0}),
        CutIn(before("Honoka-Cut"), "Honoka-Cut"),
        // The canvas above the field and the stand of the camera an anomaly may draw it with.
        FullScreen(before("ForeCanvas"), "ForeCanvas"),
        FullScreen(before("AdditionalUICamera"), "AdditionalUICamera"),
        LiveCrowd(before("Crowd")),
        LiveOverlay(before("FoolLive")),
    };
    // The live stream's own bloom, everywhere while its weight is up.
    // (Under a holder of its own, as every other object sits under its canvas.)
    auto* post = Engine::GameObject::Create("FoolPostProcess");
    post->GetTransform()->SetParent(Engine::GameObject::Create("FoolPostProcessHolder")->GetTransform());
    post->AddComponent<Engine::PostProcessVolume>()->SetIsGlobal(true);
    objects.push_back(post);
    for (Engine::GameObject* go : objects) {
        go->SetActive(false);
    }
    return objects;
}

} // namespace Play
