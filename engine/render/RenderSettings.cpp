// Scene-wide drawing settings.
#include "engine/render/RenderSettings.h"

#include "engine/render/Material.h"

namespace Engine {

namespace {
std::shared_ptr<Material>& SkyboxSlot() {
    static std::shared_ptr<Material> skybox;
    return skybox;
}
} // namespace

const std::shared_ptr<Material>& RenderSettings::Skybox() {
    return SkyboxSlot();
}
void RenderSettings::SetSkybox(std::shared_ptr<Material> material) {
    SkyboxSlot() = std::move(material);
}

} // namespace Engine
