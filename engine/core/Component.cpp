// Component accessors and the Behaviour enabled flag.
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"

namespace Engine {

// Forwards name, tag and transform queries to the owning game object. While no owner is set, they
// fall back to the component's own name, the tag "Untagged" and a null transform.
Transform* Component::GetTransform() const { return gameObject_ ? gameObject_->GetTransform() : nullptr; }

const std::string& Component::Name() const { return gameObject_ ? gameObject_->Name() : Object::Name(); }

void Component::SetName(std::string name) {
    if (gameObject_)
        gameObject_->SetName(std::move(name));
    else
        Object::SetName(std::move(name));
}

const std::string& Component::Tag() const {
    static const std::string untagged = "Untagged";
    return gameObject_ ? gameObject_->Tag() : untagged;
}

bool Component::CompareTag(std::string_view tag) const { return Tag() == tag; }

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // Stored before the registry is told, so that the registry already finds the new value.
    enabled_ = enabled;
    ObjectRegistry::Get().BehaviourEnabledChanged(*this);
}

} // namespace Engine
