/*
 * Draws a camera's image through one shader at fixed strength, creating the material on demand and
 * falling back to a plain copy without one.
 */
#include "src/Anomalies/Filters/ShaderTester.h"

#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace Anomalies::Filters {

void ShaderTester::Start() { shader = Engine::Shader::Find(ShaderPath); }

Engine::Material* ShaderTester::Material() {
    // A failed attempt is not remembered, so a shader assigned later is picked up on the next
    // image. Once made, the material is kept even if shader changes.
    if (!mat_ && shader && shader->IsSupported()) {
        mat_ = std::make_shared<Engine::Material>(shader);
    }
    return mat_.get();
}

void ShaderTester::OnRenderImage(Engine::RenderTexture* source, Engine::RenderTexture* destination) {
    Engine::Material* material = Material();
    if (material == nullptr) {
        Engine::Graphics::Blit(source, destination);
        return;
    }
    material->SetFloat("_Intensity", 1.0f);
    Engine::Graphics::Blit(source, destination, material);
}

} // namespace Anomalies::Filters
