// Redaction of what the HTTP client logs.
#include "src/Rpc/Redaction.h"

#include "src/Rpc/HttpMessage.h"
#include "src/Util/LogRedaction.h"

#include <algorithm>
#include <cctype>

namespace Rpc {

// Filters what goes into the log. Url and Text pass through the same general redaction, while
// Header decides by the field's name and returns either the marker or the value unchanged.
std::string Redaction::Url(std::string_view url) { return Util::LogRedaction::Redact(url); }

std::string Redaction::Header(std::string_view name, std::string_view value) {
    for (const char* secret : {"Authorization", "Proxy-Authorization", "Cookie", "Set-Cookie"}) {
        if (HttpHeaders::NameEquals(name, secret)) {
            return std::string(Util::LogRedaction::Marker);
        }
    }
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Matches anywhere in the lower-cased name, so "X-Api-Key" is hidden because of "key".
    // Harmless names that contain one of these parts are hidden as well.
    for (const char* part : {"token", "secret", "key", "signature"}) {
        if (lower.find(part) != std::string::npos) {
            return std::string(Util::LogRedaction::Marker);
        }
    }
    if (Util::LogRedaction::IsSensitiveName(name)) {
        return std::string(Util::LogRedaction::Marker);
    }
    return std::string(value);
}

std::string Redaction::Text(std::string_view text) { return Util::LogRedaction::Redact(text); }

} // namespace Rpc
