// Glyph and decoration quads from a layout.
#include "engine/render/text/GlyphQuads.h"

#include "engine/render/text/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Synthetic italics lean glyphs by this much of their height.
constexpr float ItalicSlant = 0.2f;

// Atlases exist for whole pixel sizes only, so 23.6 uses the 24 pixel atlas. The lower limit of 1
// keeps the division by this value in BuildGlyphQuads defined.
int RasterSize(float size) {
    return std::max(1, static_cast<int>(std::lround(size)));
}
} // namespace

// Needs layout.font to be set, which TextLayout::Build ensures by falling back to the default
// font.
void BuildGlyphQuads(const TextLayout& layout, std::vector<GlyphQuad>& out) {
    const Font& font = *layout.font;
    std::vector<std::pair<GlyphAtlas*, std::uint64_t>> used;
    auto note = [&](GlyphAtlas& atlas) {
        for (const auto& u : used)
            if (u.first == &atlas)
                return;
        // The generation is taken at an atlas's first use in the pass, before Get can grow or
        // reset it, so a change caused by this pass itself is noticed.
        used.emplace_back(&atlas, atlas.Generation());
    };
    auto unchanged = [&] {
        return std::all_of(used.begin(), used.end(),
                           [](const auto& u) { return u.first->Generation() == u.second; });
    };
    // A second pass usually finds its glyphs already packed and changes nothing. The limit stops
    // the loop when a text keeps forcing resets.
    for (int attempt = 0; attempt < 4; ++attempt) {
        out.clear();
        used.clear();
        for (const LaidOutGlyph& g : layout.glyphs) {
            GlyphAtlas& atlas = font.Atlas(RasterSize(g.size));
            note(atlas);
            // Copied rather than referenced, since a later Get may reset the atlas and destroy its
            // entries.
            const GlyphAtlas::Glyph glyph = atlas.Get(g.faceSlot, g.glyph, g.syntheticBold);
            if (glyph.rect.width <= 0 || glyph.rect.height <= 0)
                continue;
            // Brings the whole-size bitmap back to the exact size: for 12.4 pixels the raster size
            // is 12 and s is about 1.033, so a 6 pixel wide glyph is drawn 6.2 wide.
            const float s = g.size / static_cast<float>(RasterSize(g.size));
            const float x0 = g.x + static_cast<float>(glyph.left) * s;
            const float x1 = x0 + static_cast<float>(glyph.rect.width) * s;
            const float y1 = g.y + static_cast<float>(glyph.top) * s;
            const float y0 = y1 - static_cast<float>(glyph.rect.height) * s;
            // The lean pivots at the baseline, so slanted glyphs stay on it.
            const float slant = g.syntheticItalic ? ItalicSlant : 0.0f;
            // An edge 8 pixels above the baseline shifts right by 1.6, one 2 pixels below it
            // shifts left by 0.4.
            const float bottom = (y0 - g.y) * slant, top = (y1 - g.y) * slant;
            GlyphQuad q;
            q.atlas = &atlas;
            q.corners[0] = {x0 + bottom, y0};
            q.corners[1] = {x0 + top, y1};
            q.corners[2] = {x1 + top, y1};
            q.corners[3] = {x1 + bottom, y0};
            q.uv = atlas.Uv(glyph);
            q.color = Color32::FromColor(g.color);
            out.push_back(q);
        }
        for (const TextDecoration& d : layout.decorations) {
            GlyphAtlas& atlas = font.Atlas(RasterSize(d.size));
            note(atlas);
            // d.y is the middle of the stroke, so half the thickness goes to each side.
            const float y0 = d.y - d.thickness * 0.5f, y1 = d.y + d.thickness * 0.5f;
            GlyphQuad q;
            q.atlas = &atlas;
            q.corners[0] = {d.x0, y0};
            q.corners[1] = {d.x0, y1};
            q.corners[2] = {d.x1, y1};
            q.corners[3] = {d.x1, y0};
            q.uv = atlas.WhiteUv();
            q.color = Color32::FromColor(d.color);
            out.push_back(q);
        }
        // Decorations are covered by this check too, because the white block's uvs shrink when the
        // texture grows.
        if (unchanged())
            return;
    }
}

} // namespace Engine
