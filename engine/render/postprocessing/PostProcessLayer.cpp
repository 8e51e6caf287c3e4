// The post-processing layer: volume blending, the colour table, and the passes of each effect.
#include "engine/render/postprocessing/PostProcessLayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/postprocessing/PostProcessVolume.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Blends the active volumes into one set of settings, then draws the enabled effects as
// full-screen passes over a camera's image. WantsImage has to come before OnRenderImage in a
// frame: it does the blending and zeroes the pass counter, and the drawing code only reads the
// result. Materials, the colour table and the bloom textures are made on first use and kept for
// later frames. An effect whose shader cannot run drops out of the pass list while the others
// still draw.
constexpr int LutSize = 32;
constexpr int MaxBloomLevels = 8;

// These values index ShaderPaths, materials_ and missing_ alike, so a new pass needs its path at
// the same position and both arrays in the header made larger. For example, BloomCombinePass is 4,
// and entry 4 of ShaderPaths is the BloomCombine shader.
enum Slot : int {
    DepthOfFieldPass,
    BloomPrefilterPass,
    BloomDownPass,
    BloomUpPass,
    BloomCombinePass,
    LensDistortionPass,
    ChromaticAberrationPass,
    ColorGradingPass,
    VignettePass,
};

constexpr const char* ShaderPaths[] = {
    "Shaders/PostProcessing/DepthOfField",
    "Shaders/PostProcessing/BloomPrefilter",
    "Shaders/PostProcessing/BloomDownsample",
    "Shaders/PostProcessing/BloomUpsample",
    "Shaders/PostProcessing/BloomCombine",
    "Shaders/PostProcessing/LensDistortion",
    "Shaders/PostProcessing/ChromaticAberration",
    "Shaders/PostProcessing/ColorGrading",
    "Shaders/PostProcessing/Vignette",
};

// A shared_ptr that does not own: textures this layer keeps alive itself, handed to materials
// for the length of one pass.
template <typename T> std::shared_ptr<Texture> Borrow(T* texture) {
    // The aliasing constructor with an empty owner gives a pointer that deletes nothing and keeps
    // nothing alive. A material holding one must therefore let go of it before the texture is
    // destroyed.
    return std::shared_ptr<Texture>(std::shared_ptr<Texture>(), texture);
}

// One list shared by all layers, so its storage is reused from frame to frame. The pointers in it
// mean something only during the UpdateVolumes call that filled them.
std::vector<PostProcessVolume*>& ScratchVolumes() {
    static std::vector<PostProcessVolume*> volumes;
    return volumes;
}

// Makes or resizes a kept render texture of the bloom chain: half floats, so the glow of a picture
// brighter than 1 is not clipped and faint levels are not rounded away before the intensity
// multiplies them.
RenderTexture* Ensure(std::shared_ptr<RenderTexture>& texture, int width, int height) {
    // A size change goes through SetSize on the same object, so an unchanged size costs nothing.
    // The raw pointer returned stays owned by the caller's shared_ptr.
    if (!texture)
        texture = std::make_shared<RenderTexture>(width, height, 0, RenderTextureFormat::ARGBHalf);
    else if (texture->Width() != width || texture->Height() != height)
        texture->SetSize(width, height);
    return texture.get();
}

} // namespace

// Index i holds the settings of kind i in both arrays; Blended casts by that index without
// checking, so the order must match the enum. defaults_ stays neutral and serves as the starting
// point of each blend.
PostProcessLayer::PostProcessLayer() {
    for (int i = 0; i < static_cast<int>(blended_.size()); ++i) {
        blended_[i] = PostProcessEffectSettings::Create(static_cast<PostProcessEffectKind>(i));
        defaults_[i] = PostProcessEffectSettings::Create(static_cast<PostProcessEffectKind>(i));
    }
}

PostProcessLayer::~PostProcessLayer() = default;

// lutKey_ keeps its old values here, which does no harm: BuildLut tests lut_ first and so rebuilds
// the table if it is needed again.
void PostProcessLayer::OnDestroy() {
    for (auto& m : materials_)
        m.reset();
    lut_.reset();
    bloomDown_.clear();
    bloomUp_.clear();
}

