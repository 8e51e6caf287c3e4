// Sprite construction and geometry facts.
#include "engine/render/Sprite.h"

#include "engine/render/Texture.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, Vector4 border) {
    if (!texture)
        throw std::invalid_argument("a sprite needs a texture");
    // The negated comparison also rejects NaN, which "pixelsPerUnit <= 0" would let through.
    if (!(pixelsPerUnit > 0))
        throw std::invalid_argument(fmt::format("pixels per unit must be positive, got {}", pixelsPerUnit));
    if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
        rect.XMax() > static_cast<float>(texture->Width()) ||
        rect.YMax() > static_cast<float>(texture->Height()))
        throw std::invalid_argument(
            fmt::format("sprite rect ({}, {}, {}, {}) is not inside the {}x{} texture", rect.x, rect.y,
                        rect.width, rect.height, texture->Width(), texture->Height()));
    // Facing borders may add up to exactly the rect's size, which leaves an empty middle.
    if (border.x < 0 || border.y < 0 || border.z < 0 || border.w < 0 || border.x + border.z > rect.width ||
        border.y + border.w > rect.height)
        throw std::invalid_argument(fmt::format("sprite borders ({}, {}, {}, {}) do not fit a {}x{} rect",
                                                border.x, border.y, border.z, border.w, rect.width,
                                                rect.height));
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->SetName(texture->Name());
    sprite->texture_ = std::move(texture);
    sprite->rect_ = rect;
    sprite->pivot_ = pivot;
    sprite->pixelsPerUnit_ = pixelsPerUnit;
    sprite->border_ = border;
    // Size() reads rect_ and pixelsPerUnit_, so both must be assigned before this. A 200x100 rect
    // at 100 pixels per unit with pivot (0.5, 0) has size (2, 1) and a box from (-1, 0) to (1, 1).
    const Vector2 size = sprite->Size();
    const Vector2 min{-pivot.x * size.x, -pivot.y * size.y};
    sprite->localBounds_ = Bounds::FromMinMax({min.x, min.y, 0}, {min.x + size.x, min.y + size.y, 0});
    // The parameter was moved from above, so the size is read through the sprite's own pointer.
    const float w = static_cast<float>(sprite->texture_->Width()),
                h = static_cast<float>(sprite->texture_->Height());
    // A rect at (32, 0) of 32x64 pixels in a 128x64 texture gives (0.25, 0, 0.5, 1).
    sprite->uvRect_ = {rect.x / w, rect.y / h, rect.XMax() / w, rect.YMax() / h};
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture) {
    if (!texture)
        throw std::invalid_argument("a sprite needs a texture");
    // The rect is built in its own statement so the texture's size is read before the pointer is
    // moved into the call.
    const Rect rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    return Create(std::move(texture), rect);
}

} // namespace Engine
