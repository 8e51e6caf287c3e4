// Engine::ParameterOverride and the post-processing effect settings (bloom, colour grading,
// chromatic aberration, lens distortion, vignette, depth of field) that profiles hold.
#pragma once

#include "engine/core/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Texture;

// One parameter of an effect: a value and the switch saying whether a volume imposes it. Only
// overridden parameters take part in blending; the others keep what lower volumes (or the
// effect's neutral default) gave.
class ParameterOverrideBase {
public:
    virtual ~ParameterOverrideBase() = default;
    bool overrideState = false;

    // Moves target's value towards this one's by t (0..1); switches, textures and whole numbers
    // change once t is above 0.
    virtual void BlendInto(ParameterOverrideBase& target, float t) const = 0;
    virtual void CopyFrom(const ParameterOverrideBase& other) = 0;
    // The value as JSON, and the value read from JSON (throws nlohmann::json::exception or
    // std::runtime_error on a value of the wrong shape).
    virtual void WriteJson(nlohmann::json& out) const = 0;
    virtual void ReadJson(const nlohmann::json& in) = 0;
};

template <typename T> class ParameterOverride final : public ParameterOverrideBase {
public:
    ParameterOverride() = default;
    explicit ParameterOverride(T v) : value(std::move(v)) {}
    T value{};

    // Sets the value and turns the switch on.
    void Override(T v) {
        overrideState = true;
        value = std::move(v);
    }
    operator const T&() const { return value; }

    void BlendInto(ParameterOverrideBase& target, float t) const override;
    void CopyFrom(const ParameterOverrideBase& other) override {
        const auto& o = static_cast<const ParameterOverride&>(other);
        overrideState = o.overrideState;
        value = o.value;
    }
    void WriteJson(nlohmann::json& out) const override;
    void ReadJson(const nlohmann::json& in) override;
};

// The value types parameters come in; their operations are defined in PostProcessEffects.cpp.
template <> void ParameterOverride<float>::BlendInto(ParameterOverrideBase&, float) const;
template <> void ParameterOverride<float>::WriteJson(nlohmann::json&) const;
template <> void ParameterOverride<float>::ReadJson(const nlohmann::json&);
template <> void ParameterOverride<int>::BlendInto(ParameterOverrideBase&, float) const;
template <> void ParameterOverride<int>::WriteJson(nlohmann::json&) const;
template <> void ParameterOverride<int>::ReadJson(const nlohmann::json&);
template <> void ParameterOverride<bool>::BlendInto(ParameterOverrideBase&, float) const;
template <> void ParameterOverride<bool>::WriteJson(nlohmann::json&) const;
template <> void ParameterOverride<bool>::ReadJson(const nlohmann::json&);
template <> void ParameterOverride<Color>::BlendInto(ParameterOverrideBase&, float) const;
template <> void ParameterOverride<Color>::WriteJson(nlohmann::json&) const;
template <> void ParameterOverride<Color>::ReadJson(const nlohmann::json&);
template <> void ParameterOverride<Vector2>::BlendInto(ParameterOverrideBase&, float) const;
template <> void ParameterOverride<Vector2>::WriteJson(nlohmann::json&) const;
template <> void ParameterOverride<Vector2>::ReadJson(const nlohmann::json&);
template <> void ParameterOverride<std::shared_ptr<Texture>>::BlendInto(ParameterOverrideBase&, float) const;
template <> void ParameterOverride<std::shared_ptr<Texture>>::WriteJson(nlohmann::json&) const;
template <> void ParameterOverride<std::shared_ptr<Texture>>::ReadJson(const nlohmann::json&);

using FloatParameter = ParameterOverride<float>;
using IntParameter = ParameterOverride<int>;
using BoolParameter = ParameterOverride<bool>;
using ColorParameter = ParameterOverride<Color>;
using Vector2Parameter = ParameterOverride<Vector2>;
// Textures are set in code only; profile files do not name them.
using TextureParameter = ParameterOverride<std::shared_ptr<Texture>>;

