// Material values by property id, with the shader's defaults behind them.
#include "engine/render/Material.h"

#include "engine/render/Texture.h"

namespace Engine {

// Keeps a material's property values in a small list searched by id, with the shader consulted for
// vector-like properties that are not set. The typed setters write through Slot, which finds or
// adds the entry and raises the version; the getters read through FindValue and never add an
// entry. Floats, ints and colours share the vector field, so they share its fallback too.
int Material::MainTexId() {
    // The name is looked up on the first call only, which relies on an id staying the same for the
    // whole run.
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

int Material::ColorId() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {
    // Tests the member, since the parameter has been moved from. A null shader is accepted and
    // leaves the name unset.
    if (shader_)
        SetName(shader_->Name());
}

// The copy shares the shader and textures through their pointers but has its own value list, so
// later sets affect one material only. Its version starts again at 1.
Material::Material(const Material& other)
    : Object(), shader_(other.shader_), values_(other.values_), renderQueue_(other.renderQueue_) {
    SetName(other.Name());
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    shader_ = std::move(shader);
    ++version_;
}

// The returned reference lasts only until the next new property, as push_back may move the list.
MaterialValue& Material::Slot(int id, ShaderPropertyType type) {
    ++version_;
    for (auto& v : values_) {
        if (v.id == id) {
            v.type = type;
            return v;
        }
    }
    MaterialValue v;
    v.id = id;
    v.type = type;
    values_.push_back(std::move(v));
    return values_.back();
}

const MaterialValue* Material::FindValue(int id) const {
    for (const auto& v : values_)
        if (v.id == id)
            return &v;
    return nullptr;
}

void Material::SetFloat(int id, float value) {
    Slot(id, ShaderPropertyType::Float).vector = {value, 0, 0, 0};
}

float Material::GetFloat(int id) const {
    return GetVector(id).x;
}

void Material::SetInt(int id, int value) {
    Slot(id, ShaderPropertyType::Int).vector = {static_cast<float>(value), 0, 0, 0};
}

int Material::GetInt(int id) const {
    return static_cast<int>(GetVector(id).x);
}

void Material::SetVector(int id, Vector4 value) {
    Slot(id, ShaderPropertyType::Vector).vector = value;
}

Vector4 Material::GetVector(int id) const {
    // The stored type is not checked: a value set as a float of 2 reads here as (2, 0, 0, 0).
    if (const auto* v = FindValue(id))
        return v->vector;
    if (shader_)
        if (const auto* p = shader_->FindProperty(id))
            return p->defaultValue;
    return {};
}

Color Material::GetColor(std::string_view name) const {
    const Vector4 v = GetVector(name);
    return {v.x, v.y, v.z, v.w};
}

void Material::SetMatrix(std::string_view name, const Matrix4x4& value) {
    Slot(Shader::PropertyToID(name), ShaderPropertyType::Matrix).matrix = value;
}

Matrix4x4 Material::GetMatrix(std::string_view name) const {
    const auto* v = FindValue(Shader::PropertyToID(name));
    // Matrices have no shader default; an unset one reads as identity.
    return v ? v->matrix : Matrix4x4::Identity();
}

void Material::SetTexture(int id, std::shared_ptr<Texture> texture) {
    Slot(id, ShaderPropertyType::Texture).texture = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(int id) const {
    const auto* v = FindValue(id);
    return v ? v->texture : nullptr;
}

std::shared_ptr<Texture> Material::MainTexture() const {
    return GetTexture(MainTexId());
}
void Material::SetMainTexture(std::shared_ptr<Texture> texture) {
    SetTexture(MainTexId(), std::move(texture));
}

Color Material::MainColor() const {
    // A shader without "_Color" still reads as white, as drawing treats it.
    if (!FindValue(ColorId()) && !(shader_ && shader_->FindProperty(ColorId())))
        return Color::White();
    const Vector4 v = GetVector(ColorId());
    return {v.x, v.y, v.z, v.w};
}

void Material::SetMainColor(Color color) {
    SetVector(ColorId(), {color.r, color.g, color.b, color.a});
}

int Material::RenderQueue() const {
    // Queue 0 counts as set; any negative value falls through to the shader's queue.
    if (renderQueue_ >= 0)
        return renderQueue_;
    return shader_ ? shader_->RenderQueue() : Engine::RenderQueue::Transparent;
}

} // namespace Engine