// Recomputes all blended settings from scratch: neutral values first, then each accepted volume on
// top in order of rising priority.
void PostProcessLayer::UpdateVolumes() {
    // Without this reset, a parameter overridden last frame would keep its value after its volume
    // had gone.
    for (int i = 0; i < static_cast<int>(blended_.size()); ++i)
        blended_[i]->CopyFrom(*defaults_[i]);
    auto& volumes = ScratchVolumes();
    volumes.clear();
    for (PostProcessVolume* v : PostProcessVolume::ActiveVolumes()) {
        if (!v->IsGlobal() || !v->IsActiveAndEnabled() || !v->ProfileInUse() || v->Weight() <= 0)
            continue;
        const int layer = v->GetGameObject()->Layer();
        // The range test comes before the shift because shifting a 32-bit value by a negative
        // amount or by 32 or more is undefined. Layer 5, for example, tests bit 32 of the mask.
        if (layer < 0 || layer > 31 || !(volumeLayer_ & (1u << layer)))
            continue;
        volumes.push_back(v);
    }
    // Rising priority lets higher volumes blend last, over the lower ones. The stable sort keeps
    // volumes of equal priority in the order ActiveVolumes gave them, so the result does not
    // flicker between frames.
    std::stable_sort(
        volumes.begin(), volumes.end(),
        [](const PostProcessVolume* a, const PostProcessVolume* b) { return a->Priority() < b->Priority(); });
    for (PostProcessVolume* v : volumes) {
        const float weight = std::min(v->Weight(), 1.0f);
        for (const auto& settings : v->ProfileInUse()->Settings()) {
            if (!settings->active)
                continue;
            PostProcessEffectSettings& target = *blended_[static_cast<int>(settings->Kind())];
            // Parameters are paired by position, which works because both objects are of the same
            // kind and must list their parameters in the same order. Those without an override
            // leave the target as lower priorities set it.
            const auto& from = settings->Parameters();
            const auto& to = target.Parameters();
            for (std::size_t p = 0; p < from.size(); ++p)
                if (from[p].second->overrideState)
                    from[p].second->BlendInto(*to[p].second, weight);
        }
    }
}

float PostProcessLayer::DepthOfFieldRadius(int pictureHeight) const {
    const auto& dof = Blended<DepthOfField>();
    if (!dof.IsEnabledAndSupported())
        return 0;
    float distance = planeDistance_;
    if (distance < 0) {
        const Transform* t = GetGameObject()->GetTransform();
        const float forwardZ = t->Forward().z;
        // Distance along the view to the plane z = 0: a camera at z = -10 with forward z 0.5 gets
        // |-10 / 0.5| = 20. A view parallel to the plane never meets it, hence the fixed 10
        // instead of a division by zero.
        distance = forwardZ != 0 ? std::abs(t->Position().z / forwardZ) : 10.0f;
    }
    return std::min(dof.CircleOfConfusionPixels(distance, pictureHeight), 32.0f);
}

// Depth of field is judged apart from the loop because it can be enabled and still have a radius
// of 0 at this distance and picture height. Without a camera on the object it counts as not
// running.
bool PostProcessLayer::AnyEffectRuns() const {
    for (const auto& s : blended_)
        if (s->Kind() != PostProcessEffectKind::DepthOfField && s->IsEnabledAndSupported())
            return true;
    const auto* camera = GetGameObject()->GetComponent<Camera>();
    return camera && DepthOfFieldRadius(camera->PixelHeight()) > 0;
}

bool PostProcessLayer::WantsImage() {
    UpdateVolumes();
    // OnRenderImage and RenderBloom only add to this counter, so it has to start from zero here; a
    // frame without effects then reports 0 passes.
    lastPasses_ = 0;
    return AnyEffectRuns();
}

Material* PostProcessLayer::MaterialFor(int slot) {
    auto& material = materials_[static_cast<std::size_t>(slot)];
    // A failed slot is remembered in missing_, so the shader is neither looked up nor warned about
    // again on later frames.
    if (!material && !missing_[static_cast<std::size_t>(slot)]) {
        auto shader = Shader::Find(ShaderPaths[slot]);
        if (shader && shader->IsSupported()) {
            material = std::make_shared<Material>(shader);
        } else {
            missing_[static_cast<std::size_t>(slot)] = true;
            Log::Warning(fmt::format("post-processing: the shader {} cannot run here; its effect is left out",
                                     ShaderPaths[slot]));
        }
    }
    return material.get();
}

