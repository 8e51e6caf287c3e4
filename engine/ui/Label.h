// Engine::Label: rich text in a rectangle, with alignment, wrapping, overflow handling, automatic
// sizing, spacing, a colour gradient and monospacing, laid out by the render library's text engine.
#pragma once

#include "engine/render/text/TextLayout.h"
#include "engine/render/text/TextRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

class Font;
class GlyphAtlas;

// What a label does with text that does not fit its rectangle (inside the margins).
enum class TextOverflow : std::uint8_t {
    Overflow, // drawn beyond the rectangle
    Truncate, // lines below the rectangle, and without wrapping characters beyond it, are left out
    Ellipsis, // as Truncate, ending the last shown line with "…"
};

// The colours of a label's four-corner gradient.
struct VertexGradient {
    Color topLeft = Color::White();
    Color topRight = Color::White();
    Color bottomLeft = Color::White();
    Color bottomRight = Color::White();
    bool operator==(const VertexGradient&) const = default;
};

// Whether a gradient spans each character or the whole text box.
enum class GradientMode : std::uint8_t { PerCharacter, WholeText };

// Where the caret of a position in the text is drawn, in the label's local space.
struct CaretPlace {
    Vector2 bottom; // the caret's foot
    float height = 0;
    int line = 0;
};

// Draws text inside its rectangle, shrunk by Margin. With RichText (the default) the text may
// carry the render library's style tags: <b>, <i>, <u>, <s>, <sup>, <sub>, <color=#RRGGBBAA> or a
// colour name, <size=N>. Sizes are pixels of the font in canvas units. The graphic colour
// multiplies every character's colour (so <color=red> in a white label is red). The layout is
// made again only when the text, a setting or the rectangle's size changes; colour changes only
// recolour the mesh. Layout sizes: the preferred width is the unwrapped text's width, the
// preferred height the text's height at the current width; both include the margins.
//
// Character spacing, word spacing and monospacing move characters after the text engine has
// broken the lines, so lines wrap as if they were 0.
class Label : public Graphic, public ILayoutElement, public ICanvasElement {
public:
    Label();
    ~Label() override;

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    // nullptr uses Font::Default().
    const std::shared_ptr<Font>& GetFont() const { return font_; }
    void SetFont(std::shared_ptr<Font> font);
    float FontSize() const { return shaping_->fontSize; }
    void SetFontSize(float size);
    FontStyle GetFontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style);
    bool RichText() const { return richText_; }
    void SetRichText(bool on);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment);
    // Break lines at the rectangle's width (true by default).
    bool Wrapping() const { return wrapping_; }
    void SetWrapping(bool on);
    TextOverflow Overflow() const { return overflow_; }
    void SetOverflow(TextOverflow overflow);
    // Shrinks the size, between MinFontSize and MaxFontSize, until the text fits.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    float MinFontSize() const { return minFontSize_; }
    void SetMinFontSize(float size);
    float MaxFontSize() const { return maxFontSize_; }
    void SetMaxFontSize(float size);
    // Extra space after every character / after every space, in canvas units.
    float CharacterSpacing() const { return characterSpacing_; }
    void SetCharacterSpacing(float spacing);
    float WordSpacing() const { return wordSpacing_; }
    void SetWordSpacing(float spacing);
    // Line height as a multiple of the font's (1 by default).
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    // Insets of the text box: left, top, right, bottom.
    Vector4 Margin() const { return margin_; }
    void SetMargin(Vector4 margin);
    bool EnableGradient() const { return enableGradient_; }
    void SetEnableGradient(bool on);
    const VertexGradient& Gradient() const { return gradient_; }
    void SetGradient(VertexGradient gradient);
    GradientMode GetGradientMode() const { return gradientMode_; }
    void SetGradientMode(GradientMode mode);
    // Every character takes this advance, centred in it (0: off).
    float Monospace() const { return monospace_; }
    void SetMonospace(float advance);
    // BCP 47 tag for fallback fonts and line breaking ("" for the font's default).
    const std::string& Language() const { return language_; }
    void SetLanguage(std::string language);

    // The text as drawn: placed glyphs and lines after spacing, alignment and overflow, relative
    // to DisplayOrigin (x right, y up from the top-left of the first line's box). Lays out now if
    // out of date.
    const TextLayout& DisplayLayout();
    Vector2 DisplayOrigin();
    // The font size the layout used (differs from FontSize with AutoSize).
    float FontSizeUsed();
    // Whether overflow handling left something out.
    bool IsTruncated();
    // The caret at a byte offset of the plain text, and the byte offset nearest a local point.
    CaretPlace CaretAt(std::size_t byteOffset);
    std::size_t ByteOffsetAt(Vector2 localPoint);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    float MinWidth() const override { return 0; }
    float PreferredWidth() const override { return preferredWidth_; }
    float FlexibleWidth() const override { return -1; }
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override { return preferredHeight_; }
    float FlexibleHeight() const override { return -1; }
    int LayoutPriority() const override { return 0; }

    // Where a change of a shaping setting (font size, spacing, text) writes first: callers that
    // change many labels in a row prefetch it.
    const void* ChangeStateAddress() const { return shaping_; }

    // All that a font size change reads and writes once the label's mesh rebuild and layout mark
    // are queued (changeQueued), kept apart from the label: states are handed out in creation
    // order, so that setting the font sizes of many labels in a row (a tween of each) writes a
    // dense run of them rather than a line of every label.
    struct ShapingState {
        float fontSize = 32;
        // Preferred sizes measured since the last change, and the width the height was measured
        // at.
        bool widthMeasured = false;
        bool layoutDirty = true;
        // The graphic's vertices are dirty and queued, and its layout mark queued, since the
        // last change; cleared whenever the UI update or a rebuild takes either up.
        bool changeQueued = false;
        float heightMeasuredAt = -1;
        Label* owner = nullptr;
    };
    // The label's state, for callers that use SetFontSizeOf.
    ShapingState* Shaping() const { return shaping_; }
    // SetFontSize on the label whose state it is, without reading the label itself until a
    // change is to be queued.
    static void SetFontSizeOf(ShapingState& state, float size);

    std::shared_ptr<Texture> MainTexture() const override;
    void BeforeMeshRebuild() override;

