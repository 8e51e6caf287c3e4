// Rpc::Redaction: what the HTTP client logs of URLs, headers and messages, with the secrets removed
// by the game's one redaction (Util::LogRedaction).
#pragma once

#include <string>
#include <string_view>

namespace Rpc {

struct Redaction {
    // The URL with secret query values and any user:password part replaced by the marker.
    static std::string Url(std::string_view url);
    // A header value as it may be logged: the marker for Authorization, Proxy-Authorization, Cookie,
    // Set-Cookie, a sensitive name, and names holding "token", "secret", "key" or "signature".
    static std::string Header(std::string_view name, std::string_view value);
    // Free text (an error message) with URLs, bearer tokens and secret pairs redacted.
    static std::string Text(std::string_view text);
};

} // namespace Rpc
