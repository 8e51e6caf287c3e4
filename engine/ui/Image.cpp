// Image meshes (simple, sliced, tiled, filled) and raw images.
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine {

namespace {

// Tiles beyond this many per image are made larger so a tiny sprite cannot flood the mesh.
constexpr int MaxTiles = 16000;

// Keeps the part of a convex polygon where cross(direction, p − centre) ≥ 0 (to the left of the
// direction through the centre).
void ClipHalfPlane(std::vector<Vector2>& poly, Vector2 centre, Vector2 direction,
                   std::vector<Vector2>& scratch) {
    // The cross product is positive to the left of the direction, zero on the line and negative to
    // the right. Points on the line count as inside.
    auto side = [&](Vector2 p) { return direction.x * (p.y - centre.y) - direction.y * (p.x - centre.x); };
    scratch.clear();
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
        const float sa = side(a), sb = side(b);
        if (sa >= 0)
            scratch.push_back(a);
        // An edge whose ends lie on different sides adds its crossing point. The signs differ, so
        // sa - sb cannot be zero: with sa = 3 and sb = -1, t is 0.75, three quarters of the way
        // from a to b. The corner order is kept, and so is the winding.
        if ((sa >= 0) != (sb >= 0)) {
            const float t = sa / (sa - sb);
            scratch.push_back(a + (b - a) * t);
        }
    }
    poly.swap(scratch);
}

Vector2 Rotate(Vector2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

} // namespace

// --- Image ---

Image::Image() = default;

void Image::Changed(bool layout) {
    SetVerticesDirty();
    if (layout)
        SetLayoutDirty();
}

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite_ == sprite)
        return;
    // Sprites that share a texture, as in an atlas, need only new vertices and a layout pass. The
    // material is marked only when the texture changes or either sprite is null. This must be
    // worked out before sprite_ is overwritten.
    const bool texture = !sprite_ || !sprite || sprite_->GetTexture() != sprite->GetTexture();
    sprite_ = std::move(sprite);
    if (texture)
        SetMaterialDirty();
    Changed(true);
}

void Image::SetType(ImageType type) {
    if (type_ == type)
        return;
    type_ = type;
    Changed(true);
}

void Image::SetPreserveAspect(bool on) {
    if (preserveAspect_ == on)
        return;
    preserveAspect_ = on;
    Changed(false);
}

void Image::SetFillCenter(bool on) {
    if (fillCenter_ == on)
        return;
    fillCenter_ = on;
    Changed(false);
}

void Image::SetFillMethod(FillMethod method) {
    if (fillMethod_ == method)
        return;
    fillMethod_ = method;
    // An origin number means a different edge or corner for each method, so the old one is not
    // carried over. Callers have to set the method first and the origin after it.
    fillOrigin_ = 0;
    Changed(false);
}

void Image::SetFillOrigin(int origin) {
    if (fillOrigin_ == origin)
        return;
    fillOrigin_ = origin;
    Changed(false);
}

void Image::SetFillAmount(float amount) {
    // Clamped before the comparison, so going from 1 to 1.5 counts as no change and costs no
    // rebuild.
    amount = Mathf::Clamp01(amount);
    if (fillAmount_ == amount)
        return;
    fillAmount_ = amount;
    Changed(false);
}

void Image::SetFillClockwise(bool on) {
    if (fillClockwise_ == on)
        return;
    fillClockwise_ = on;
    Changed(false);
}

void Image::SetPixelsPerUnitMultiplier(float multiplier) {
    // The lower limit keeps the divisor positive where border and tile sizes are divided by it.
    multiplier = std::max(multiplier, 0.01f);
    if (ppuMultiplier_ == multiplier)
        return;
    ppuMultiplier_ = multiplier;
    Changed(true);
}

// Gives the number of sprite pixels per canvas unit. A sprite of 200 pixels per unit on a canvas
// with a reference of 100 gives 2, so 64 pixels cover 32 units. Without a sprite or a canvas, 100
// stands in for the missing value.
float Image::PixelsPerUnit() const {
    const float spritePpu = sprite_ ? sprite_->PixelsPerUnit() : 100.0f;
    const Canvas* canvas = GetCanvas();
    const float reference = canvas ? canvas->RootCanvas()->ReferencePixelsPerUnit() : 100.0f;
    return spritePpu / reference;
}

