// Engine::FontFace: one face of a font file, shaped with HarfBuzz and rasterised with FreeType.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

struct hb_font_t;

namespace Engine {

// Raised when a font file cannot be opened or is not a font.
class FontException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Vertical measures of a face at a pixel size; ascent and descent are both positive distances
// from the baseline, positions are above the baseline when positive.
struct FontMetrics {
    float ascent = 0;
    float descent = 0;
    float lineGap = 0;
    float underlinePosition = 0;
    float underlineThickness = 0;
    float strikeoutPosition = 0;
    float strikeoutThickness = 0;
    float LineHeight() const { return ascent + descent + lineGap; }
};

// A glyph's coverage bitmap, top row first, with its place relative to the pen on the baseline.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0; // pixels from the pen to the bitmap's left edge
    int top = 0;  // pixels from the baseline up to the bitmap's top edge
    std::vector<std::uint8_t> pixels;
};

// One face of a font file (a .ttf, or one face of a .ttc collection). The file is mapped into
// memory once and shared by the shaper and the rasteriser. Thread-safe.
class FontFace {
public:
    // Throws FontException.
    static std::shared_ptr<FontFace> Open(const std::filesystem::path& file, int faceIndex = 0);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::filesystem::path& File() const { return file_; }
    int FaceIndex() const { return index_; }
    const std::string& FamilyName() const { return family_; }
    const std::string& StyleName() const { return style_; }
    bool IsBold() const { return bold_; }
    bool IsItalic() const { return italic_; }
    int UnitsPerEm() const { return unitsPerEm_; }

    // The glyph of a character, 0 when the face has none.
    std::uint32_t GlyphIndex(char32_t c) const;
    bool HasGlyph(char32_t c) const { return GlyphIndex(c) != 0; }
    FontMetrics Metrics(float pixelSize) const;
    // The glyph's advance at a size from the font's metrics tables (no shaping, no hinting).
    float Advance(std::uint32_t glyph, float pixelSize) const;
    // Rasterises a glyph at a whole pixel size; embolden thickens the outline (synthetic bold).
    GlyphBitmap Rasterize(std::uint32_t glyph, int pixelSize, bool embolden) const;
    // How much synthetic bold widens each glyph's advance at a size.
    static float EmboldenAdvance(float pixelSize) { return pixelSize / 24.0f; }

    // The shaper's font, in font units (scale it by size / UnitsPerEm).
    hb_font_t* HarfBuzzFont() const { return hbFont_; }

private:
    FontFace() = default;
    std::filesystem::path file_;
    int index_ = 0;
    std::string family_;
    std::string style_;
    bool bold_ = false;
    bool italic_ = false;
    int unitsPerEm_ = 1000;
    void* blob_ = nullptr; // hb_blob_t*
    void* face_ = nullptr; // hb_face_t*
    hb_font_t* hbFont_ = nullptr;
    void* ftFace_ = nullptr; // FT_Face
    mutable std::mutex mutex_;
};

} // namespace Engine
