// Common::Components::TweskaVisibleHelper: the active flag of its object as an animatable property.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Common::Components {

// Visible reads and sets its own object's active flag.
class TweskaVisibleHelper : public Engine::Behaviour {
public:
    bool Visible() const { return GetGameObject()->ActiveSelf(); }
    void SetVisible(bool visible) { GetGameObject()->SetActive(visible); }
};

} // namespace Common::Components
