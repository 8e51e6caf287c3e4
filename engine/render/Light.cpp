// Lights and the choice of the light a camera shades with.
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <atomic>

namespace Engine {

namespace {
std::vector<Light*>& EnabledLights() {
    static std::vector<Light*> lights;
    return lights;
}
std::atomic<std::uint64_t> g_lightSequence{0};
} // namespace

Light::Light() : sequence_(++g_lightSequence) {}

Light::~Light() {
    if (registered_)
        OnDisable();
}

void Light::OnEnable() {
    if (registered_)
        return;
    auto& lights = EnabledLights();
    // Kept in creation order, so the choice among equals never depends on enabling order.
    const auto at =
        std::find_if(lights.begin(), lights.end(), [&](const Light* l) { return l->sequence_ > sequence_; });
    lights.insert(at, this);
    registered_ = true;
}

void Light::OnDisable() {
    if (!registered_)
        return;
    std::erase(EnabledLights(), this);
    registered_ = false;
}

const std::vector<Light*>& Light::All() {
    return EnabledLights();
}

const Light* Light::ForCamera(const Camera& camera) {
    const std::uint32_t mask = camera.CullingMask();
    const Light* best = nullptr;
    for (const Light* light : EnabledLights()) {
        const int layer = light->GetGameObject()->Layer();
        if (layer >= 0 && layer < 32 && !((mask >> layer) & 1u))
            continue;
        if (!best || light->intensity_ > best->intensity_)
            best = light;
    }
    return best;
}

} // namespace Engine
