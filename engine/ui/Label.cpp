// Labels: text layout in a box, overflow, auto-size, spacing, gradients and glyph meshes.
#include "engine/ui/Label.h"

#include "engine/core/ComponentPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Texture.h"
#include "engine/render/text/Font.h"
#include "engine/render/text/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Engine {

namespace {

// Synthetic italics lean glyphs by this much of their height (as the render library's labels do).
constexpr float ItalicSlant = 0.2f;
const char* const EllipsisText = "\xE2\x80\xA6";

// A glyph's cluster is the byte offset of its source text. Testing that one byte is enough,
// because in UTF-8 the bytes of a multi-byte character never equal a space or a tab.
bool IsSpaceByte(char c) {
    return c == ' ' || c == '\t';
}

// Anchors count in rows of three, so the remainder is the column and the quotient the row. Value 5
// gives 5 % 3 = 2, a factor of 1 (right), and below 5 / 3 = 1, a factor of 0.5 (middle).
// Reordering the enum would break both functions.
float HorizontalFactor(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
float VerticalFactor(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

// The right edge of a line's ink: the end of its last glyph that is not a space.
float LineInkEnd(const TextLayout& layout, const TextLine& line) {
    float end = 0;
    for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
        const LaidOutGlyph& glyph = layout.glyphs[static_cast<std::size_t>(g)];
        // The bounds check matters because ellipsis glyphs carry the line's end as their cluster,
        // which can equal the text size.
        if (glyph.cluster < layout.text.size() && IsSpaceByte(layout.text[glyph.cluster]))
            continue;
        end = std::max(end, glyph.x + glyph.advance);
    }
    return end;
}

} // namespace

// The state is placed in pool memory by hand, so the destructor has to call its destructor
// explicitly and return the block with the same size.
Label::Label() : shaping_(new (ComponentPool::Allocate(sizeof(ShapingState))) ShapingState{}) {
    shaping_->owner = this;
}

Label::~Label() {
    // Unregistering comes first, while the label and its state are still whole.
    Canvas::UnregisterCanvasElement(this);
    shaping_->~ShapingState();
    ComponentPool::Free(shaping_, sizeof(ShapingState));
}

void Label::SetFontSize(float size) {
    SetFontSizeOf(*shaping_, size);
}

void Label::SetFontSizeOf(ShapingState& state, float size) {
    // Clamping comes before the comparison, so asking for 0 on a label already at size 1 changes
    // nothing and queues no rebuild.
    size = std::max(size, 1.0f);
    if (state.fontSize == size)
        return;
    state.fontSize = size;
    StateChanged(state);
}

void Label::QueueChange() {
    SetVerticesDirty();
    SetLayoutDirty();
    // Both queued only while active and enabled; otherwise enabling queues them.
    shaping_->changeQueued = IsActiveAndEnabled();
}

void Label::SetText(std::string text) {
    if (text_ == text)
        return;
    text_ = std::move(text);
    TextChanged();
}

void Label::SetFont(std::shared_ptr<Font> font) {
    if (font_ == font)
        return;
    font_ = std::move(font);
    TextChanged();
}

void Label::SetFontStyle(FontStyle style) {
    if (fontStyle_ == style)
        return;
    fontStyle_ = style;
    TextChanged();
}

void Label::SetRichText(bool on) {
    if (richText_ == on)
        return;
    richText_ = on;
    TextChanged();
}

void Label::SetAlignment(TextAnchor alignment) {
    if (alignment_ == alignment)
        return;
    alignment_ = alignment;
    // Alignment moves glyphs inside the box but never enters the preferred size, so the display
    // layout and the vertices are redone without asking for a layout pass. SetOverflow does the
    // same for the same reason.
    shaping_->layoutDirty = true;
    SetVerticesDirty();
}

void Label::SetWrapping(bool on) {
    if (wrapping_ == on)
        return;
    wrapping_ = on;
    TextChanged();
}

void Label::SetOverflow(TextOverflow overflow) {
    if (overflow_ == overflow)
        return;
    overflow_ = overflow;
    shaping_->layoutDirty = true;
    SetVerticesDirty();
}

void Label::SetAutoSize(bool on) {
    if (autoSize_ == on)
        return;
    autoSize_ = on;
    TextChanged();
}

void Label::SetMinFontSize(float size) {
    // The minimum may end up above the maximum; EnsureLayout sorts the two before searching
    // between them.
    minFontSize_ = std::max(size, 1.0f);
    TextChanged();
}

void Label::SetMaxFontSize(float size) {
    maxFontSize_ = std::max(size, 1.0f);
    TextChanged();
}

void Label::SetCharacterSpacing(float spacing) {
    if (characterSpacing_ == spacing)
        return;
    characterSpacing_ = spacing;
    TextChanged();
}

void Label::SetWordSpacing(float spacing) {
    if (wordSpacing_ == spacing)
        return;
    wordSpacing_ = spacing;
    TextChanged();
}

void Label::SetLineSpacing(float spacing) {
    if (lineSpacing_ == spacing)
        return;
    lineSpacing_ = spacing;
    TextChanged();
}

void Label::SetMargin(Vector4 margin) {
    if (margin_ == margin)
        return;
    margin_ = margin;
    TextChanged();
}

void Label::SetEnableGradient(bool on) {
    if (enableGradient_ == on)
        return;
    enableGradient_ = on;
    // Gradients only affect vertex colours, so the text layout stays valid and just the mesh is
    // rebuilt. This holds for all three gradient setters.
    SetVerticesDirty();
}

void Label::SetGradient(VertexGradient gradient) {
    if (gradient_ == gradient)
        return;
    gradient_ = gradient;
    SetVerticesDirty();
}

void Label::SetGradientMode(GradientMode mode) {
    if (gradientMode_ == mode)
        return;
    gradientMode_ = mode;
    SetVerticesDirty();
}

void Label::SetMonospace(float advance) {
    advance = std::max(advance, 0.0f);
    if (monospace_ == advance)
        return;
    monospace_ = advance;
    TextChanged();
}

void Label::SetLanguage(std::string language) {
    if (language_ == language)
        return;
    language_ = std::move(language);
    TextChanged();
}

// Gives the label's own font or a default shared by all labels. The default is loaded on first
// need, and a failure is remembered, so it is logged once and not tried again. The result can then
// be null, which callers must check.
std::shared_ptr<Font> Label::ResolvedFont() const {
    if (font_)
        return font_;
    static std::shared_ptr<Font> fallback;
    static bool failed = false;
    if (!fallback && !failed) {
        try {
            fallback = Font::Default();
        } catch (const std::exception& e) {
            failed = true;
            Log::Error("Labels have no font: {}", e.what());
        }
    }
    return fallback;
}

TextSettings Label::Settings(float size, float maxWidth) const {
    TextSettings s;
    s.font = ResolvedFont();
    s.size = size;
    // White leaves the label's own colour out of the layout. OnPopulateMesh multiplies it in, so a
    // colour change needs no new layout.
    s.color = Engine::Color::White();
    s.style = fontStyle_;
    // Lines are always built left aligned; AdjustLayout shifts them afterwards, once cutting and
    // dots have settled their final width.
    s.alignment = TextAlignment::Left;
    s.maxWidth = maxWidth;
    s.lineSpacing = lineSpacing_;
    s.characterSpacing = characterSpacing_;
    s.wordSpacing = wordSpacing_;
    s.monospace = monospace_;
    s.language = language_;
    s.richText = richText_;
    return s;
}

// The margin holds left, top, right and bottom in x, y, z and w, and y points up, so the bottom
// margin moves the origin. A 200 by 50 rect with margin (10, 4, 10, 6) leaves a 180 by 40 box,
// offset by 10 and 6. Margins larger than the rect give a size of 0, never a negative one.
Rect Label::TextBox() const {
    const RectTransform* rt = GetRectTransform();
    const Rect r = rt ? rt->GetRect() : Rect{};
    return {r.x + margin_.x, r.y + margin_.w, std::max(r.width - margin_.x - margin_.z, 0.0f),
            std::max(r.height - margin_.y - margin_.w, 0.0f)};
}

namespace {

// Keeps only the glyphs that belong to a line, renumbering the lines' first glyphs.
void Compact(TextLayout& layout) {
    std::vector<LaidOutGlyph> kept;
    kept.reserve(layout.glyphs.size());
    for (TextLine& line : layout.lines) {
        const int first = static_cast<int>(kept.size());
        for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g)
            kept.push_back(layout.glyphs[static_cast<std::size_t>(g)]);
        line.firstGlyph = first;
    }
    layout.glyphs = std::move(kept);
}

// Decorations hold no line index, so they are matched to a line by height: between its descent
// below the baseline and its ascent above it.
bool OnLine(const TextDecoration& d, const TextLine& line) {
    return d.y <= line.baseline + line.ascent && d.y >= line.baseline - line.descent;
}

} // namespace

