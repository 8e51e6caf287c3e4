// The effect settings: parameters, neutral tests, the grading formula and the JSON form of values.
#include "engine/render/postprocessing/PostProcessEffects.h"

#include "engine/render/Texture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {

// t is not clamped: from 2 to 4, a t of 1.5 gives 5.
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

void ReadNumbers(const nlohmann::json& in, float* out, std::size_t count) {
    // The length must match exactly, and nothing is written before this check. A string among the
    // elements still throws from get, after earlier elements were stored, so callers read into a
    // local array first.
    if (!in.is_array() || in.size() != count)
        throw std::runtime_error("expected an array of " + std::to_string(count) + " numbers");
    for (std::size_t i = 0; i < count; ++i)
        out[i] = in.at(i).get<float>();
}

} // namespace

template <> void ParameterOverride<float>::BlendInto(ParameterOverrideBase& target, float t) const {
    // The cast is unchecked: target must hold the same value type. Only the value moves; target's
    // override switch stays as it was.
    auto& to = static_cast<ParameterOverride&>(target);
    to.value = LerpUnclamped(to.value, value, t);
}
template <> void ParameterOverride<int>::BlendInto(ParameterOverrideBase& target, float t) const {
    // No in-between value is made, so even a t of 0.01 takes the whole new number, while 0 leaves
    // target alone.
    if (t > 0)
        static_cast<ParameterOverride&>(target).value = value;
}
template <> void ParameterOverride<bool>::BlendInto(ParameterOverrideBase& target, float t) const {
    if (t > 0)
        static_cast<ParameterOverride&>(target).value = value;
}
template <> void ParameterOverride<Color>::BlendInto(ParameterOverrideBase& target, float t) const {
    auto& to = static_cast<ParameterOverride&>(target);
    to.value = {LerpUnclamped(to.value.r, value.r, t), LerpUnclamped(to.value.g, value.g, t),
                LerpUnclamped(to.value.b, value.b, t), LerpUnclamped(to.value.a, value.a, t)};
}
template <> void ParameterOverride<Vector2>::BlendInto(ParameterOverrideBase& target, float t) const {
    auto& to = static_cast<ParameterOverride&>(target);
    to.value = {LerpUnclamped(to.value.x, value.x, t), LerpUnclamped(to.value.y, value.y, t)};
}
template <>
void ParameterOverride<std::shared_ptr<Texture>>::BlendInto(ParameterOverrideBase& target, float t) const {
    // Both parameters then share ownership of the texture. A null texture replaces target's as
    // well.
    if (t > 0)
        static_cast<ParameterOverride&>(target).value = value;
}

template <> void ParameterOverride<float>::WriteJson(nlohmann::json& out) const {
    out = value;
}
template <> void ParameterOverride<int>::WriteJson(nlohmann::json& out) const {
    out = value;
}
template <> void ParameterOverride<bool>::WriteJson(nlohmann::json& out) const {
    out = value;
}
template <> void ParameterOverride<Color>::WriteJson(nlohmann::json& out) const {
    out = nlohmann::json::array({value.r, value.g, value.b, value.a});
}
template <> void ParameterOverride<Vector2>::WriteJson(nlohmann::json& out) const {
    out = nlohmann::json::array({value.x, value.y});
}
template <> void ParameterOverride<std::shared_ptr<Texture>>::WriteJson(nlohmann::json& out) const {
    // A texture that is set is written as null too, which is the one value ReadJson accepts for
    // this type.
    out = nullptr;
}

template <> void ParameterOverride<float>::ReadJson(const nlohmann::json& in) {
    if (!in.is_number())
        throw std::runtime_error("expected a number");
    value = in.get<float>();
    // Tested after the conversion, because a number such as 1e300 is finite in JSON but too large
    // for a float.
    if (!std::isfinite(value))
        throw std::runtime_error("expected a finite number");
}
template <> void ParameterOverride<int>::ReadJson(const nlohmann::json& in) {
    // A number written with a decimal point is refused, even 3.0.
    if (!in.is_number_integer())
        throw std::runtime_error("expected a whole number");
    value = in.get<int>();
}
template <> void ParameterOverride<bool>::ReadJson(const nlohmann::json& in) {
    if (!in.is_boolean())
        throw std::runtime_error("expected true or false");
    value = in.get<bool>();
}
template <> void ParameterOverride<Color>::ReadJson(const nlohmann::json& in) {
    float v[4];
    // The value is assigned only after all four numbers are read, so a failed read leaves the old
    // colour in place.
    ReadNumbers(in, v, 4);
    value = {v[0], v[1], v[2], v[3]};
}
template <> void ParameterOverride<Vector2>::ReadJson(const nlohmann::json& in) {
    float v[2];
    ReadNumbers(in, v, 2);
    value = {v[0], v[1]};
}
template <> void ParameterOverride<std::shared_ptr<Texture>>::ReadJson(const nlohmann::json& in) {
    // Null is accepted and leaves the current texture untouched.
    if (!in.is_null())
        throw std::runtime_error("textures are set in code, not in profile files");
}

