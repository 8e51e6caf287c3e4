// AVG::StoryText: the text rules of story scripts — Unicode white space, trimming, splitting, the
// numbers of the culture "en", and the refusal of unsafe resource paths built from script values.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace AVG::StoryText {

// A malformed number or integer argument.
class NumberFormatException : public std::runtime_error {
public:
    explicit NumberFormatException(std::string_view text);
};

// Every Unicode white-space code point (space, tab, line breaks, no-break spaces, U+3000 …).
bool IsWhiteSpace(std::uint32_t cp);
std::string_view TrimStart(std::string_view text);
std::string_view TrimEnd(std::string_view text);
std::string_view Trim(std::string_view text);
bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);
// Every piece between separators, empty ones included ("a||b" gives three).
std::vector<std::string> Split(std::string_view text, char separator);

// A 32-bit float in the culture "en": optional sign, "." as the decimal point, an exponent, ","
// as a group separator in the integral part, surrounding white space. Throws NumberFormatException.
float ParseNumber(std::string_view text);
// A 32-bit signed integer: optional sign, digits, surrounding white space.
std::int32_t ParseInteger(std::string_view text);
// A signed 64-bit integer in the same form; false when it does not read.
bool TryParseInt64(std::string_view text, std::int64_t& value);

// True when value may be joined to a resource folder: not empty, no "..", no absolute path, no
// NUL or other control character, no back slash, no scheme prefix ("x:").
bool IsSafeResourceName(std::string_view value);
// Throws std::invalid_argument naming what when value is not a safe resource name.
void RequireSafeResourceName(std::string_view value, std::string_view what);

} // namespace AVG::StoryText
