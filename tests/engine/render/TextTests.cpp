// Tests of text shaping, measuring, line breaking, rich text, font fallback, glyph atlases and fonts as resources.
#include "engine/content/Resources.h"
#include "engine/render/Texture.h"
#include "engine/render/text/Font.h"
#include "engine/render/text/GlyphAtlas.h"
#include "engine/render/text/GlyphQuads.h"
#include "engine/render/text/LineBreaker.h"
#include "engine/render/text/RichText.h"
#include "engine/render/text/TextLayout.h"
#include "tests/support/LogSupport.h"
#include "tests/support/TestSupport.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace Engine {
namespace {

// A maxWidth of 0 means no limit, so by default lines end only at the breaks written in the text.
TextSettings At(float size, float maxWidth = 0, std::string language = {}) {
    TextSettings s;
    s.size = size;
    s.maxWidth = maxWidth;
    s.language = std::move(language);
    return s;
}

// The sum of the font's own advances of each character (no shaping).
float UnshapedWidth(const FontFace& face, std::u32string_view text, float size) {
    // Every character is looked up in this one face, so the sum is meaningful only for text the
    // face covers itself. Chinese text would need its fallback face instead.
    float w = 0;
    for (char32_t c : text)
        w += face.Advance(face.GlyphIndex(c), size);
    return w;
}

TEST(TextMeasure, AdvanceWidthsMatchTheShapedWidths) {
    const auto font = Font::Default();
    const FontFace& latin = *font->PrimaryFace(FontStyle::Regular).face;
    // The sums below use this face, so they can match the measured widths only if the default
    // font's main face is the expected one.
    ASSERT_EQ(latin.FamilyName(), "Noto Sans");
    struct Case {
        const char* text;
        std::u32string chars;
        float size;
    };
    // Digits are tabular and have no kerning: the shaped width is the plain sum of advances.
    const Case cases[] = {
        {"0123456789", U"0123456789", 32},
        {"1000", U"1000", 57.5f},
        {"mmm", U"mmm", 20},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(TextMeasure::Width(c.text, At(c.size)), UnshapedWidth(latin, c.chars, c.size), 1e-3f)
            << c.text;
    }
    // Chinese characters are one em wide each, from the CJK face.
    EXPECT_NEAR(TextMeasure::Width("星之歌", At(40)), 120, 1e-3f);
    // Shaping applies kerning: "AV" is narrower than its letters side by side.
    const float av = TextMeasure::Width("AV", At(100));
    // At size 100 the kerning must take off more than a pixel, so rounding noise cannot pass for
    // it.
    EXPECT_LT(av, UnshapedWidth(latin, U"AV", 100) - 1);
    // Kerning acts between two neighbouring letters. Measured one at a time, the letters have no
    // neighbour, so their widths must add up to the unshaped sum.
    EXPECT_NEAR(TextMeasure::Width("A", At(100)) + TextMeasure::Width("V", At(100)),
                UnshapedWidth(latin, U"AV", 100), 1e-3f);
    // Bold is wider than regular.
    TextSettings bold = At(32);
    // Only the style differs between the two measurements, so the greater width comes from the
    // bold face.
    bold.style = FontStyle::Bold;
    EXPECT_GT(TextMeasure::Width("Perfect", bold), TextMeasure::Width("Perfect", At(32)));
}

TEST(TextMeasure, HeightCountsLinesOfTheFontsLineHeight) {
    const auto font = Font::Default();
    const FontMetrics m = font->PrimaryFace(FontStyle::Regular).face->Metrics(20);
    EXPECT_NEAR(TextMeasure::Size("One", At(20)).y, m.LineHeight(), 1e-3f);
    EXPECT_NEAR(TextMeasure::Size("One\nTwo\nThree", At(20)).y, 3 * m.LineHeight(), 1e-3f);
    TextSettings spaced = At(20);
    // Spacing scales the height of every line, the last one included: two lines at 1.5 make three
    // line heights, not two and a half.
    spaced.lineSpacing = 1.5f;
    EXPECT_NEAR(TextMeasure::Size("One\nTwo", spaced).y, 3 * m.LineHeight(), 1e-3f);
    // Empty text has no height either; it does not count as one blank line.
    EXPECT_EQ(TextMeasure::Size("", At(20)), (Vector2{0, 0}));
    // Spaces count in a text's advance, but not at the end of a laid-out line.
    EXPECT_GT(TextMeasure::Width("ab ", At(20)), TextMeasure::Width("ab", At(20)));
    // Width reports the full advance with the trailing space, while Size works on laid-out lines
    // and leaves that space out. The two are therefore not interchangeable for text that ends in
    // spaces.
    EXPECT_FLOAT_EQ(TextMeasure::Size("ab ", At(20)).x, TextMeasure::Width("ab", At(20)));
}

TEST(TextMeasure, BreaksMixedLatinAndChineseTextWithinAWidth) {
    const float size = 100; // each Chinese character is 100 pixels wide
    auto w = [&](const char* s) { return TextMeasure::Width(s, At(size)); };
    // The wider of the two words. With 10 pixels added, either word fits on a line but both
    // together do not, whatever the font's exact widths are.
    const float words = std::max(w("Hello"), w("world"));
    struct Case {
        const char* what;
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // At 250 pixels a line holds two Chinese characters. In "世界。和平" the full stop would be the
    // third, at 300, and may not start a line, so the break moves back before 界 and gives "世",
    // "界。", "和平". In "世界「和平」" the bracket would end up at a line's end, so it moves down to stand
    // with 和. Digits are equally wide, so room for "12345" splits eleven of them into 5, 5 and 1.
    const Case cases[] = {
        {"fits", "Hello 世界", 1e6f, {"Hello 世界"}},
        {"between words; the space stays on the first line", "Hello world", words + 10, {"Hello ", "world"}},
        {"between Chinese characters", "世界和平", 250, {"世界", "和平"}},
        {"Latin then Chinese", "Hello 世界和平", w("Hello ") + 210, {"Hello 世界", "和平"}},
        {"Chinese then Latin", "世界world", std::max(250.0f, w("world") + 10), {"世界", "world"}},
        {"full stop never starts a line", "世界。和平", 250, {"世", "界。", "和平"}},
        {"opening bracket stays with what follows", "世界「和平」", 250, {"世界", "「和", "平」"}},
        {"a number longer than the width breaks between digits",
         "12345678901",
         w("12345") + 1,
         {"12345", "67890", "1"}},
        {"line breaks in the text", "One\nTwo", 1e6f, {"One", "Two"}},
        {"an empty line between", "One\n\nTwo", 1e6f, {"One", "", "Two"}},
        {"no width: only the text's breaks", "星之歌 Orvane 星之歌", 0, {"星之歌 Orvane 星之歌"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The returned lines keep a trailing space, as in "Hello ", but not the newline that ended
        // them.
        EXPECT_EQ(TextMeasure::BreakLines(c.text, At(size, c.width)), c.lines);
    }
}

TEST(TextLayout, LinesStayWithinTheWidthAndAlignInIt) {
    TextSettings s = At(30, 200);
    s.alignment = TextAlignment::Center;
    const TextLayout layout = TextLayout::Build("The quick brown fox 跳过了懒狗 and runs", s);
    // The loops below prove little on a single line, so the text must really have wrapped at 200
    // pixels.
    ASSERT_GT(layout.lines.size(), 2u);
    for (const TextLine& line : layout.lines) {
        EXPECT_LE(line.width, 200 + 1e-3f);
        EXPECT_NEAR(line.x, (200 - line.width) / 2, 1e-3f);
    }
    // Baselines go down the page, a line height apart.
    for (std::size_t i = 1; i < layout.lines.size(); ++i)
        EXPECT_LT(layout.lines[i].baseline, layout.lines[i - 1].baseline);
    // Glyphs come in text order and lie on their line's baseline.
    for (const LaidOutGlyph& g : layout.glyphs)
        EXPECT_FLOAT_EQ(g.y, layout.lines[static_cast<std::size_t>(g.line)].baseline);
}

TEST(TextLayout, SpacingAndFixedAdvancesCountWhenLinesBreak) {
    const std::string text = "abc def ghi";
    // No maxWidth is set, so the text stays on one line and index 0 is all of it.
    const float plainWidth = TextLayout::Build(text, At(30)).lines[0].width;
    struct Case {
        const char* what;
        float characterSpacing, wordSpacing, monospace;
        float width; // of the whole text on one line
    };
    // Three words of three letters and two spaces.
    const float n = 11; // characters
    // Character spacing goes between characters only, so eleven of them take 6 * 10 = 60 more.
    // Word spacing is added at each of the two spaces, 40 in all. A fixed advance replaces the
    // glyphs' own widths, so the total is 25 * 11 = 275 whatever the plain width is.
    const Case cases[] = {
        {"character spacing", 6, 0, 0, plainWidth + 6 * (n - 1)},
        {"word spacing", 0, 20, 0, plainWidth + 2 * 20},
        {"fixed advance", 0, 0, 25, 25 * n},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextSettings s = At(30);
        s.characterSpacing = c.characterSpacing;
        s.wordSpacing = c.wordSpacing;
        s.monospace = c.monospace;
        const TextLayout one = TextLayout::Build(text, s);
        ASSERT_EQ(one.lines.size(), 1u);
        EXPECT_NEAR(one.lines[0].width, c.width, 0.5f);
        EXPECT_NEAR(TextMeasure::Width(text, s), c.width, 0.5f) << "no spacing after the last character";
        // A width that holds the plain text but not the spaced one breaks it, and every line fits.
        s.maxWidth = (plainWidth + c.width) / 2;
        // A fixed advance does not build on the plain width and could come out narrower. The
        // halfway width would then lie below the plain width, and wrapping would prove nothing.
        ASSERT_LT(plainWidth, s.maxWidth);
        const TextLayout wrapped = TextLayout::Build(text, s);
        EXPECT_GT(wrapped.lines.size(), 1u);
        for (const TextLine& line : wrapped.lines)
            EXPECT_LE(line.width, s.maxWidth + 1e-3f);
    }
}

// The main face is tried before the language counts, so Latin and Cyrillic letters stay in Noto
// Sans even under "ja" or "ko". For Chinese characters the language picks the regional face, and
// languages without one, or none at all, end at the SC face.
TEST(FontFallback, ChineseJapaneseAndKoreanFormsFollowTheLanguage) {
    const auto font = Font::Default();
    struct Case {
        char32_t c;
        const char* language;
        const char* family;
    };
    // The same character 骨 is used throughout because its drawn form differs between regions, so
    // the chosen face matters. The Hangul row under "ja" shows that the language wins over the
    // script as long as the face has the glyph.
    const Case cases[] = {
        {U'骨', "zh-Hans", "Noto Sans CJK SC"},
        {U'骨', "zh-CN", "Noto Sans CJK SC"},
        {U'骨', "ja", "Noto Sans CJK JP"},
        {U'骨', "ja-JP", "Noto Sans CJK JP"},
        {U'骨', "ko", "Noto Sans CJK KR"},
        {U'骨', "zh-Hant", "Noto Sans CJK TC"},
        {U'骨', "zh-TW", "Noto Sans CJK TC"},
        {U'骨', "zh-HK", "Noto Sans CJK HK"},
        {U'骨', "en", "Noto Sans CJK SC"},
        {U'骨', "", "Noto Sans CJK SC"},
        {U'한', "ja", "Noto Sans CJK JP"},
        {U'A', "ja", "Noto Sans"},
        {U'Ж', "ko", "Noto Sans"},
        {U'ก', "en", "Noto Sans Thai"},
    };
    for (const Case& c : cases) {
        const FaceChoice choice = font->FaceFor(c.c, FontStyle::Regular, c.language);
        ASSERT_NE(choice.face, nullptr);
        EXPECT_EQ(choice.face->FamilyName(), c.family)
            << fmt::format("U+{:04X} in '{}'", static_cast<unsigned>(c.c), c.language);
        // A face of the right family could still lack the character and would then draw its
        // missing-glyph box.
        EXPECT_TRUE(choice.face->HasGlyph(c.c));
    }
}

TEST(FontFallback, MissingStylesAreSynthesised) {
    const auto font = Font::Default();
    // A real bold face exists for Latin, so nothing may be faked; emboldening it once more would
    // make the letters too heavy.
    const FaceChoice boldLatin = font->FaceFor(U'A', FontStyle::Bold, "en");
    EXPECT_TRUE(boldLatin.face->IsBold());
    EXPECT_FALSE(boldLatin.syntheticBold);
    // Bold and italic are decided separately: the bold comes from a real face, while only the
    // slant is made up.
    const FaceChoice italicChinese = font->FaceFor(U'星', FontStyle::BoldItalic, "zh");
    EXPECT_TRUE(italicChinese.face->IsBold()) << "the CJK bold face";
    EXPECT_TRUE(italicChinese.syntheticItalic) << "CJK faces have no italics";

    // A font of one face: bold and italic are made up, other scripts come from its fallbacks.
    Font single("single");
    single.SetFace(FontStyle::Regular, {Font::FindFontFile("NotoSans-Regular.ttf"), 0});
    // With nothing but a regular face, both flags are set and the renderer has to embolden and
    // slant the glyphs itself.
    const FaceChoice fake = single.FaceFor(U'A', FontStyle::BoldItalic, "en");
    EXPECT_TRUE(fake.syntheticBold);
    EXPECT_TRUE(fake.syntheticItalic);
    // With no face that has the character, FaceFor returns the main face instead of null, so
    // callers can rely on a face but not on its having the glyph.
    EXPECT_EQ(single.FaceFor(U'星', FontStyle::Regular, "zh").face,
              single.PrimaryFace(FontStyle::Regular).face)
        << "no fallback: the main face's missing-glyph box";
}

TEST(FontFace, MissingFilesAreReported) {
    EXPECT_THROW(FontFace::Open("/nonexistent/font.ttf"), FontException);
    // This file exists and can be read, so the case covers content that is not a font, apart from
    // the missing path above.
    EXPECT_THROW(FontFace::Open(__FILE__), FontException) << "not a font";
}

// Parse gives the text without its tags and a list of spans that point into it. Neighbouring runs
// with the same final style become one span, however they were tagged.
TEST(RichText, SplitsTagsFromTextIntoStyledSpans) {
    struct Span {
        std::string text;
        bool bold, italic, strike, sup;
        std::optional<Color> color;
        float size; // effective size for a 10-pixel label
    };
    struct Case {
        const char* markup;
        std::string plain;
        std::vector<Span> spans;
    };
    const Color red{1, 0, 0, 1};
    // The flags are bold, italic, strikethrough and superscript, in that order. "red" and "#f00f"
    // are the same opaque red, so "rg" is a single span. Sizes may be absolute, a percentage or a
    // difference: for a 10-pixel label "24" gives 24, "50%" gives 5 and "+3" gives 13.
    const Case cases[] = {
        {"plain", "plain", {{"plain", false, false, false, false, {}, 10}}},
        {"a<b>b</b>c",
         "abc",
         {{"a", 0, 0, 0, 0, {}, 10}, {"b", 1, 0, 0, 0, {}, 10}, {"c", 0, 0, 0, 0, {}, 10}}},
        {"<b><i>x</i>y</b>", "xy", {{"x", 1, 1, 0, 0, {}, 10}, {"y", 1, 0, 0, 0, {}, 10}}},
        {"<color=#FF0000>r</color>", "r", {{"r", 0, 0, 0, 0, red, 10}}},
        {"<color=red>r</color><color=#f00f>g</color>", "rg", {{"rg", 0, 0, 0, 0, red, 10}}},
        {"<size=24>L</size><size=50%>s</size><size=+3>p</size>",
         "Lsp",
         {{"L", 0, 0, 0, 0, {}, 24}, {"s", 0, 0, 0, 0, {}, 5}, {"p", 0, 0, 0, 0, {}, 13}}},
        {"x<sup>2</sup><s>old</s>",
         "x2old",
         {{"x", 0, 0, 0, 0, {}, 10}, {"2", 0, 0, 0, 1, {}, 10}, {"old", 0, 0, 1, 0, {}, 10}}},
        // What is not a known, well-formed tag stays as written.
        {"a < b > c", "a < b > c", {{"a < b > c", 0, 0, 0, 0, {}, 10}}},
        {"<unknown>x</unknown>", "<unknown>x</unknown>", {{"<unknown>x</unknown>", 0, 0, 0, 0, {}, 10}}},
        {"<color=nope>x", "<color=nope>x", {{"<color=nope>x", 0, 0, 0, 0, {}, 10}}},
        {"x</b>", "x</b>", {{"x</b>", 0, 0, 0, 0, {}, 10}}},
        {"<size=0>x</size>", "<size=0>x</size>", {{"<size=0>x</size>", 0, 0, 0, 0, {}, 10}}},
        // A closing tag closes the tags opened inside it; a tag left open runs to the end.
        {"<b>a<i>b</b>c",
         "abc",
         {{"a", 1, 0, 0, 0, {}, 10}, {"b", 1, 1, 0, 0, {}, 10}, {"c", 0, 0, 0, 0, {}, 10}}},
        {"<i>open", "open", {{"open", 0, 1, 0, 0, {}, 10}}},
        {"<B>caps</B>", "caps", {{"caps", 1, 0, 0, 0, {}, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        const RichText rich = RichText::Parse(c.markup);
        EXPECT_EQ(rich.text, c.plain);
        // The loop below indexes both lists with one counter, so it may run only when they are
        // equally long.
        ASSERT_EQ(rich.spans.size(), c.spans.size());
        for (std::size_t i = 0; i < c.spans.size(); ++i) {
            const RichTextSpan& s = rich.spans[i];
            const Span& e = c.spans[i];
            // Start and end are byte offsets into the text without tags, with end one past the
            // last byte.
            EXPECT_EQ(rich.text.substr(s.start, s.end - s.start), e.text);
            EXPECT_EQ(s.style.bold, e.bold);
            EXPECT_EQ(s.style.italic, e.italic);
            EXPECT_EQ(s.style.strikethrough, e.strike);
            EXPECT_EQ(s.style.superscript, e.sup);
            EXPECT_EQ(s.style.color, e.color);
            // The style keeps the size as it was given and works out pixels only for a base size,
            // here 10. The same markup can thus serve labels of different sizes.
            EXPECT_FLOAT_EQ(s.style.EffectiveSize(10), e.size);
        }
    }
}

TEST(TextLayout, RichTextSpansStyleTheirGlyphs) {
    TextSettings s = At(40);
    s.richText = true;
    // A half-transparent label colour makes it visible below whether a span's colour is multiplied
    // with it or replaces it.
    s.color = {1, 1, 1, 0.5f};
    const TextLayout layout = TextLayout::Build("E=mc<sup>2</sup> <s>gone</s> <color=#00FF00>星</color>", s);
    EXPECT_EQ(layout.text, "E=mc2 gone 星");
    // Finds the glyph whose cluster starts at a byte of the text without tags. Everything before 星
    // is ASCII, so up to there byte offsets equal character positions: "c" is 3, the superscript
    // "2" is 4 and "gone" runs from 6 to 9. It throws if no glyph starts at that byte.
    auto glyphAt = [&](std::size_t byte) -> const LaidOutGlyph& {
        for (const LaidOutGlyph& g : layout.glyphs)
            if (g.cluster == byte)
                return g;
        throw std::runtime_error("no glyph");
    };
    const LaidOutGlyph& c = glyphAt(3);
    const LaidOutGlyph& two = glyphAt(4);
    EXPECT_LT(two.size, c.size) << "superscripts are smaller";
    EXPECT_GT(two.y, c.y) << "and raised";
    const LaidOutGlyph& star = glyphAt(layout.text.find("星"));
    // Pure green (0, 1, 0, 1) times the label's (1, 1, 1, 0.5) gives (0, 1, 0, 0.5): the span sets
    // the hue and the label's transparency still applies.
    EXPECT_EQ(star.color, (Color{0, 1, 0, 0.5f})) << "span colour times the label's";
    EXPECT_EQ(glyphAt(0).color, s.color);
    // One strikethrough over "gone", through the middle of the letters.
    ASSERT_EQ(layout.decorations.size(), 1u);
    const TextDecoration& d = layout.decorations[0];
    // The first and last letters of "gone". The line must run from the left edge of the one to the
    // end of the other's advance, as one piece and not one per glyph.
    const LaidOutGlyph& g = glyphAt(6);
    const LaidOutGlyph& e = glyphAt(9);
    EXPECT_NEAR(d.x0, g.x, 1e-3f);
    EXPECT_NEAR(d.x1, e.x + e.advance, 1e-3f);
    // Above the baseline but less than half the font size over it, which is 20 pixels here.
    EXPECT_GT(d.y, g.y);
    EXPECT_LT(d.y, g.y + 40 * 0.5f);
}

TEST(GlyphQuads, ItalicsLeanAboutTheBaselineAndDecorationsShareTheAtlas) {
    TextSettings s = At(40);
    s.richText = true;
    s.language = "zh";
    const TextLayout layout = TextLayout::Build("<i>星</i>星<s>x</s>", s);
    std::vector<GlyphQuad> quads;
    BuildGlyphQuads(layout, quads);
    // Quads follow the order of the glyphs and decorations come after them, which the fixed
    // indices below depend on.
    ASSERT_EQ(quads.size(), 4u); // two glyphs of 星, one x, one strikethrough
    const GlyphQuad& slanted = quads[0];
    const GlyphQuad& upright = quads[1];
    // The CJK faces have no italics, so the slant has to be made when the quads are built. The
    // second, upright 星 gives the shape to compare with.
    EXPECT_TRUE(layout.glyphs[0].syntheticItalic);
    EXPECT_GT(slanted.corners[1].x, slanted.corners[0].x) << "the top leans right";
    EXPECT_FLOAT_EQ(upright.corners[1].x, upright.corners[0].x);
    // At the baseline the lean is zero: the slanted glyph's edges cross it where the upright one's are.
    const float baseline = layout.glyphs[0].y;
    // Follows the quad's left edge, from corner 0 at the bottom to corner 1 at the top, to the
    // height of the baseline and returns its x relative to the glyph's own position. That makes
    // two glyphs at different places on the line comparable. The glyph is chosen by the address of
    // the argument, so the quad must be passed as the very reference named slanted or upright, not
    // as a copy.
    const auto xAtBaseline = [&](const GlyphQuad& q) {
        const float t = (baseline - q.corners[0].y) / (q.corners[1].y - q.corners[0].y);
        return q.corners[0].x + (q.corners[1].x - q.corners[0].x) * t -
               layout.glyphs[&q == &slanted ? 0 : 1].x;
    };
    EXPECT_NEAR(xAtBaseline(slanted), xAtBaseline(upright), 1e-3f);
    const GlyphQuad& strike = quads[3];
    // The strikethrough is drawn with a white spot in the atlas of the glyph beside it, so it
    // needs no texture of its own and can be drawn together with the text.
    EXPECT_EQ(strike.atlas, quads[2].atlas);
    EXPECT_EQ(strike.uv, strike.atlas->WhiteUv());
}

// An offset is where the next line would start, counted in bytes. In "ab cd\\n星" that is 3 after
// the space, 6 after the newline, and 9 at the end, since 星 takes three bytes. Only the newline's
// break is mandatory; the end of the text is reported as an ordinary one.
TEST(LineBreaker, ReportsMandatoryBreaksAndByteOffsets) {
    const auto found = LineBreaker::Find("ab cd\n星");
    std::vector<std::pair<std::size_t, bool>> got;
    for (const auto& o : found)
        got.emplace_back(o.offset, o.mandatory);
    EXPECT_EQ(got, (std::vector<std::pair<std::size_t, bool>>{{3, false}, {6, true}, {9, false}}));
    EXPECT_TRUE(LineBreaker::Find("").empty());
}

TEST(GlyphAtlas, GrowsAsGlyphsArriveWithoutOverlaps) {
    Font font("atlas test");
    font.SetFace(FontStyle::Regular, {Font::FindFontFile("NotoSans-Regular.ttf"), 0});
    GlyphAtlas& atlas = font.Atlas(48);
    ASSERT_EQ(atlas.GetTexture()->Width(), 256);
    // Taken before any glyph is asked for, to compare with after the atlas has grown.
    const std::uint64_t generation = atlas.Generation();
    const FontFace* face = font.PrimaryFace(FontStyle::Regular).face;
    std::vector<GlyphAtlas::Glyph> placed;
    // Starts at "!" and so leaves out the space, which has no ink to place. With the accented
    // letters below, 158 glyphs are asked for, enough to outgrow a 256 by 256 texture at this
    // size.
    for (char32_t c = U'!'; c <= U'~'; ++c)
        placed.push_back(atlas.Get(0, face->GlyphIndex(c), false));
    for (char32_t c = U'À'; c <= U'ÿ'; ++c)
        placed.push_back(atlas.Get(0, face->GlyphIndex(c), false));
    const auto& texture = *atlas.GetTexture();
    EXPECT_GT(texture.Width() * texture.Height(), 256 * 256) << "grew";
    // Uvs are fractions of the texture's size, so growing makes those handed out earlier wrong,
    // although the pixel rectangles stay. Whoever keeps uvs must compare the generation and fetch
    // them again when it has changed.
    EXPECT_GT(atlas.Generation(), generation) << "uvs changed";
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const RectInt& a = placed[i].rect;
        ASSERT_GT(a.width, 0);
        EXPECT_LE(a.x + a.width, texture.Width());
        EXPECT_LE(a.y + a.height, texture.Height());
        // Each pair is compared once. Two rectangles are apart if one ends, on either axis, at or
        // before the place where the other begins, so touching edges are allowed.
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const RectInt& b = placed[j].rect;
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                               b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
    // Glyphs keep their ink after growing; asking again gives the same place.
    const GlyphAtlas::Glyph first = atlas.Get(0, face->GlyphIndex(U'!'), false);
    EXPECT_EQ(first.rect, placed[0].rect);
    // Counts the clearly opaque pixels inside the rectangle. If growing the texture had lost the
    // old pixels, the place would be right but empty.
    int ink = 0;
    for (int y = first.rect.y; y < first.rect.y + first.rect.height; ++y)
        for (int x = first.rect.x; x < first.rect.x + first.rect.width; ++x)
            ink += texture.GetPixel32(x, y).a > 128 ? 1 : 0;
    EXPECT_GT(ink, 10);
    // Synthetic bold is its own, wider glyph.
    EXPECT_GT(atlas.Get(0, face->GlyphIndex(U'l'), true).rect.width,
              atlas.Get(0, face->GlyphIndex(U'l'), false).rect.width);
}

TEST(GlyphAtlas, StartsOverWhenFullAtItsLargestSize) {
    Font font("tiny atlas");
    font.SetFace(FontStyle::Regular, {Font::FindFontFile("NotoSans-Regular.ttf"), 0});
    // An atlas made directly, not taken from the font, so that its size can be held at 128 and it
    // fills up within the alphabet.
    GlyphAtlas atlas(font, 64, 128, 128);
    const FontFace* face = font.PrimaryFace(FontStyle::Regular).face;
    std::uint64_t generation = atlas.Generation();
    int resets = 0;
    for (char32_t c = U'A'; c <= U'Z'; ++c) {
        const GlyphAtlas::Glyph g = atlas.Get(0, face->GlyphIndex(c), false);
        EXPECT_GT(g.rect.width, 0) << "every glyph still gets a place";
        // The texture cannot grow here, so a new generation means the atlas was emptied and begun
        // again. Glyphs handed out before that no longer have their place and must be asked for
        // again.
        if (atlas.Generation() != generation) {
            ++resets;
            generation = atlas.Generation();
        }
    }
    EXPECT_GT(resets, 0);
    EXPECT_EQ(atlas.GetTexture()->Width(), 128) << "never beyond the largest size";
    // Fewer than the 26 letters asked for: the count covers only what was placed since the last
    // time it started over.
    EXPECT_LT(atlas.GlyphCount(), 26);
}

// Fonts in the content folder: a face file of its own, with the default families behind it.
TEST(FontResource, FontFilesLoadAsFontsWithTheDefaultFallbacks) {
    TestSupport::TempFolder content("orvane-fonts");
    std::filesystem::create_directories(content.Path() / "Fonts");
    // A Latin-only face of our choosing, under its own name.
    std::filesystem::copy_file(Font::FindFontFile("NotoSerif-Regular.ttf"), content.Path() / "Fonts/Title.ttf");
    TestSupport::WriteFile(content / "Fonts/Broken.ttf", "not a font");
    // The resource root is global to the process, so it is set back at the end of the test.
    Resources::SetRoot(content.Path());
    TestSupport::LogCapture log;

    const auto font = Resources::Load<Font>("Fonts/Title");
    ASSERT_NE(font, nullptr);
    // The font is named after its file, "Title", while the face keeps the family name stored
    // inside the font file, "Noto Serif".
    EXPECT_EQ(font->Name(), "Title");
    EXPECT_EQ(font->FaceFor(U'A', FontStyle::Regular, "en").face->FamilyName(), "Noto Serif");
    EXPECT_EQ(font->FaceFor(U'星', FontStyle::Regular, "zh").face->FamilyName(), "Noto Sans CJK SC")
        << "what the face lacks comes from the default families";
    EXPECT_EQ(Resources::Load<Font>("Fonts/Title"), font) << "cached like every resource";

    // Load answers a file that cannot be read as a font with null, and LoadOrThrow answers the
    // same path with an exception. The earlier failed Load must not change that.
    EXPECT_EQ(Resources::Load<Font>("Fonts/Broken"), nullptr);
    EXPECT_THROW(Resources::LoadOrThrow<Font>("Fonts/Broken"), ResourceLoadException);
    Resources::SetRoot({});
}

} // namespace
} // namespace Engine
