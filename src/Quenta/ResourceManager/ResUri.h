// The resource URI form: scheme ":" ["//" authority] path ["?" query] ["#" fragment].
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Quenta {

struct ResUri {
    // Lower-cased.
    std::string Scheme;
    std::string Authority;
    // As written (percent-escapes kept).
    std::string Path;

    // Parses an absolute URI; nothing for a text that is not one (no scheme, a scheme with other
    // characters than letters, digits, '+', '-' and '.', control characters, a bad escape).
    static std::optional<ResUri> Parse(std::string_view text);
    // The content-loader location: the path without leading '/', percent-decoded.
    std::string Location() const;
};

} // namespace Quenta
