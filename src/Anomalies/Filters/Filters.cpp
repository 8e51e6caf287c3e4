// The filters' values, shaders, textures and priorities.
#include "src/Anomalies/Filters/Filters.h"

#include "engine/content/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/render/postprocessing/PostProcessEffects.h"
#include "engine/render/postprocessing/PostProcessProfile.h"
#include "engine/render/postprocessing/PostProcessVolume.h"

#include <stdexcept>

namespace Anomalies::Filters {

namespace {
using Engine::Color;
using Engine::Vector4;

// Texture paths carry the resources scheme, while the shader paths passed to ShaderPassFilter are
// given without it.
constexpr const char* RGBNoise = "resources:///Shaders/RGBNoise";
constexpr const char* StarMap0 = "resources:///Shaders/Noise_StarMap0";
constexpr const char* StarMap1 = "resources:///Shaders/Noise_StarMap1";
constexpr const char* Perlin1 = "resources:///Shaders/Perlin1";

// The screen size in pixels, read when a filter is made.
Vector4 ScreenSize() {
    // A value registered from this is a snapshot: a later change of the screen size does not reach
    // it.
    return {static_cast<float>(Engine::Platform::ScreenWidth()), static_cast<float>(Engine::Platform::ScreenHeight()),
            0, 0};
}
} // namespace

// Only stores its arguments, so constructing a filter loads nothing by itself; PrepareFilter calls
// Initialize afterwards. The priority is fixed for the life of the object, so the sorted list in
// FilterManager cannot go out of order through it.
ShaderPassFilter::ShaderPassFilter(std::string_view shaderPath,
                                   std::vector<std::pair<std::string, std::string>> textures, float priority)
    : shaderPath_(shaderPath), textures_(std::move(textures)), priority_(priority) {}

void ShaderPassFilter::Initialize(const AnomalyResources&) {
    // The shader and material come first, as the textures that follow are for that material. The
    // resources argument is unused because these filters name their own content.
    InitializeShaderAndMat(shaderPath_);
    if (!textures_.empty()) {
        LoadMaterialTextures(textures_);
    }
}

// In each texture pair the first string is the shader's property name and the second the content
// path. The literal's type picks the kind of value stored: 0.5f registers a float, a Color
// registers a colour.
ColorGlitch::ColorGlitch() : ShaderPassFilter("Shaders/ColorGlitch", {{"_Noise", RGBNoise}}, 0) {
    RegisterShaderValue("_Intensity", 0.5f);
    RegisterShaderValue("_Strength", 0.0f);
    RegisterShaderValue("_uTime", 0.0f);
    RegisterShaderValue("_Color", Color{0, 0, 0, 1});
}

// Priority -1 puts this pass ahead of those with priority 0, whichever was started first, so they
// work on its output.
ContrastyAngeles::ContrastyAngeles()
    : ShaderPassFilter("Shaders/ContrastyAngeles", {{"_Noise", "resources:///Shaders/CANoise"}}, -1) {
    RegisterShaderValue("_uTime", 0.0f);
    RegisterShaderValue("_Process", 0.0f);
    RegisterShaderValue("_Rotation", 2.0f);
    RegisterShaderValue("_Intensity", 2.0f);
    RegisterShaderValue("_Warp", 0.0f);
    RegisterShaderValue("_ScreenSize", ScreenSize());
    RegisterShaderValue("_HighLightPosition", 0.0f);
}

Curtain::Curtain() : ShaderPassFilter("Shaders/Curtain", {}, 0) {
    RegisterShaderValue("_Scale", 2.5f);
    RegisterShaderValue("_Opacity", 0.0f);
}

// A default of 0 does not keep the pass out of the chain: DrawnFilters looks at the time window
// and the material, never at the values.
FishEye::FishEye() : ShaderPassFilter("Shaders/FishEye", {}, 0) { RegisterShaderValue("_Intensity", 0.0f); }

GlitchLines::GlitchLines()
    : ShaderPassFilter("Shaders/GlitchLines", {{"_Noise", RGBNoise}, {"_StarMap", StarMap0}}, 0) {
    RegisterShaderValue("_Value", 0.0f);
    RegisterShaderValue("_Scale", 1.5f);
}

GlitchOffsets::GlitchOffsets() : ShaderPassFilter("Shaders/GlitchOffsets", {}, 0) {
    RegisterShaderValue("_Value", 0.05f);
    RegisterShaderValue("_Scale", 100.0f);
    RegisterShaderValue("_Random", 0.0f);
    RegisterShaderValue("_Intensity", 0.08f);
}

GrayScale::GrayScale() : ShaderPassFilter("Shaders/GrayScale", {}, 0) { RegisterShaderValue("_Intensity", 0.0f); }

OldTV::OldTV() : ShaderPassFilter("Shaders/OldTV", {}, 0) { RegisterShaderValue("_Intensity", 0.0f); }

Outline::Outline() : ShaderPassFilter("Shaders/Outline", {}, 1) {
    // A constant 16 to 9 pair and not the pixel size that ScreenSize() supplies to
    // ContrastyAngeles and ShockWave, so a control written for one kind of filter does not carry
    // over to the other.
    RegisterShaderValue("_ScreenSize", Vector4{16, 9, 0, 0});
    RegisterShaderValue("_Threshold", 0.05f);
    RegisterShaderValue("_Opacity", 0.0f);
}

OutLineDissolve::OutLineDissolve() : ShaderPassFilter("Shaders/OutLineDissolve", {}, 0) {
    RegisterShaderValue("_ScreenSize", Vector4{16, 9, 0, 0});
    RegisterShaderValue("_Opacity", 0.0f);
    RegisterShaderValue("_Range", 0.0f);
}

PhantomGlow::PhantomGlow() : ShaderPassFilter("Shaders/PhantomGlow", {}, 0) {
    RegisterShaderValue("_Radius", 0.0f);
    RegisterShaderValue("_Intensity", 0.0f);
}

Pixelize::Pixelize() : ShaderPassFilter("Shaders/Pixelize", {}, 0) {
    RegisterShaderValue("_PixelResolution", 1000.0f);
    RegisterShaderValue("_ScreenSize", Vector4{16, 9, 0, 0});
}

RadialGlow::RadialGlow() : ShaderPassFilter("Shaders/RadialGlow", {}, 0) {
    RegisterShaderValue("_Intensity", 0.15f);
    RegisterShaderValue("_Radius", 0.0f);
    RegisterShaderValue("_Opacity", 0.0f);
    RegisterShaderValue("_Color", Color{1, 1, 1, 1});
}

ShockWave::ShockWave() : ShaderPassFilter("Shaders/ShockWave", {}, 0) {
    // Pixels of the screen at construction, unlike the fixed 16 by 9 used by Outline,
    // OutLineDissolve and Pixelize.
    RegisterShaderValue("_ScreenSize", ScreenSize());
    RegisterShaderValue("_Intensity", 0.1f);
    RegisterShaderValue("_Position", 0.0f);
    RegisterShaderValue("_Density", 25.0f);
    RegisterShaderValue("_Center", Vector4{0, 0, 0, 0});
}

// Priority 10 places this after the passes of priority 0 and after Outline at 1, so it works on
// their combined image; only AbstractRelief, at 100, comes later among the filters here.
SineWarp::SineWarp() : ShaderPassFilter("Shaders/SineWarp", {{"_Noise", RGBNoise}}, 10) {
    RegisterShaderValue("_Intensity", 200.0f);
    RegisterShaderValue("_WarpStrength", 0.0f);
    RegisterShaderValue("_uTime", 0.0f);
    RegisterShaderValue("_Opacity", 0.0f);
}

Threshold::Threshold() : ShaderPassFilter("Shaders/Threshold", {}, 0) {
    RegisterShaderValue("_Threshold0", 0.0f);
    RegisterShaderValue("_Threshold1", 0.5f);
    RegisterShaderValue("_Color0", Color{0, 0, 0, 1});
    RegisterShaderValue("_Color1", Color{0, 0, 0, 1});
    RegisterShaderValue("_Color2", Color{1, 1, 1, 1});
    // A colour here, although most filters use this name for a float. A control replaces the
    // current value with its own kind, so one written for a float _Intensity does not fit this
    // filter.
    RegisterShaderValue("_Intensity", Color{1, 1, 1, 1});
}

Vignette::Vignette() : ShaderPassFilter("Shaders/Vignette", {}, 0) {
    // These literals have no f suffix and so register doubles. ValueControl::LerpFunction does not
    // interpolate doubles, so a gradual control needs float start and end values.
    RegisterShaderValue("_Vignette0", 1.0);
    RegisterShaderValue("_Vignette1", 0.0);
}

CompressFilter::CompressFilter() : ShaderPassFilter("Shaders/Compress", {}, 0) {
    RegisterShaderValue("_Strength", 0.0f);
    RegisterShaderValue("_Color", Color{1, 1, 1, 1});
}

// Priority -0.1 falls between the groups at -1 and 0: it is drawn after the first and before the
// second.
Dissolve::Dissolve() : ShaderPassFilter("Shaders/Dissolve", {{"_Noise", RGBNoise}}, -0.1f) {
    RegisterShaderValue("_Value", 0.0f);
}

BlindsInvert::BlindsInvert() : ShaderPassFilter("Shaders/BlindsInvert", {}, -1) {
    RegisterShaderValue("_Intensity", 0.0f);
    RegisterShaderValue("_Range", 0.0f);
}

Nebula::Nebula() : ShaderPassFilter("Shaders/Nebula", {{"_Noise", Perlin1}, {"_StarMap0", StarMap1}}, -1) {
    RegisterShaderValue("_Intensity", 0.0f);
}

HeavyRain::HeavyRain()
    : ShaderPassFilter("Shaders/HeavyRain", {{"_Noise", RGBNoise}, {"_StarMap0", StarMap1}, {"_StarMap1", StarMap1}},
                       -1) {
    RegisterShaderValue("_Intensity", 0.0f);
    // A Vector4 can be driven by a random control, which jitters x and y with separate random
    // numbers and leaves z and w as interpolated.
    RegisterShaderValue("_Random", Vector4{1, 1, 0, 0});
    RegisterShaderValue("_Layers", 1.0f);
}

SunShine::SunShine() : ShaderPassFilter("Shaders/SunShine", {}, -1) { RegisterShaderValue("_Opacity", 0.0f); }

WarpCloud::WarpCloud() : ShaderPassFilter("Shaders/WarpCloud", {{"_Noise", "resources:///Shaders/Cloud1"}}, -1) {
    RegisterShaderValue("_Intensity", 0.0f);
    RegisterShaderValue("_Color0", Color{0, 0, 0, 1});
    RegisterShaderValue("_Color1", Color{0, 0, 1, 1});
}

// The highest priority among the filters here, so it receives the image after all the others have
// been applied.
AbstractRelief::AbstractRelief() : ShaderPassFilter("Shaders/AbstractRelief", {{"_NoiseTex", Perlin1}}, 100) {
    RegisterShaderValue("_Intensity", 1.0f);
    RegisterShaderValue("_Opacity", 0.0f);
    RegisterShaderValue("_YPos", 0.5f);
}

RandomGlitch::RandomGlitch()
    : ShaderPassFilter("Shaders/RandomGlitch", {{"_HashNoise", RGBNoise}, {"_ColorTex", "resources:///Shaders/Hash"}},
                       -1) {
    RegisterShaderValue("_Threshold", 0.0f);
    RegisterShaderValue("_OffsetX", 0.0f);
    RegisterShaderValue("_OffsetY", 0.0f);
}

Ripple1::Ripple1() : ShaderPassFilter("Shaders/Ripple1", {}, -1) {
    RegisterShaderValue("_Pos", Vector4{0, 0, 0, 0});
    // The explicit integer type selects the integer kind. Such a value can be set by an instant
    // control but is not interpolated by a gradual one.
    RegisterShaderValue("_Location", std::int32_t{0});
    RegisterShaderValue("_Strength", 1.2f);
}

Tear::Tear() : ShaderPassFilter("Shaders/Tear", {}, -1) {
    RegisterShaderValue("_Intensity", 20.0f);
    RegisterShaderValue("_Strength", 0.0f);
}

// Uses the same shader path that ShaderTester has as its default, but runs inside the filter chain
// with its strength under the control of a value.
ExampleCustomFilter::ExampleCustomFilter() : ShaderPassFilter("Shaders/TestShader", {}, 0) {
    RegisterShaderValue("_Intensity", 0.0f);
}

namespace {
// Loads the bloom profile as the volume's own profile and switches its bloom on.
Engine::Bloom* BeginBloom(PostProcessFilter& filter) {
    auto shared = Engine::Resources::Load<Engine::PostProcessProfile>("Shaders/Bloom");
    if (!shared) {
        throw std::runtime_error("resource not found: resources:///Shaders/Bloom");
    }
    // The volume must exist before Begin runs. This is checked before the profile is copied, so a
    // failure leaves the filter's postProcessProfile untouched.
    auto* volume = filter.myVolume.Get();
    if (volume == nullptr) {
        throw std::logic_error("the bloom filter has no volume");
    }
    // The filter's own copy, so the loaded profile stays as it is for the next play.
    filter.postProcessProfile = std::make_shared<Engine::PostProcessProfile>(*shared);
    volume->SetProfile(filter.postProcessProfile);
    Engine::PostProcessProfile& own = *filter.postProcessProfile;
    // The returned pointer refers to a setting inside the filter's own profile, so it is usable
    // only while postProcessProfile keeps that profile alive. A profile without bloom gets one
    // added, so callers never receive null.
    Engine::Bloom* bloom = own.GetSetting<Engine::Bloom>();
    if (bloom == nullptr) {
        bloom = &own.AddSettings<Engine::Bloom>();
    }
    bloom->active = true;
    bloom->enabled.Override(true);
    return bloom;
}

void EndBloom(Engine::Bloom* bloom) {
    // Null when Begin has not run or has thrown, or when End has run already, which makes a
    // repeated End harmless.
    if (bloom != nullptr) {
        bloom->active = false;
        bloom->intensity.value = 0;
    }
}
} // namespace

BloomPostProcess::BloomPostProcess() {
    RegisterShaderValue("BloomIntensity", 0.0f);
    RegisterShaderValue("VignetteIntensity", 0.0f);
    RegisterShaderValue("BloomColor", Color{1, 1, 1, 1});
}

void BloomPostProcess::Begin() { bloom = BeginBloom(*this); }

void BloomPostProcess::SetVal() {
    // The pointer is set only between Begin and End; outside that span there is no bloom to write
    // to.
    if (bloom == nullptr) {
        return;
    }
    // Override also marks the parameter as overridden, which the post-processing stack needs
    // before it takes the value from this volume.
    bloom->intensity.Override(std::get<float>(Value("BloomIntensity").currentValue));
    bloom->color.Override(std::get<Color>(Value("BloomColor").currentValue));
}

void BloomPostProcess::End() {
    EndBloom(bloom);
    // Dropped so that a later SetVal does nothing until Begin has fetched the setting again.
    bloom = nullptr;
}

TestPostProcessFilter::TestPostProcessFilter() { RegisterShaderValue("_Intensity", 0.0f); }

void TestPostProcessFilter::Begin() { bloom = BeginBloom(*this); }

void TestPostProcessFilter::SetVal() {
    if (bloom != nullptr) {
        // Requires the current value to be a float; a control that stored another kind makes
        // std::get throw std::bad_variant_access.
        bloom->intensity.Override(std::get<float>(Value("_Intensity").currentValue));
    }
}

void TestPostProcessFilter::End() {
    EndBloom(bloom);
    bloom = nullptr;
}

} // namespace Anomalies::Filters
