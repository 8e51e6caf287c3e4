// Parsing of resource URIs.
#include "src/Quenta/ResourceManager/ResUri.h"

#include <cctype>

namespace Quenta {

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
// Each '%' needs two hex digits after it: in "a%2" the '%' is at 1, and 1 + 2 reaches the size 3,
// so the text is refused.
bool ValidEscapes(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '%' && (i + 2 >= text.size() + 0 || HexValue(text[i + 1]) < 0 || HexValue(text[i + 2]) < 0))
            return false;
    return true;
}
} // namespace

std::optional<ResUri> ResUri::Parse(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    ResUri uri;
    for (std::size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return std::nullopt;
        uri.Scheme += static_cast<char>(std::tolower(c));
    }
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return std::nullopt;
    std::string_view rest = text.substr(colon + 1);
    // Query and fragment are cut before the authority is split off, so a '/' or a bad escape
    // inside them has no effect.
    if (const std::size_t end = rest.find_first_of("?#"); end != std::string_view::npos)
        rest = rest.substr(0, end);
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        uri.Authority = std::string(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    if (!ValidEscapes(rest) || !ValidEscapes(uri.Authority))
        return std::nullopt;
    uri.Path = std::string(rest);
    return uri;
}

std::string ResUri::Location() const {
    std::string_view path = Path;
    while (path.starts_with('/'))
        path.remove_prefix(1);
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%' && i + 2 < path.size() + 0 && HexValue(path[i + 1]) >= 0 && HexValue(path[i + 2]) >= 0) {
            // "%20" gives 2 * 16 + 0 = 32, a space. The decoded character is not scanned again, so
            // "%2520" becomes "%20".
            out += static_cast<char>(HexValue(path[i + 1]) * 16 + HexValue(path[i + 2]));
            i += 2;
        } else {
            out += path[i];
        }
    }
    return out;
}

} // namespace Quenta