void PostProcessLayer::BuildLut() {
    const auto& grading = Blended<ColorGrading>();
    const Color f = grading.colorFilter.value;
    // The key must hold each grading value that Grade depends on; one left out would leave a stale
    // table when it alone changed.
    const float key[] = {grading.postExposure.value,
                         grading.brightness.value,
                         grading.contrast.value,
                         grading.saturation.value,
                         grading.hueShift.value,
                         f.r,
                         f.g,
                         f.b};
    // The comparison takes both ranges' ends, so the empty lutKey_ of a first run simply counts as
    // different.
    if (lut_ && std::equal(std::begin(key), std::end(key), lutKey_.begin(), lutKey_.end()))
        return;
    lutKey_.assign(std::begin(key), std::end(key));
    if (!lut_) {
        lut_ = std::make_shared<Texture2D>(LutSize * LutSize, LutSize);
        lut_->SetFilterMode(FilterMode::Bilinear);
        // Clamping keeps a lookup at the border from being filtered with texels of the opposite
        // edge.
        lut_->SetWrapMode(TextureWrapMode::Clamp);
    }
    std::vector<Color32> pixels(static_cast<std::size_t>(LutSize) * LutSize * LutSize);
    // Dividing by 31 rather than 32 makes index 0 stand for 0 and index 31 for 1, so both ends of
    // the range are in the table.
    const float step = 1.0f / (LutSize - 1);
    for (int g = 0; g < LutSize; ++g)
        for (int b = 0; b < LutSize; ++b)
            for (int r = 0; r < LutSize; ++r) {
                const Color graded = grading.Grade({r * step, g * step, b * step, 1});
                // Green picks the row, blue the 32-wide slice and red the column within it: r = 1,
                // g = 2, b = 3 lands at 2 * 1024 + 3 * 32 + 1 = 2145, which is row 2, column 97.
                pixels[static_cast<std::size_t>(g) * LutSize * LutSize + b * LutSize + r] =
                    Color32::FromColor(graded);
            }
    lut_->SetPixels32(pixels);
    lut_->Apply(false);
}

// Draws 2 * count - 1 passes for count levels: the prefilter, count - 1 down and count - 1 up. The
// returned texture belongs to the layer and is overwritten by the next call.
RenderTexture* PostProcessLayer::RenderBloom(RenderTexture* source) {
    const Bloom& bloom = Blended<Bloom>();
    Material* prefilter = MaterialFor(BloomPrefilterPass);
    Material* down = MaterialFor(BloomDownPass);
    Material* up = MaterialFor(BloomUpPass);
    if (!prefilter || !down || !up)
        return nullptr;
    const int levels = std::clamp(static_cast<int>(std::lround(bloom.diffusion.value)), 1, MaxBloomLevels);
    // Sized for the maximum rather than for levels, so lowering the diffusion does not throw away
    // textures that a later rise would need.
    bloomDown_.resize(MaxBloomLevels);
    bloomUp_.resize(MaxBloomLevels);
    int w = std::max(1, source->Width() / 2), h = std::max(1, source->Height() / 2);
    const float threshold = std::max(bloom.threshold.value, 0.0f);
    // The knee scales with the threshold: threshold 1 with a soft knee of 0.5 gives 0.5, and
    // threshold 0 gives no knee.
    const float knee = threshold * std::clamp(bloom.softKnee.value, 0.0f, 1.0f);
    prefilter->SetVector("_Threshold", {threshold, knee, bloom.fastMode.value ? 1.0f : 0.0f, 0});
    Graphics::Blit(source, Ensure(bloomDown_[0], w, h), prefilter);
    ++lastPasses_;
    int count = 1;
    down->SetFloat("_Fast", bloom.fastMode.value ? 1.0f : 0.0f);
    // The chain stops early on small pictures, so no side falls below 2 through halving. A 16×16
    // source gives 8×8, 4×4 and 2×2, three levels even if eight were asked for.
    while (count < levels && w >= 4 && h >= 4) {
        w /= 2;
        h /= 2;
        Graphics::Blit(bloomDown_[count - 1].get(), Ensure(bloomDown_[count], w, h), down);
        ++lastPasses_;
        ++count;
    }
    // Back up: each level is the mean of its own image and the blurred level below it.
    RenderTexture* lower = bloomDown_[count - 1].get();
    up->SetFloat("_Fast", bloom.fastMode.value ? 1.0f : 0.0f);
    // With three levels, down[2] and down[1] make up[1], then up[1] and down[0] make up[0], which
    // is returned. The results go to separate textures because each pass still reads the down
    // level of the same size. With one level the loop is skipped and the prefiltered image is
    // returned.
    for (int i = count - 2; i >= 0; --i) {
        RenderTexture* level = bloomDown_[i].get();
        up->SetTexture("_BloomTex", Borrow(level));
        Graphics::Blit(lower, Ensure(bloomUp_[i], level->Width(), level->Height()), up);
        ++lastPasses_;
        lower = bloomUp_[i].get();
    }
    // The borrowed pointer must not stay in the material, since the chain's textures can be
    // released before it.
    up->SetTexture("_BloomTex", nullptr);
    return lower;
}

