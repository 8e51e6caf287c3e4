// The anomalies' canvases of the play scene.
#include "src/Play/AnomalySceneObjects.h"

#include "src/GraphicComponents/RainController.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIEffects.h"
#include "engine/ui/UIFactory.h"

#include <string>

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

} // namespace

std::vector<Engine::GameObject*> CreateAnomalySceneObjects(Engine::Camera* camera) {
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
    };
    for (Engine::GameObject* go : objects) {
        go->SetActive(false);
    }
    return objects;
}

} // namespace Play
