// Engine::BurnEffect (a graphic burnt away along a noise pattern with a glowing edge) and
// Engine::GlowEffect (a soft halo around a graphic's shape): effects that draw a graphic on their
// object through a shader of their own.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace Engine {

class Material;
class Texture;

// A burn transition on the graphic of its object (an image, a raw image): TransitionRate runs from
// 0 (intact) to 1 (burnt away). With n the red channel of the noise texture at the pixel (its
// texture coordinates times NoiseTiling), w the edge width and c = rate × (1 + w), a pixel is
//   intact          where n ≥ c,
//   edge            where c − w ≤ n < c: its colour mixed towards EdgeColor by EdgeColor.a, its
//                   alpha kept,
//   burnt (alpha 0) where n < c − w, and everywhere at a rate of 1 or more.
// While enabled the graphic draws with the burn material (its own material comes back when the
// effect is disabled or destroyed). Without a noise texture a built-in cloudy one is used.
class BurnEffect : public Behaviour, public IMaterialModifier {
public:
    float TransitionRate() const { return rate_; }
    void SetTransitionRate(float rate) { rate_ = Mathf::Clamp01(rate); }
    Color EdgeColor() const { return edgeColor_; }
    void SetEdgeColor(Color color) { edgeColor_ = color; }
    // Width of the edge band in noise values (0..1; 0.1 by default).
    float EdgeWidth() const { return edgeWidth_; }
    void SetEdgeWidth(float width) { edgeWidth_ = Mathf::Clamp01(width); }
    const std::shared_ptr<Texture>& NoiseTexture() const { return noise_; }
    void SetNoiseTexture(std::shared_ptr<Texture> noise) { noise_ = std::move(noise); }
    Vector2 NoiseTiling() const { return tiling_; }
    void SetNoiseTiling(Vector2 tiling) { tiling_ = tiling; }

    void ModifyMaterial(Material& drawMaterial) const override;

    // The 128×128 repeating cloud noise used without a noise texture.
    static const std::shared_ptr<Texture>& DefaultNoise();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float rate_ = 0;
    Color edgeColor_{1.0f, 0.45f, 0.1f, 1};
    float edgeWidth_ = 0.1f;
    std::shared_ptr<Texture> noise_;
    Vector2 tiling_{1, 1};
    // A checked reference: the graphic may be destroyed before the effect.
    Ref<Graphic> graphic_;
    std::shared_ptr<Material> saved_;
};

// An outer glow: the graphic's mesh grows by Size (local units) on every side and the space
// around its shape (texels of alpha 0.5 and more) fills with GlowColor, its alpha
// GlowColor.a × (1 − d/Size) at the distance d from the shape (found to within Size/128), 0 from
// Size on; the graphic itself is drawn over its glow unchanged. Meant for graphics of one quad
// (simple images, raw images): the grown border maps texture coordinates by the mesh's bounds.
class GlowEffect : public Behaviour, public IMeshModifier, public IMaterialModifier {
public:
    Color GlowColor() const { return color_; }
    void SetGlowColor(Color color) { color_ = color; }
    float Size() const { return size_; }
    void SetSize(float size);

    void ModifyMesh(VertexHelper& mesh) override;
    void ModifyMaterial(Material& drawMaterial) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Color color_{1, 1, 1, 0.8f};
    float size_ = 10;
    // A checked reference: the graphic may be destroyed before the effect.
    Ref<Graphic> graphic_;
    std::shared_ptr<Material> saved_;
    // Set while building the mesh: the texture rectangle of the shape and the grown margin in
    // texture units.
    Vector4 uvRect_{0, 0, 1, 1};
    Vector2 uvMargin_;
};

} // namespace Engine
