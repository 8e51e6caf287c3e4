// Ranking::ScreenParts: the placed boxes and labels the result and ranking screens are built of.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/text/TextRenderer.h"

#include <string>

namespace Engine {
class Image;
class Label;
class Transform;
}

namespace Ranking::ScreenParts {

// A UI image named name under parent, centred at pos with the given size and colour.
Engine::Image* Box(Engine::Transform* parent, const char* name, Engine::Vector2 pos, Engine::Vector2 size,
                   Engine::Color color);

// A label under parent, centred at pos in a box of the given size; it catches no pointer.
Engine::Label* Text(Engine::Transform* parent, const std::string& text, float size, Engine::Vector2 pos,
                    Engine::Vector2 box, Engine::Color color = {0.95f, 0.95f, 0.97f, 1},
                    Engine::TextAnchor anchor = Engine::TextAnchor::MiddleLeft);

} // namespace Ranking::ScreenParts
