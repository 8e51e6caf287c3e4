// Findrel::Tokenizer::Utf16: UTF-8 text as the UTF-16 code units that token positions count.
#pragma once

#include <string>
#include <string_view>

namespace Findrel::Tokenizer {

// Conversions between the UTF-8 texts of the game and UTF-16 code units.
struct Utf16 {
    // Each byte that does not start a valid UTF-8 sequence (a stray continuation byte, a cut-off,
    // overlong or surrogate sequence, a code point above U+10FFFF) becomes one U+FFFD.
    static std::u16string FromUtf8(std::string_view text);
    // A lone surrogate becomes U+FFFD.
    static std::string ToUtf8(std::u16string_view units);
    // True for the characters .NET calls white space (the Unicode White_Space property): what
    // never makes a token of its own.
    static bool IsWhiteSpace(char32_t c);
    // True when every character of the text is white space (also for the empty text).
    static bool IsWhiteSpace(std::u16string_view units);
};

} // namespace Findrel::Tokenizer
