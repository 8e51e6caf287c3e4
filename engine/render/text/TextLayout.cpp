// Itemising by face, shaping, line breaking and placing glyphs.
#include "engine/render/text/TextLayout.h"

#include "engine/render/text/LineBreaker.h"

#include <hb.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Superscripts and subscripts are this much of the size, raised or lowered by a share of the size.
constexpr float ScriptScale = 0.6f;
// Both shares apply to the size before ScriptScale reduces it.
constexpr float SuperscriptRise = 0.38f;
constexpr float SubscriptDrop = 0.14f;

// The next code point of UTF-8 text at i (advancing i); invalid bytes read as U+FFFD one at a time.
char32_t Decode(std::string_view s, std::size_t& i) {
    // i must be below s.size(). The smallest step is one byte, so a caller looping over the text
    // always reaches its end.
    const auto b0 = static_cast<unsigned char>(s[i]);
    auto cont = [&](std::size_t k) {
        return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    };
    auto at = [&](std::size_t k) {
        return static_cast<char32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F);
    };
    char32_t c;
    std::size_t n;
    if (b0 < 0x80) {
        c = b0, n = 1;
    } else if ((b0 & 0xE0) == 0xC0 && cont(1)) {
        c = ((b0 & 0x1Fu) << 6) | at(1), n = 2;
        if (c < 0x80)
            c = 0xFFFD, n = 1;
    } else if ((b0 & 0xF0) == 0xE0 && cont(1) && cont(2)) {
        // For example E2 82 AC gives 0x2000 | 0x80 | 0x2C = U+20AC.
        c = ((b0 & 0x0Fu) << 12) | (at(1) << 6) | at(2), n = 3;
        // Overlong forms and surrogates are refused even though their bits are well formed.
        if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD, n = 1;
    } else if ((b0 & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
        c = ((b0 & 0x07u) << 18) | (at(1) << 12) | (at(2) << 6) | at(3), n = 4;
        if (c < 0x10000 || c > 0x10FFFF)
            c = 0xFFFD, n = 1;
    } else {
        c = 0xFFFD, n = 1;
    }
    i += n;
    return c;
}

// These characters get no glyph in Build; the line break itself comes from LineBreaker.
bool IsLineSeparator(char32_t c) {
    return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029 || c == 0x85;
}
// Decides three things in Build: which glyphs get word spacing, which may hang past the wrap
// width, and which are left out of a line's width when they end it.
bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0 || (c >= 0x2000 && c <= 0x200A);
}
// Characters that belong to the face of what they follow: spaces, joiners, combining marks and
// variation selectors.
bool FollowsPrevious(char32_t c) {
    // Keeping these with their base avoids splitting a run at each space or mark, which would stop
    // the shaper from combining them.
    return IsSpace(c) || c == 0x200D || c == 0x200C || (c >= 0x0300 && c <= 0x036F) ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

struct Run {
    // Byte offsets into the plain text, end exclusive.
    std::size_t start, end;
    FaceChoice face;
    // Index into the layout's spans, or -1 for a barrier.
    int span;
    float size; // shaping size in pixels
    float rise; // baseline shift in pixels
};

// A shaped glyph with its pixel measures, before it has a line or a position.
struct Shaped {
    std::uint32_t glyph;
    std::uint16_t slot;
    bool bold, italic;
    float advance, dx, dy;
    // Byte offset in the whole text, not in the run, so it can index codeAt and be compared with
    // break offsets.
    std::uint32_t cluster;
    // Index into runs, which therefore must not change once shaping has begun.
    int run;
    float lead = 0;  // pen movement before the glyph (centring in a fixed-advance cell)
    float after = 0; // pen movement after the glyph (spacing after its character)
};

} // namespace