// Works in the layout's own space, where y is 0 at the top of the text and falls with each line.
// Lines and characters are cut first, then dots are added, and alignment comes last because both
// steps before it change the line widths.
void Label::AdjustLayout(TextLayout& layout, float boxWidth, float boxHeight) {
    // Overflow: lines below the box go; without wrapping, characters past its right edge go.
    truncated_ = false;
    std::vector<int> ellipsisLines;
    if (overflow_ != TextOverflow::Overflow) {
        // The first line stays even in a box lower than it (a drop-down row sized for Latin text
        // holding a Chinese name, whose face has a taller line): a box shows at least one line.
        std::size_t keep = boxHeight > 0 && !layout.lines.empty() ? 1 : 0;
        // Line bottoms are negative, so negating one gives the height used so far. With bottoms at
        // -20, -40 and -60 and a box 45 high, 40 fits within 45.5 and 60 does not, so two lines
        // stay. The half unit absorbs rounding.
        while (keep < layout.lines.size() &&
               -(layout.lines[keep].baseline - layout.lines[keep].descent) <= boxHeight + 0.5f)
            ++keep;
        if (keep < layout.lines.size()) {
            truncated_ = true;
            // Decorations of the dropped lines lie below the bottom of the last kept line. With no
            // line kept the limit is 0, the top of the text.
            const float cutY =
                keep > 0 ? layout.lines[keep - 1].baseline - layout.lines[keep - 1].descent : 0.0f;
            layout.lines.resize(keep);
            std::erase_if(layout.decorations, [&](const TextDecoration& d) { return d.y < cutY; });
            if (keep > 0)
                ellipsisLines.push_back(static_cast<int>(keep) - 1);
        }
        if (!wrapping_) {
            for (std::size_t i = 0; i < layout.lines.size(); ++i) {
                TextLine& line = layout.lines[i];
                for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
                    const LaidOutGlyph& glyph = layout.glyphs[static_cast<std::size_t>(g)];
                    // A space past the edge shows nothing, so it does not cause a cut by itself;
                    // the first visible glyph that crosses the edge does.
                    const bool space =
                        glyph.cluster < layout.text.size() && IsSpaceByte(layout.text[glyph.cluster]);
                    if (space || glyph.x + glyph.advance <= boxWidth + 0.5f)
                        continue;
                    const float cutX = glyph.x;
                    // Only the count shrinks here. The cut glyphs stay in the array until Compact
                    // runs, so the other lines' indices remain valid inside this loop.
                    line.glyphCount = g - line.firstGlyph;
                    truncated_ = true;
                    // Underlines and the like are shortened to where the cut glyph began, and
                    // those left without any length are removed.
                    for (TextDecoration& d : layout.decorations)
                        if (OnLine(d, line))
                            d.x1 = std::min(d.x1, cutX);
                    std::erase_if(layout.decorations, [&](const TextDecoration& d) { return d.x1 <= d.x0; });
                    // The last kept line may already be listed because lines below it were
                    // dropped. Listing it twice would add the dots twice.
                    if (std::find(ellipsisLines.begin(), ellipsisLines.end(), static_cast<int>(i)) ==
                        ellipsisLines.end())
                        ellipsisLines.push_back(static_cast<int>(i));
                    break;
                }
            }
        }
        // Must run before AppendEllipsis, which inserts into the array and shifts the later lines,
        // and so needs the glyphs packed line after line.
        Compact(layout);
        if (overflow_ == TextOverflow::Ellipsis)
            for (int line : ellipsisLines)
                AppendEllipsis(layout, line, boxWidth);
    }

    // Alignment in the box, by each line's ink.
    const float hf = HorizontalFactor(alignment_);
    for (TextLine& line : layout.lines) {
        float first = line.x;
        if (line.glyphCount > 0)
            first = layout.glyphs[static_cast<std::size_t>(line.firstGlyph)].x;
        // The leftmost glyph need not be the first in the array, so the smallest x is searched
        // for.
        for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g)
            first = std::min(first, layout.glyphs[static_cast<std::size_t>(g)].x);
        // Trailing spaces do not count towards the width, so centred and right-aligned lines line
        // up by what is visible.
        line.width = std::max(LineInkEnd(layout, line) - first, 0.0f);
        // In a box 100 wide, a centred line of 40 starts at 30 and a right-aligned one at 60. A
        // centred line of 140 starts at -20, sticking out evenly on both sides.
        const float target = (boxWidth - line.width) * hf;
        const float delta = target - first;
        for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g)
            layout.glyphs[static_cast<std::size_t>(g)].x += delta;
        for (TextDecoration& d : layout.decorations) {
            if (OnLine(d, line)) {
                d.x0 += delta;
                d.x1 += delta;
            }
        }
        line.x = target;
    }
    layout.width = 0;
    for (const TextLine& line : layout.lines)
        layout.width = std::max(layout.width, line.width);
}

