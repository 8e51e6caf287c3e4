// Fool::FoolEffect: the screen glitch and bloom pulse of the eat game, driven by the drop loop's
// waveform — while the drop plays, its current sample sets the glitch's intensity, strength and
// time offset and the bloom's intensity; with the intro alone the glitch is still and the bloom
// stays at 10.
#pragma once

#include "engine/render/PostProcessing.h"

#include <memory>

namespace Engine {
class Bloom;
class Material;
class PostProcessVolume;
} // namespace Engine

namespace Fool {

class FoolBGM;

class FoolEffect : public Engine::ImageEffect {
public:
    static constexpr const char* ShaderUri = "Shaders/ColorGlitch";
    static constexpr const char* NoiseUri = "resources:///Shaders/RGBNoise";

    FoolBGM* BGM = nullptr;
    Engine::PostProcessVolume* Volume = nullptr;

    float SoundData() const { return soundData_; }
    const Engine::Material* GlitchMaterial() const { return material_.get(); }
    // The music level at a playback position: twice the sample under it (first channel), not
    // below 0; 0 outside a sounding drop.
    static float LevelAt(float time, float length, const float* samples, int count);

    void OnRenderImage(Engine::RenderTexture* source, Engine::RenderTexture* destination) override;
    bool WantsImage() override { return material_ != nullptr; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Bloom* bloom_ = nullptr;
    std::shared_ptr<Engine::Material> material_;
    float soundData_ = 0;
};

} // namespace Fool
