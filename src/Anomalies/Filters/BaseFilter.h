// Anomalies::Filters::BaseFilter, CustomFilter and PostProcessFilter: the screen filters of an
// anomaly play (full-screen shader passes over the play camera's image, and filters that drive a
// volume of the post-processing stack).
#pragma once

#include "engine/core/Object.h"
#include "src/Anomalies/Filters/ShaderValue.h"
#include "src/Anomalies/IAnomaliesProvider.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class Material;
class Shader;
class GameObject;
class PostProcessProfile;
class PostProcessVolume;
} // namespace Engine

namespace Anomalies::Filters {

// A screen filter: a window on the song clock (both ends inclusive, audio offset included) and
// named values. A concrete filter registers every value with its default in its constructor and
// loads its shader or profile in Initialize; the manager updates it inside its window.
class BaseFilter {
public:
    virtual ~BaseFilter() = default;
    float startTime = 0;
    float endTime = 0;
    // Name → value in registration order.
    std::vector<std::pair<std::string, ShaderValue>> shaderValues;

    virtual void Initialize(const AnomalyResources& resources) { (void)resources; }
    virtual void Dispose() {}
    // t: the song clock; deltaTime: the frame's seconds.
    virtual void Update(float t, float deltaTime) {
        (void)t;
        (void)deltaTime;
    }

    // Appends controls to the named value; ClearValueControls removes them all. A name the filter
    // never registered throws std::out_of_range. Each returns the filter.
    BaseFilter& AddValueControl(std::string_view name, std::shared_ptr<ValueControl> control);
    BaseFilter& AddValueControls(std::string_view name, const std::vector<std::shared_ptr<ValueControl>>& controls);
    BaseFilter& ClearValueControls(std::string_view name);
    // The type of the named value's current value; throws std::out_of_range for an unknown name and
    // std::logic_error for an empty value.
    FilterValueType GetPropertyType(std::string_view name) const;
    // The named value (std::out_of_range for an unknown name).
    ShaderValue& Value(std::string_view name);
    const ShaderValue& Value(std::string_view name) const;

protected:
    // Constructors only; a second registration of a name throws std::invalid_argument.
    void RegisterShaderValue(std::string name, FilterValue defaultValue);
};

// A filter drawn as one full-screen pass through its own material; the pass reads the previous
// image as "_MainTex". Lower Priority is drawn first.
class CustomFilter : public BaseFilter {
public:
    ~CustomFilter() override;
    std::shared_ptr<Engine::Shader> shader;
    // None when the device does not support the shader (the filter is then updated, never drawn).
    std::shared_ptr<Engine::Material> Material;

    virtual float Priority() const { return 0; }
    // Sends the current values to the material: floats, colours and 4-vectors; other kinds (and
    // empty values) are not sent, so the shader keeps its own value for them.
    virtual void SetValue();

    void Update(float t, float deltaTime) override;
    void Dispose() override;

protected:
    // Loads the shader at "resources:///" + shaderPath (our shaders: content/<shaderPath>.glsl) and
    // makes the material; a missing shader throws std::runtime_error.
    void InitializeShaderAndMat(std::string_view shaderPath);
    // None for no shader or one the device cannot run.
    static std::shared_ptr<Engine::Material> GetMat(const std::shared_ptr<Engine::Shader>& shader);
    // Binds textures (property, "resources:///…" uri) in order; a missing one throws
    // std::runtime_error. Without a material nothing is bound.
    void LoadMaterialTextures(const std::vector<std::pair<std::string, std::string>>& pairs);
};

// A filter that drives a volume of the post-processing stack: Initialize takes the scene objects
// "PostProcess" (gets a new global volume) and "Camera" (its post-processing layer is enabled),
// then calls Begin. Each frame inside the window: SetVal with the previous frame's values, then the
// values' updates. Dispose destroys the volume, then End.
class PostProcessFilter : public BaseFilter {
public:
    std::shared_ptr<Engine::PostProcessProfile> postProcessProfile;
    Engine::Ref<Engine::GameObject> postProcessVolume;
    Engine::Ref<Engine::PostProcessVolume> myVolume;

    virtual void SetVal() {}
    virtual void Begin() {}
    virtual void End() {}

    void Initialize(const AnomalyResources& resources) override;
    void Update(float t, float deltaTime) override;
    void Dispose() override;
};

// The content path of a "resources:///…" uri (a plain path is returned as it is).
std::string ContentPathOf(std::string_view uri);

} // namespace Anomalies::Filters
