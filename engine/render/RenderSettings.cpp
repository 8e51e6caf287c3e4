// Scene-wide drawing settings.
#include "engine/render/RenderSettings.h"

#include "engine/render/Material.h"

namespace Engine {

namespace {
// The slot is created on first use, so it also works from another file's static initialisers.
// Skybox returns a reference to it, so a reference kept by a caller follows later SetSkybox calls.
std::shared_ptr<Material>& SkyboxSlot() {
    static std::shared_ptr<Material> skybox;
    return skybox;
}
Color& AmbientSlot() {
    static Color ambient{0.2f, 0.2f, 0.2f, 1};
    return ambient;
}
} // namespace

Color RenderSettings::AmbientLight() {
    return AmbientSlot();
}
void RenderSettings::SetAmbientLight(Color color) {
    AmbientSlot() = color;
}

const std::shared_ptr<Material>& RenderSettings::Skybox() {
    return SkyboxSlot();
}
void RenderSettings::SetSkybox(std::shared_ptr<Material> material) {
    SkyboxSlot() = std::move(material);
}

} // namespace Engine
