// Engine::TextLayout: text shaped with HarfBuzz, broken into lines by ICU's rules and placed
// glyph by glyph; Engine::TextMeasure: the sizes and line breaks of a text.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/text/Font.h"
#include "engine/render/text/RichText.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class TextAlignment : std::uint8_t { Left, Center, Right };

// How a text is laid out.
struct TextSettings {
    std::shared_ptr<Font> font; // Font::Default() when empty
    float size = 32;            // pixels (the em size)
    Color color = Color::White();
    FontStyle style = FontStyle::Regular;
    TextAlignment alignment = TextAlignment::Left;
    // Lines longer than this (pixels) break at the last opportunity before it, or between
    // characters when a word alone is longer; 0 breaks only where the text says ("\n").
    float maxWidth = 0;
    // Line height as a multiple of the font's (ascent + descent + line gap).
    float lineSpacing = 1;
    // Pixels added after each character (a cluster of glyphs), and after each space on top of that.
    float characterSpacing = 0;
    float wordSpacing = 0;
    // When above 0, every character takes this many pixels, centred in its cell.
    float monospace = 0;
    // BCP 47 tag that picks fallback faces and line-break tailoring; empty for Font::DefaultLanguage().
    std::string language;
    // Reads style tags (RichText::Parse); otherwise the text is shown as written.
    bool richText = false;
};

// A glyph in place. The layout's origin is the top-left corner of its box, x right, y up, so
// baselines have negative y.
struct LaidOutGlyph {
    std::uint32_t glyph = 0;
    std::uint16_t faceSlot = 0;
    bool syntheticBold = false;
    bool syntheticItalic = false;
    float x = 0; // the pen on the baseline, plus the shaper's offset
    float y = 0;
    float advance = 0;
    float size = 0; // pixels
    Color color;
    std::uint32_t cluster = 0; // byte offset in the plain text of the character(s) it shows
    int line = 0;
    int span = 0; // index in TextLayout::spans
};

// An underline or strikethrough segment.
struct TextDecoration {
    float x0 = 0, x1 = 0, y = 0, thickness = 1;
    float size = 0; // pixel size of the text it marks
    Color color;
};

// One line: its bytes of the plain text, its place and its size.
struct TextLine {
    std::size_t start = 0, end = 0;
    float x = 0;       // left edge after alignment
    float width = 0;   // without trailing spaces
    float advance = 0; // with them
    float baseline = 0;
    float ascent = 0, descent = 0;
    int firstGlyph = 0, glyphCount = 0;
};

// A laid-out text.
struct TextLayout {
    std::string text;                // the plain text (tags removed)
    std::vector<RichTextSpan> spans; // its runs of style (one span without rich text)
    std::vector<LaidOutGlyph> glyphs;
    std::vector<TextLine> lines;
    std::vector<TextDecoration> decorations;
    std::shared_ptr<Font> font;
    float width = 0;  // the widest line
    float height = 0; // every line's height

    static TextLayout Build(std::string_view text, const TextSettings& settings);
};

// Sizes and line breaks without drawing.
class TextMeasure {
public:
    // Width and height of the laid-out text, in pixels.
    static Vector2 Size(std::string_view text, const TextSettings& settings);
    // The advance width of the text on one line (no wrapping; trailing spaces included), in pixels;
    // the widest line when the text has line breaks.
    static float Width(std::string_view text, const TextSettings& settings);
    // The lines the text breaks into at settings.maxWidth, each without its line break.
    static std::vector<std::string> BreakLines(std::string_view text, const TextSettings& settings);
};

} // namespace Engine
