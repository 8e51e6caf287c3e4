// The registry of scene singletons.
#include "src/Quenta/Infra/SceneSingleton.h"

#include "engine/core/Log.h"

#include <unordered_map>

namespace Quenta {

namespace {
std::unordered_map<std::type_index, Engine::Ref<Engine::Object>>& Instances() {
    static std::unordered_map<std::type_index, Engine::Ref<Engine::Object>> instances;
    return instances;
}
} // namespace

void SceneSingleton::RegisterErased(std::type_index type, const std::string& shortName, Engine::Object* instance) {
    auto& instances = Instances();
    auto it = instances.find(type);
    if (it == instances.end()) {
        instances.emplace(type, Engine::Ref<Engine::Object>(instance));
        return;
    }
    if (it->second.IsAlive())
        Engine::Log::Warning("'" + shortName + "' instance is duplicated.");
    it->second = Engine::Ref<Engine::Object>(instance);
}

Engine::Object* SceneSingleton::GetErased(std::type_index type, const std::string& shortName) {
    auto& instances = Instances();
    auto it = instances.find(type);
    if (it == instances.end())
        throw std::runtime_error("'" + shortName + "' instance is not registered.");
    Engine::Object* object = it->second.Get();
    if (object == nullptr)
        throw std::runtime_error("'" + shortName + "' instance is destroyed.");
    return object;
}

bool SceneSingleton::ExistErased(std::type_index type) {
    auto& instances = Instances();
    auto it = instances.find(type);
    return it != instances.end() && it->second.IsAlive();
}

} // namespace Quenta