// Works in passes that each need the one before: split the text into runs, shape them, add
// spacing, choose line ranges, place the glyphs, align the lines and finally add decorations. Byte
// offsets into the plain text tie runs, glyphs, breaks and spans together.
TextLayout TextLayout::Build(std::string_view input, const TextSettings& settings) {
    TextLayout layout;
    layout.font = settings.font ? settings.font : Font::Default();
    const Font& font = *layout.font;
    RichText rich = settings.richText ? RichText::Parse(input) : RichText::Plain(input);
    layout.text = std::move(rich.text);
    layout.spans = std::move(rich.spans);
    const std::string& text = layout.text;
    const std::string language = settings.language.empty() ? Font::DefaultLanguage() : settings.language;
    const bool baseBold = settings.style == FontStyle::Bold || settings.style == FontStyle::BoldItalic;
    const bool baseItalic = settings.style == FontStyle::Italic || settings.style == FontStyle::BoldItalic;

    // Itemise: runs of one span and one face.
    std::vector<Run> runs;
    // Bytes inside a multi-byte character keep 0.
    std::vector<char32_t> codeAt(text.size() + 1, 0); // the character starting at each byte
    std::size_t spanIndex = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t c = Decode(text, i);
        codeAt[start] = c;
        // Spans are in order and without gaps, so the index only moves forward. Non-empty text has
        // at least one span, which makes the lookup below valid.
        while (spanIndex + 1 < layout.spans.size() && start >= layout.spans[spanIndex].end)
            ++spanIndex;
        if (IsLineSeparator(c) || c < 0x20) {
            runs.push_back({i, i, {}, -1, 0, 0}); // a barrier: the next character starts a new run
            continue;
        }
        const RichTextStyle& st = layout.spans[spanIndex].style;
        Run* last = runs.empty() ? nullptr : &runs.back();
        // A barrier has span -1, so this is false for the character after a line break and a new
        // run starts there.
        const bool sameSpan = last && last->span == static_cast<int>(spanIndex) && last->end == start;
        // Taken before the face lookup: a space after a CJK character stays in that character's
        // face even if another face would be chosen for the space.
        if (sameSpan && FollowsPrevious(c) && last->face.face) {
            last->end = i;
            continue;
        }
        const FaceChoice face =
            font.FaceFor(c, MakeFontStyle(baseBold || st.bold, baseItalic || st.italic), language);
        if (sameSpan && last->face.slot == face.slot && last->face.syntheticBold == face.syntheticBold &&
            last->face.syntheticItalic == face.syntheticItalic) {
            last->end = i;
            continue;
        }
        float size = st.EffectiveSize(settings.size);
        float rise = 0;
        // At size 20 a superscript is shaped at 12 pixels and raised by 7.6; a subscript is also
        // 12 pixels and drops by 2.8.
        if (st.superscript) {
            rise = size * SuperscriptRise;
            size *= ScriptScale;
        } else if (st.subscript) {
            rise = -size * SubscriptDrop;
            size *= ScriptScale;
        }
        runs.push_back({start, i, face, static_cast<int>(spanIndex), size, rise});
    }
    // Removes barriers and runs for which no face was found, whose characters thus produce no
    // glyphs. The shaping loop relies on this when it uses run.face.face unchecked.
    std::erase_if(runs, [](const Run& r) { return r.span < 0 || r.end <= r.start || !r.face.face; });

    // Shape each run with the whole text as context.
    std::vector<Shaped> shaped;
    hb_buffer_t* buffer = hb_buffer_create();
    const hb_language_t hbLanguage = hb_language_from_string(language.c_str(), -1);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const Run& run = runs[r];
        hb_buffer_clear_contents(buffer);
        // Passing the whole text with an offset and a length lets letters join correctly across a
        // run boundary, and makes the clusters offsets into the whole text.
        hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()),
                           static_cast<unsigned>(run.start), static_cast<int>(run.end - run.start));
        // Clusters stay in order within a run, which the comparison with break offsets below
        // relies on.
        hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
        // Clearing the buffer also dropped its script and direction, so they are worked out again
        // for each run. The language is set afterwards so that the requested one wins over a
        // guess.
        hb_buffer_guess_segment_properties(buffer);
        hb_buffer_set_language(buffer, hbLanguage);
        hb_shape(run.face.face->HarfBuzzFont(), buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        // Converts font units to pixels: at size 20 with 1000 units per em k is 0.02, so an
        // advance of 500 becomes 10 pixels, plus 20 / 24 if the run is synthetically bold.
        const float k = run.size / static_cast<float>(run.face.face->UnitsPerEm());
        const float extra = run.face.syntheticBold ? FontFace::EmboldenAdvance(run.size) : 0.0f;
        const std::size_t first = shaped.size();
        for (unsigned g = 0; g < count; ++g)
            shaped.push_back({info[g].codepoint, run.face.slot, run.face.syntheticBold,
                              run.face.syntheticItalic, static_cast<float>(pos[g].x_advance) * k + extra,
                              static_cast<float>(pos[g].x_offset) * k,
                              static_cast<float>(pos[g].y_offset) * k, info[g].cluster, static_cast<int>(r)});
        // Right-to-left runs come out in visual order; lines are built in logical order.
        if (HB_DIRECTION_IS_BACKWARD(hb_buffer_get_direction(buffer)))
            std::reverse(shaped.begin() + static_cast<std::ptrdiff_t>(first), shaped.end());
    }
    hb_buffer_destroy(buffer);

    // Spacing and fixed advances move whole characters, before lines are broken, so that breaking,
    // widths and alignment all see them.
    if (settings.characterSpacing != 0 || settings.wordSpacing != 0 || settings.monospace > 0) {
        for (std::size_t g = 0; g < shaped.size();) {
            // Glyphs sharing a cluster came from the same characters and are treated as one unit.
            std::size_t end = g + 1;
            while (end < shaped.size() && shaped[end].cluster == shaped[g].cluster)
                ++end;
            if (settings.monospace > 0) {
                float clusterAdvance = 0;
                for (std::size_t k = g; k < end; ++k)
                    clusterAdvance += shaped[k].advance;
                // With a cell of 12 and an advance of 8, free is 4: a lead of 2 and 2 more on the
                // last advance fill the cell. For a cluster wider than the cell free is negative,
                // and it overhangs both sides equally.
                const float free = settings.monospace - clusterAdvance;
                shaped[g].lead = free * 0.5f;
                shaped[end - 1].advance += free - shaped[g].lead;
            }
            // Kept apart from the advance so that the spacing after a line's last character can be
            // left out of its width.
            shaped[end - 1].after = settings.characterSpacing +
                                    (IsSpace(codeAt[shaped[g].cluster]) ? settings.wordSpacing : 0.0f);
            g = end;
        }
    }

    // Break into lines: each line is a range of shaped glyphs and of bytes.
    const auto opportunities = LineBreaker::Find(text, language);
    struct LineRange {
        std::size_t firstGlyph, endGlyph, startByte, endByte;
    };
    std::vector<LineRange> ranges;
    const bool wrap = settings.maxWidth > 0;
    // lastBreak is the glyph index of the latest allowed break; it counts only while it is greater
    // than lineFirst.
    std::size_t lineFirst = 0, lineStartByte = 0, lastBreak = 0, opp = 0;
    float x = 0;
    // Ends the line before endGlyph; the glyphs from there up to current move to the next line.
    auto endLine = [&](std::size_t endGlyph, std::size_t endByte, std::size_t current) {
        ranges.push_back({lineFirst, endGlyph, lineStartByte, endByte});
        lineFirst = endGlyph;
        lineStartByte = endByte;
        lastBreak = endGlyph;
        x = 0;
        // Glyphs already walked past the break now open the new line, so their widths are added up
        // again.
        for (std::size_t g = endGlyph; g < current; ++g)
            x += shaped[g].lead + shaped[g].advance + shaped[g].after;
    };
    for (std::size_t gi = 0; gi < shaped.size(); ++gi) {
        const std::size_t cluster = shaped[gi].cluster;
        // Several breaks can be due at one glyph, because line separators have none: in "a\n\nb"
        // the offsets 2 and 3 are both handled at b, and the second ends an empty line.
        while (opp < opportunities.size() && opportunities[opp].offset <= cluster) {
            const auto& o = opportunities[opp++];
            if (o.mandatory)
                endLine(gi, o.offset, gi);
            else if (o.offset == cluster && gi > lineFirst)
                lastBreak = gi;
        }
        const Shaped& g = shaped[gi];
        const bool newCluster = gi == lineFirst || shaped[gi - 1].cluster != g.cluster;
        // The first glyph of a line is accepted whatever its width, so wrapping always makes
        // progress. Clusters are not split, and spaces do not cause a wrap but hang past the edge.
        if (wrap && gi > lineFirst && newCluster && !IsSpace(codeAt[cluster]) &&
            x + g.lead + g.advance > settings.maxWidth) {
            // With 10 pixel glyphs and a width of 50, "aaa bbbb" overflows at the second b; the
            // break before the first b is used, and x restarts at 10 for the b that moves down.
            // Without an allowed break on the line, the word is cut at the current glyph.
            if (lastBreak > lineFirst)
                endLine(lastBreak, shaped[lastBreak].cluster, gi);
            else
                endLine(gi, cluster, gi);
        }
        x += g.lead + g.advance + g.after;
    }
    // Mandatory breaks after the last glyph (a trailing "\n" gives an empty last line).
    for (; opp < opportunities.size(); ++opp)
        if (opportunities[opp].mandatory)
            endLine(shaped.size(), opportunities[opp].offset, shaped.size());
    // The remainder after the last break is the final line. Empty text has no lines and a height
    // of 0.
    if (!text.empty())
        ranges.push_back({lineFirst, shaped.size(), lineStartByte, text.size()});

    // Place lines and glyphs.
    const FaceChoice primary = font.PrimaryFace(settings.style);
    // Used for lines without glyphs, so a blank line is as high as one in the base style.
    const FontMetrics baseMetrics = primary.face ? primary.face->Metrics(settings.size) : FontMetrics{};
    float top = 0;
    for (std::size_t li = 0; li < ranges.size(); ++li) {
        const LineRange& range = ranges[li];
        TextLine line;
        line.start = range.startByte;
        line.end = range.endByte;
        line.firstGlyph = static_cast<int>(layout.glyphs.size());
        float ascent = 0, descent = 0, gap = 0;
        int lastRun = -1;
        for (std::size_t g = range.firstGlyph; g < range.endGlyph; ++g) {
            // Glyphs of one run share their metrics, so these are fetched once per stretch.
            if (shaped[g].run == lastRun)
                continue;
            lastRun = shaped[g].run;
            const Run& run = runs[static_cast<std::size_t>(lastRun)];
            const FontMetrics m = run.face.face->Metrics(run.size);
            // Raising a run adds to its reach above the baseline and takes from its reach below,
            // so a superscript can make the line taller.
            ascent = std::max(ascent, m.ascent + run.rise);
            descent = std::max(descent, m.descent - run.rise);
            gap = std::max(gap, m.lineGap);
        }
        if (range.firstGlyph == range.endGlyph) {
            ascent = baseMetrics.ascent;
            descent = baseMetrics.descent;
            gap = baseMetrics.lineGap;
        }
        line.ascent = ascent;
        line.descent = descent;
        // y points up and the text starts at 0, so baselines are negative. With ascent 15, descent
        // 4, gap 1 and line spacing 1, the first is at -15 and the second at -35.
        line.baseline = top - ascent;
        float pen = 0, width = 0, lastAfter = 0;
        for (std::size_t g = range.firstGlyph; g < range.endGlyph; ++g) {
            const Shaped& s = shaped[g];
            const Run& run = runs[static_cast<std::size_t>(s.run)];
            pen += s.lead;
            LaidOutGlyph out;
            out.glyph = s.glyph;
            out.faceSlot = s.slot;
            out.syntheticBold = s.bold;
            out.syntheticItalic = s.italic;
            out.x = pen + s.dx;
            out.y = line.baseline + s.dy + run.rise;
            out.advance = s.advance;
            out.size = run.size;
            const RichTextStyle& st = layout.spans[static_cast<std::size_t>(run.span)].style;
            out.color = st.color ? *st.color * settings.color : settings.color;
            // The alpha of the tag and that of the text multiply, so half-transparent on
            // half-transparent gives 0.25.
            if (st.color)
                out.color.a = st.color->a * settings.color.a;
            out.cluster = s.cluster;
            out.line = static_cast<int>(li);
            out.span = run.span;
            pen += s.advance;
            // Only a non-space glyph extends the width, so trailing spaces do not disturb
            // alignment: "ab " with 10 pixel glyphs has a width of 20 and an advance of 30.
            if (!IsSpace(codeAt[s.cluster]))
                width = pen;
            pen += s.after;
            lastAfter = s.after;
            layout.glyphs.push_back(out);
        }
        line.width = width;
        line.advance = pen - lastAfter; // spacing after the line's last character is not part of it
        line.glyphCount = static_cast<int>(layout.glyphs.size()) - line.firstGlyph;
        layout.width = std::max(layout.width, width);
        // The line gap is included and the spacing factor scales the whole step, for the last line
        // as well, so both count in the height.
        top -= (ascent + descent + gap) * settings.lineSpacing;
        layout.lines.push_back(line);
    }
    layout.height = -top;

    // Alignment within the wrap width, or within the widest line.
    const float box = wrap ? settings.maxWidth : layout.width;
    for (TextLine& line : layout.lines) {
        // A line wider than the box stays at the left edge instead of being shifted by a negative
        // amount.
        const float free = std::max(0.0f, box - line.width);
        line.x = settings.alignment == TextAlignment::Center  ? free * 0.5f
                 : settings.alignment == TextAlignment::Right ? free
                                                              : 0.0f;
        // Glyphs are moved before decorations are made, because those take their ends from the
        // final glyph positions.
        for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g)
            layout.glyphs[static_cast<std::size_t>(g)].x += line.x;
    }

    // Underline and strikethrough segments: one per stretch of glyphs of one span on a line.
    for (const TextLine& line : layout.lines) {
        for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount;) {
            const LaidOutGlyph& first = layout.glyphs[static_cast<std::size_t>(g)];
            const RichTextStyle& st = layout.spans[static_cast<std::size_t>(first.span)].style;
            int end = g + 1;
            // A span may mix faces, but its stroke on a line is a single segment measured from the
            // first glyph.
            while (end < line.firstGlyph + line.glyphCount &&
                   layout.glyphs[static_cast<std::size_t>(end)].span == first.span)
                ++end;
            if (st.strikethrough || st.underline) {
                const LaidOutGlyph& last = layout.glyphs[static_cast<std::size_t>(end - 1)];
                const FontFace* face = font.FaceAt(first.faceSlot);
                // Falls back to the base metrics if the slot has no face.
                const FontMetrics m = face ? face->Metrics(first.size) : baseMetrics;
                // Spacing after the last glyph is not in its advance, so the stroke stops at the
                // glyph itself.
                const float x0 = first.x, x1 = last.x + last.advance;
                // Already includes the run's rise, so the stroke under a superscript moves up with
                // it.
                const float baseline = first.y;
                if (st.strikethrough)
                    layout.decorations.push_back({x0, x1, baseline + m.strikeoutPosition,
                                                  m.strikeoutThickness, first.size, first.color});
                if (st.underline)
                    layout.decorations.push_back({x0, x1, baseline + m.underlinePosition,
                                                  m.underlineThickness, first.size, first.color});
            }
            g = end;
        }
    }
    return layout;
}

