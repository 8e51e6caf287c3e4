// The scene of the backdrop tests: a main camera with a blur source over a red and blue picture,
// and a popup panel (a translucent image with a BlurPanel) on an overlay canvas.
#pragma once

#include "src/UI/BlurPanel/BlurPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/BlurSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"

namespace BlurTesting {

inline const Engine::Color SceneBackground{0.2f, 0.3f, 0.35f, 1};

inline Engine::Camera* MakeCamera(const std::string& name, bool main) {
    auto* object = Engine::GameObject::Create(name);
    if (main)
        object->SetTag("MainCamera");
    object->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = object->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(2.7f);
    camera->SetClearFlags(Engine::CameraClearFlags::Skybox);
    camera->SetBackgroundColor(SceneBackground);
    auto* blur = object->AddComponent<Engine::BlurSource>();
    blur->SetIterations(3);
    blur->SetOffset(2);
    return camera;
}

// Red on the left of the picture, blue on the right; the picture covers the middle of the view.
inline void MakePicture() {
    auto texture = std::make_shared<Engine::Texture2D>(16, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 16; ++x)
            texture->SetPixel32(
                x, y, x < 8 ? Engine::Color32{220, 40, 40, 255} : Engine::Color32{40, 60, 220, 255});
    texture->SetFilterMode(Engine::FilterMode::Point);
    texture->Apply();
    auto* picture = Engine::GameObject::Create("Picture")->AddComponent<Engine::SpriteRenderer>();
    picture->SetSprite(Engine::Sprite::Create(texture, Engine::Rect(0, 0, 16, 9), {0.5f, 0.5f}, 16 / 6.4f));
}

// An inactive panel object with its translucent image (showing source) and BlurPanel.
inline UI::BlurPanel* MakePanel(Engine::BlurSource* source = nullptr) {
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("Popup");
    auto* object = Engine::GameObject::CreateUI("Backdrop", canvas->GetTransform());
    object->SetActive(false);
    object->GetRectTransform()->SetSizeDelta({1200, 500});
    auto* glass = object->AddComponent<Engine::TranslucentImage>();
    glass->SetSpriteBlending(0.1f);
    glass->SetSource(source);
    return object->AddComponent<UI::BlurPanel>();
}

} // namespace BlurTesting
