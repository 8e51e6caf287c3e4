// Engine::Light: the directional light that lit shaders shade meshes with.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Camera;

// Kinds of light. Only directional lights exist: a light from infinitely far along the
// transform's +Z, the same everywhere.
enum class LightType : std::uint8_t { Directional };

// A light on a scene object. Each camera shades with one light: the brightest enabled light on a
// layer the camera draws (ties go to the one created first). Lit shaders ("Shaders/Engine/Lit")
// read it as _LightDirection (the unit vector towards the light, w 1; all zero without a light)
// and _LightColor (colour × intensity), next to RenderSettings::AmbientLight as _AmbientColor.
class Light final : public Behaviour {
public:
    Light();
    ~Light() override;

    LightType Type() const { return type_; }
    void SetType(LightType type) { type_ = type; }
    Engine::Color Color() const { return color_; }
    void SetColor(Engine::Color color) { color_ = color; }
    // A factor on the colour (1 by default; above 1 brightens beyond the colour).
    float Intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity < 0 ? 0 : intensity; }

    // The light camera shades with, or nullptr.
    static const Light* ForCamera(const Camera& camera);
    // Every enabled light, in creation order.
    static const std::vector<Light*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    LightType type_ = LightType::Directional;
    Engine::Color color_ = Engine::Color::White();
    float intensity_ = 1;
    std::uint64_t sequence_;
    bool registered_ = false;
};

} // namespace Engine
