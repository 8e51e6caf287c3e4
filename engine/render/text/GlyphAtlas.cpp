// Glyph packing into a growing Alpha8 texture.
#include "engine/render/text/GlyphAtlas.h"

#include "engine/render/Texture.h"
#include "engine/render/text/Font.h"

#include <algorithm>
#include <cstring>

namespace Engine {

namespace {
// Empty texels kept to the right of and above each glyph, so sampling at a quad's edge does not
// pick up a neighbour.
constexpr int Padding = 1;
constexpr int WhiteSize = 2;
} // namespace

// The texture has to exist before Reset, which clears its pixels and writes the white block. The
// size limit is raised to initialSize when a smaller one is given.
GlyphAtlas::GlyphAtlas(Font& font, int pixelSize, int initialSize, int maxSize)
    : font_(font), pixelSize_(pixelSize), maxSize_(std::max(initialSize, maxSize)) {
    texture_ = std::make_shared<Texture2D>(initialSize, initialSize, TextureFormat::Alpha8);
    texture_->SetName(font.Name() + " " + std::to_string(pixelSize) + "px");
    Reset();
}

GlyphAtlas::~GlyphAtlas() = default;

// Empties the atlas at its current size; a grown texture does not shrink back. References returned
// by Get die here with the map's entries, and the new generation tells holders of uvs to ask
// again.
void GlyphAtlas::Reset() {
    glyphs_.clear();
    shelves_.clear();
    auto pixels = texture_->RawPixels();
    std::fill(pixels.begin(), pixels.end(), std::uint8_t{0});
    // The white block for decorations, then the first shelf above it.
    const int w = texture_->Width();
    for (int y = 0; y < WhiteSize; ++y)
        for (int x = 0; x < WhiteSize; ++x)
            pixels[static_cast<std::size_t>(y) * w + x] = 255;
    // With a 2-texel block and 1 texel of padding, the first shelf starts at y = 3.
    nextShelfY_ = WhiteSize + Padding;
    texture_->Apply();
    ++generation_;
}

// First fit: a glyph goes on the first shelf that is tall enough and has room, otherwise on a new
// shelf exactly as tall as the glyph. Returns false, changing nothing, when neither fits.
bool GlyphAtlas::Place(int w, int h, RectInt& out) {
    const int width = texture_->Width(), height = texture_->Height();
    for (Shelf& s : shelves_) {
        if (h <= s.height && s.x + w + Padding <= width) {
            out = {s.x, s.y, w, h};
            s.x += w + Padding;
            return true;
        }
    }
    if (nextShelfY_ + h + Padding > height || w + Padding > width)
        return false;
    shelves_.push_back({nextShelfY_, h, w + Padding});
    out = {0, nextShelfY_, w, h};
    nextShelfY_ += h + Padding;
    return true;
}

bool GlyphAtlas::Grow() {
    const int w = texture_->Width(), h = texture_->Height();
    if (w >= maxSize_ && h >= maxSize_)
        return false;
    // Doubles one side per call, the width when it is not the larger: 256×256 becomes 512×256,
    // then 512×512.
    const int nw = w <= h && w < maxSize_ ? w * 2 : w;
    const int nh = nw == w ? std::min(h * 2, maxSize_) : h;
    // The old pixels are saved first because the row stride changes with the width: going from 256
    // to 512 wide, row 3 moves from byte 768 to byte 1536, while its x and y stay the same.
    std::vector<std::uint8_t> old(texture_->GetRawTextureData().begin(), texture_->GetRawTextureData().end());
    texture_->Reinitialize(nw, nh);
    auto pixels = texture_->RawPixels();
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * nw,
                    old.data() + static_cast<std::size_t>(y) * w, static_cast<std::size_t>(w));
    texture_->Apply();
    ++generation_;
    return true;
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(std::uint16_t faceSlot, std::uint32_t glyph, bool syntheticBold) {
    // Bits 0 to 31 hold the glyph, bit 32 the bold flag and the bits from 33 up the slot, so plain
    // and emboldened versions are cached apart.
    const std::uint64_t key = (static_cast<std::uint64_t>(faceSlot) << 33) |
                              (static_cast<std::uint64_t>(syntheticBold) << 32) | glyph;
    if (auto it = glyphs_.find(key); it != glyphs_.end())
        return it->second;
    Glyph g;
    FontFace* face = font_.FaceAt(faceSlot);
    GlyphBitmap bitmap;
    if (face)
        bitmap = face->Rasterize(glyph, pixelSize_, syntheticBold);
    g.left = bitmap.left;
    g.top = bitmap.top;
    // Glyphs without pixels, such as a space, take no room but are still cached, with an empty
    // rect.
    if (bitmap.width > 0 && bitmap.height > 0) {
        RectInt rect;
        bool placed = Place(bitmap.width, bitmap.height, rect);
        while (!placed && Grow())
            placed = Place(bitmap.width, bitmap.height, rect);
        if (!placed) {
            // Full at the largest size: start over. Callers rebuild their quads (the generation
            // changed), asking again for the glyphs they show.
            Reset();
            placed = Place(bitmap.width, bitmap.height, rect);
        }
        if (placed) {
            g.rect = rect;
            auto pixels = texture_->RawPixels();
            const int tw = texture_->Width();
            for (int row = 0; row < bitmap.height; ++row) {
                // Bitmap rows come top first; texture rows count from the bottom.
                const int ty = rect.y + bitmap.height - 1 - row;
                std::memcpy(pixels.data() + static_cast<std::size_t>(ty) * tw + rect.x,
                            bitmap.pixels.data() + static_cast<std::size_t>(row) * bitmap.width,
                            static_cast<std::size_t>(bitmap.width));
            }
            texture_->Apply();
        }
    }
    // Growth keeps this reference valid, as map entries do not move; a Get that ends in Reset does
    // not.
    return glyphs_.emplace(key, g).first->second;
}

Vector4 GlyphAtlas::Uv(const Glyph& g) const {
    const float w = static_cast<float>(texture_->Width()), h = static_cast<float>(texture_->Height());
    return {static_cast<float>(g.rect.x) / w, static_cast<float>(g.rect.y) / h,
            static_cast<float>(g.rect.x + g.rect.width) / w,
            static_cast<float>(g.rect.y + g.rect.height) / h};
}

Vector4 GlyphAtlas::WhiteUv() const {
    const float w = static_cast<float>(texture_->Width()), h = static_cast<float>(texture_->Height());
    // Runs between the centres of the block's two texels, so sampling stays inside the white.
    return {0.5f / w, 0.5f / h, 1.5f / w, 1.5f / h};
}

} // namespace Engine