// Replaces the end of a line with dots. Expects a compacted layout that is not yet aligned, since
// it measures from the left edge of the box.
void Label::AppendEllipsis(TextLayout& layout, int lineIndex, float boxWidth) {
    TextLine& line = layout.lines[static_cast<std::size_t>(lineIndex)];
    // The dots take the size of the line's last glyph, which rich text may have changed. An empty
    // line falls back to usedSize_, so EnsureLayout sets that before adjusting the layout.
    const float size =
        line.glyphCount > 0
            ? layout.glyphs[static_cast<std::size_t>(line.firstGlyph + line.glyphCount - 1)].size
            : usedSize_;
    const TextLayout dots = TextLayout::Build(EllipsisText, Settings(size, 0));
    const float dotsWidth = dots.lines.empty() ? 0 : dots.lines[0].advance;
    // Characters go from the end until the dots fit after the last one.
    int count = line.glyphCount;
    while (count > 0) {
        const LaidOutGlyph& last = layout.glyphs[static_cast<std::size_t>(line.firstGlyph + count - 1)];
        const bool space = last.cluster < layout.text.size() && IsSpaceByte(layout.text[last.cluster]);
        // With a box of 100 and dots 12 wide, a glyph ending at 95 goes (107 is past 100.5) and
        // one ending at 88 stays. Spaces go as well, so the dots follow visible text directly. If
        // nothing fits, the dots start the line.
        if (!space && last.x + last.advance + dotsWidth <= boxWidth + 0.5f)
            break;
        --count;
    }
    const LaidOutGlyph* last =
        count > 0 ? &layout.glyphs[static_cast<std::size_t>(line.firstGlyph + count - 1)] : nullptr;
    const float x = last ? last->x + last->advance : line.x;
    const Engine::Color color = last ? last->color : Engine::Color::White();
    const int span = last ? last->span : 0;
    const float baseline = dots.lines.empty() ? 0 : dots.lines[0].baseline;
    std::vector<LaidOutGlyph> added;
    for (LaidOutGlyph g : dots.glyphs) {
        g.x += x;
        // The dots were laid out on their own, so their height is taken relative to their own
        // baseline and moved to this line's.
        g.y = line.baseline + (g.y - baseline);
        g.color = color;
        g.line = lineIndex;
        // The dots stand for everything hidden up to the line's end, so CaretAt puts offsets
        // inside the cut text at the start of the dots.
        g.cluster = static_cast<std::uint32_t>(line.end);
        g.span = span;
        added.push_back(g);
    }
    const int removed = line.glyphCount - count;
    auto at = layout.glyphs.begin() + line.firstGlyph + count;
    at = layout.glyphs.erase(at, at + removed);
    layout.glyphs.insert(at, added.begin(), added.end());
    line.glyphCount = count + static_cast<int>(added.size());
    // Later lines start earlier or later by the net change: three glyphs removed and one added
    // moves them by -2.
    const int delta = static_cast<int>(added.size()) - removed;
    for (std::size_t i = static_cast<std::size_t>(lineIndex) + 1; i < layout.lines.size(); ++i)
        layout.lines[i].firstGlyph += delta;
    for (TextDecoration& d : layout.decorations)
        if (OnLine(d, line))
            d.x1 = std::min(d.x1, x);
    std::erase_if(layout.decorations, [&](const TextDecoration& d) { return d.x1 <= d.x0; });
}

