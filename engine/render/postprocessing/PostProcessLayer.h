// Engine::PostProcessLayer: the post-processing of one camera: blends the volumes that reach it
// and draws the effects that change the picture over the camera's finished image.
#pragma once

#include "engine/render/PostProcessing.h"
#include "engine/render/postprocessing/PostProcessEffects.h"

#include <array>
#include <memory>
#include <vector>

namespace Engine {

class Material;
class RenderTexture;
class Texture2D;

// A component on a camera's object. Each frame it blends the volumes whose object layer is in
// VolumeLayer (see PostProcessVolume) into one set of settings and runs, in this order, depth of
// field, bloom, lens distortion, chromatic aberration, colour grading and vignette, each as
// full-screen passes of our shaders under "Shaders/PostProcessing/". An effect at its neutral
// values is skipped; when every effect is, the layer takes no part in the frame at all (the
// camera draws straight to its target). It runs after the camera's other image effects (the
// screen filters), so the play's screen filters are graded and glow with the rest; UI drawn by
// later cameras or the overlay is not touched.
class PostProcessLayer final : public ImageEffect {
public:
    PostProcessLayer();
    ~PostProcessLayer() override;

    // The object layers whose volumes apply (bit n for layer n); every layer by default.
    std::uint32_t VolumeLayer() const { return volumeLayer_; }
    void SetVolumeLayer(std::uint32_t mask) { volumeLayer_ = mask; }
    // The distance from the camera of what the picture shows, for depth of field: our cameras draw
    // without a depth texture, so the whole picture is taken to lie at this distance. Negative (the
    // default): the camera's distance to the plane z = 0 along its view.
    float PlaneDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance) { planeDistance_ = distance; }

    // Blends the volumes into this frame's settings (the render pipeline calls it each frame).
    void UpdateVolumes();
    // This frame's settings of an effect, after UpdateVolumes.
    template <typename T> const T& Blended() const {
        return static_cast<const T&>(*blended_[static_cast<int>(T::StaticKind)]);
    }
    // Full-screen passes the last frame drew (tests, statistics).
    int LastPassCount() const { return lastPasses_; }

    bool WantsImage() override;
    int ImageEffectOrder() const override { return 1; }
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override;
    void OnDestroy() override;

private:
    bool AnyEffectRuns() const;
    // The depth-of-field blur radius in pixels for a picture height; 0 when it would not blur.
    float DepthOfFieldRadius(int pictureHeight) const;
    // The material of a pass, made on first use; nullptr (warned once) when its shader cannot run.
    Material* MaterialFor(int slot);
    // Rebuilds the colour table when the grading values changed.
    void BuildLut();
    // Builds the glow of source through the half-size chain; the image to add, or nullptr.
    RenderTexture* RenderBloom(RenderTexture* source);

    std::uint32_t volumeLayer_ = ~0u;
    float planeDistance_ = -1;
    std::array<std::unique_ptr<PostProcessEffectSettings>, 6> blended_;
    std::array<std::unique_ptr<PostProcessEffectSettings>, 6> defaults_;
    std::array<std::shared_ptr<Material>, 9> materials_;
    std::array<bool, 9> missing_{};
    // The colour grading table: 32 slices of 32×32 side by side, rebuilt when the values change.
    std::shared_ptr<Texture2D> lut_;
    std::vector<float> lutKey_;
    // The bloom chain, half size and below, kept between frames.
    std::vector<std::shared_ptr<RenderTexture>> bloomDown_;
    std::vector<std::shared_ptr<RenderTexture>> bloomUp_;
    int lastPasses_ = 0;
};

} // namespace Engine
