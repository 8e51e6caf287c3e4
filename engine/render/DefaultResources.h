// Engine::DefaultResources: the materials and textures renderers use until given their own.
#pragma once

#include <memory>

namespace Engine {

class Material;
class Texture2D;

// Shared default materials over the engine's shaders under "Shaders/Engine/" in the content folder.
// Each is made on first use; when its shader cannot be found the material has no shader (an error
// is logged once) and renderers using it draw nothing. Main thread only.
class DefaultResources {
public:
    // Sprites, lines and text: texture × vertex colour, alpha blended.
    static const std::shared_ptr<Material>& SpriteMaterial();
    // Meshes: texture × vertex colour × "_Color", alpha blended.
    static const std::shared_ptr<Material>& UnlitMaterial();
    // Particles: a soft round dot, additive.
    static const std::shared_ptr<Material>& ParticleMaterial();
    // Graphics::Blit without a material: copies the source.
    static const std::shared_ptr<Material>& BlitMaterial();
    // A 64×64 white disc fading to transparent at its rim.
    static const std::shared_ptr<Texture2D>& ParticleTexture();
};

} // namespace Engine