// Brings the display layout, its origin, the used size and the truncated flag up to date together.
// It does nothing until a change marks the layout dirty, so every getter that depends on them
// calls it first.
void Label::EnsureLayout() {
    if (!shaping_->layoutDirty)
        return;
    shaping_->layoutDirty = false;
    const Rect box = TextBox();
    // A width of 0 means no wrapping, so a wrapping label in an empty box uses 1 instead.
    const float wrapWidth = wrapping_ ? std::max(box.width, 1.0f) : 0.0f;
    if (!ResolvedFont()) {
        display_ = {};
        return;
    }
    float size = shaping_->fontSize;
    if (autoSize_) {
        // The largest size whose text fits the box, by bisection between the limits.
        auto fits = [&](float s) {
            const TextLayout l = TextLayout::Build(text_, Settings(s, wrapWidth));
            float width = 0;
            for (const TextLine& line : l.lines)
                width = std::max(width, line.width);
            // The width is checked too, because without wrapping the lines do not adapt to the
            // box.
            return l.height <= box.height + 0.5f && width <= box.width + 0.5f;
        };
        float lo = std::min(minFontSize_, maxFontSize_), hi = std::max(minFontSize_, maxFontSize_);
        if (fits(hi)) {
            size = hi;
        } else {
            // The upper limit is known not to fit, and lo only moves to sizes that do. With limits
            // 10 and 40 and text that fits up to 23, the steps try 25, 17.5, 21.25, 23.125,
            // 22.1875 and 22.65625, and rounding down gives 22.
            for (int i = 0; i < 10 && hi - lo > 0.5f; ++i) {
                const float mid = (lo + hi) * 0.5f;
                (fits(mid) ? lo : hi) = mid;
            }
            size = std::floor(lo);
        }
    }
    usedSize_ = size;
    display_ = TextLayout::Build(text_, Settings(size, wrapWidth));
    AdjustLayout(display_, box.width, box.height);
    // Vertical alignment of the whole text in the box.
    const float free = box.height - display_.height;
    // The origin is the top of the text. For text 40 high in a box of 100, the free 60 puts it at
    // the box top for upper anchors, 30 lower for middle and 60 lower for lower ones.
    displayOrigin_ = {box.x, box.YMax() - free * VerticalFactor(alignment_)};
}

