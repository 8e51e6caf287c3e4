// The main menu as the game's scene builds it: its canvas with the black panel and the title,
// then the extras (backdrop, rain, garden button, score-change notice).
#pragma once

#include "src/MainScene/MainSceneUIController.h"
#include "src/MainScene/MenuExtras.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"

namespace MenuTest {

inline MainScene::MainSceneUIController* BuildMenu() {
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("MainSceneUI");
    Engine::GameObject* root = canvas->GetGameObject();
    Engine::GameObject* panel = Engine::GameObject::CreateUI("Panel", root->GetTransform());
    panel->GetRectTransform()->SetAnchorMin({0, 0});
    panel->GetRectTransform()->SetAnchorMax({1, 1});
    panel->GetRectTransform()->SetSizeDelta({0, 0});
    auto* image = panel->AddComponent<Engine::Image>();
    image->SetColor({0, 0, 0, 0});
    Engine::Label* label = Engine::UIFactory::CreateLabel(root->GetTransform(), "Orvane", 64);
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    auto* menu = root->AddComponent<MainScene::MainSceneUIController>();
    menu->CanvasObject = root;
    menu->Panel = image;
    MainScene::AddMenuExtras(*menu);
    return menu;
}

} // namespace MenuTest
