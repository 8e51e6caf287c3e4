// Engine::Templates: reusable object hierarchies (prefabs) built by code,
// addressed by resource path.
#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace Engine {

class GameObject;
class Transform;

// Fills a freshly created root object with components and children.
using TemplateBuilder = std::function<void(GameObject& root)>;

// The registry of templates. Instantiation builds the whole hierarchy before
// any of its behaviours wakes.
class Templates {
public:
    // Registers (or replaces) a template; the root is a UI object when ui is set.
    static void Register(std::string path, TemplateBuilder builder, bool ui = false);
    static bool Exists(std::string_view path);
    // Builds an instance under parent (world position kept at the origin of the
    // parent), optionally placed at a world position. Throws
    // TemplateNotFoundException for an unknown path.
    static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr,
                                   std::optional<Vector3> position = std::nullopt);
    static void Clear();
};

class TemplateNotFoundException : public std::runtime_error {
public:
    explicit TemplateNotFoundException(const std::string& path)
        : std::runtime_error("Template not found: " + path) {}
};

} // namespace Engine
