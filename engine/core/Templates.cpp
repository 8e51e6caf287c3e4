// Template registry and instantiation.
#include "engine/core/Templates.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"

#include <map>

namespace Engine {

namespace {
struct TemplateEntry {
    TemplateBuilder builder;
    bool ui = false;
};
// Created at first use, so templates can be registered from static initializers in other source
// files.
std::map<std::string, TemplateEntry, std::less<>>& Registry() {
    static std::map<std::string, TemplateEntry, std::less<>> registry;
    return registry;
}
// The leaf name of a path ("UI/MessageBox" -> "MessageBox").
std::string LeafName(std::string_view path) {
    // A path without a slash is its own leaf name.
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}
} // namespace

void Templates::Register(std::string path, TemplateBuilder builder, bool ui) {
    Registry()[std::move(path)] = TemplateEntry{std::move(builder), ui};
}

bool Templates::Exists(std::string_view path) { return Registry().contains(path); }

GameObject* Templates::Instantiate(std::string_view path, Transform* parent, std::optional<Vector3> position) {
    auto it = Registry().find(path);
    if (it == Registry().end())
        throw TemplateNotFoundException(std::string(path));
    // A copy, so the builder may replace or clear templates without destroying the function that
    // is running.
    const TemplateEntry entry = it->second;
    auto& objects = ObjectRegistry::Get();
    objects.BeginDeferWake();
    GameObject* root = nullptr;
    try {
        root = entry.ui ? GameObject::CreateUI(LeafName(path), parent) : GameObject::Create(LeafName(path), parent);
        entry.builder(*root);
        // Applied after the builder, so it overrides a position set there, and before the wake, so
        // behaviours start at the final place.
        if (position)
            root->GetTransform()->SetPosition(*position);
    } catch (...) {
        // Destroyed while waking is still deferred, so no behaviour of a half-built instance
        // wakes. The root is null if its creation threw.
        if (root)
            Object::DestroyImmediate(root);
        objects.EndDeferWake();
        throw;
    }
    objects.EndDeferWake();
    return root;
}

void Templates::Clear() { Registry().clear(); }

} // namespace Engine
