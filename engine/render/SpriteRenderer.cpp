// Sprite quads: simple, nine-sliced and tiled.
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/DefaultResources.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Beyond this many tiles a tiled sprite is stretched instead (a tiny sprite over a huge area).
constexpr int MaxTiles = 4096;

// Cut positions along one axis: outer edges and the two borders, shrunk in proportion when the
// size is smaller than both borders together.
void Cuts(float min, float size, float borderLo, float borderHi, float (&out)[4]) {
    const float total = borderLo + borderHi;
    // With min 0, size 2 and borders 1 and 3 the scale is 0.5 and the cuts are 0, 0.5, 0.5 and 2:
    // the middle closes to nothing and the borders keep their 1:3 ratio instead of crossing.
    const float scale = total > size && total > 0 ? size / total : 1.0f;
    out[0] = min;
    out[1] = min + borderLo * scale;
    out[2] = min + size - borderHi * scale;
    out[3] = min + size;
}
} // namespace

SpriteRenderer::SpriteRenderer() {
    SetSharedMaterial(DefaultResources::SpriteMaterial());
}

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    if (sprite_ && !sizeSet_)
        size_ = sprite_->Size();
}

void SpriteRenderer::SetDrawMode(SpriteDrawMode mode) {
    if (mode != SpriteDrawMode::Simple && !sizeSet_ && sprite_)
        size_ = sprite_->Size();
    // Once true this stays true, so going back to Simple and out again keeps size_ instead of
    // taking the sprite's size anew.
    sizeSet_ = sizeSet_ || mode != SpriteDrawMode::Simple;
    drawMode_ = mode;
}

Bounds SpriteRenderer::LocalBounds() const {
    if (!sprite_)
        return {};
    if (drawMode_ == SpriteDrawMode::Simple)
        return sprite_->LocalBounds();
    // The sprite's stored box is for its own size, so the box is worked out again from size_, with
    // the normalised pivot kept at the origin.
    const Vector2 pivot = sprite_->NormalizedPivot();
    const Vector3 min{-pivot.x * size_.x, -pivot.y * size_.y, 0};
    return Bounds::FromMinMax(min, {min.x + size_.x, min.y + size_.y, 0});
}

Bounds SpriteRenderer::WorldBounds() const {
    const Matrix4x4& m = GetTransform()->LocalToWorldMatrix();
    if (!sprite_ || drawMode_ != SpriteDrawMode::Simple)
        return LocalBounds().Transformed(m);
    // The common case inline: a flat box carried through the matrix.
    const Bounds& b = sprite_->LocalBounds();
    const float cx = b.center.x, cy = b.center.y, ex = b.extents.x, ey = b.extents.y;
    Bounds out;
    out.center = {m.m[0] * cx + m.m[4] * cy + m.m[12], m.m[1] * cx + m.m[5] * cy + m.m[13],
                  m.m[2] * cx + m.m[6] * cy + m.m[14]};
    // Absolute values make the box enclose the shape under rotation and mirroring. A quarter turn
    // (m[0] = 0, m[4] = -1, m[1] = 1, m[5] = 0) turns extents (2, 1) into (1, 2). The z column is
    // left out because a sprite's local box has no depth.
    out.extents = {std::fabs(m.m[0]) * ex + std::fabs(m.m[4]) * ey,
                   std::fabs(m.m[1]) * ex + std::fabs(m.m[5]) * ey,
                   std::fabs(m.m[2]) * ex + std::fabs(m.m[6]) * ey};
    return out;
}

// Adds a single item, as part 0, and none without a sprite or material. WriteGeometry reads
// sprite_ without a check, so it must run only for an item added here, with the sprite still set.
void SpriteRenderer::CollectDrawItems(DrawItemSink& sink, const RenderContext&) {
    if (sprite_ && SharedMaterial())
        sink.Add(0, SharedMaterial().get(), sprite_->GetTexture().get());
}

void SpriteRenderer::WriteGeometry(int, GeometryWriter& out, const RenderContext&) {
    const Matrix4x4& m = GetTransform()->LocalToWorldMatrix();
    const Color32 color = color32_;
    if (drawMode_ != SpriteDrawMode::Simple) {
        WriteSliced(out, m, color, drawMode_ == SpriteDrawMode::Tiled);
        return;
    }
    const Bounds& b = sprite_->LocalBounds();
    const float fx = flipX_ ? -1.0f : 1.0f, fy = flipY_ ? -1.0f : 1.0f;
    // Flipping mirrors about the pivot and leaves the texture coordinates alone. A box from -1 to
    // 3 flipped in x gives x0 = 1 and x1 = -3, so the width below is negative and the picture's
    // left edge lands at 1.
    const float x0 = (b.center.x - b.extents.x) * fx, y0 = (b.center.y - b.extents.y) * fy;
    const float x1 = (b.center.x + b.extents.x) * fx, y1 = (b.center.y + b.extents.y) * fy;
    // The corner at (x0, y0) and the quad's two sides, carried through the matrix once.
    const Vector3 origin{m.m[0] * x0 + m.m[4] * y0 + m.m[12], m.m[1] * x0 + m.m[5] * y0 + m.m[13],
                         m.m[2] * x0 + m.m[6] * y0 + m.m[14]};
    const float w = x1 - x0, h = y1 - y0;
    // The sides are directions, so the translation in m[12] to m[14] is left out; it is already in
    // origin.
    const Vector3 side{m.m[0] * w, m.m[1] * w, m.m[2] * w};
    const Vector3 up{m.m[4] * h, m.m[5] * h, m.m[6] * h};
    // The corners run bottom-left, top-left, top-right, bottom-right before any flip, the same
    // order that emit uses in WriteSliced.
    const Vector3 corners[4] = {origin, origin + up, origin + side + up, origin + side};
    out.Quad(corners, sprite_->UvRect(), color);
}