Color ColorFromPackedArgb(std::uint32_t packed) {
    // For 0xFF336699 the shifts pick out 0x33, 0x66, 0x99 and 0xFF, that is 51, 102, 153 and 255,
    // which gives red 0.2, green 0.4, blue 0.6 and alpha 1.
    auto byte = [&](int shift) { return static_cast<float>((packed >> shift) & 0xFFu) / 255.0f; };
    return {byte(16), byte(8), byte(0), byte(24)};
}

namespace {
// Indexed by the numeric value of PostProcessEffectKind, so the order must follow the enum. The
// same strings are matched when a kind is looked up by name, so renaming one changes what profiles
// must say.
constexpr std::string_view KindNames[] = {"bloom",          "colorGrading", "chromaticAberration",
                                          "lensDistortion", "vignette",     "depthOfField"};
}

std::string_view PostProcessEffectSettings::Name() const {
    return KindNames[static_cast<int>(kind_)];
}

// The match is exact, including case. On an unknown name, kind keeps the value the caller gave it.
bool PostProcessEffectSettings::KindFromName(std::string_view name, PostProcessEffectKind& kind) {
    for (int i = 0; i < static_cast<int>(std::size(KindNames)); ++i)
        if (KindNames[i] == name) {
            kind = static_cast<PostProcessEffectKind>(i);
            return true;
        }
    return false;
}