std::shared_ptr<Texture> Image::MainTexture() const {
    if (sprite_ && sprite_->GetTexture())
        return sprite_->GetTexture();
    return Texture2D::WhiteTexture();
}

float Image::PreferredWidth() const {
    if (!sprite_)
        return 0;
    // A sliced or tiled image can stretch or repeat its middle, so it asks only for room for its
    // borders. Borders of 12 and 12 pixels at 2 pixels per unit and a multiplier of 1 give 12
    // units. Other types ask for the whole sprite and ignore the multiplier.
    if (type_ == ImageType::Sliced || type_ == ImageType::Tiled)
        return (sprite_->Border().x + sprite_->Border().z) / (PixelsPerUnit() * ppuMultiplier_);
    return sprite_->GetRect().width / PixelsPerUnit();
}

float Image::PreferredHeight() const {
    if (!sprite_)
        return 0;
    if (type_ == ImageType::Sliced || type_ == ImageType::Tiled)
        return (sprite_->Border().y + sprite_->Border().w) / (PixelsPerUnit() * ppuMultiplier_);
    return sprite_->GetRect().height / PixelsPerUnit();
}

void Image::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (!rt || !sprite_)
        return;
    const float ppu = PixelsPerUnit();
    // With both anchors at the same point, the size delta is the size itself; with stretched
    // anchors it would be added to the parent's span.
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta({sprite_->GetRect().width / ppu, sprite_->GetRect().height / ppu});
    SetAllDirty();
}

Rect Image::DrawingRect(const Rect& r) const {
    // The height checks guard the two divisions below. Without a sprite there is no ratio to keep,
    // so the rectangle is used whole.
    if (!preserveAspect_ || !sprite_ || sprite_->GetRect().height <= 0 || r.height <= 0)
        return r;
    const float spriteRatio = sprite_->GetRect().width / sprite_->GetRect().height;
    const float rectRatio = r.width / r.height;
    const Vector2 pivot = GetRectTransform()->Pivot();
    Rect out = r;
    // A sprite wider in proportion than the rectangle keeps the full width and loses height;
    // otherwise the reverse. A 200 by 100 sprite in a 100 by 100 rectangle becomes 100 by 50. The
    // 50 units left over are shared out by the pivot, so a pivot of 0.5 centres it.
    if (spriteRatio > rectRatio) {
        out.height = r.width / spriteRatio;
        out.y += (r.height - out.height) * pivot.y;
    } else {
        out.width = r.height * spriteRatio;
        out.x += (r.width - out.width) * pivot.x;
    }
    return out;
}

void Image::OnPopulateMesh(VertexHelper& mesh) {
    const RectTransform* rt = GetRectTransform();
    if (!rt)
        return;
    const Rect r = rt->GetRect();
    const Color32 color = VertexColor();
    // Without a sprite, only the filled type differs from a plain quad, since slicing and tiling
    // need the sprite's border and size. This check also lets Simple, Sliced and Tiled use sprite_
    // without testing it.
    if (!sprite_) {
        if (type_ == ImageType::Filled)
            Filled(mesh, r, color);
        else
            mesh.AddQuad({r.XMin(), r.YMin()}, {r.XMax(), r.YMax()}, {0, 0}, {1, 1}, color);
        return;
    }
    switch (type_) {
    case ImageType::Simple:
        Simple(mesh, r, color);
        break;
    case ImageType::Sliced:
        if (sprite_->HasBorder())
            Sliced(mesh, r, color);
        else
            Simple(mesh, r, color);
        break;
    case ImageType::Tiled:
        Tiled(mesh, r, color);
        break;
    case ImageType::Filled:
        Filled(mesh, r, color);
        break;
    }
}

void Image::Simple(VertexHelper& mesh, const Rect& r, Color32 color) const {
    const Rect d = DrawingRect(r);
    const Vector4 uv = sprite_->UvRect();
    mesh.AddQuad({d.XMin(), d.YMin()}, {d.XMax(), d.YMax()}, {uv.x, uv.y}, {uv.z, uv.w}, color);
}