const TextLayout& Label::DisplayLayout() {
    EnsureLayout();
    return display_;
}

Vector2 Label::DisplayOrigin() {
    EnsureLayout();
    return displayOrigin_;
}

float Label::FontSizeUsed() {
    EnsureLayout();
    return usedSize_;
}

bool Label::IsTruncated() {
    EnsureLayout();
    return truncated_;
}

// Gives the bottom point and height of a caret before the character at a byte offset, in the same
// space as TextBox. Offsets past the end land on the last line.
CaretPlace Label::CaretAt(std::size_t byteOffset) {
    EnsureLayout();
    CaretPlace place;
    const TextLayout& l = display_;
    const FontMetrics metrics =
        ResolvedFont() ? ResolvedFont()->PrimaryFace(fontStyle_).face->Metrics(usedSize_) : FontMetrics{};
    // Without lines the caret takes its height from the font and its x from the alignment, so it
    // stands where the first character would appear.
    if (l.lines.empty()) {
        const float x = (TextBox().width) * HorizontalFactor(alignment_);
        place.bottom = {displayOrigin_.x + x, displayOrigin_.y - metrics.ascent - metrics.descent};
        place.height = metrics.ascent + metrics.descent;
        return place;
    }
    int lineIndex = static_cast<int>(l.lines.size()) - 1;
    for (int i = 0; i < static_cast<int>(l.lines.size()); ++i) {
        const TextLine& line = l.lines[static_cast<std::size_t>(i)];
        // In "ab\ncd" the first line covers bytes 0 to 3, break included. Offset 3 belongs to the
        // next line, before c, while offset 2 stays after b. A line that ends by wrapping has no
        // break, so the offset at its end stays on it.
        const bool endsWithBreak =
            line.end > line.start && (l.text[line.end - 1] == '\n' || l.text[line.end - 1] == '\r');
        if (byteOffset < line.end || (byteOffset == line.end && !endsWithBreak)) {
            lineIndex = i;
            break;
        }
    }
    const TextLine& line = l.lines[static_cast<std::size_t>(lineIndex)];
    float x = line.x;
    bool found = false;
    for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
        const LaidOutGlyph& glyph = l.glyphs[static_cast<std::size_t>(g)];
        // An offset inside a cluster of several bytes goes to the start of the next cluster. If no
        // glyph qualifies, x has followed the advances to the end of the last glyph.
        if (glyph.cluster >= byteOffset) {
            x = glyph.x;
            found = true;
            break;
        }
        x = glyph.x + glyph.advance;
    }
    if (!found && line.glyphCount == 0)
        x = line.x;
    place.line = lineIndex;
    place.bottom = {displayOrigin_.x + x, displayOrigin_.y + line.baseline - line.descent};
    place.height = line.ascent + line.descent;
    return place;
}

