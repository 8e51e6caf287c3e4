// Rpc::Redaction: secrets (tokens, cookies, sign-in codes) removed from text before it is logged.
#pragma once

#include <string>
#include <string_view>

namespace Rpc {

struct Redaction {
    // The URL with the values of secret query parameters (token, code, password, secret,
    // verifier, session, key, signature and their compounds such as access_token or
    // device_code) replaced by "[redacted]", and any user:password part removed.
    static std::string Url(std::string_view url);
    // A header value as it may be logged: "[redacted]" for Authorization, Proxy-Authorization,
    // Cookie, Set-Cookie and headers whose name holds "token", "secret", "key" or "signature".
    static std::string Header(std::string_view name, std::string_view value);
    // Free text (an error message) with URLs in it redacted and bearer tokens hidden.
    static std::string Text(std::string_view text);
    // True for the name of a parameter whose value is a secret.
    static bool IsSecretName(std::string_view name);
};

} // namespace Rpc
