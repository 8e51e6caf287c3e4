// Engine::GlyphAtlas: the glyphs of one font at one pixel size, packed into one texture that grows
// as glyphs are added.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {

class Font;
class Texture2D;

// Glyph bitmaps of a font at one size in an Alpha8 texture (sampled as white with the coverage as
// alpha, so the sprite material draws it). Starts at 256×256 and doubles, width then height, up to
// 4096×4096 when full; when even that is full, it empties and starts again. Glyph rectangles keep
// their pixel places when the texture grows, but their uvs change: Generation() tells users to
// rebuild their quads. A 2×2 white block at the origin serves underlines and strikethrough.
// Main thread only.
class GlyphAtlas {
public:
    // A packed glyph: its pixels in the texture (bottom-up) and its place relative to the pen.
    struct Glyph {
        RectInt rect;
        int left = 0; // from the pen to the bitmap's left edge
        int top = 0;  // from the baseline to the bitmap's top edge
    };

    GlyphAtlas(Font& font, int pixelSize, int initialSize = 256, int maxSize = 4096);
    ~GlyphAtlas();

    int PixelSize() const { return pixelSize_; }
    // The glyph of a face slot of the font, rasterised and packed on first use.
    const Glyph& Get(std::uint16_t faceSlot, std::uint32_t glyph, bool syntheticBold);
    const std::shared_ptr<Texture2D>& GetTexture() const { return texture_; }
    // (uMin, vMin, uMax, vMax) of a glyph, and of the middle of the white block.
    Vector4 Uv(const Glyph& glyph) const;
    Vector4 WhiteUv() const;
    // Bumped whenever uvs of packed glyphs change (growth or reset).
    std::uint64_t Generation() const { return generation_; }
    int GlyphCount() const { return static_cast<int>(glyphs_.size()); }

private:
    bool Place(int w, int h, RectInt& out);
    bool Grow();
    void Reset();

    Font& font_;
    int pixelSize_;
    int maxSize_;
    std::shared_ptr<Texture2D> texture_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    // Shelf packing: rows of glyphs from the bottom up.
    struct Shelf {
        int y, height, x;
    };
    std::vector<Shelf> shelves_;
    int nextShelfY_ = 0;
    std::uint64_t generation_ = 1;
};

} // namespace Engine
