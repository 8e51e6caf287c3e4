// The filter bases: named values, custom filters' shader passes and post-process volumes.
#include "src/Anomalies/Filters/BaseFilter.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/postprocessing/PostProcessLayer.h"
#include "engine/render/postprocessing/PostProcessVolume.h"

#include <stdexcept>

namespace Anomalies::Filters {

// Stores a filter's named values and carries them to the renderer along two routes. CustomFilter
// advances its values and sends them to its own material, while PostProcessFilter leaves the
// transfer to SetVal and owns a volume component it adds to the scene. Both rely on values being
// registered before they are looked up, controlled or updated.
std::string ContentPathOf(std::string_view uri) {
    constexpr std::string_view scheme = "resources:///";
    if (uri.substr(0, scheme.size()) == scheme) {
        uri.remove_prefix(scheme.size());
    }
    return std::string(uri);
}

void BaseFilter::RegisterShaderValue(std::string name, FilterValue defaultValue) {
    // The vector keeps registration order but does not enforce unique names, and Value would only
    // ever find the first of two equal ones.
    for (const auto& [existing, value] : shaderValues) {
        if (existing == name) {
            throw std::invalid_argument("filter value registered twice: " + name);
        }
    }
    shaderValues.emplace_back(std::move(name), ShaderValue(std::move(defaultValue)));
}

ShaderValue& BaseFilter::Value(std::string_view name) {
    for (auto& [existing, value] : shaderValues) {
        if (existing == name) {
            return value;
        }
    }
    throw std::out_of_range("the filter has no value " + std::string(name));
}

const ShaderValue& BaseFilter::Value(std::string_view name) const {
    return const_cast<BaseFilter*>(this)->Value(name);
}

BaseFilter& BaseFilter::AddValueControl(std::string_view name, std::shared_ptr<ValueControl> control) {
    Value(name).valueControls.push_back(std::move(control));
    return *this;
}

BaseFilter& BaseFilter::AddValueControls(std::string_view name,
                                         const std::vector<std::shared_ptr<ValueControl>>& controls) {
    auto& list = Value(name).valueControls;
    // Copies the shared pointers, not the controls: a control added to several values is one
    // object with one active flag.
    list.insert(list.end(), controls.begin(), controls.end());
    return *this;
}

BaseFilter& BaseFilter::ClearValueControls(std::string_view name) {
    Value(name).valueControls.clear();
    return *this;
}

FilterValueType BaseFilter::GetPropertyType(std::string_view name) const {
    // Judged by the current value and not by the registered default.
    const FilterValueType type = TypeOf(Value(name).currentValue);
    if (type == FilterValueType::Empty) {
        throw std::logic_error("the filter value " + std::string(name) + " is empty");
    }
    return type;
}

CustomFilter::~CustomFilter() = default;

void CustomFilter::InitializeShaderAndMat(std::string_view shaderPath) {
    shader = Engine::Shader::Find(ContentPathOf(shaderPath));
    if (!shader) {
        throw std::runtime_error("resource not found: resources:///" + std::string(shaderPath));
    }
    Material = GetMat(shader);
}

std::shared_ptr<Engine::Material> CustomFilter::GetMat(const std::shared_ptr<Engine::Shader>& shader) {
    // An unsupported shader yields no material instead of an error, so the filter can still be
    // created and updated.
    if (!shader || !shader->IsSupported()) {
        return nullptr;
    }
    return std::make_shared<Engine::Material>(shader);
}

void CustomFilter::LoadMaterialTextures(const std::vector<std::pair<std::string, std::string>>& pairs) {
    for (const auto& [property, uri] : pairs) {
        // Loaded before the material check, so a missing texture is reported even where the shader
        // cannot run.
        auto texture = Engine::Resources::Load<Engine::Texture2D>(ContentPathOf(uri));
        if (!texture) {
            throw std::runtime_error("resource not found: " + uri);
        }
        // A filter whose shader the device cannot run has no material to bind to.
        if (Material) {
            Material->SetTexture(property, std::move(texture));
        }
    }
}

// Needs a material; Update calls it only when there is one.
void CustomFilter::SetValue() {
    for (const auto& [name, value] : shaderValues) {
        if (const auto* f = std::get_if<float>(&value.currentValue)) {
            Material->SetFloat(name, *f);
        } else if (const auto* c = std::get_if<Engine::Color>(&value.currentValue)) {
            Material->SetColor(name, *c);
        } else if (const auto* v = std::get_if<Engine::Vector4>(&value.currentValue)) {
            Material->SetVector(name, *v);
        }
    }
}

void CustomFilter::Update(float t, float deltaTime) {
    // Values advance before they are sent, so the material gets this frame's state. They advance
    // without a material as well.
    for (auto& [name, value] : shaderValues) {
        value.UpdateValue(t, deltaTime);
    }
    if (Material) {
        SetValue();
    }
}

void CustomFilter::Dispose() {
    // The names go with the values, so a later Value call on this filter throws.
    shaderValues.clear();
    Material.reset();
}

void PostProcessFilter::Initialize(const AnomalyResources& resources) {
    // Both objects are checked before the scene is touched, so a missing one leaves nothing half
    // enabled.
    const auto volume = resources.find("PostProcess");
    const auto camera = resources.find("Camera");
    if (volume == resources.end() || volume->second == nullptr) {
        throw std::out_of_range("no anomaly resource PostProcess");
    }
    if (camera == resources.end() || camera->second == nullptr) {
        throw std::out_of_range("no anomaly resource Camera");
    }
    postProcessVolume = volume->second;
    volume->second->SetActive(true);
    // A camera without the layer is tolerated; the volume is still created.
    if (auto* layer = camera->second->GetComponent<Engine::PostProcessLayer>()) {
        layer->SetEnabled(true);
    }
    auto* added = volume->second->AddComponent<Engine::PostProcessVolume>();
    added->SetEnabled(true);
    added->SetIsGlobal(true);
    myVolume = added;
    // Comes last so that an override can already use myVolume.
    Begin();
}

void PostProcessFilter::Update(float t, float deltaTime) {
    // Unlike in CustomFilter, the transfer precedes the update, so the first call sees the values
    // as they stood before any update.
    SetVal();
    for (auto& [name, value] : shaderValues) {
        value.UpdateValue(t, deltaTime);
    }
}

void PostProcessFilter::Dispose() {
    // Without a held volume nothing is destroyed, but End still runs, so an override of End must
    // cope with repeated calls.
    if (auto* volume = myVolume.Get()) {
        Engine::Object::DestroyImmediate(volume);
    }
    myVolume.Reset();
    End();
}

} // namespace Anomalies::Filters
