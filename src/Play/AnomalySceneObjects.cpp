// The anomalies' canvases of the play scene.
#include "src/Play/AnomalySceneObjects.h"

#include "src/GraphicComponents/RainController.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"

#include <string>

namespace Play {

namespace {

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
    return go;
}

} // namespace

std::vector<Engine::GameObject*> CreateAnomalySceneObjects(Engine::Camera* camera) {
    Engine::Canvas* back = CameraCanvas("AnomalyBackCanvas", camera, kBackOrder);
    Engine::Canvas* front = CameraCanvas("AnomalyFrontCanvas", camera, kFrontOrder);
    std::vector<Engine::GameObject*> objects = {
        Panel(back, "BackPanel", {0, 0, 0, 1}),
        Panel(back, "BlackMask", {1, 1, 1, 0}),
        Panel(back, "YN-BackgroundCover", {1, 1, 1, 0}),
        Rain(back, "Rain", {0.85f, 0.9f, 1, 1}, 0.8f, 0.15f),
        Panel(front, "YN-ForegroundCover", {0, 0, 0, 0}),
        // Snow: pale, few and driven by the wind.
        Rain(front, "SnowStorm", {1, 1, 1, 0.9f}, 0.7f, 0.9f),
        Panel(front, "BlackMaskFore", {0, 0, 0, 0}),
    };
    for (Engine::GameObject* go : objects) {
        go->SetActive(false);
    }
    return objects;
}

} // namespace Play
