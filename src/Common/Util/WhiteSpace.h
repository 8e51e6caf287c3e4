// Common::Util white-space helpers over UTF-8 text, with the Unicode white-space set.
#pragma once

#include <string_view>

namespace Common::Util {

// True for the Unicode white-space characters: U+0009..U+000D, U+0020, U+0085, U+00A0, U+1680,
// U+2000..U+200A, U+2028, U+2029, U+202F, U+205F and U+3000.
bool IsWhiteSpace(char32_t c);
// text without the white space at both ends (malformed UTF-8 is never trimmed).
std::string_view TrimWhiteSpace(std::string_view text);
// True when text is empty or only white space.
bool IsEmptyOrWhiteSpace(std::string_view text);

} // namespace Common::Util
