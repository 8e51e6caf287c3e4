// The screen filters that providers and song timing files place on the play field: the common
// shader passes, the chapter passes, bloom, and the developers' test pieces. Each registers its
// values with their defaults (in this order) in its constructor and loads its shader (content
// "Shaders/<name>.glsl") and noise textures in Initialize; the class name is the name timing files
// use.
#pragma once

#include "src/Anomalies/Filters/BaseFilter.h"

namespace Engine {
class Bloom;
}

namespace Anomalies::Filters {

// A shader pass with a fixed shader path, textures and priority.
class ShaderPassFilter : public CustomFilter {
public:
    void Initialize(const AnomalyResources& resources) override;
    float Priority() const override { return priority_; }

protected:
    ShaderPassFilter(std::string_view shaderPath, std::vector<std::pair<std::string, std::string>> textures,
                     float priority);

private:
    std::string shaderPath_;
    std::vector<std::pair<std::string, std::string>> textures_;
    float priority_;
};

// Common filters.
// _Intensity 0.5, _Strength 0, _uTime 0, _Color (0, 0, 0, 1); noise "_Noise".
class ColorGlitch final : public ShaderPassFilter { public: ColorGlitch(); };
// _uTime 0, _Process 0, _Rotation 2, _Intensity 2, _Warp 0, _ScreenSize (screen w, h, 0, 0),
// _HighLightPosition 0; priority −1.
class ContrastyAngeles final : public ShaderPassFilter { public: ContrastyAngeles(); };
// _Scale 2.5, _Opacity 0.
class Curtain final : public ShaderPassFilter { public: Curtain(); };
// _Intensity 0.
class FishEye final : public ShaderPassFilter { public: FishEye(); };
// _Value 0, _Scale 1.5; "_Noise", "_StarMap".
class GlitchLines final : public ShaderPassFilter { public: GlitchLines(); };
// _Value 0.05, _Scale 100, _Random 0, _Intensity 0.08.
class GlitchOffsets final : public ShaderPassFilter { public: GlitchOffsets(); };
// _Intensity 0.
class GrayScale final : public ShaderPassFilter { public: GrayScale(); };
// _Intensity 0.
class OldTV final : public ShaderPassFilter { public: OldTV(); };
// _ScreenSize (16, 9, 0, 0), _Threshold 0.05, _Opacity 0; priority 1.
class Outline final : public ShaderPassFilter { public: Outline(); };
// _ScreenSize (16, 9, 0, 0), _Opacity 0, _Range 0.
class OutLineDissolve final : public ShaderPassFilter { public: OutLineDissolve(); };
// _Radius 0, _Intensity 0.
class PhantomGlow final : public ShaderPassFilter { public: PhantomGlow(); };
// _PixelResolution 1000, _ScreenSize (16, 9, 0, 0).
class Pixelize final : public ShaderPassFilter { public: Pixelize(); };
// _Intensity 0.15, _Radius 0, _Opacity 0, _Color (1, 1, 1, 1).
class RadialGlow final : public ShaderPassFilter { public: RadialGlow(); };
// _ScreenSize (screen w, h, 0, 0), _Intensity 0.1, _Position 0, _Density 25, _Center (0, 0, 0, 0).
class ShockWave final : public ShaderPassFilter { public: ShockWave(); };
// _Intensity 200, _WarpStrength 0, _uTime 0, _Opacity 0; "_Noise"; priority 10.
class SineWarp final : public ShaderPassFilter { public: SineWarp(); };
// _Threshold0 0, _Threshold1 0.5, _Color0 (0, 0, 0, 1), _Color1 (0, 0, 0, 1), _Color2 (1, 1, 1, 1),
// _Intensity colour (1, 1, 1, 1).
class Threshold final : public ShaderPassFilter { public: Threshold(); };
// _Vignette0 double 1, _Vignette1 double 0 (doubles are not sent until a float control ran).
class Vignette final : public ShaderPassFilter { public: Vignette(); };

// Chapter filters.
// _Strength 0, _Color (1, 1, 1, 1); shader "Shaders/Compress".
class CompressFilter final : public ShaderPassFilter { public: CompressFilter(); };
// _Value 0; "_Noise"; priority −0.1.
class Dissolve final : public ShaderPassFilter { public: Dissolve(); };
// _Intensity 0, _Range 0; priority −1.
class BlindsInvert final : public ShaderPassFilter { public: BlindsInvert(); };
// _Intensity 0; "_Noise", "_StarMap0"; priority −1.
class Nebula final : public ShaderPassFilter { public: Nebula(); };
// _Intensity 0, _Random (1, 1, 0, 0), _Layers 1; "_Noise", "_StarMap0", "_StarMap1"; priority −1.
class HeavyRain final : public ShaderPassFilter { public: HeavyRain(); };
// _Opacity 0; priority −1.
class SunShine final : public ShaderPassFilter { public: SunShine(); };
// _Intensity 0, _Color0 (0, 0, 0, 1), _Color1 (0, 0, 1, 1); "_Noise"; priority −1.
class WarpCloud final : public ShaderPassFilter { public: WarpCloud(); };
// _Intensity 1, _Opacity 0, _YPos 0.5; "_NoiseTex"; priority 100 (drawn last).
class AbstractRelief final : public ShaderPassFilter { public: AbstractRelief(); };
// _Threshold 0, _OffsetX 0, _OffsetY 0; "_HashNoise", "_ColorTex"; priority −1.
class RandomGlitch final : public ShaderPassFilter { public: RandomGlitch(); };
// _Pos (0, 0, 0, 0), _Location integer 0 (never sent), _Strength 1.2; priority −1.
class Ripple1 final : public ShaderPassFilter { public: Ripple1(); };
// _Intensity 20, _Strength 0; priority −1.
class Tear final : public ShaderPassFilter { public: Tear(); };

// Test pieces.
// _Intensity 0; shader "Shaders/TestShader".
class ExampleCustomFilter final : public ShaderPassFilter { public: ExampleCustomFilter(); };

// Bloom of the post-processing stack from the profile "Shaders/Bloom": BloomIntensity 0,
// VignetteIntensity 0 (carried, applied to nothing), BloomColor (1, 1, 1, 1).
class BloomPostProcess final : public PostProcessFilter {
public:
    BloomPostProcess();
    Engine::Bloom* bloom = nullptr;
    void Begin() override;
    // Intensity and colour overridden with the current values (std::bad_variant_access for a value
    // of another kind).
    void SetVal() override;
    void End() override;
};

// The developers' bloom test: _Intensity 0 drives the bloom intensity.
class TestPostProcessFilter final : public PostProcessFilter {
public:
    TestPostProcessFilter();
    Engine::Bloom* bloom = nullptr;
    void Begin() override;
    void SetVal() override;
    void End() override;
};

} // namespace Anomalies::Filters