void Image::Sliced(VertexHelper& mesh, const Rect& r, Color32 color) const {
    const Vector4 outer = sprite_->UvRect();
    const Vector4 b = sprite_->Border(); // left, bottom, right, top in pixels
    const auto& texture = sprite_->GetTexture();
    const float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
    // Border pixels are divided by the size of the whole texture, not of the sprite, because uvs
    // span the texture. A 16 pixel border in a 256 pixel texture moves the inner edge by 0.0625.
    const Vector4 inner{outer.x + b.x / tw, outer.y + b.y / th, outer.z - b.z / tw, outer.w - b.w / th};
    const float ppu = PixelsPerUnit() * ppuMultiplier_;
    float left = b.x / ppu, bottom = b.y / ppu, right = b.z / ppu, top = b.w / ppu;
    // Borders that do not fit shrink in proportion.
    if (left + right > r.width && left + right > 0) {
        // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and fill the
        // width exactly. The uvs stay as they were, so the corner pictures are squeezed and not
        // cropped.
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    // Four lines in each direction bound a grid of three by three cells. Positions and uvs share
    // the same index, so cell (x, y) runs from line x to x + 1 and from line y to y + 1 in both.
    const float xs[4] = {r.XMin(), r.XMin() + left, r.XMax() - right, r.XMax()};
    const float ys[4] = {r.YMin(), r.YMin() + bottom, r.YMax() - top, r.YMax()};
    const float us[4] = {outer.x, inner.x, inner.z, outer.z};
    const float vs[4] = {outer.y, inner.y, inner.w, outer.w};
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            if (!fillCenter_ && x == 1 && y == 1)
                continue;
            // Drops cells without area, such as the side columns of a sprite with only top and
            // bottom borders, or the middle once the borders have been shrunk to fit.
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y])
                continue;
            mesh.AddQuad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]},
                         color);
        }
    }
}

