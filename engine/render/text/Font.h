// Engine::Font: the faces text is drawn with, per style, with fallbacks chosen by language, and
// the glyph atlases of each size.
#pragma once

#include "engine/render/text/FontFace.h"

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GlyphAtlas;

// The style a face is asked for.
enum class FontStyle : std::uint8_t { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };
inline FontStyle MakeFontStyle(bool bold, bool italic) {
    return static_cast<FontStyle>((bold ? 1 : 0) | (italic ? 2 : 0));
}

// The face picked for a character, and what must be faked because the face lacks the style.
struct FaceChoice {
    FontFace* face = nullptr;
    // Index of the face in the font's list (stable; used in glyph keys).
    std::uint16_t slot = 0;
    bool syntheticBold = false;
    bool syntheticItalic = false;
};

// A font: up to four styled faces of the main family, then fallback faces for characters the main
// family does not have. A fallback may prefer languages (BCP 47 tags, matched by prefix: "zh"
// matches "zh-Hans-CN"); for a given language the fallbacks that prefer it are tried first, then
// the others in the order added. Faces are opened when first needed; a file that fails to open is
// logged once and skipped. Thread-safe.
class Font {
public:
    // Where a face comes from.
    struct FaceSource {
        std::filesystem::path file;
        int index = 0;
    };
    // One fallback family: its regular and (optional) bold face, and the languages that prefer it.
    struct Fallback {
        FaceSource regular;
        FaceSource bold; // empty file: bold is synthesised
        std::vector<std::string> languages;
    };

    explicit Font(std::string name);
    ~Font();

    // Noto Sans with Noto Sans CJK (Simplified Chinese forms unless the language asks for
    // Japanese, Korean, Traditional Chinese or Hong Kong forms) and Noto fallbacks for Thai,
    // Arabic, Hebrew, Devanagari and symbols. Throws FontException when Noto Sans is not
    // installed (Debian: fonts-noto-core, fonts-noto-cjk).
    static std::shared_ptr<Font> Default();
    // A font of one face file (its regular face; bold and italic are synthesised), falling back
    // to the default font's families for characters it lacks. Throws FontException for a file
    // that is not a font. Resources load .ttf, .otf and .ttc files as fonts this way
    // (Resources::Load<Font>("Fonts/Title")).
    static std::shared_ptr<Font> FromFile(const std::filesystem::path& file, std::string name);
    // The folders searched for font files: $ORVANE_FONT_DIR, the content folder's "Fonts", then
    // the system's Noto folders.
    static std::vector<std::filesystem::path> SearchFolders();
    // A font file found in SearchFolders, or an empty path.
    static std::filesystem::path FindFontFile(std::string_view fileName);

    const std::string& Name() const { return name_; }
    void SetFace(FontStyle style, FaceSource source);
    void AddFallback(Fallback fallback);
    // The language used when a text names none ("zh-Hans" unless set).
    static void SetDefaultLanguage(std::string language);
    static std::string DefaultLanguage();

    // The face for a character in a style and language; the regular face of the main family (its
    // missing-glyph box) when no face has the character.
    FaceChoice FaceFor(char32_t c, FontStyle style, std::string_view language) const;
    // The main family's face for a style (synthesised flags as FaceFor).
    FaceChoice PrimaryFace(FontStyle style) const;
    FontFace* FaceAt(std::uint16_t slot) const;
    // The atlas of glyphs rasterised at a whole pixel size.
    GlyphAtlas& Atlas(int pixelSize) const;

private:
    struct Slot;
    FontFace* Load(std::size_t slot) const;
    std::size_t AddSlot(FaceSource source);

    std::string name_;
    mutable std::recursive_mutex mutex_;
    mutable std::vector<std::unique_ptr<Slot>> slots_;
    std::array<int, 4> primary_{-1, -1, -1, -1};
    struct FallbackSlots {
        int regular;
        int bold;
        std::vector<std::string> languages;
    };
    std::vector<FallbackSlots> fallbacks_;
    mutable std::map<int, std::unique_ptr<GlyphAtlas>> atlases_;
};

} // namespace Engine
