// The 2D fog pass.
#include "engine/render/Fog2D.h"

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <cmath>

namespace Engine {

// Draws fog over the camera picture by blitting source to destination through a material. The
// material is made on the first pass that needs it and kept, while its properties are set again on
// each fogged pass. Every path ends in a blit, so the destination receives a picture even without
// fog.
Fog2D::Fog2D() = default;
Fog2D::~Fog2D() = default;

void Fog2D::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    // With no density or a transparent colour the fog would not show, so this plain copy also
    // avoids loading the shader.
    if (density_ <= 0 || color_.a <= 0) {
        Graphics::Blit(source, destination);
        return;
    }
    if (!material_) {
        // A missing shader is reported once; the picture then passes through unfogged.
        auto shader = shaderMissing_ ? nullptr : Shader::Find("Shaders/Engine/Fog2D");
        if (!shader) {
            shaderMissing_ = true;
            Graphics::Blit(source, destination);
            return;
        }
        material_ = std::make_shared<Material>(std::move(shader));
        material_->SetName("Fog2D");
    }
    // Property ids are looked up once and shared by all instances.
    static const int densityId = Shader::PropertyToID("_Density");
    static const int colorId = Shader::PropertyToID("_FogColor");
    static const int textureId = Shader::PropertyToID("_FogTex");
    static const int placeId = Shader::PropertyToID("_FogTex_ST");
    static const int useTextureId = Shader::PropertyToID("_UseFogTex");
    const float t = Time::UnscaledTime();
    // Only the fraction matters to a repeating texture; keeping it small keeps it precise.
    const float ox = scroll_.x * t - std::floor(scroll_.x * t);
    // Subtracting the floor also brings negative scrolling into 0..1: -0.05 at 5 seconds is -0.25,
    // which becomes 0.75.
    const float oy = scroll_.y * t - std::floor(scroll_.y * t);
    material_->SetFloat(densityId, density_);
    material_->SetVector(colorId, {color_.r, color_.g, color_.b, color_.a});
    material_->SetTexture(textureId, texture_);
    // The texture is optional; this flag tells the shader whether one is set.
    material_->SetFloat(useTextureId, texture_ ? 1.0f : 0.0f);
    // Tiling goes in the first two components and the scroll offset in the last two.
    material_->SetVector(placeId, {tiling_.x, tiling_.y, ox, oy});
    Graphics::Blit(source, destination, material_.get());
}

} // namespace Engine
