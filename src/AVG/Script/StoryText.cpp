// The text rules of story scripts.
#include "src/AVG/Script/StoryText.h"

#include "src/Format/Utf8.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace AVG::StoryText {

// Provides the low-level text handling for script values: trimming, splitting, number reading and
// the check on resource names. The trimming functions decode UTF-8 and return views into the
// caller's text, so that text must outlive the result, while Split returns strings of its own. The
// number readers share a narrower ASCII trim and accept a value only when the whole remaining text
// is consumed. Failures are reported as NumberFormatException, as false, or as
// std::invalid_argument for a refused resource name.
NumberFormatException::NumberFormatException(std::string_view text)
    : std::runtime_error(fmt::format("The input string '{}' was not in a correct format.", text)) {}

bool IsWhiteSpace(std::uint32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

std::string_view TrimStart(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t next = i;
        if (!IsWhiteSpace(Format::Utf8::NextCodePoint(text, next)))
            break;
        // Committed only after the code point proved to be white, so the cut falls before the
        // first character that is kept, never inside it.
        i = next;
    }
    return text.substr(i);
}

// Text made only of white space never moves the end, so the result is empty.
std::string_view TrimEnd(std::string_view text) {
    // Walk forward, remembering where the last non-white code point ended.
    std::size_t end = 0, i = 0;
    while (i < text.size()) {
        if (!IsWhiteSpace(Format::Utf8::NextCodePoint(text, i)))
            end = i;
    }
    return text.substr(0, end);
}

std::string_view Trim(std::string_view text) {
    return TrimEnd(TrimStart(text));
}

// substr clamps its length, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The size test has to come first: the subtraction is unsigned and would wrap for a suffix longer
// than the text.
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Gives one piece more than there are separators, so an empty text yields one empty piece and "a,"
// yields "a" and "".
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

namespace {

// Surrounding white space as numbers take it: the ASCII set only.
std::string_view TrimAscii(std::string_view text) {
    auto white = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && white(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && white(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

// Copies the accepted characters without group commas into clean and lets from_chars convert that.
// " 1,234.5e1 " becomes "1234.5e1" and reads as 12345. The scan admits only signs, digits, one
// point and an exponent, so words such as "nan" or "inf" are refused before from_chars could
// accept them.
float ParseNumber(std::string_view text) {
    const std::string_view body = TrimAscii(text);
    std::string clean;
    std::size_t i = 0;
    if (i < body.size() && (body[i] == '+' || body[i] == '-'))
        clean += body[i++];
    bool digits = false;
    // The integral part, where "," groups digits.
    while (i < body.size() && (std::isdigit(static_cast<unsigned char>(body[i])) || (body[i] == ',' && digits))) {
        if (body[i] != ',')
            clean += body[i];
        // Allows commas from here on; a leading one, as in ",5", is refused. The size of the
        // groups is not checked, so "1,23" reads as 123.
        digits = true;
        ++i;
    }
    if (i < body.size() && body[i] == '.') {
        clean += body[i++];
        while (i < body.size() && std::isdigit(static_cast<unsigned char>(body[i]))) {
            clean += body[i++];
            digits = true;
        }
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." and "-" do not.
    if (!digits)
        throw NumberFormatException(text);
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        clean += body[i++];
        if (i < body.size() && (body[i] == '+' || body[i] == '-'))
            clean += body[i++];
        bool exponentDigits = false;
        while (i < body.size() && std::isdigit(static_cast<unsigned char>(body[i]))) {
            clean += body[i++];
            exponentDigits = true;
        }
        if (!exponentDigits)
            throw NumberFormatException(text);
    }
    if (i != body.size())
        throw NumberFormatException(text);
    // from_chars takes no leading "+".
    std::string_view view = clean;
    if (!view.empty() && view.front() == '+')
        view.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(view.data(), view.data() + view.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond double: an overflow is infinite, an underflow zero, as the culture reads them.
        const bool negative = clean.front() == '-';
        const bool tiny = clean.find_first_of("eE") != std::string::npos &&
                          clean.find('-', clean.find_first_of("eE")) != std::string::npos;
        // from_chars leaves value unchanged when the result is out of range, so it is set here:
        // "1e-999" gives 0 and "-1e999" negative infinity.
        value = tiny ? 0.0 : (negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity());
    } else if (result.ec != std::errc() || result.ptr != view.data() + view.size()) {
        throw NumberFormatException(text);
    }
    return static_cast<float>(value);
}

// Takes no group commas, so "1,000" does not read. On false the content of value must not be used:
// "12x" stores 12 before the leftover "x" makes the call fail.
bool TryParseInt64(std::string_view text, std::int64_t& value) {
    std::string_view body = TrimAscii(text);
    if (!body.empty() && body.front() == '+') {
        body.remove_prefix(1);
        // Without this test "+-5" would lose its plus and read as -5.
        if (!body.empty() && body.front() == '-')
            return false;
    }
    if (body.empty())
        return false;
    const auto result = std::from_chars(body.data(), body.data() + body.size(), value);
    return result.ec == std::errc() && result.ptr == body.data() + body.size();
}

// Reads 64 bits first so that the range can be tested before narrowing: "3000000000" reads there
// but throws here.
std::int32_t ParseInteger(std::string_view text) {
    std::int64_t value = 0;
    if (!TryParseInt64(text, value) || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        throw NumberFormatException(text);
    return static_cast<std::int32_t>(value);
}

bool IsSafeResourceName(std::string_view value) {
    if (value.empty() || value.front() == '/' || value.find('\\') != std::string_view::npos)
        return false;
    // The cast matters where char is signed: bytes of non-ASCII UTF-8 characters would be negative
    // and count as control characters.
    for (const char c : value)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    if (value.find(':') != std::string_view::npos)
        return false;
    // Empty pieces are refused along with the dot names, so "a/b" passes while "a//b" and "a/" do
    // not.
    for (const auto& piece : Split(value, '/'))
        if (piece == ".." || piece == "." || piece.empty())
            return false;
    return true;
}

// std::invalid_argument is a logic_error, so a handler for std::runtime_error, the base of
// NumberFormatException, does not catch it.
void RequireSafeResourceName(std::string_view value, std::string_view what) {
    if (!IsSafeResourceName(value))
        throw std::invalid_argument(fmt::format("refused {} path '{}': only plain names below the folder are allowed",
                                                what, value));
}

} // namespace AVG::StoryText