// The colour of a packed 32-bit number read byte by byte as alpha, red, green, blue from the top
// byte down (0x80FF0000 is red at alpha 128/255).
Color ColorFromPackedArgb(std::uint32_t packed);

// Kinds of effects, one settings class each.
enum class PostProcessEffectKind : std::uint8_t {
    Bloom,
    ColorGrading,
    ChromaticAberration,
    LensDistortion,
    Vignette,
    DepthOfField
};

// The settings of one effect in a profile. `active` says whether the profile uses these settings at
// all; `enabled` (a parameter, so volumes can switch it) whether the effect runs. Every default
// is neutral: a profile that only switches an effect on changes no pixel.
class PostProcessEffectSettings {
public:
    virtual ~PostProcessEffectSettings() = default;
    PostProcessEffectSettings(const PostProcessEffectSettings&) = delete;
    PostProcessEffectSettings& operator=(const PostProcessEffectSettings&) = delete;

    bool active = true;
    BoolParameter enabled{false};

    PostProcessEffectKind Kind() const { return kind_; }
    // The effect's name in profile files ("bloom", "colorGrading", …).
    std::string_view Name() const;
    // Whether running the effect would change the picture (enabled and not at its neutral values).
    virtual bool IsEnabledAndSupported() const = 0;
    virtual std::unique_ptr<PostProcessEffectSettings> Clone() const = 0;
    // Every parameter with its name in profile files, "enabled" first.
    const std::vector<std::pair<std::string, ParameterOverrideBase*>>& Parameters() { return parameters_; }
    const std::vector<std::pair<std::string, ParameterOverrideBase*>>& Parameters() const {
        return parameters_;
    }
    // Turns every parameter's switch off and resets values to the defaults of a new object.
    void ResetToDefaults();
    void CopyFrom(const PostProcessEffectSettings& other);

    // Makes a settings object of a kind.
    static std::unique_ptr<PostProcessEffectSettings> Create(PostProcessEffectKind kind);
    // The kind named in profile files; false for an unknown name.
    static bool KindFromName(std::string_view name, PostProcessEffectKind& kind);

protected:
    explicit PostProcessEffectSettings(PostProcessEffectKind kind) : kind_(kind) {}
    void Register(std::string name, ParameterOverrideBase& parameter) {
        parameters_.emplace_back(std::move(name), &parameter);
    }

private:
    PostProcessEffectKind kind_;
    std::vector<std::pair<std::string, ParameterOverrideBase*>> parameters_;
};

template <typename Derived, PostProcessEffectKind K>
class PostProcessEffect : public PostProcessEffectSettings {
public:
    static constexpr PostProcessEffectKind StaticKind = K;
    std::unique_ptr<PostProcessEffectSettings> Clone() const override {
        auto copy = std::make_unique<Derived>();
        copy->CopyFrom(*this);
        return copy;
    }

protected:
    PostProcessEffect() : PostProcessEffectSettings(K) { Register("enabled", enabled); }
};

// Glow around bright pixels: pixels brighter than the threshold (with a soft knee) are blurred
// through a chain of half-size images and added back times intensity and colour, plus the lens
// dirt texture weighted by the glow. Neutral at intensity 0.
class Bloom final : public PostProcessEffect<Bloom, PostProcessEffectKind::Bloom> {
public:
    Bloom();
    FloatParameter intensity{0};   // 0 or more
    FloatParameter threshold{1};   // brightness (max of r, g, b, 0..1 on screen) where glow starts
    FloatParameter softKnee{0.5f}; // 0..1: the share of the threshold over which glow fades in
    FloatParameter diffusion{7};   // 1..10: how many half-size steps the blur goes down
    ColorParameter color{Color::White()};
    BoolParameter fastMode{false}; // fewer taps per step
    TextureParameter dirtTexture;
    FloatParameter dirtIntensity{0};
    bool IsEnabledAndSupported() const override;
};

