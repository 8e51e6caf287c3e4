// Anomalies::Filters::ShaderTester: a camera's finished image drawn through the test shader at full
// strength, for trying a shader outside the filter pipeline.
#pragma once

#include "engine/render/PostProcessing.h"

#include <memory>
#include <string>

namespace Engine {
class Material;
class Shader;
} // namespace Engine

namespace Anomalies::Filters {

// An image effect on a camera's object. When the object starts it loads the shader at ShaderPath;
// the material is made on first use, and only for a shader the device can run. Each camera image
// goes through the material with "_Intensity" 1, or is copied unchanged without one.
class ShaderTester final : public Engine::ImageEffect {
public:
    static constexpr const char* TestShader = "Shaders/TestShader";
    // Where the shader is loaded from when the object starts.
    std::string ShaderPath = TestShader;
    std::shared_ptr<Engine::Shader> shader;

    // The material on the shader, made on first use; none without a shader or on a device that
    // cannot run it.
    Engine::Material* Material();
    void OnRenderImage(Engine::RenderTexture* source, Engine::RenderTexture* destination) override;

protected:
    void Start() override;

private:
    std::shared_ptr<Engine::Material> mat_;
};

} // namespace Anomalies::Filters