protected:
    void OnPopulateMesh(VertexHelper& mesh) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnUpdateDequeued() override { shaping_->changeQueued = false; }

private:
    TextSettings Settings(float size, float maxWidth) const;
    std::shared_ptr<Font> ResolvedFont() const;
    void TextChanged() { StateChanged(*shaping_); }
    static void StateChanged(ShapingState& state) {
        state.layoutDirty = true;
        state.widthMeasured = false;
        state.heightMeasuredAt = -1;
        if (!state.changeQueued)
            state.owner->QueueChange();
    }
    // Dirties the vertices and the layout, once until the UI update takes them up.
    void QueueChange();
    void EnsureLayout();
    void AdjustLayout(TextLayout& layout, float boxWidth, float boxHeight);
    Rect TextBox() const;
    void AppendEllipsis(TextLayout& layout, int line, float boxWidth);

    // Never null; from the component pool.
    ShapingState* shaping_;
    std::string text_;
    std::shared_ptr<Font> font_;
    FontStyle fontStyle_ = FontStyle::Regular;
    bool richText_ = true;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrapping_ = true;
    TextOverflow overflow_ = TextOverflow::Overflow;
    bool autoSize_ = false;
    float minFontSize_ = 10;
    float maxFontSize_ = 72;
    float characterSpacing_ = 0;
    float wordSpacing_ = 0;
    float lineSpacing_ = 1;
    Vector4 margin_;
    bool enableGradient_ = false;
    VertexGradient gradient_;
    GradientMode gradientMode_ = GradientMode::PerCharacter;
    float monospace_ = 0;
    std::string language_;

    // The displayed layout and what it was made for.
    TextLayout display_;
    Vector2 displayOrigin_;
    float usedSize_ = 0;
    bool truncated_ = false;
    // Preferred sizes.
    float preferredWidth_ = 0;
    float preferredHeight_ = 0;
    // Atlases the mesh took glyphs from, with their generation then.
    std::vector<std::pair<GlyphAtlas*, std::uint64_t>> atlases_;
};

} // namespace Engine
