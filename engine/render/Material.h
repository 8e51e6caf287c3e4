// Engine::Material: a shader with values for its properties, set and read by name.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Shader.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

class Texture;

// One value a material holds for a property.
struct MaterialValue {
    int id = 0;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 vector;   // Float (x), Int (x, exact up to 2^24) and Vector values
    Matrix4x4 matrix; // Matrix values
    std::shared_ptr<Texture> texture;
};

// What a renderer draws with: a shader and the values of its properties ("_MainTex", "_Color",
// "_Intensity", …). Values are kept by name whether or not the shader declares them, so
// switching shaders keeps them; a property the material does not set reads the shader's default.
// Main thread only once drawn.
class Material final : public Object {
public:
    explicit Material(std::shared_ptr<Shader> shader);
    // A copy with the same shader and values.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    const std::shared_ptr<Shader>& GetShader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> shader);
    // True when the shader declares the property.
    bool HasProperty(std::string_view name) const { return shader_ && shader_->HasProperty(name); }

    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const;
    void SetInt(std::string_view name, int value) { SetInt(Shader::PropertyToID(name), value); }
    void SetInt(int id, int value);
    int GetInt(std::string_view name) const { return GetInt(Shader::PropertyToID(name)); }
    int GetInt(int id) const;
    void SetVector(std::string_view name, Vector4 value) { SetVector(Shader::PropertyToID(name), value); }
    void SetVector(int id, Vector4 value);
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    Vector4 GetVector(int id) const;
    void SetColor(std::string_view name, Color value) {
        SetVector(name, {value.r, value.g, value.b, value.a});
    }
    Color GetColor(std::string_view name) const;
    void SetMatrix(std::string_view name, const Matrix4x4& value);
    Matrix4x4 GetMatrix(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
        SetTexture(Shader::PropertyToID(name), std::move(texture));
    }
    void SetTexture(int id, std::shared_ptr<Texture> texture);
    // The texture set for the property, or nullptr.
    std::shared_ptr<Texture> GetTexture(std::string_view name) const {
        return GetTexture(Shader::PropertyToID(name));
    }
    std::shared_ptr<Texture> GetTexture(int id) const;

    // "_MainTex" and "_Color", the names renderers and the UI use.
    std::shared_ptr<Texture> MainTexture() const;
    void SetMainTexture(std::shared_ptr<Texture> texture);
    Color MainColor() const;
    void SetMainColor(Color color);

    // The render queue: the shader's unless set (−1 goes back to the shader's).
    int RenderQueue() const;
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    // The values this material sets, in the order first set.
    const std::vector<MaterialValue>& Values() const { return values_; }
    const MaterialValue* FindValue(int id) const;
    // Bumped by every change.
    std::uint64_t Version() const { return version_; }

    static int MainTexId();
    static int ColorId();

private:
    MaterialValue& Slot(int id, ShaderPropertyType type);
    std::shared_ptr<Shader> shader_;
    std::vector<MaterialValue> values_;
    int renderQueue_ = -1;
    std::uint64_t version_ = 1;
};

} // namespace Engine