// Colour grading through a 3D look-up table built on the CPU when the values change. In order:
// post exposure (stops), colour filter (multiplied), brightness (−100..100: multiplies by
// 1 + b/100), contrast (−100..100: scales around mid grey by 1 + c/100), hue shift (−180..180
// degrees), saturation (−100..100: scales the distance from the luma by 1 + s/100, so −100 is
// grey). Neutral at all zeros and a white filter.
class ColorGrading final : public PostProcessEffect<ColorGrading, PostProcessEffectKind::ColorGrading> {
public:
    ColorGrading();
    FloatParameter postExposure{0};
    FloatParameter brightness{0};
    FloatParameter contrast{0};
    FloatParameter saturation{0};
    FloatParameter hueShift{0};
    ColorParameter colorFilter{Color::White()};
    bool IsEnabledAndSupported() const override;
    // The graded colour of c (0..1 per channel), as the table holds it.
    Color Grade(Color c) const;
};

// Colour fringes growing towards the edges: red and blue are read from positions pushed inwards
// and outwards by intensity (0..1). Fast mode reads three taps, else eight along a spectrum.
class ChromaticAberration final
    : public PostProcessEffect<ChromaticAberration, PostProcessEffectKind::ChromaticAberration> {
public:
    ChromaticAberration();
    FloatParameter intensity{0};
    BoolParameter fastMode{false};
    bool IsEnabledAndSupported() const override;
};

// Barrel (intensity > 0) or pincushion (< 0) distortion, −100..100, around centre (−1..1 on each
// axis, 0 the screen's centre), per axis weighted by the multipliers (0..1), the picture zoomed
// by 1 / scale.
class LensDistortion final : public PostProcessEffect<LensDistortion, PostProcessEffectKind::LensDistortion> {
public:
    LensDistortion();
    FloatParameter intensity{0};
    FloatParameter intensityX{1};
    FloatParameter intensityY{1};
    FloatParameter centerX{0};
    FloatParameter centerY{0};
    FloatParameter scale{1};
    bool IsEnabledAndSupported() const override;
};

// Darkened edges: with r the distance from centre (0..1 in screen units) scaled so that the
// farthest corner of a centred vignette is 1 (roundness 1: a circle on screen; 0: an ellipse over
// the screen's shape), f = smoothstep(1 − smoothness, 1, r) and the pixel becomes
// mix(c, c × color, intensity × f). So a black vignette darkens the corner by intensity.
class Vignette final : public PostProcessEffect<Vignette, PostProcessEffectKind::Vignette> {
public:
    Vignette();
    ColorParameter color{Color::Black()};
    Vector2Parameter center{Vector2{0.5f, 0.5f}};
    FloatParameter intensity{0};     // 0..1
    FloatParameter smoothness{0.2f}; // 0.01..1
    FloatParameter roundness{1};     // 0..1
    bool IsEnabledAndSupported() const override;
};

// Blur of what lies away from the focus distance, from a thin-lens circle of confusion:
// coc = focalLength² × |d − focusDistance| / (aperture × d × (focusDistance − focalLength)), on a
// 24 mm high sensor, as a disc gather of radius coc in pixels. Our cameras draw without a depth
// texture, so d is one distance for the whole picture: the layer's PlaneDistance (the camera's
// distance to the play field), and the blur is uniform (the screen-space approximation).
class DepthOfField final : public PostProcessEffect<DepthOfField, PostProcessEffectKind::DepthOfField> {
public:
    DepthOfField();
    FloatParameter focusDistance{10}; // metres (world units)
    FloatParameter aperture{5.6f};    // f-number, 0.05..32
    FloatParameter focalLength{50};   // millimetres, 1..300
    bool IsEnabledAndSupported() const override { return enabled.value; }
    // The blur radius in pixels for a picture height and a subject distance (0 when in focus).
    float CircleOfConfusionPixels(float subjectDistance, int pictureHeight) const;
};

} // namespace Engine
