// Instantiating object templates loaded as resources.
#include "src/Quenta/ResourceManager/ObjectTemplate.h"

#include "engine/core/Templates.h"
#include "src/Quenta/Infra/TemplateCopy.h"

namespace Quenta {

// Both methods hand the stored path and the parent to a helper on each call, so an ObjectTemplate
// holds no engine object of its own.
Engine::GameObject* ObjectTemplate::Instantiate(Engine::Transform* parent) const {
    return Engine::Templates::Instantiate(path_, parent);
}

Engine::GameObject* ObjectTemplate::InstantiateInactive(Engine::Transform* parent) const {
    return Quenta::InstantiateInactive(path_, parent);
}

} // namespace Quenta
