// Engine::Sprite: a rectangle of a texture with a pivot, a scale in pixels per unit and
// nine-slice borders.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/RenderTypes.h"

#include <memory>
#include <vector>

namespace Engine {

class Texture2D;

// A picture to draw: which part of a texture, where its origin is and how big it is in world
// units. Values are in texture pixels; the sprite's origin (its pivot) is at local (0, 0).
class Sprite final : public Object {
public:
    // rect: pixels of the texture, from its bottom-left corner; pivot: normalised within the rect
    // ((0.5, 0.5) the centre); border: left, bottom, right, top insets in pixels that nine-slice
    // drawing keeps unscaled. Throws std::invalid_argument for a rect outside the texture, a
    // pixels-per-unit that is not positive, or borders larger than the rect.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                          Vector4 border = {});
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture);

    const std::shared_ptr<Texture2D>& GetTexture() const { return texture_; }
    Rect GetRect() const { return rect_; }
    // The pivot in pixels from the rect's bottom-left corner.
    Vector2 Pivot() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
    Vector2 NormalizedPivot() const { return pivot_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    Vector4 Border() const { return border_; }
    bool HasBorder() const { return border_.x > 0 || border_.y > 0 || border_.z > 0 || border_.w > 0; }
    // Size in world units.
    Vector2 Size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    // The local box of the sprite drawn at its own size.
    const Bounds& LocalBounds() const { return localBounds_; }
    // Texture coordinates of the rect: (uMin, vMin, uMax, vMax), for the texture's size when the
    // sprite was made.
    const Vector4& UvRect() const { return uvRect_; }

    // Outlines for 2D physics, in local units; a sprite made here has none until set.
    int PhysicsShapeCount() const { return static_cast<int>(physicsShapes_.size()); }
    const std::vector<Vector2>& GetPhysicsShape(int index) const { return physicsShapes_.at(index); }
    void SetPhysicsShapes(std::vector<std::vector<Vector2>> shapes) { physicsShapes_ = std::move(shapes); }

private:
    Sprite() = default;
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
    Vector4 border_;
    Bounds localBounds_;
    Vector4 uvRect_;
    std::vector<std::vector<Vector2>> physicsShapes_;
};

} // namespace Engine
