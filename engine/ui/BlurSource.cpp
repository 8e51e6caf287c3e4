// The dual-filter blur of a camera's picture and the translucent images that show it.
#include "engine/ui/BlurSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIResources.h"

#include <algorithm>
#include <vector>

namespace Engine {

// Keeps a reduced, blurred copy of a camera's picture and hands it to the UI images that draw it.
// OnRenderImage passes the picture through, then decides whether a new blur is due; Render filters
// it through a chain of temporary targets into a lasting output texture. When an image is drawn,
// it reads that texture and the covered rectangle from its source and writes them into the draw
// material.
BlurSource::BlurSource() = default;

BlurSource::~BlurSource() = default;

void BlurSource::SetDownsample(int steps) {
    downsample_ = std::clamp(steps, 0, 4);
}

void BlurSource::SetIterations(int iterations) {
    iterations_ = std::clamp(iterations, 1, 8);
}

void BlurSource::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    Graphics::Blit(source, destination);
    const double now = Time::UnscaledTimeAsDouble();
    // At a rate of 30 a blur is due once 1/30 s has passed. A rate of 0 leaves only an explicit
    // request, and the hugely negative initial lastRender_ makes the first frame due at any
    // practical positive rate.
    const bool due = requested_ || maxUpdateRate_ == std::numeric_limits<float>::infinity() ||
                     (maxUpdateRate_ > 0 && now - lastRender_ >= 1.0 / maxUpdateRate_);
    if (!due || !source)
        return;
    // Cleared only past the null check, so a request made while there is no source stays pending.
    requested_ = false;
    lastRender_ = now;
    Render(source);
}

void BlurSource::Render(RenderTexture* source) {
    // A 1920x1080 source with downsample 1 gives 960x540; the floor of 1 keeps tiny sources from
    // shifting down to zero.
    const int w = std::max(1, source->Width() >> downsample_);
    const int h = std::max(1, source->Height() >> downsample_);
    if (!output_)
        output_ = std::make_shared<RenderTexture>(w, h);
    else if (output_->Width() != w || output_->Height() != h)
        output_->SetSize(w, h);
    if (const Camera* camera = GetComponent<Camera>())
        covered_ = camera->PixelRect();
    if (!down_ || !up_) {
        auto downShader = UIResources::BlurDownShader();
        auto upShader = UIResources::BlurUpShader();
        // Without both shaders the output is a plain scaled copy, and the lookup is repeated at
        // the next render because the materials stay unset.
        if (!downShader || !upShader) {
            Graphics::Blit(source, output_.get());
            ++renders_;
            return;
        }
        down_ = std::make_shared<Material>(downShader);
        up_ = std::make_shared<Material>(upShader);
    }
    down_->SetFloat("_Offset", offset_);
    up_->SetFloat("_Offset", offset_);
    // Down: the output's size, then halving; up: back to the output's size.
    std::vector<RenderTexture*> levels;
    // For 960x540 and 3 iterations the levels are 960x540, 480x270 and 240x135.
    for (int i = 0; i < iterations_; ++i)
        levels.push_back(RenderTexture::GetTemporary(std::max(1, w >> i), std::max(1, h >> i)));
    Graphics::Blit(source, levels[0], down_.get());
    for (std::size_t i = 1; i < levels.size(); ++i)
        Graphics::Blit(levels[i - 1], levels[i], down_.get());
    // Each upward pass overwrites the next larger level, whose downward content has already been
    // consumed. With one iteration this loop is skipped.
    for (std::size_t i = levels.size() - 1; i > 0; --i)
        Graphics::Blit(levels[i], levels[i - 1], up_.get());
    Graphics::Blit(levels[0], output_.get(), up_.get());
    for (RenderTexture* t : levels)
        RenderTexture::ReleaseTemporary(t);
    ++renders_;
}

TranslucentImage::TranslucentImage() {
    SetMaterial(DefaultMaterial());
}

const std::shared_ptr<Material>& TranslucentImage::DefaultMaterial() {
    static const auto material = [] {
        auto m = std::make_shared<Material>(UIResources::TranslucentShader());
        m->SetName("UI-Translucent");
        return m;
    }();
    return material;
}

void TranslucentImage::ApplyOwnMaterialState(Material& drawMaterial) const {
    static const int blurTex = Shader::PropertyToID("_BlurTex");
    static const int viewport = Shader::PropertyToID("_BlurViewport");
    static const int blending = Shader::PropertyToID("_SpriteBlending");
    static const int brightness = Shader::PropertyToID("_Brightness");
    const BlurSource* source = source_.Get();
    std::shared_ptr<Texture> texture;
    if (source && source->BlurredTexture())
        texture = source->BlurredTexture();
    drawMaterial.SetTexture(blurTex, texture);
    RectInt r = source ? source->CoveredPixels() : RectInt{};
    // An empty rectangle becomes 1x1, so the viewport handed to the shader never has a zero width
    // or height.
    if (r.width <= 0 || r.height <= 0)
        r = {0, 0, 1, 1};
    drawMaterial.SetVector(viewport, {static_cast<float>(r.x), static_cast<float>(r.y),
                                      static_cast<float>(r.width), static_cast<float>(r.height)});
    drawMaterial.SetFloat(blending, spriteBlending_);
    drawMaterial.SetFloat(brightness, brightness_);
}

} // namespace Engine
