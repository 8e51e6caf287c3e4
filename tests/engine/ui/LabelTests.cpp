// Tests of labels: rich-text colours in the mesh, alignment in the box, wrapping, overflow
// (truncation and ellipsis), automatic sizing, preferred sizes, spacing and monospacing,
// gradients, and caret places.
#include "UITestSupport.h"

#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

class LabelTest : public UITest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        canvas_ = MakeCanvas("Canvas");
    }
    // Each call adds another label to the same canvas, centred on its pivot, so a box of 400 runs
    // from -200 to 200. Labels made earlier in a test stay there and are not replaced.
    Label* Make(Vector2 size, const std::string& text, float fontSize = 32) {
        auto* label =
            MakeRect("label", canvas_->GetTransform(), {0, 0}, size)->GetGameObject()->AddComponent<Label>();
        label->SetFontSize(fontSize);
        label->SetText(text);
        return label;
    }
    // The box around the drawn glyphs (their advances, on their lines) in the label's local space.
    static Rect InkBox(Label& label) {
        const TextLayout& l = label.DisplayLayout();
        const Vector2 o = label.DisplayOrigin();
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const TextLine& line : l.lines) {
            x0 = std::min(x0, o.x + line.x);
            x1 = std::max(x1, o.x + line.x + line.width);
            // y grows upwards: the ascent is added to the baseline for the top, and the positive
            // descent is subtracted for the bottom.
            y1 = std::max(y1, o.y + line.baseline + line.ascent);
            y0 = std::min(y0, o.y + line.baseline - line.descent);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // Rebuilds first, then takes the first vertex of each group of four, as a glyph is one quad.
    // The number of entries thus also tells how many glyphs are drawn.
    static std::vector<Color32> GlyphColors(Label& label) {
        label.Rebuild();
        std::vector<Color32> out;
        for (const UISubMesh& m : label.GetMesh())
            for (std::size_t i = 0; i < m.vertices.size(); i += 4)
                out.push_back(m.vertices[i].color);
        return out;
    }
    Canvas* canvas_ = nullptr;
};

TEST_F(LabelTest, RichTextColoursAreMultipliedByTheLabelColour) {
    Label* label = Make({400, 100}, "<color=#FF0000FF>R</color><color=lime>G</color>W");
    label->SetColor({0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(label->DisplayLayout().text, "RGW");
    const auto colors = GlyphColors(*label);
    ASSERT_EQ(colors.size(), 3u);
    // Full red times 0.5 is 127.5, rounded to 128; the alpha of 1 leaves 255. White in the last
    // glyph shows the label's colour alone.
    EXPECT_EQ(colors[0], (Color32{128, 0, 0, 255}));
    EXPECT_EQ(colors[1], (Color32{0, 128, 0, 255}));
    EXPECT_EQ(colors[2], (Color32{128, 128, 128, 255}));
    // Without rich text the tags are shown as written.
    label->SetRichText(false);
    EXPECT_EQ(label->DisplayLayout().text, "<color=#FF0000FF>R</color><color=lime>G</color>W");
    // Strikethrough adds a line through the glyphs; superscripts are smaller and raised.
    label->SetRichText(true);
    label->SetText("x<s>y</s>");
    const std::size_t plain = label->DisplayLayout().glyphs.size();
    // The line is kept in the decorations and not among the glyphs, so "x" and "y" still count as
    // two.
    EXPECT_EQ(plain, 2u);
    EXPECT_EQ(label->DisplayLayout().decorations.size(), 1u);
    label->SetText("x<sup>2</sup>");
    // Fetched after the new text is set, since it refers into the label's current layout.
    const auto& glyphs = label->DisplayLayout().glyphs;
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_LT(glyphs[1].size, glyphs[0].size);
    EXPECT_GT(glyphs[1].y, glyphs[0].y);
}

TEST_F(LabelTest, AlignmentPlacesTheTextInsideItsBoxLessTheMargins) {
    struct Case {
        TextAnchor alignment;
        // Shares of the free space between ink and box, so one formula covers every alignment in
        // the table.
        float fx, fy; // where the ink sits: 0 left / bottom, 0.5 centre, 1 right / top
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 1},          {TextAnchor::UpperRight, 1, 1},
                          {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::LowerLeft, 0, 0},
                          {TextAnchor::LowerRight, 1, 0},         {TextAnchor::MiddleLeft, 0, 0.5f}};
    Label* label = Make({400, 200}, "Short");
    label->SetMargin({10, 20, 30, 40}); // left, top, right, bottom
    // The box: x −200+10 .. 200−30, y −100+40 .. 100−20.
    const Rect box{-190, -60, 360, 140};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        label->SetAlignment(c.alignment);
        const Rect ink = InkBox(*label);
        // The free space is split by the share: ink 100 wide and centred would start at -190 +
        // (360 - 100) * 0.5 = -60. With 0 it starts at the left edge, and with 1 it ends at the
        // right one.
        EXPECT_NEAR(ink.x, box.x + (box.width - ink.width) * c.fx, 0.01f);
        EXPECT_NEAR(ink.y, box.y + (box.height - ink.height) * c.fy, 0.01f);
    }
}

