// Inactive template copies: built under a throw-away inactive holder, then moved out.
#include "src/Quenta/Infra/TemplateCopy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

namespace Quenta {

Engine::GameObject* InstantiateInactive(std::string_view path, Engine::Transform* parent) {
    Engine::GameObject* holder = Engine::GameObject::Create("[Template Holder]", parent);
    holder->SetActive(false);
    Engine::GameObject* copy = nullptr;
    try {
        copy = Engine::Templates::Instantiate(path, holder->GetTransform());
    } catch (...) {
        Engine::Object::DestroyImmediate(holder);
        throw;
    }
    copy->SetActive(false);
    copy->GetTransform()->SetParent(parent, false);
    Engine::Object::DestroyImmediate(holder);
    return copy;
}

} // namespace Quenta
