// Engine::SpriteRenderer: draws a sprite, simple, nine-sliced or tiled, tinted and flipped.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Engine {

// How a sprite fills its renderer.
enum class SpriteDrawMode : std::uint8_t {
    Simple, // the sprite at its own size (scaled by the transform)
    Sliced, // nine-slice to Size(): corners keep their size, edges and centre stretch
    Tiled,  // nine-slice to Size() with edges and centre repeated instead of stretched
};

// Draws one sprite on the object's transform, in the sprite material's batch. Colour multiplies
// the texture through the vertex colour, so tinted sprites still batch together.
class SpriteRenderer final : public Renderer {
public:
    SpriteRenderer();

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    Color GetColor() const { return color_; }
    void SetColor(Color color) {
        color_ = color;
        color32_ = Color32::FromColor(color);
    }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }
    SpriteDrawMode DrawMode() const { return drawMode_; }
    void SetDrawMode(SpriteDrawMode mode);
    // World-unit size for Sliced and Tiled (the sprite's own size until set).
    Vector2 Size() const { return size_; }
    void SetSize(Vector2 size) { size_ = size; }

    // The sprite's box in local space (pivot at the origin).
    Bounds LocalBounds() const;
    Bounds WorldBounds() const override;

    void CollectDrawItems(DrawItemSink& sink, const RenderContext& context) override;
    void WriteGeometry(int part, GeometryWriter& out, const RenderContext& context) override;

private:
    void WriteSliced(GeometryWriter& out, const Matrix4x4& m, Color32 color, bool tiled) const;
    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::White();
    Color32 color32_{255, 255, 255, 255};
    bool flipX_ = false;
    bool flipY_ = false;
    SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
    Vector2 size_{1, 1};
    bool sizeSet_ = false;
};

} // namespace Engine
