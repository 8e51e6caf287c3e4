// Fool: the event's scenes and its entry on the main menu.
#pragma once

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace Fool {

inline constexpr const char* DuckButtonName = "DazivDuckButton";

// Registers "DazivShop" (the eat game) and "News" (the event's news page, whose button leads back
// to the main menu).
void RegisterFoolScenes();

// The duck button under a canvas transform (bottom left): it leads into "DazivShop" and exists only
// while the event runs. Returns its object (inactive when the event does not run).
Engine::GameObject* AddDuckButton(Engine::Transform* parent);

} // namespace Fool
