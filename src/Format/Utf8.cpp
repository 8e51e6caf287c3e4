// UTF-8 decoding with replacement, and conversion from UTF-16 and UTF-32.
#include "src/Format/Utf8.h"

namespace Format::Utf8 {

namespace {

// Turns bytes that may be ill-formed into well-formed UTF-8, substituting this code point for what
// cannot be decoded. Sanitize decodes with NextCodePoint, while the UTF-16 and UTF-32 converters
// assemble values themselves; all three write through Append. Append does not check its argument,
// so surrogates and values above U+10FFFF have to be replaced before it is called.
constexpr std::uint32_t Replacement = 0xFFFD;

std::uint8_t Byte(std::string_view text, std::size_t i) {
    return static_cast<std::uint8_t>(text[i]);
}

} // namespace

std::uint32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const std::size_t start = i;
    const std::uint8_t lead = Byte(text, i++);
    if (lead < 0x80)
        return lead;
    int extra;
    std::uint32_t cp;
    std::uint32_t minimum;
    // C0 and C1 could only begin overlong forms of values below 0x80, and F5 upwards would exceed
    // U+10FFFF, so neither counts as a lead; nor does a stray continuation byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return Replacement;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (Byte(text, i) & 0xC0) != 0x80) {
            // Going back to the byte after the lead lets the rest be read afresh: E2 82 41 gives
            // U+FFFD, U+FFFD and then A, so the letter is not swallowed.
            i = start + 1;
            return Replacement;
        }
        cp = (cp << 6) | (Byte(text, i++) & 0x3F);
    }
    // minimum rejects the overlong forms that the lead test lets through: E0 80 80 decodes to 0,
    // below 0x800.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        i = start + 1;
        return Replacement;
    }
    return cp;
}

void Append(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Sanitize(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();)
        Append(out, NextCodePoint(bytes, i));
    return out;
}

std::string FromUtf16(std::string_view bytes, bool bigEndian) {
    auto unit = [&](std::size_t at) -> std::uint32_t {
        const std::uint32_t a = Byte(bytes, at), b = Byte(bytes, at + 1);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    std::string out;
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const std::uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const std::uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600; the extra step of 2 skips
                // the low half.
                Append(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // A high surrogate without its partner is replaced alone; the unit after it is read in the
        // next round.
        Append(out, (u >= 0xD800 && u <= 0xDFFF) ? Replacement : u);
    }
    if (i < bytes.size())
        Append(out, Replacement);
    return out;
}

std::string FromUtf32(std::string_view bytes, bool bigEndian) {
    std::string out;
    std::size_t i = 0;
    for (; i + 3 < bytes.size(); i += 4) {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v |= static_cast<std::uint32_t>(Byte(bytes, i + static_cast<std::size_t>(k)))
                 << (bigEndian ? 8 * (3 - k) : 8 * k);
        Append(out, (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) ? Replacement : v);
    }
    // One to three leftover bytes become a single U+FFFD.
    if (i < bytes.size())
        Append(out, Replacement);
    return out;
}

} // namespace Format::Utf8