void PostProcessLayer::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    const auto& bloom = Blended<Bloom>();
    const auto& lens = Blended<LensDistortion>();
    const auto& chroma = Blended<ChromaticAberration>();
    const auto& grading = Blended<ColorGrading>();
    const auto& vignette = Blended<Vignette>();

    // The main passes, each reading the last one's image; null entries are left out.
    std::array<Material*, 6> passes{};
    int count = 0;
    // The order of these blocks is the order of drawing. The radius is worked out from the
    // source's own height, as it is measured in pixels.
    if (const float radius = DepthOfFieldRadius(source->Height()); radius > 0)
        if (Material* m = MaterialFor(DepthOfFieldPass)) {
            m->SetFloat("_Radius", radius);
            passes[count++] = m;
        }
    if (bloom.IsEnabledAndSupported())
        if (Material* m = MaterialFor(BloomCombinePass))
            passes[count++] = m;
    if (lens.IsEnabledAndSupported())
        if (Material* m = MaterialFor(LensDistortionPass)) {
            // Intensity is given in percent, so 50 becomes 0.5. Scale is passed inverted, 2
            // becoming 0.5, and its floor of 0.01 limits the factor to 100 and avoids dividing by
            // zero.
            m->SetVector("_Distortion", {lens.intensity.value / 100, lens.intensityX.value,
                                         lens.intensityY.value, 1 / std::max(lens.scale.value, 0.01f)});
            m->SetVector("_DistortionCenter", {lens.centerX.value, lens.centerY.value, 0, 0});
            passes[count++] = m;
        }
    if (chroma.IsEnabledAndSupported())
        if (Material* m = MaterialFor(ChromaticAberrationPass)) {
            m->SetVector("_Aberration",
                         {std::min(chroma.intensity.value, 1.0f), chroma.fastMode.value ? 1.0f : 0.0f, 0, 0});
            passes[count++] = m;
        }
    if (grading.IsEnabledAndSupported())
        if (Material* m = MaterialFor(ColorGradingPass)) {
            BuildLut();
            m->SetTexture("_Lut", lut_);
            passes[count++] = m;
        }
    if (vignette.IsEnabledAndSupported())
        if (Material* m = MaterialFor(VignettePass)) {
            const Vector2 c = vignette.center.value;
            m->SetColor("_VignetteColor", vignette.color.value);
            m->SetVector("_VignetteParams", {c.x, c.y, std::clamp(vignette.intensity.value, 0.0f, 1.0f),
                                             std::clamp(vignette.smoothness.value, 0.01f, 1.0f)});
            m->SetFloat("_VignetteRoundness", std::clamp(vignette.roundness.value, 0.0f, 1.0f));
            passes[count++] = m;
        }

    if (count == 0) { // every shader that was needed is missing: the picture passes unchanged
        Graphics::Blit(source, destination);
        ++lastPasses_;
        return;
    }
    // Bloom's chain reads the picture as it reaches the bloom pass.
    RenderTexture* temporary =
        count > 1 ? RenderTexture::GetTemporary(source->Width(), source->Height()) : nullptr;
    RenderTexture* current = source;
    for (int i = 0; i < count; ++i) {
        Material* m = passes[static_cast<std::size_t>(i)];
        // Comparing materials finds the bloom pass wherever it landed in the list. Entries below
        // count are never null, so a missing bloom material cannot match by accident.
        if (m == materials_[BloomCombinePass].get()) {
            RenderTexture* glow = RenderBloom(current);
            // If the glow could not be built, black stands in, so the combine pass still has a
            // texture to read.
            m->SetTexture("_BloomTex", glow ? Borrow(glow) : Texture2D::BlackTexture());
            m->SetTexture("_DirtTex",
                          bloom.dirtTexture.value ? bloom.dirtTexture.value : Texture2D::BlackTexture());
            m->SetVector("_Bloom", {std::max(bloom.intensity.value, 0.0f),
                                    std::max(bloom.dirtIntensity.value, 0.0f), 0, 0});
            m->SetColor("_BloomColor", bloom.color.value);
        }
        // Passes alternate between two images so that none reads the one it writes. Three passes
        // go source to temporary, temporary to source, source to destination; from three passes
        // on, the source's contents are therefore overwritten.
        RenderTexture* target = i == count - 1 ? destination : (current == source ? temporary : source);
        Graphics::Blit(current, target, m);
        ++lastPasses_;
        current = target;
    }
    // Reads materials_ directly, since MaterialFor would create the material just to clear it.
    // Clearing drops the borrowed glow and the reference to the dirt texture.
    if (Material* m = materials_[BloomCombinePass].get()) {
        m->SetTexture("_BloomTex", nullptr);
        m->SetTexture("_DirtTex", nullptr);
    }
    if (temporary)
        RenderTexture::ReleaseTemporary(temporary);
}

} // namespace Engine