// The reverse of CaretAt: finds the character boundary nearest to a point.
std::size_t Label::ByteOffsetAt(Vector2 localPoint) {
    EnsureLayout();
    const TextLayout& l = display_;
    if (l.lines.empty())
        return 0;
    const Vector2 p = localPoint - displayOrigin_;
    std::size_t lineIndex = l.lines.size() - 1;
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
        // Takes the first line whose bottom is not above the point, so points above the text hit
        // the first line and points below it the last.
        if (p.y >= l.lines[i].baseline - l.lines[i].descent) {
            lineIndex = i;
            break;
        }
    }
    const TextLine& line = l.lines[lineIndex];
    for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
        const LaidOutGlyph& glyph = l.glyphs[static_cast<std::size_t>(g)];
        // The middle of a glyph decides the side. For a glyph at 10 with advance 8, a point at 13
        // falls before it and one at 14 goes on to the next glyph.
        if (p.x < glyph.x + glyph.advance * 0.5f)
            return glyph.cluster;
    }
    std::size_t end = line.end;
    // The break is left out so the caret stays on this line; right of b in "ab\ncd" the result is
    // 2, since CaretAt would show 3 on the next line.
    while (end > line.start && (l.text[end - 1] == '\n' || l.text[end - 1] == '\r'))
        --end;
    return end;
}

// Measures the unwrapped text, at the largest size when auto-sizing, so the result does not depend
// on the current box and can be kept when only the rect changes. Empty text asks for the margins
// alone.
void Label::CalculateLayoutInputHorizontal() {
    if (shaping_->widthMeasured)
        return;
    shaping_->widthMeasured = true;
    preferredWidth_ = margin_.x + margin_.z;
    if (!ResolvedFont() || text_.empty())
        return;
    const float size = autoSize_ ? maxFontSize_ : shaping_->fontSize;
    const TextLayout l = TextLayout::Build(text_, Settings(size, 0));
    float width = 0;
    for (const TextLine& line : l.lines)
        width = std::max(width, line.width);
    preferredWidth_ += std::ceil(width);
}