void Image::Tiled(VertexHelper& mesh, const Rect& r, Color32 color) const {
    const Vector4 outer = sprite_->UvRect();
    const Vector4 b = sprite_->Border();
    const auto& texture = sprite_->GetTexture();
    const float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
    const Vector4 inner{outer.x + b.x / tw, outer.y + b.y / th, outer.z - b.z / tw, outer.w - b.w / th};
    const float ppu = PixelsPerUnit() * ppuMultiplier_;
    const Rect sr = sprite_->GetRect();
    float left = b.x / ppu, bottom = b.y / ppu, right = b.z / ppu, top = b.w / ppu;
    if (left + right > r.width && left + right > 0) {
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    // A tile is the middle of the sprite, without its borders. When the borders leave no middle,
    // the tile takes the size of the span, at least 1, which gives a single tile and keeps the
    // size above zero for the division and the stepping loop below.
    float tileW = (sr.width - b.x - b.z) / ppu, tileH = (sr.height - b.y - b.w) / ppu;
    const float innerW = r.width - left - right, innerH = r.height - bottom - top;
    if (tileW <= 0)
        tileW = std::max(innerW, 1.0f);
    if (tileH <= 0)
        tileH = std::max(innerH, 1.0f);
    auto count = [](float span, float tile) {
        return span > 0 ? static_cast<long>(std::ceil(span / tile)) : 0L;
    };
    // Doubling both sides cuts the count to about a quarter each round. A 1000 by 1000 area with 5
    // by 5 tiles needs 40000; at 10 by 10 it needs 10000 and the loop ends. Only the middle's
    // tiles are counted here.
    while (count(innerW, tileW) * count(innerH, tileH) > MaxTiles) {
        tileW *= 2;
        tileH *= 2;
    }
    const float x0 = r.XMin() + left, y0 = r.YMin() + bottom, x1 = r.XMax() - right, y1 = r.YMax() - top;
    // Tiles along a span, the last one cut short with its texture coordinates.
    auto tiles = [&](float from, float to, float tile, float uvFrom, float uvTo, auto&& emit) {
        // The small tolerance stops rounding in the repeated addition from producing a sliver of
        // an extra tile at the end. An empty or negative span emits nothing.
        for (float p = from; p < to - 1e-4f; p += tile) {
            const float end = std::min(p + tile, to);
            // A span of 100 with tiles of 40 gives 0 to 40, 40 to 80 and 80 to 100. The last is
            // half a tile, so its uvs stop halfway between uvFrom and uvTo and the picture is cut
            // off, not squeezed.
            emit(p, end, uvFrom, uvFrom + (uvTo - uvFrom) * ((end - p) / tile));
        }
    };
    if (fillCenter_) {
        tiles(x0, x1, tileW, inner.x, inner.z, [&](float ax, float bx, float au, float bu) {
            tiles(y0, y1, tileH, inner.y, inner.w, [&](float ay, float by, float av, float bv) {
                mesh.AddQuad({ax, ay}, {bx, by}, {au, av}, {bu, bv}, color);
            });
        });
    }
    // The rest draws the frame, which needs a border. A borderless sprite with the centre switched
    // off therefore yields no geometry.
    if (!sprite_->HasBorder())
        return;
    // Edges repeat along their length; corners keep their size.
    tiles(x0, x1, tileW, inner.x, inner.z, [&](float ax, float bx, float au, float bu) {
        if (bottom > 0)
            mesh.AddQuad({ax, r.YMin()}, {bx, y0}, {au, outer.y}, {bu, inner.y}, color);
        if (top > 0)
            mesh.AddQuad({ax, y1}, {bx, r.YMax()}, {au, inner.w}, {bu, outer.w}, color);
    });
    tiles(y0, y1, tileH, inner.y, inner.w, [&](float ay, float by, float av, float bv) {
        if (left > 0)
            mesh.AddQuad({r.XMin(), ay}, {x0, by}, {outer.x, av}, {inner.x, bv}, color);
        if (right > 0)
            mesh.AddQuad({x1, ay}, {r.XMax(), by}, {inner.z, av}, {outer.z, bv}, color);
    });
    // A corner exists only where both of its borders do. It is drawn once, at the border size left
    // after any shrinking.
    if (left > 0 && bottom > 0)
        mesh.AddQuad({r.XMin(), r.YMin()}, {x0, y0}, {outer.x, outer.y}, {inner.x, inner.y}, color);
    if (right > 0 && bottom > 0)
        mesh.AddQuad({x1, r.YMin()}, {r.XMax(), y0}, {inner.z, outer.y}, {outer.z, inner.y}, color);
    if (left > 0 && top > 0)
        mesh.AddQuad({r.XMin(), y1}, {x0, r.YMax()}, {outer.x, inner.w}, {inner.x, outer.w}, color);
    if (right > 0 && top > 0)
        mesh.AddQuad({x1, y1}, {r.XMax(), r.YMax()}, {inner.z, inner.w}, {outer.z, outer.w}, color);
}

void Image::Filled(VertexHelper& mesh, const Rect& r, Color32 color) const {
    // A fill this small would produce only slivers, so the mesh stays empty and Rebuild drops its
    // sub-mesh.
    if (fillAmount_ <= 0.0001f)
        return;
    const Rect d = sprite_ ? DrawingRect(r) : r;
    const Vector4 uv = sprite_ ? sprite_->UvRect() : Vector4{0, 0, 1, 1};
    // Everything is worked out in the unit square and mapped to the rectangle and the uvs.
    auto emit = [&](const std::vector<Vector2>& poly) {
        if (poly.size() < 3)
            return;
        // The polygon may follow earlier geometry, as with the second piece of a wide sweep, so
        // its indices start at the count taken before its vertices are added.
        const int base = mesh.CurrentVertexCount();
        for (const Vector2 p : poly)
            mesh.AddVert({d.x + p.x * d.width, d.y + p.y * d.height, 0}, color,
                         {uv.x + p.x * (uv.z - uv.x), uv.y + p.y * (uv.w - uv.y)});
        // A fan from the first point covers the polygon because clipping a square by half-planes
        // leaves it convex. Five points give three triangles: 0 1 2, 0 2 3 and 0 3 4.
        for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i)
            mesh.AddTriangle(base, base + i, base + i + 1);
    };
    const float f = fillAmount_;
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        float x0 = 0, x1 = 1, y0 = 0, y1 = 1;
        if (fillMethod_ == FillMethod::Horizontal) {
            // Origin 1 fills from the right or top, and every other value from the left or bottom.
            // With an amount of 0.25 and origin 1, a horizontal fill covers x from 0.75 to 1. The
            // uvs follow the same range, so the picture is uncovered and not stretched.
            if (fillOrigin_ == 1)
                x0 = 1 - f;
            else
                x1 = f;
        } else {
            if (fillOrigin_ == 1)
                y0 = 1 - f;
            else
                y1 = f;
        }
        emit({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
        return;
    }
    // Radial: the centre, the direction the sweep starts from and its full angle.
    Vector2 centre{0.5f, 0.5f}, start{0, -1};
    float full = 2 * Mathf::PI;
    // Brings any integer into 0 to 3 so that it can index the tables below; the extra + 4 is
    // needed because % keeps the sign in C++. An origin of -1 becomes 3.
    const int origin = ((fillOrigin_ % 4) + 4) % 4;
    const bool cw = fillClockwise_;
    if (fillMethod_ == FillMethod::Radial90) {
        full = Mathf::PI / 2;
        // The corners go bottom-left, top-left, top-right, bottom-right. Each start runs along an
        // edge such that a quarter turn stays within the square: from bottom-left, clockwise
        // starts upwards and ends pointing right.
        const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        // Clockwise starts, per corner; counter-clockwise starts at the other edge.
        const Vector2 cwStart[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        const Vector2 ccwStart[4] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
        centre = corners[origin];
        start = cw ? cwStart[origin] : ccwStart[origin];
    } else if (fillMethod_ == FillMethod::Radial180) {
        full = Mathf::PI;
        // The centres are the middles of the bottom, left, top and right edges. Each start runs
        // along that edge, so half a turn sweeps across the whole square.
        const Vector2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        const Vector2 cwStart[4] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
        const Vector2 ccwStart[4] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
        centre = edges[origin];
        start = cw ? cwStart[origin] : ccwStart[origin];
    } else {
        // For the full circle the centre stays in the middle, and the origin picks the first
        // direction: down, right, up, left.
        const Vector2 starts[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
        start = starts[origin];
    }
    const float sweep = full * f;
    std::vector<Vector2> poly, scratch;
    // Pieces of at most half a turn are the overlap of two half-planes.
    const int pieces = sweep > Mathf::PI + 1e-4f ? 2 : 1;
    for (int i = 0; i < pieces; ++i) {
        const float from = sweep * static_cast<float>(i) / static_cast<float>(pieces);
        const float to = sweep * static_cast<float>(i + 1) / static_cast<float>(pieces);
        const float sign = cw ? -1.0f : 1.0f;
        // Rotate turns counter-clockwise for positive angles, hence the negative sign for
        // clockwise. The angles are measured in the unit square, so on a wide rectangle an eighth
        // of a turn from an edge's direction still ends at the corner.
        const Vector2 a = Rotate(start, sign * from), b = Rotate(start, sign * to);
        // Each piece starts again from the whole square, as the clipping overwrites poly. The
        // points are in the same order as the corners of AddQuad, so the fan winds the same way as
        // the other image types.
        poly = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        // Counter-clockwise from a to b: left of a and right of b; clockwise the other way round.
        if (cw) {
            ClipHalfPlane(poly, centre, b, scratch);
            ClipHalfPlane(poly, centre, -a, scratch);
        } else {
            ClipHalfPlane(poly, centre, a, scratch);
            ClipHalfPlane(poly, centre, -b, scratch);
        }
        emit(poly);
    }
}

// --- RawImage ---

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
    if (texture_ == texture)
        return;
    texture_ = std::move(texture);
    // This also marks the vertices, since SetMaterialDirty ends in SetVerticesDirty. The rebuild
    // then picks up the new texture through MainTexture.
    SetMaterialDirty();
}

void RawImage::SetUvRect(Rect uv) {
    if (uvRect_ == uv)
        return;
    uvRect_ = uv;
    SetVerticesDirty();
}

std::shared_ptr<Texture> RawImage::MainTexture() const {
    return texture_ ? texture_ : std::static_pointer_cast<Texture>(Texture2D::WhiteTexture());
}

void RawImage::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (!rt || !texture_)
        return;
    rt->SetAnchorMax(rt->AnchorMin());
    // The size counts only the part of the texture that the uv rectangle shows: a 512 pixel wide
    // texture with a uv width of 0.5 gives 256. Sprite and canvas pixels per unit play no part
    // here, unlike in Image.
    rt->SetSizeDelta({static_cast<float>(texture_->Width()) * uvRect_.width,
                      static_cast<float>(texture_->Height()) * uvRect_.height});
}

void RawImage::OnPopulateMesh(VertexHelper& mesh) {
    const RectTransform* rt = GetRectTransform();
    if (!rt)
        return;
    const Rect r = rt->GetRect();
    // The quad covers the whole rectangle, with the uv rectangle stretched over it. No aspect
    // ratio is kept.
    mesh.AddQuad({r.XMin(), r.YMin()}, {r.XMax(), r.YMax()}, {uvRect_.x, uvRect_.y},
                 {uvRect_.XMax(), uvRect_.YMax()}, VertexColor());
}

} // namespace Engine