std::unique_ptr<PostProcessEffectSettings> PostProcessEffectSettings::Create(PostProcessEffectKind kind) {
    switch (kind) {
    case PostProcessEffectKind::Bloom:
        return std::make_unique<Bloom>();
    case PostProcessEffectKind::ColorGrading:
        return std::make_unique<ColorGrading>();
    case PostProcessEffectKind::ChromaticAberration:
        return std::make_unique<ChromaticAberration>();
    case PostProcessEffectKind::LensDistortion:
        return std::make_unique<LensDistortion>();
    case PostProcessEffectKind::Vignette:
        return std::make_unique<Vignette>();
    case PostProcessEffectKind::DepthOfField:
        return std::make_unique<DepthOfField>();
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    throw std::invalid_argument("unknown post-processing effect kind");
}

// Parameters are paired by position, and each pair is cast without a check, so other must be of
// the same kind. Objects of one class register in the same order, which makes the pairs line up.
// Values and switches are copied; the registered pointers keep pointing at this object's own
// members.
void PostProcessEffectSettings::CopyFrom(const PostProcessEffectSettings& other) {
    active = other.active;
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        parameters_[i].second->CopyFrom(*other.parameters_[i].second);
}

void PostProcessEffectSettings::ResetToDefaults() {
    // The temporary object lives until the copy is done. This also sets active back to true.
    CopyFrom(*Create(kind_));
    for (auto& p : parameters_)
        p.second->overrideState = false;
}

// The base constructor has already registered "enabled". A parameter left out here would be
// skipped by CopyFrom, and so by Clone and ResetToDefaults.
Bloom::Bloom() {
    Register("intensity", intensity);
    Register("threshold", threshold);
    Register("softKnee", softKnee);
    Register("diffusion", diffusion);
    Register("color", color);
    Register("fastMode", fastMode);
    Register("dirtTexture", dirtTexture);
    Register("dirtIntensity", dirtIntensity);
}
bool Bloom::IsEnabledAndSupported() const {
    return enabled.value && intensity.value > 0;
}

ColorGrading::ColorGrading() {
    Register("postExposure", postExposure);
    Register("brightness", brightness);
    Register("contrast", contrast);
    Register("saturation", saturation);
    Register("hueShift", hueShift);
    Register("colorFilter", colorFilter);
}
bool ColorGrading::IsEnabledAndSupported() const {
    const Color f = colorFilter.value;
    // The filter's alpha is not tested, since Grade does not use it.
    return enabled.value &&
           (postExposure.value != 0 || brightness.value != 0 || contrast.value != 0 ||
            saturation.value != 0 || hueShift.value != 0 || f.r != 1 || f.g != 1 || f.b != 1);
}

Color ColorGrading::Grade(Color c) const {
    const float exposure = std::exp2(postExposure.value);
    const Color f = colorFilter.value;
    const float bright = 1 + brightness.value / 100;
    // With exposure 1, brightness 50 and a white filter, 0.25 becomes 0.25 × 2 × 1.5 = 0.75.
    float rgb[3] = {c.r * exposure * f.r * bright, c.g * exposure * f.g * bright,
                    c.b * exposure * f.b * bright};
    const float k = 1 + contrast.value / 100;
    for (float& v : rgb)
        v = (v - 0.5f) * k + 0.5f;
    if (hueShift.value != 0) {
        // Rotation about the grey axis (a hue shift that keeps the luma of greys).
        const float a = hueShift.value * 3.14159265f / 180;
        const float cs = std::cos(a), sn = std::sin(a);
        const float third = 1.0f / 3, s3 = std::sqrt(third);
        // The three weights add up to 1, so equal channels come out unchanged. At 120 degrees they
        // are 0, 0 and 1, which turns pure red into pure green.
        const float m0 = cs + (1 - cs) * third, m1 = third * (1 - cs) - s3 * sn,
                    m2 = third * (1 - cs) + s3 * sn;
        // Copies are needed because each row below reads all three old channels while rgb is being
        // overwritten.
        const float r = rgb[0], g = rgb[1], b = rgb[2];
        rgb[0] = r * m0 + g * m1 + b * m2;
        rgb[1] = r * m2 + g * m0 + b * m1;
        rgb[2] = r * m1 + g * m2 + b * m0;
    }
    // Rec. 709 weights, taken after the hue shift so that saturation works around the luma of the
    // shifted colour.
    const float luma = rgb[0] * 0.2126f + rgb[1] * 0.7152f + rgb[2] * 0.0722f;
    const float s = 1 + saturation.value / 100;
    // At saturation 50, s is 1.5, so a channel of 0.7 with luma 0.5 becomes 0.8. At −100 every
    // channel equals the luma.
    for (float& v : rgb)
        v = std::clamp(luma + (v - luma) * s, 0.0f, 1.0f);
    return {rgb[0], rgb[1], rgb[2], c.a};
}

ChromaticAberration::ChromaticAberration() {
    Register("intensity", intensity);
    Register("fastMode", fastMode);
}
bool ChromaticAberration::IsEnabledAndSupported() const {
    return enabled.value && intensity.value > 0;
}

LensDistortion::LensDistortion() {
    Register("intensity", intensity);
    Register("intensityX", intensityX);
    Register("intensityY", intensityY);
    Register("centerX", centerX);
    Register("centerY", centerY);
    Register("scale", scale);
}
bool LensDistortion::IsEnabledAndSupported() const {
    // Intensity bends nothing when both axis multipliers are 0. Moving the centre alone does not
    // count as a change, but a scale other than 1 does, even without bending.
    const bool bends = intensity.value != 0 && (intensityX.value != 0 || intensityY.value != 0);
    return enabled.value && (bends || scale.value != 1);
}

Vignette::Vignette() {
    Register("color", color);
    Register("center", center);
    Register("intensity", intensity);
    Register("smoothness", smoothness);
    Register("roundness", roundness);
}
bool Vignette::IsEnabledAndSupported() const {
    return enabled.value && intensity.value > 0;
}

DepthOfField::DepthOfField() {
    Register("focusDistance", focusDistance);
    Register("aperture", aperture);
    Register("focalLength", focalLength);
}

// With the defaults, a subject at 5 and a picture 1080 pixels high, coc is 0.0025 × 5 / (5.6 × 5 ×
// 9.95), about 0.000045 metres, or about 2 pixels.
float DepthOfField::CircleOfConfusionPixels(float subjectDistance, int pictureHeight) const {
    const float f = std::clamp(focalLength.value, 1.0f, 300.0f) / 1000; // metres
    const float n = std::clamp(aperture.value, 0.05f, 32.0f);
    // Keeps the focus at least a millimetre beyond the focal length, so focus - f in the divisor
    // stays positive.
    const float focus = std::max(focusDistance.value, f + 0.001f);
    // A zero or negative distance would otherwise divide by zero or turn the result negative.
    const float d = std::max(subjectDistance, 0.001f);
    const float coc = f * f * std::abs(d - focus) / (n * d * (focus - f)); // metres on the sensor
    const float pixels = coc / 0.024f * static_cast<float>(pictureHeight);
    // Blur under half a pixel counts as in focus: with the defaults at 1080 pixels, a subject at 9
    // gives about 0.22 and returns 0.
    return pixels < 0.5f ? 0.0f : pixels;
}

} // namespace Engine
