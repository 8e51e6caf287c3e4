// Engine::RenderSettings: scene-wide drawing settings: the sky box behind cameras that clear to it,
// and the ambient light of lit shaders.
#pragma once

#include "engine/core/Math.h"

#include <memory>

namespace Engine {

class Material;

// Settings that apply to every camera. Main thread only.
class RenderSettings {
public:
    // The material drawn behind everything by cameras whose clear flags are Skybox (after clearing
    // to their background colour); nullptr for none. The engine's "Shaders/Engine/Skybox6Sided"
    // takes "_FrontTex" (+Z), "_BackTex" (−Z), "_LeftTex" (+X), "_RightTex" (−X), "_UpTex" (+Y),
    // "_DownTex" (−Y) and "_Tint"; orthographic cameras see the sky through their field of view.
    static const std::shared_ptr<Material>& Skybox();
    static void SetSkybox(std::shared_ptr<Material> material);
    // The light every lit surface gets whatever its facing (_AmbientColor of lit shaders);
    // (0.2, 0.2, 0.2) by default.
    static Color AmbientLight();
    static void SetAmbientLight(Color color);
};

} // namespace Engine