void SpriteRenderer::WriteSliced(GeometryWriter& out, const Matrix4x4& m, Color32 color, bool tiled) const {
    const float ppu = sprite_->PixelsPerUnit();
    const Rect r = sprite_->GetRect();
    const Vector4 border = sprite_->Border(); // left, bottom, right, top in pixels
    const Vector2 pivot = sprite_->NormalizedPivot();
    const float tw = static_cast<float>(sprite_->GetTexture()->Width());
    const float th = static_cast<float>(sprite_->GetTexture()->Height());

    float xs[4], ys[4];
    // Borders are pixels and size_ is world units, hence the division by ppu.
    Cuts(-pivot.x * size_.x, size_.x, border.x / ppu, border.z / ppu, xs);
    Cuts(-pivot.y * size_.y, size_.y, border.y / ppu, border.w / ppu, ys);
    // These cuts use the full pixel borders even when Cuts has shrunk them in space, so a small
    // sprite shows its whole corners at a reduced scale.
    const float us[4] = {r.x / tw, (r.x + border.x) / tw, (r.XMax() - border.z) / tw, r.XMax() / tw};
    const float vs[4] = {r.y / th, (r.y + border.y) / th, (r.YMax() - border.w) / th, r.YMax() / th};
    // The size of one repeat of the middle column and row, in world units.
    const float tileW = (r.width - border.x - border.z) / ppu;
    const float tileH = (r.height - border.y - border.w) / ppu;
    // The small slack stops rounding from adding a sliver tile: a ratio of 3.00001 still counts as
    // 3, while 2.5 gives 3 tiles with the last one cut.
    auto tileCount = [](float span, float tile) {
        return tile > 0 && span > 0 ? static_cast<int>(std::ceil(span / tile - 1e-4f)) : 1;
    };
    const int nx = tiled ? tileCount(xs[2] - xs[1], tileW) : 1;
    const int ny = tiled ? tileCount(ys[2] - ys[1], tileH) : 1;
    // Past the limit both axes stretch together: 100 by 50 tiles make 5000, so every cell becomes
    // one quad.
    const bool repeat = tiled && static_cast<long>(nx) * ny <= MaxTiles;
    const float fx = flipX_ ? -1.0f : 1.0f, fy = flipY_ ? -1.0f : 1.0f;

    auto emit = [&](float x0, float x1, float y0, float y1, Vector4 uv) {
        // Cells of no width or height are dropped, such as the outer columns of a sprite without
        // borders.
        if (x1 - x0 <= 0 || y1 - y0 <= 0)
            return;
        const Vector3 corners[4] = {
            m.MultiplyPoint3x4({x0 * fx, y0 * fy, 0}), m.MultiplyPoint3x4({x0 * fx, y1 * fy, 0}),
            m.MultiplyPoint3x4({x1 * fx, y1 * fy, 0}), m.MultiplyPoint3x4({x1 * fx, y0 * fy, 0})};
        out.Quad(corners, uv, color);
    };
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Only the middle column repeats in x and only the middle row in y, so corners stay
            // single quads, edges repeat along their length and the centre repeats both ways.
            const bool tileX = repeat && col == 1, tileY = repeat && row == 1;
            const int countX = tileX ? nx : 1, countY = tileY ? ny : 1;
            for (int j = 0; j < countY; ++j) {
                float y0 = ys[row], y1 = ys[row + 1], v0 = vs[row], v1 = vs[row + 1];
                if (tileY) {
                    // Each tile starts from its index rather than from a running sum, so rounding
                    // does not build up.
                    y0 = ys[1] + j * tileH;
                    y1 = std::min(y0 + tileH, ys[2]);
                    // A cut tile shows the matching share of the texture instead of a squeezed
                    // whole. With tiles 1 high over a span of 2.5, the third is 0.5 high and v1
                    // stops halfway between vs[1] and vs[2].
                    v1 = v0 + (vs[2] - vs[1]) * ((y1 - y0) / tileH);
                }
                for (int i = 0; i < countX; ++i) {
                    float x0 = xs[col], x1 = xs[col + 1], u0 = us[col], u1 = us[col + 1];
                    if (tileX) {
                        x0 = xs[1] + i * tileW;
                        x1 = std::min(x0 + tileW, xs[2]);
                        u1 = u0 + (us[2] - us[1]) * ((x1 - x0) / tileW);
                    }
                    emit(x0, x1, y0, y1, {u0, v0, u1, v1});
                }
            }
        }
    }
}

} // namespace Engine
