// Trimming Unicode white space from UTF-8 text.
#include "src/Common/Util/WhiteSpace.h"

#include <cstddef>

namespace Common::Util {

namespace {

// Decodes the character starting at text[i]; returns its length, 0 when malformed.
std::size_t DecodeAt(std::string_view text, std::size_t i, char32_t& out) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The high bits of the lead byte give the length; a continuation byte (0x80..0xBF) in lead
    // position matches no case and gives 0.
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    // A character cut off by the end of the text is refused here, before the loop below could read
    // past the view.
    if (length == 0 || i + length > text.size())
        return 0;
    // The mask keeps the lead's payload bits: for U+3000 (E3 80 80) it is 0x7F >> 3 = 0x0F,
    // leaving 3, and two shifts by 6 make 0x3000.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b & 0x3F);
    }
    out = c;
    return length;
}

} // namespace

bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::string_view TrimWhiteSpace(std::string_view text) {
    std::size_t begin = 0;
    char32_t c = 0;
    while (begin < text.size()) {
        const std::size_t length = DecodeAt(text, begin, c);
        if (length == 0 || !IsWhiteSpace(c))
            break;
        begin += length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        // Step back to the lead byte of the last character (at most three continuation bytes).
        std::size_t start = end - 1;
        while (start > begin && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        const std::size_t length = DecodeAt(text, start, c);
        // The decoded length must reach exactly to end: in 20 80 the space decodes as one byte but
        // two were stepped over, so the stray 80 stops the trimming.
        if (length != end - start || !IsWhiteSpace(c))
            break;
        end = start;
    }
    // For all-white text begin has reached the end, so this is an empty view; the result points
    // into the caller's bytes.
    return text.substr(begin, end - begin);
}

bool IsEmptyOrWhiteSpace(std::string_view text) {
    return TrimWhiteSpace(text).empty();
}

} // namespace Common::Util
