// The rich-text tag reader.
#include "engine/render/text/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Engine {

namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes of
// UTF-8 text can be where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Returns -1 for a character that is not a hex digit, which ParseHtmlColor uses to reject the
// text.
int Hex(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One open tag: its name and how it changes the style.
struct OpenTag {
    std::string name;
    // The complete style in force before the tag, so closing it is a plain restore, even when tags
    // nested inside are still open.
    RichTextStyle styleBefore;
};

// Applies the value of a size tag: percent, signed offset or absolute pixels. Returns false for a
// malformed value, and has not touched the style in that case.
bool ApplySize(std::string_view value, RichTextStyle& style) {
    if (value.empty())
        return false;
    const bool percent = value.back() == '%';
    if (percent)
        value.remove_suffix(1);
    // A lone "%" is empty by now; testing percent first keeps front() from being called on it, and
    // from_chars then rejects it.
    const bool relative = !percent && (value.front() == '+' || value.front() == '-');
    // std::from_chars accepts a leading minus but not a plus, so the plus is dropped here.
    if (!value.empty() && value.front() == '+')
        value.remove_prefix(1);
    float number = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The whole value must be consumed, so "24px" is refused.
    if (ec != std::errc() || ptr != value.data() + value.size())
        return false;
    if (percent) {
        if (number <= 0)
            return false;
        // Scaling the offset as well makes the percentage apply to the current size: with a label
        // of 20, +4 gives 24, and 150% inside it gives 20 × 1.5 + 6 = 36.
        style.sizeScale *= number / 100.0f;
        style.sizeOffset *= number / 100.0f;
    } else if (relative) {
        style.sizeOffset += number;
    } else {
        if (number <= 0)
            return false;
        // An absolute size discards the scaling and offsets of the enclosing tags.
        style.size = number;
        style.sizeScale = 1.0f;
        style.sizeOffset = 0.0f;
    }
    return true;
}

} // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
    // The length test keeps a single quote character from being taken as both the opening and the
    // closing one.
    if (!text.empty() && text.front() == '"' && text.back() == '"' && text.size() >= 2)
        text = text.substr(1, text.size() - 2);
    if (!text.empty() && text.front() == '#') {
        const std::string_view hex = text.substr(1);
        // Digits are checked up front, so the lambdas below never compute with Hex's -1.
        for (char c : hex)
            if (Hex(c) < 0)
                return std::nullopt;
        auto byte = [&](std::size_t i) {
            return static_cast<float>(Hex(hex[i]) * 16 + Hex(hex[i + 1])) / 255.0f;
        };
        // Multiplying by 17 repeats the digit: 8 becomes 136, which is 0x88, and f becomes 255.
        auto nibble = [&](std::size_t i) { return static_cast<float>(Hex(hex[i]) * 17) / 255.0f; };
        if (hex.size() == 3)
            return Color(nibble(0), nibble(1), nibble(2), 1);
        if (hex.size() == 4)
            return Color(nibble(0), nibble(1), nibble(2), nibble(3));
        if (hex.size() == 6)
            return Color(byte(0), byte(2), byte(4), 1);
        if (hex.size() == 8)
            return Color(byte(0), byte(2), byte(4), byte(6));
        return std::nullopt;
    }
    static const std::pair<const char*, Color> names[] = {
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"orange", {1, 0.647f, 0, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},
        {"lime", {0, 1, 0, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"brown", {0.647f, 0.165f, 0.165f, 1}},
        {"pink", {1, 0.753f, 0.796f, 1}},
    };
    const std::string lower = Lower(text);
    for (const auto& [name, color] : names)
        if (lower == name)
            return color;
    return std::nullopt;
}

RichText RichText::Plain(std::string_view text) {
    RichText r;
    r.text = std::string(text);
    // Empty text gets no span, as in Parse.
    if (!r.text.empty())
        r.spans.push_back({0, r.text.size(), {}});
    return r;
}

// Scans from one '<' to the next, copying the text between them in the current style. Each
// recognised opening tag pushes the old style on a stack and each matching closing tag restores
// it; the rest is kept as literal text.
RichText RichText::Parse(std::string_view markup) {
    RichText out;
    std::vector<OpenTag> open;
    RichTextStyle style;
    auto append = [&](std::string_view chunk) {
        if (chunk.empty())
            return;
        const std::size_t start = out.text.size();
        out.text.append(chunk);
        // Extends the last span when the style is the same, so "a<b></b>c" gives one span and
        // neighbouring spans always differ.
        if (!out.spans.empty() && out.spans.back().style == style && out.spans.back().end == start)
            out.spans.back().end = out.text.size();
        else
            out.spans.push_back({start, out.text.size(), style});
    };

    std::size_t i = 0;
    while (i < markup.size()) {
        const std::size_t lt = markup.find('<', i);
        if (lt == std::string_view::npos) {
            append(markup.substr(i));
            break;
        }
        append(markup.substr(i, lt - i));
        const std::size_t gt = markup.find('>', lt + 1);
        const std::size_t nextLt = markup.find('<', lt + 1);
        // A '<' with no '>' before the next '<' is an ordinary character. Only that one character
        // is copied, so in "1 < 2 <b>x</b>" the real tag is still found.
        if (gt == std::string_view::npos || (nextLt != std::string_view::npos && nextLt < gt)) {
            append(markup.substr(lt, 1));
            i = lt + 1;
            continue;
        }
        const std::string_view body = markup.substr(lt + 1, gt - lt - 1);
        const std::string_view whole = markup.substr(lt, gt - lt + 1);
        bool recognised = false;
        if (!body.empty() && body.front() == '/') {
            const std::string name = Lower(body.substr(1));
            auto it =
                std::find_if(open.rbegin(), open.rend(), [&](const OpenTag& t) { return t.name == name; });
            if (it != open.rend()) {
                // The style is read before the erase, which invalidates the iterator.
                style = it->styleBefore;
                // std::next(it).base() is the forward iterator to the same element, so the tag
                // goes together with those opened after it: in "<b><i>x</b>y" the y is plain, and
                // a later "</i>" stays as text.
                open.erase(std::next(it).base(), open.end());
                recognised = true;
            }
        } else {
            const std::size_t eq = body.find('=');
            const std::string name = Lower(body.substr(0, eq));
            const std::string_view value =
                eq == std::string_view::npos ? std::string_view{} : body.substr(eq + 1);
            // Changes go to a copy, so a tag with a bad value leaves the current style alone.
            RichTextStyle next = style;
            if (eq == std::string_view::npos) {
                recognised = true;
                if (name == "b")
                    next.bold = true;
                else if (name == "i")
                    next.italic = true;
                else if (name == "u")
                    next.underline = true;
                else if (name == "s")
                    next.strikethrough = true;
                else if (name == "sup")
                    next.superscript = true, next.subscript = false;
                else if (name == "sub")
                    next.subscript = true, next.superscript = false;
                else
                    recognised = false;
            } else if (name == "color") {
                if (auto c = ParseHtmlColor(value)) {
                    next.color = *c;
                    recognised = true;
                }
            } else if (name == "size") {
                std::string_view v = value;
                if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
                    v = v.substr(1, v.size() - 2);
                recognised = ApplySize(v, next);
            }
            if (recognised) {
                // Stores the style from before the tag, so it must come before the assignment.
                open.push_back({name, style});
                style = next;
            }
        }
        if (!recognised)
            append(whole);
        i = gt + 1;
    }
    return out;
}

} // namespace Engine