TEST_F(LabelTest, WrappingAndOverflowKeepTextInTheBox) {
    const std::string text = "The quick brown fox jumps over the lazy dog again and again";
    struct Case {
        const char* what;
        bool wrapping;
        TextOverflow overflow;
        bool truncated;
        bool fitsWidth;
        bool fitsHeight;
        bool endsWithEllipsis;
    };
    // The flags expect failure as well as success: with Overflow the text has to leave the box,
    // downwards when wrapped and sideways when not. That also proves the text is long enough for
    // the other modes to have something to cut.
    const Case cases[] = {
        {"wrapping, drawn past the bottom", true, TextOverflow::Overflow, false, true, false, false},
        {"wrapping, lines below cut", true, TextOverflow::Truncate, true, true, true, false},
        {"wrapping, ellipsis", true, TextOverflow::Ellipsis, true, true, true, true},
        {"one line, drawn past the edge", false, TextOverflow::Overflow, false, false, true, false},
        {"one line, cut at the edge", false, TextOverflow::Truncate, true, true, true, false},
        {"one line, ellipsis", false, TextOverflow::Ellipsis, true, true, true, true},
    };
    Label* label = Make({200, 80}, text, 24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        label->SetWrapping(c.wrapping);
        label->SetOverflow(c.overflow);
        const TextLayout& l = label->DisplayLayout();
        EXPECT_EQ(label->IsTruncated(), c.truncated);
        float widest = 0, lowest = 0;
        for (const TextLine& line : l.lines) {
            widest = std::max(widest, line.width);
            // Baselines count down from the top of the layout as negative numbers, so the sign is
            // turned to get the depth of a line's bottom below that top.
            lowest = std::max(lowest, -(line.baseline - line.descent));
        }
        // Compares two truths, so a text that fits when it should not fails too. The half unit
        // absorbs rounding.
        EXPECT_EQ(widest <= 200.5f, c.fitsWidth) << widest;
        EXPECT_EQ(lowest <= 80.5f, c.fitsHeight) << lowest;
        // A glyph's cluster is its offset in the text. An ordinary last glyph starts before the
        // end of its line, while the added ellipsis stands for no character and sits at the end
        // itself. The emptiness test comes first because back() needs an element.
        const bool ellipsis = !l.glyphs.empty() && l.glyphs.back().cluster == l.lines.back().end;
        EXPECT_EQ(ellipsis, c.endsWithEllipsis);
        if (c.wrapping && c.overflow == TextOverflow::Overflow) {
            EXPECT_GT(l.lines.size(), 2u);
        }
    }
}

// A box lower than its single line still shows the line: a row sized for Latin text holds a
// Chinese name, whose face has the taller line, and every overflow mode draws all of it.
TEST_F(LabelTest, ABoxLowerThanItsOneLineStillShowsIt) {
    // Counts are of visible characters: "简体中文 (English)" has 4 + 9 = 13, with its brackets counted
    // and its space left out.
    const struct {
        const char* text;
        float height;
        std::size_t ink; // characters but spaces
    } cases[] = {{"简体中文 (English)", 40, 13}, {"繁體中文(台灣) (English)", 40, 17}, {"English", 20, 7}};
    for (const auto& c : cases) {
        // All three modes have to behave alike here, since a single line that is too tall must not
        // be treated as one to cut.
        for (const TextOverflow overflow : {TextOverflow::Overflow, TextOverflow::Truncate, TextOverflow::Ellipsis}) {
            SCOPED_TRACE(std::string(c.text) + " overflow " + std::to_string(static_cast<int>(overflow)));
            Label* label = Make({520, c.height}, c.text, 28);
            label->SetWrapping(false);
            label->SetOverflow(overflow);
            const TextLayout& l = label->DisplayLayout();
            ASSERT_EQ(l.lines.size(), 1u);
            // Checks the premise: if a font with a shorter line were used, the line would fit and
            // the checks below would prove nothing.
            EXPECT_GT(-(l.lines[0].baseline - l.lines[0].descent), c.height) << "the line is taller than the box";
            EXPECT_FALSE(label->IsTruncated());
            // Spaces have no quad, so the number of quads equals the number of visible characters.
            EXPECT_EQ(GlyphColors(*label).size(), c.ink) << "every character is drawn";
        }
    }
}

