// Font faces: file mapping, HarfBuzz font objects and FreeType rasterising.
#include "engine/render/text/FontFace.h"

#include <fmt/format.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H
#include <hb-ot.h>
#include <hb.h>

#include <cstring>

namespace Engine {

namespace {
// One FreeType library for the process; FreeType calls on it and its faces are serialised.
struct FreeTypeLibrary {
    // Null when FreeType failed to start; Open checks for that and throws, so no FontFace is
    // created without a library.
    FT_Library library = nullptr;
    // Shared by all faces and held by Open, the destructor, Metrics, Advance and Rasterize around
    // their FreeType calls.
    std::mutex mutex;
    FreeTypeLibrary() {
        if (FT_Init_FreeType(&library) != 0)
            library = nullptr;
    }
};
FreeTypeLibrary& FreeType() {
    static auto* lib = new FreeTypeLibrary; // kept until exit: faces may close during static destruction
    return *lib;
}

FT_Face Ft(void* p) {
    return static_cast<FT_Face>(p);
}
} // namespace

std::shared_ptr<FontFace> FontFace::Open(const std::filesystem::path& file, int faceIndex) {
    auto& ft = FreeType();
    if (!ft.library)
        throw FontException("FreeType could not be started");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw FontException(fmt::format("font file '{}' does not exist", file.string()));
    // Handles are stored as soon as they are made, so if a later step throws, the destructor
    // releases what exists and skips what is still null.
    std::shared_ptr<FontFace> face(new FontFace());
    face->file_ = file;
    face->index_ = faceIndex;
    // FreeType does not copy memory it is given, so this blob must outlive the FT_Face that reads
    // from it.
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
    if (!blob)
        throw FontException(fmt::format("font file '{}' cannot be read", file.string()));
    face->blob_ = blob;
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    {
        // The lock has its own scope, so it is released before an exception destroys face, whose
        // destructor may take the same mutex.
        std::lock_guard lock(ft.mutex);
        FT_Face ftFace = nullptr;
        if (FT_New_Memory_Face(ft.library, reinterpret_cast<const FT_Byte*>(data),
                               static_cast<FT_Long>(length), faceIndex, &ftFace) != 0)
            throw FontException(
                fmt::format("'{}' (face {}) is not a font FreeType can read", file.string(), faceIndex));
        face->ftFace_ = ftFace;
        face->family_ = ftFace->family_name ? ftFace->family_name : "";
        face->style_ = ftFace->style_name ? ftFace->style_name : "";
        face->bold_ = (ftFace->style_flags & FT_STYLE_FLAG_BOLD) != 0;
        face->italic_ = (ftFace->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
        // Fonts with only bitmaps may report 0 units; 1000 keeps the divisions in Metrics and
        // Advance defined.
        face->unitsPerEm_ = ftFace->units_per_EM > 0 ? ftFace->units_per_EM : 1000;
    }
    hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(faceIndex));
    face->face_ = hbFace;
    face->hbFont_ = hb_font_create(hbFace);
    hb_ot_font_set_funcs(face->hbFont_);
    // With the scale equal to the em, HarfBuzz positions come out in font units, and one font
    // object serves all pixel sizes.
    hb_font_set_scale(face->hbFont_, face->unitsPerEm_, face->unitsPerEm_);
    // An immutable font can be read by several threads at once, so GlyphIndex takes no lock.
    hb_font_make_immutable(face->hbFont_);
    return face;
}

FontFace::~FontFace() {
    if (hbFont_)
        hb_font_destroy(hbFont_);
    if (face_)
        hb_face_destroy(static_cast<hb_face_t*>(face_));
    // The FreeType face goes before the blob, because FT_Done_Face may still use the font data
    // held there.
    if (ftFace_) {
        std::lock_guard lock(FreeType().mutex);
        FT_Done_Face(Ft(ftFace_));
    }
    if (blob_)
        hb_blob_destroy(static_cast<hb_blob_t*>(blob_));
}

std::uint32_t FontFace::GlyphIndex(char32_t c) const {
    hb_codepoint_t glyph = 0;
    // Glyph 0 is the missing-glyph box, so 0 also means that the font has no glyph for the
    // character.
    return hb_font_get_nominal_glyph(hbFont_, c, &glyph) ? glyph : 0;
}

FontMetrics FontFace::Metrics(float pixelSize) const {
    // Pixels per font unit: at 16 px with 1000 units per em, k is 0.016, and an ascender of 800
    // becomes 12.8 px.
    const float k = pixelSize / static_cast<float>(unitsPerEm_);
    FontMetrics m;
    std::lock_guard lock(FreeType().mutex);
    FT_Face f = Ft(ftFace_);
    // OS/2 typographic values where present (what browsers and layout engines use), else hhea.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF. Bit 7 of fsSelection is the font's
    // own request to use its typographic metrics; without it the other branch applies.
    if (os2 && os2->version != 0xFFFF && (os2->fsSelection & (1 << 7))) {
        m.ascent = os2->sTypoAscender * k;
        // Fonts store the descender as a negative number below the baseline; descent is kept
        // positive.
        m.descent = -os2->sTypoDescender * k;
        m.lineGap = os2->sTypoLineGap * k;
    } else {
        m.ascent = f->ascender * k;
        m.descent = -f->descender * k;
        // Adding the negative descender subtracts it: height 1200, ascender 800 and descender -200
        // leave 200 units, or 3.2 px at k 0.016. Fonts whose height is smaller than that extent
        // get 0.
        m.lineGap = std::max(0.0f, (f->height - f->ascender + f->descender) * k);
    }
    m.underlinePosition = f->underline_position * k;
    // At least one pixel, so lines do not vanish at small sizes.
    m.underlineThickness = std::max(1.0f, f->underline_thickness * k);
    if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
        m.strikeoutPosition = os2->yStrikeoutPosition * k;
        m.strikeoutThickness = std::max(1.0f, os2->yStrikeoutSize * k);
    } else {
        // Without usable strikeout values, the line is placed at 30% of the ascent with the
        // underline's thickness.
        m.strikeoutPosition = m.ascent * 0.3f;
        m.strikeoutThickness = m.underlineThickness;
    }
    return m;
}

