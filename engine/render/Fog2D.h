// Engine::Fog2D: a fog laid over a camera's picture (the play field), as an image effect.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/PostProcessing.h"

#include <memory>

namespace Engine {

class Material;
class Texture;

// A 2D fog on a camera's object: each pixel of the camera's picture is mixed towards the fog
// colour by a = Density × Color.a × n, where n is the red channel of the fog texture (none: 1,
// an even fog) laid over the picture Tiling times and drifting by Scroll (texture widths a second
// of unscaled time). Alpha is kept. A density of 0 copies the picture unchanged, so switching the
// fog on at density 0 and raising it fades it in. Runs like any image effect, after the camera's
// chain and before the UI cameras draw; it lies over the finished picture, after the screen
// filters and the post-processing stack, so grading does not turn the fog itself to white.
class Fog2D : public ImageEffect {
public:
    Fog2D();
    ~Fog2D() override;

    // 0 (clear) to 1 (full fog); values outside are clamped.
    float Density() const { return density_; }
    void SetDensity(float density) { density_ = Mathf::Clamp01(density); }
    Engine::Color Color() const { return color_; }
    void SetColor(Engine::Color color) { color_ = color; }
    const std::shared_ptr<Texture>& FogTexture() const { return texture_; }
    void SetFogTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    Vector2 Tiling() const { return tiling_; }
    void SetTiling(Vector2 tiling) { tiling_ = tiling; }
    Vector2 Scroll() const { return scroll_; }
    void SetScroll(Vector2 scroll) { scroll_ = scroll; }

    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override;
    int ImageEffectOrder() const override { return 2; }

private:
    float density_ = 0;
    Engine::Color color_{0.8f, 0.82f, 0.86f, 1};
    std::shared_ptr<Texture> texture_;
    Vector2 tiling_{1, 1};
    Vector2 scroll_;
    std::shared_ptr<Material> material_;
    bool shaderMissing_ = false;
};

} // namespace Engine