TEST_F(LabelTest, AutoSizeShrinksUntilTheTextFits) {
    Label* label = Make({300, 60}, "A title that is far too long for its box");
    label->SetAutoSize(true);
    label->SetMinFontSize(8);
    label->SetMaxFontSize(64);
    // The size found between the two limits, not the size that was set on the label.
    const float used = label->FontSizeUsed();
    EXPECT_LT(used, 64);
    EXPECT_GE(used, 8);
    EXPECT_LE(label->DisplayLayout().height, 60.5f);
    EXPECT_FALSE(label->IsTruncated());
    // One size more would not fit.
    Label* check = Make({300, 60}, label->Text(), used + 2);
    EXPECT_GT(check->DisplayLayout().height, 60.5f);
    // Short text takes the largest size, when a line of it fits the height.
    label->SetText("Hi");
    // Two letters fit the width at any of these sizes, so the height of 60 is what holds the size
    // down.
    EXPECT_LT(label->FontSizeUsed(), 48) << "64 is too tall for 60";
    label->SetMaxFontSize(40);
    // At 40 a line fits the height, so the maximum is what limits the size, and it is reached
    // exactly.
    EXPECT_EQ(label->FontSizeUsed(), 40);
}

TEST_F(LabelTest, PreferredSizesMeasureTheTextAtTheWidthGiven) {
    Label* label = Make({1000, 100}, "Measure me, please, across a few words");
    // Width is worked out before height, because the height depends on how the text wraps.
    label->CalculateLayoutInputHorizontal();
    label->CalculateLayoutInputVertical();
    const float wide = label->PreferredWidth();
    const float oneLine = label->PreferredHeight();
    EXPECT_GT(wide, 200);
    // Below the box width of 1000, so the height just read is that of a single line and can serve
    // as the unit below.
    EXPECT_LT(wide, 1000);
    // Narrower, the text wraps and needs more height.
    label->GetRectTransform()->SetSizeDelta({wide / 3, 100});
    label->CalculateLayoutInputVertical();
    EXPECT_GT(label->PreferredHeight(), oneLine * 2.5f);
    // Margins count.
    label->SetMargin({5, 6, 7, 8});
    label->CalculateLayoutInputHorizontal();
    // Left 5 and right 7 add 12 to the width; the 6 and 8 above and below belong to the height.
    EXPECT_NEAR(label->PreferredWidth(), wide + 12, 1);
}

TEST_F(LabelTest, SpacingAndMonospaceMoveCharactersAlongTheLine) {
    Label* label = Make({1000, 100}, "ab cd");
    label->SetWrapping(false);
    // Asks for the layout afresh on each call and returns a copy, so the plain positions survive
    // the setters that follow.
    auto xs = [&] {
        std::vector<float> out;
        for (const LaidOutGlyph& g : label->DisplayLayout().glyphs)
            out.push_back(g.x);
        return out;
    };
    const std::vector<float> plain = xs();
    ASSERT_EQ(plain.size(), 5u);
    label->SetCharacterSpacing(4);
    // Spacing adds up along the line: the first glyph stays and the fifth moves by 4 * 4 = 16.
    std::vector<float> spaced = xs();
    for (std::size_t i = 0; i < plain.size(); ++i)
        EXPECT_NEAR(spaced[i] - plain[i], 4.0f * static_cast<float>(i), 0.01f) << i;
    // Put back to 0 before the next setting, so that each kind of spacing is measured alone
    // against the plain positions.
    label->SetCharacterSpacing(0);
    label->SetWordSpacing(10);
    spaced = xs();
    // Glyph 2 is the space in "ab cd"; word spacing widens it, so the shift begins with glyph 3.
    EXPECT_NEAR(spaced[2] - plain[2], 0, 0.01f) << "the space itself does not move";
    EXPECT_NEAR(spaced[3] - plain[3], 10, 0.01f) << "what follows it does";
    label->SetWordSpacing(0);
    label->SetMonospace(30);
    // Compares where cells end and not where glyphs start, so the check does not depend on how a
    // glyph sits inside its cell.
    const auto& glyphs = label->DisplayLayout().glyphs;
    // Every character's cell ends 30 after the one before.
    for (std::size_t i = 1; i < glyphs.size(); ++i)
        EXPECT_NEAR(glyphs[i].x + glyphs[i].advance - (glyphs[i - 1].x + glyphs[i - 1].advance), 30, 0.01f)
            << i;
}

