// Util::GameRules::EditorOnlyVisibility: a template marker for objects shown only while editing
// content; in the game it does nothing and its target keeps the state the template gives it.
#pragma once

#include "engine/core/Component.h"

namespace Engine {
class GameObject;
}

namespace Util::GameRules {

class EditorOnlyVisibility : public Engine::Behaviour {
public:
    // The object the marker is about (set in the template).
    Engine::GameObject* Target = nullptr;
};

} // namespace Util::GameRules
