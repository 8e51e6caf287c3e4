// Quenta::ObjectTemplate: an object template (Engine::Templates) as a loadable resource.
#pragma once

#include <string>
#include <string_view>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace Quenta {

// What the "resources" scheme yields for a registered template path; never unloaded.
class ObjectTemplate {
public:
    explicit ObjectTemplate(std::string path) : path_(std::move(path)) {}
    const std::string& Path() const { return path_; }
    // A copy, active like the template (Engine::Templates::Instantiate).
    Engine::GameObject* Instantiate(Engine::Transform* parent = nullptr) const;
    // A copy that starts inactive, nothing in it woken.
    Engine::GameObject* InstantiateInactive(Engine::Transform* parent = nullptr) const;

private:
    std::string path_;
};

} // namespace Quenta