float FontFace::Advance(std::uint32_t glyph, float pixelSize) const {
    std::lock_guard lock(FreeType().mutex);
    FT_Fixed advance = 0;
    // Unscaled advances are in font units, so the face's current pixel size, which Rasterize
    // changes, has no effect and nothing is rounded: 500 units of 1000 at 16 px give 8.
    if (FT_Get_Advance(Ft(ftFace_), glyph, FT_LOAD_NO_SCALE, &advance) != 0)
        return 0;
    return static_cast<float>(advance) * pixelSize / static_cast<float>(unitsPerEm_);
}

GlyphBitmap FontFace::Rasterize(std::uint32_t glyph, int pixelSize, bool embolden) const {
    GlyphBitmap out;
    // Held until the pixels are copied out, because the face has one glyph slot and the next load
    // overwrites its bitmap. Any FreeType failure returns an empty bitmap.
    std::lock_guard lock(FreeType().mutex);
    FT_Face f = Ft(ftFace_);
    if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(std::max(1, pixelSize))) != 0)
        return out;
    // Light hinting only snaps vertically, so shapes keep the advances the shaper used.
    if (FT_Load_Glyph(f, glyph, FT_LOAD_TARGET_LIGHT) != 0)
        return out;
    // Only outlines can be thickened this way. FreeType takes the strength in 1/64 pixel, hence
    // the factor 64.
    if (embolden && f->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_Embolden(&f->glyph->outline,
                            static_cast<FT_Pos>(EmboldenAdvance(static_cast<float>(pixelSize)) * 64));
    if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return out;
    const FT_Bitmap& bm = f->glyph->bitmap;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = f->glyph->bitmap_left;
    out.top = f->glyph->bitmap_top;
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int row = 0; row < out.height; ++row) {
        // Source rows are pitch bytes apart, which can differ from the width because of padding,
        // so rows are copied one by one into a tightly packed buffer.
        const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            std::memcpy(out.pixels.data() + static_cast<std::size_t>(row) * out.width, src, out.width);
        } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
            // One bit per pixel, leftmost in the highest bit: x = 10 tests mask 0x20 in byte 1.
            // Bits widen to 0 or 255 to match the grey format.
            for (int x = 0; x < out.width; ++x)
                out.pixels[static_cast<std::size_t>(row) * out.width + x] =
                    (src[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
        }
    }
    return out;
}

} // namespace Engine
