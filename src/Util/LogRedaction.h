// Util::LogRedaction: removes sign-in codes, states, tokens, cookies and passwords from texts
// before they are logged.
//
// Use it on every URL, request, response or message that comes from outside or can carry
// credentials (deep links, web-view messages, HTTP requests and errors, exception texts of the
// sign-in) before handing it to the log. What it replaces with "[REDACTED]":
//   - the value of a sensitive name in name=value pairs: URL queries and fragments, form bodies
//     and cookie strings ("code=abc&state=xyz" → "code=[REDACTED]&state=[REDACTED]");
//   - the string or scalar value of a sensitive member in JSON ("\"access_token\": \"…\"");
//   - everything after "Authorization:", "Cookie:" and "Set-Cookie:" headers up to the line end,
//     and the credential after "Bearer " or "Basic ";
//   - the user information of a URL ("https://user:secret@host" → "https://[REDACTED]@host").
// Sensitive names, compared without regard to case: code, state, token, ticket, password,
// passwd, secret, cookie, session, sid, signature, sig, auth, authorization, credential,
// assertion, otp, apikey, api_key, and every name that contains "token", "secret", "password",
// "cookie", "session", "sessid", "credential" or "signature" (id_token, refresh_token, client_secret,
// x-session-id...); also code_verifier and device_code. Everything else is kept as it is, so the redacted text
// still tells what happened. Any thread; no shared state.
#pragma once

#include <string>
#include <string_view>

namespace Util {

struct LogRedaction {
    // The replacement written in place of each removed value.
    static constexpr std::string_view Marker = "[REDACTED]";

    // text with every credential described above replaced by Marker.
    static std::string Redact(std::string_view text);
    // Whether a parameter, member or header name counts as sensitive.
    static bool IsSensitiveName(std::string_view name);
};

} // namespace Util
