// GardenViews widgets: the small builders the garden's screens and popups share (placed
// rectangles, texts, buttons, pictures from the content pack) and the failure path of a garden
// operation.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace Engine {
class Sprite;
}

namespace GardenViews {

// Anchored at the parent's centre at pos (y up), of size.
Engine::GameObject* Place(Engine::GameObject* go, Engine::Vector2 pos, Engine::Vector2 size);
void Stretch(Engine::GameObject* go);
Engine::Image* Box(Engine::Transform* parent, const std::string& name, Engine::Color color, Engine::Vector2 pos,
                   Engine::Vector2 size, bool rounded = true);
Engine::Label* Text(Engine::Transform* parent, const std::string& name, const std::string& text, float size,
                    Engine::Vector2 pos, Engine::Vector2 box,
                    Engine::TextAnchor align = Engine::TextAnchor::MiddleCenter);
Engine::Button* Btn(Engine::Transform* parent, const std::string& name, const std::string& text, Engine::Vector2 pos,
                    Engine::Vector2 size, std::function<void()> onClick);
Engine::Label* ButtonLabel(Engine::Button* button);
// A picture of the content pack by its address ("resources:///Garden/Items/leaf" or "Garden/Pot");
// a missing one is logged once and shown as a plain square.
std::shared_ptr<Engine::Sprite> GardenSprite(const std::string& address);
Engine::Image* Picture(Engine::Transform* parent, const std::string& name, const std::string& address,
                       Engine::Vector2 pos, Engine::Vector2 size);

// A failed garden operation: logs it, shows the error box "web.common.error.tip" and, once it is
// confirmed, leaves for "MainScene".
void PopupAndReturnToMainUI(std::exception_ptr error);

// Plays a garden sound ("garden_rate", "garden_transition") with the interface volume.
void PlayUISound(const std::string& name);

} // namespace GardenViews
