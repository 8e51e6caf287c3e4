// Engine::RichText: text with inline style tags, split into plain text and styled spans.
#pragma once

#include "engine/core/Math.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The style of a run of text; unset values take the label's own.
struct RichTextStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    bool superscript = false;
    bool subscript = false;
    std::optional<Color> color;
    // The size is (size, or the label's) × sizeScale + sizeOffset pixels.
    std::optional<float> size;
    float sizeScale = 1.0f;
    float sizeOffset = 0.0f;
    float EffectiveSize(float labelSize) const {
        const float s = size.value_or(labelSize) * sizeScale + sizeOffset;
        return s > 1.0f ? s : 1.0f;
    }
    bool operator==(const RichTextStyle&) const = default;
};

// A run of the plain text, as byte offsets [start, end), with one style.
struct RichTextSpan {
    std::size_t start = 0;
    std::size_t end = 0;
    RichTextStyle style;
    bool operator==(const RichTextSpan&) const = default;
};

// Text with its tags taken out: the spans cover the plain text in order, without gaps, and
// neighbouring spans differ in style.
struct RichText {
    std::string text;
    std::vector<RichTextSpan> spans;

    // Reads markup with these tags (names are case-insensitive), which nest:
    //   <b> <i> <u> <s> <sup> <sub>          bold, italic, underline, strikethrough, super/subscript
    //   <color=#RGB|#RRGGBB|#RRGGBBAA|name>   colour (names: white black red green blue yellow cyan
    //                                         magenta orange purple lime gray grey brown pink)
    //   <size=24> <size=150%> <size=+4>       pixels, percent of the current size, or pixels added
    // each closed by </name>. A closing tag closes the innermost open tag of its name (and the
    // ones opened inside it). Anything that is not a well-formed known tag, or a closing tag with
    // nothing to close, stays in the text as written; tags left open run to the end.
    static RichText Parse(std::string_view markup);
    // Plain text as one span of the default style.
    static RichText Plain(std::string_view text);
};

// A colour from "#RGB", "#RRGGBB", "#RRGGBBAA" or one of the names above.
std::optional<Color> ParseHtmlColor(std::string_view text);

} // namespace Engine