void Label::CalculateLayoutInputVertical() {
    const float width = TextBox().width;
    // The height depends on where lines wrap, so it is cached per box width. The box must already
    // have its new width when this runs.
    if (shaping_->heightMeasuredAt == width)
        return;
    shaping_->heightMeasuredAt = width;
    preferredHeight_ = margin_.y + margin_.w;
    if (!ResolvedFont())
        return;
    const float size = autoSize_ ? maxFontSize_ : shaping_->fontSize;
    // A single space stands in for empty text, so an empty label keeps the height of one line.
    const TextLayout l = TextLayout::Build(text_.empty() ? std::string_view(" ") : std::string_view(text_),
                                           Settings(size, wrapping_ ? std::max(width, 1.0f) : 0));
    preferredHeight_ += std::ceil(l.height);
}

std::shared_ptr<Texture> Label::MainTexture() const {
    return Texture2D::WhiteTexture();
}

// Another label may have made a shared atlas grow since this mesh was built, which moves the uvs.
// The generations recorded in OnPopulateMesh reveal that, and one mismatch is enough to rebuild.
void Label::BeforeMeshRebuild() {
    for (const auto& [atlas, generation] : atlases_) {
        if (atlas->Generation() != generation) {
            SetVerticesDirty();
            return;
        }
    }
}

