// Copies of object templates that start inactive, so that nothing in them wakes before the caller
// has filled and activated them.
#pragma once

#include <string_view>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace Quenta {

// Builds the template at path (Engine::Templates) as an inactive root under parent (none: a root
// of the active scene), without waking anything. Throws Engine::TemplateNotFoundException.
Engine::GameObject* InstantiateInactive(std::string_view path, Engine::Transform* parent = nullptr);

} // namespace Quenta
