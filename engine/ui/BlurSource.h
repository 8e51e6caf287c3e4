// Engine::BlurSource (a camera's picture, blurred, for translucent panels) and
// Engine::TranslucentImage (a panel that shows that picture behind it).
#pragma once

#include "engine/render/PostProcessing.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Image.h"

#include <limits>
#include <memory>

namespace Engine {

class Material;
class RenderTexture;

// An image effect on a camera's object that keeps a blurred copy of what the camera drew (after
// its other passes, before later effects): a dual-filter blur, Iterations steps down and back up,
// at 1 / 2^Downsample of the camera's size. It renders at most MaxUpdateRate times a second
// (infinity: every frame; 0: never again, so the last picture stays), and only while enabled, so
// a panel that freezes its picture costs nothing per frame. The camera's own image passes
// through unchanged.
class BlurSource : public ImageEffect {
public:
    BlurSource();
    ~BlurSource() override;

    float MaxUpdateRate() const { return maxUpdateRate_; }
    void SetMaxUpdateRate(float rendersPerSecond) {
        maxUpdateRate_ = rendersPerSecond < 0 ? 0 : rendersPerSecond;
    }
    // 0..4 (1 by default: half size).
    int Downsample() const { return downsample_; }
    void SetDownsample(int steps);
    // 1..8 (3 by default).
    int Iterations() const { return iterations_; }
    void SetIterations(int iterations);
    // Spread of the filter taps in texels (1 by default).
    float Offset() const { return offset_; }
    void SetOffset(float offset) { offset_ = offset < 0 ? 0 : offset; }
    // Renders at the next frame whatever the rate (while enabled).
    void RequestUpdate() { requested_ = true; }

    // The blurred picture, or nullptr before the first render.
    const std::shared_ptr<RenderTexture>& BlurredTexture() const { return output_; }
    // The part of the window the picture covers (the camera's pixel rect when it rendered).
    RectInt CoveredPixels() const { return covered_; }
    // Renders so far.
    int RenderCount() const { return renders_; }

    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override;

private:
    void Render(RenderTexture* source);

    float maxUpdateRate_ = std::numeric_limits<float>::infinity();
    int downsample_ = 1;
    int iterations_ = 3;
    float offset_ = 1;
    bool requested_ = false;
    double lastRender_ = -1e30;
    int renders_ = 0;
    RectInt covered_;
    std::shared_ptr<RenderTexture> output_;
    std::shared_ptr<Material> down_;
    std::shared_ptr<Material> up_;
};

// An image that shows the blurred picture of its Source behind it, at its own place on the
// screen, shaped by its sprite (a rounded panel, say) and mixed with its colour by SpriteBlending
// (0: only the blur; 1: only the colour). Without a source (or before the source rendered) it
// shows black under the colour mix. Draws with the translucent UI material unless given another.
class TranslucentImage : public Image {
public:
    TranslucentImage();

    BlurSource* Source() const { return source_.Get(); }
    void SetSource(BlurSource* source) { source_ = source; }
    float SpriteBlending() const { return spriteBlending_; }
    void SetSpriteBlending(float amount) { spriteBlending_ = Mathf::Clamp01(amount); }
    // Added to the blurred colour (−1..1).
    float Brightness() const { return brightness_; }
    void SetBrightness(float amount) { brightness_ = Mathf::Clamp(amount, -1, 1); }

    bool HasOwnMaterialState() const override { return true; }
    void ApplyOwnMaterialState(Material& drawMaterial) const override;

    // The translucent UI material shared by translucent images.
    static const std::shared_ptr<Material>& DefaultMaterial();

private:
    Ref<BlurSource> source_;
    float spriteBlending_ = 0.3f;
    float brightness_ = 0;
};

} // namespace Engine