// Turns the display layout into one submesh per glyph atlas, since glyphs of different sizes may
// sit in different textures.
void Label::OnPopulateMesh(VertexHelper& mesh) {
    // A rebuild outside the UI update leaves the queue entry; the next change must dirty again.
    shaping_->changeQueued = false;
    EnsureLayout();
    atlases_.clear();
    const std::shared_ptr<Font> font = ResolvedFont();
    if (!font || display_.glyphs.empty()) {
        mesh.Clear();
        return;
    }
    // Building quads may grow an atlas and move the uvs of quads already built: build again until
    // a pass leaves the atlases as they were.
    for (int attempt = 0; attempt < 3; ++attempt) {
        mesh.Clear();
        atlases_.clear();
        struct Bucket {
            GlyphAtlas* atlas;
            std::vector<SpriteVertex> vertices;
            std::vector<std::uint32_t> indices;
        };
        std::vector<Bucket> buckets;
        auto bucketFor = [&](GlyphAtlas& atlas) -> Bucket& {
            for (Bucket& b : buckets)
                if (b.atlas == &atlas)
                    return b;
            buckets.push_back({&atlas, {}, {}});
            // The generation is recorded at the atlas's first use in this pass, so any growth
            // caused by later glyphs shows up in the check at the end.
            atlases_.emplace_back(&atlas, atlas.Generation());
            return buckets.back();
        };
        const Engine::Color base = Color();
        const Rect box = TextBox();
        auto gradientAt = [&](Vector2 p, Vector2 lo, Vector2 hi) {
            // Clamping gives parts that reach outside the box the colour of the nearest edge, and
            // a side without length uses 0 instead of dividing by it.
            const float u = hi.x > lo.x ? Mathf::Clamp01((p.x - lo.x) / (hi.x - lo.x)) : 0.0f;
            const float v = hi.y > lo.y ? Mathf::Clamp01((p.y - lo.y) / (hi.y - lo.y)) : 0.0f;
            const Engine::Color bottom = Engine::Color::Lerp(gradient_.bottomLeft, gradient_.bottomRight, u);
            const Engine::Color top = Engine::Color::Lerp(gradient_.topLeft, gradient_.topRight, u);
            return Engine::Color::Lerp(bottom, top, v);
        };
        auto quad = [&](Bucket& b, Vector2 bl, Vector2 tr, float slant, Vector4 uv, Engine::Color color) {
            const auto first = static_cast<std::uint32_t>(b.vertices.size());
            // Only the top corners move: a quad 20 high with a slant of 0.2 leans 4 to the right.
            const float lean = (tr.y - bl.y) * slant;
            const Vector2 corners[4] = {bl, {bl.x + lean, tr.y}, {tr.x + lean, tr.y}, {tr.x, bl.y}};
            const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}};
            for (int i = 0; i < 4; ++i) {
                Engine::Color c = color * base;
                if (enableGradient_) {
                    const Vector2 lo =
                        gradientMode_ == GradientMode::PerCharacter ? bl : Vector2{box.x, box.y};
                    const Vector2 hi =
                        gradientMode_ == GradientMode::PerCharacter ? tr : Vector2{box.XMax(), box.YMax()};
                    c = c * gradientAt(corners[i], lo, hi);
                }
                b.vertices.push_back({{corners[i].x, corners[i].y, 0}, Color32::FromColor(c), uvs[i]});
            }
            // Corners run bottom left, top left, top right, bottom right, and the two triangles
            // share the diagonal. Indices count within the bucket, as each bucket becomes its own
            // submesh.
            for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
                b.indices.push_back(first + i);
        };
        const Vector2 o = displayOrigin_;
        for (const LaidOutGlyph& g : display_.glyphs) {
            // Glyphs are rasterised at whole sizes and scaled to the exact one: size 15.4 uses the
            // atlas for 15 and a scale of about 1.027.
            const int raster = std::max(1, static_cast<int>(std::lround(g.size)));
            GlyphAtlas& atlas = font->Atlas(raster);
            const GlyphAtlas::Glyph glyph = atlas.Get(g.faceSlot, g.glyph, g.syntheticBold);
            // Glyphs without pixels, such as spaces, need no quad; their advance is already in the
            // positions of the others.
            if (glyph.rect.width <= 0 || glyph.rect.height <= 0)
                continue;
            const float s = g.size / static_cast<float>(raster);
            const Vector2 bl{o.x + g.x + static_cast<float>(glyph.left) * s,
                             o.y + g.y + static_cast<float>(glyph.top - glyph.rect.height) * s};
            const Vector2 tr{bl.x + static_cast<float>(glyph.rect.width) * s,
                             o.y + g.y + static_cast<float>(glyph.top) * s};
            const float slant = g.syntheticItalic ? ItalicSlant : 0.0f;
            // Makes the lean pivot on the baseline. A glyph reaching 5 below it has its bottom
            // moved by -1, so descenders lean left while the rest leans right.
            const float shift = (bl.y - (o.y + g.y)) * slant;
            quad(bucketFor(atlas), {bl.x + shift, bl.y}, {tr.x + shift, tr.y}, slant, atlas.Uv(glyph),
                 g.color);
        }
        for (const TextDecoration& d : display_.decorations) {
            // Decorations sample the white spot of the atlas for the used size, so they can share
            // a submesh with the text instead of needing a texture of their own.
            GlyphAtlas& atlas = font->Atlas(std::max(1, static_cast<int>(std::lround(usedSize_))));
            quad(bucketFor(atlas), {o.x + d.x0, o.y + d.y - d.thickness * 0.5f},
                 {o.x + d.x1, o.y + d.y + d.thickness * 0.5f}, 0, atlas.WhiteUv(), d.color);
        }
        bool stable = true;
        for (const auto& [atlas, generation] : atlases_)
            stable = stable && atlas->Generation() == generation;
        // Quads built before an atlas grew hold outdated uvs, so the whole pass is thrown away and
        // not patched.
        if (!stable)
            continue;
        for (Bucket& b : buckets) {
            mesh.BeginSubMesh(b.atlas->GetTexture());
            // BeginSubMesh has just added the last submesh, so the bucket's arrays can be moved
            // straight into it.
            UISubMesh& m = mesh.SubMeshes().back();
            m.vertices = std::move(b.vertices);
            m.indices = std::move(b.indices);
        }
        return;
    }
}

void Label::OnEnable() {
    shaping_->changeQueued = false;
    Graphic::OnEnable();
    Canvas::RegisterCanvasElement(this);
}

void Label::OnDisable() {
    shaping_->changeQueued = false;
    Graphic::OnDisable();
    Canvas::UnregisterCanvasElement(this);
}

void Label::OnRectTransformDimensionsChange() {
    shaping_->layoutDirty = true;
    // Box widths are never negative, so -1 matches none and forces the next height measurement.
    // The preferred width does not depend on the box and stays cached.
    shaping_->heightMeasuredAt = -1;
    Graphic::OnRectTransformDimensionsChange();
    // Only a wrapping label's preferred height changes with its rect. During a layout rebuild the
    // resize comes from the layout itself, and marking it dirty again would queue another pass for
    // each one.
    if (wrapping_ && IsActiveAndEnabled() && !LayoutRebuilder::IsRebuilding())
        SetLayoutDirty();
}

} // namespace Engine