TEST_F(LabelTest, SpacingCountsForWrappingAlignmentAndPreferredWidth) {
    Label* label = Make({1000, 300}, "spaced out words");
    label->SetWrapping(true);
    // Copied as a number, because the layout it comes from is about to change.
    const float plain = label->DisplayLayout().lines[0].width;
    ASSERT_EQ(label->DisplayLayout().lines.size(), 1u);
    label->CalculateLayoutInputHorizontal();
    const float plainPreferred = label->PreferredWidth();

    // Spaced wider than the box, the text wraps instead of running out of it.
    label->GetRectTransform()->SetSizeDelta({plain + 40, 300});
    label->SetCharacterSpacing(10);
    const TextLayout& layout = label->DisplayLayout();
    EXPECT_GT(layout.lines.size(), 1u);
    for (const TextLine& line : layout.lines)
        EXPECT_LE(line.x + line.width, plain + 40 + 0.5f);

    // Centred lines are centred with their spacing.
    label->SetAlignment(TextAnchor::MiddleCenter);
    // A line's x is counted from the left edge of the box, so a centred line starts at half the
    // space it leaves free. If the width left out the spacing, the line would sit too far to the
    // right.
    for (const TextLine& line : label->DisplayLayout().lines)
        EXPECT_NEAR(line.x, (plain + 40 - line.width) / 2, 0.5f);

    // The preferred width is that of the spaced text.
    label->SetWrapping(false);
    label->CalculateLayoutInputHorizontal();
    // The 16 characters have 15 gaps of 10. Adding 150 to the plain preferred width shows that
    // nothing is counted after the last character.
    EXPECT_NEAR(label->PreferredWidth(), std::ceil(plainPreferred + 10 * 15), 1.0f);
}

TEST_F(LabelTest, GradientsColourTheCorners) {
    Label* label = Make({400, 100}, "II");
    label->SetEnableGradient(true);
    // Red, green, blue and white go to the top left, top right, bottom left and bottom right, as
    // the vertex colours below show. This order differs from that of a glyph's vertices, which
    // begin at the bottom left.
    label->SetGradient({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}});
    label->Rebuild();
    const auto& v = label->GetMesh()[0].vertices;
    // Per character: each glyph's bottom-left, top-left, top-right and bottom-right.
    EXPECT_EQ(v[0].color, (Color32{0, 0, 255, 255}));
    EXPECT_EQ(v[1].color, (Color32{255, 0, 0, 255}));
    EXPECT_EQ(v[2].color, (Color32{0, 255, 0, 255}));
    // Vertex 7 is the last of the second glyph. Pure white there shows that the gradient starts
    // again for each character.
    EXPECT_EQ(v[7].color, (Color32{255, 255, 255, 255}));
    // Over the whole box, the first glyph's left side is near the box's left colours.
    label->SetGradientMode(GradientMode::WholeText);
    // Centring puts the two narrow letters near the middle of the box, so the top left vertex
    // takes a good part of both red and green instead of pure red.
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->Rebuild();
    // Read again after the rebuild, as the reference above was taken from the earlier mesh.
    const auto& w = label->GetMesh()[0].vertices;
    EXPECT_GT(w[1].color.r, 100);
    EXPECT_GT(w[1].color.g, 100) << "mixed towards the right";
    EXPECT_LT(w[1].color.r, 255);
}

TEST_F(LabelTest, CaretPlacesAndPointsMapToEachOther) {
    Label* label = Make({600, 100}, "one two");
    label->SetRichText(false);
    label->SetWrapping(false);
    // Lower than any caret position, so the first comparison passes and the later ones check that
    // carets move strictly to the right.
    float previous = -1e9f;
    // Seven characters have eight caret places, the last one after the final letter. The text is
    // plain ASCII, so byte offsets and character counts agree.
    for (std::size_t i = 0; i <= 7; ++i) {
        const CaretPlace p = label->CaretAt(i);
        EXPECT_GT(p.bottom.x, previous) << i;
        previous = p.bottom.x;
        EXPECT_GT(p.height, 20);
        // Just right of the caret is the character after it.
        EXPECT_EQ(label->ByteOffsetAt(p.bottom + Vector2{1, p.height * 0.5f}), i) << i;
    }
    // Points far outside the text give its nearest end, 7 or 0, so a click beside a line still
    // yields a valid offset.
    EXPECT_EQ(label->ByteOffsetAt({1000, 0}), 7u);
    EXPECT_EQ(label->ByteOffsetAt({-1000, 0}), 0u);
}

} // namespace
} // namespace Engine
