// The default materials and textures.
#include "engine/render/DefaultResources.h"

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Builds the shared materials and the particle texture on demand, each inside a function-local
// static that runs its setup once. ParticleMaterial() calls ParticleTexture() during its own
// setup, so the texture exists before the material refers to it. Callers get references to the
// same shared objects, so a change to one reaches everything that uses it.
std::shared_ptr<Material> Make(const char* shaderPath, const char* name) {
    auto material = std::make_shared<Material>(Shader::Find(shaderPath));
    material->SetName(name);
    return material;
}
} // namespace

const std::shared_ptr<Material>& DefaultResources::SpriteMaterial() {
    static const auto m = Make("Shaders/Engine/Sprite", "Sprites-Default");
    return m;
}

const std::shared_ptr<Material>& DefaultResources::UnlitMaterial() {
    static const auto m = Make("Shaders/Engine/Unlit", "Default-Unlit");
    return m;
}

const std::shared_ptr<Material>& DefaultResources::ParticleMaterial() {
    static const auto m = [] {
        auto material = Make("Shaders/Engine/Particle", "Default-Particle");
        material->SetMainTexture(ParticleTexture());
        return material;
    }();
    return m;
}

const std::shared_ptr<Material>& DefaultResources::BlitMaterial() {
    static const auto m = Make("Shaders/Engine/Blit", "Blit");
    return m;
}

const std::shared_ptr<Texture2D>& DefaultResources::ParticleTexture() {
    static const auto t = [] {
        constexpr int size = 64;
        auto texture = std::make_shared<Texture2D>(size, size);
        texture->SetName("Default-Particle");
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Samples at pixel centres, mapped to -1..1: x = 0 gives -0.984 and x = 63 gives
                // 0.984, so the dot is symmetric.
                const float dx = (static_cast<float>(x) + 0.5f) / size * 2 - 1;
                const float dy = (static_cast<float>(y) + 0.5f) / size * 2 - 1;
                const float r = std::sqrt(dx * dx + dy * dy);
                // Clamping must come before squaring: in a corner r is about 1.39, and the square
                // of -0.39 would leave a visible alpha of 39. Near the centre, pixel (31, 31) gets
                // alpha 244.
                const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
                texture->SetPixel32(x, y,
                                    {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * a * 255))});
            }
        }
        texture->Apply();
        return texture;
    }();
    return t;
}

} // namespace Engine