// Runs the full layout, so the result follows wrapping and tags; the width leaves out trailing
// spaces.
Vector2 TextMeasure::Size(std::string_view text, const TextSettings& settings) {
    const TextLayout layout = TextLayout::Build(text, settings);
    return {layout.width, layout.height};
}

float TextMeasure::Width(std::string_view text, const TextSettings& settings) {
    TextSettings single = settings;
    // Turns wrapping off; mandatory breaks still split the text, and the widest line is returned.
    single.maxWidth = 0;
    float width = 0;
    // Uses the advance, so trailing spaces count here, unlike in Size. The loop's reference to
    // lines keeps the temporary layout alive until it ends.
    for (const TextLine& line : TextLayout::Build(text, single).lines)
        width = std::max(width, line.advance);
    return width;
}

std::vector<std::string> TextMeasure::BreakLines(std::string_view text, const TextSettings& settings) {
    const TextLayout layout = TextLayout::Build(text, settings);
    std::vector<std::string> lines;
    for (const TextLine& line : layout.lines) {
        // Offsets refer to the layout's plain text, not to the marked-up input.
        std::string s = layout.text.substr(line.start, line.end - line.start);
        // A line's byte range includes the newline that ended it, so it is cut off here; trailing
        // spaces stay.
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
            s.pop_back();
        lines.push_back(std::move(s));
    }
    return lines;
}

} // namespace Engine
