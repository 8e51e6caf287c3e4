// Credentials removed from log texts; everything else kept.
#include "src/Util/LogRedaction.h"

#include <gtest/gtest.h>

namespace {

using Util::LogRedaction;

TEST(LogRedaction, RemovesCredentialsFromUrlsBodiesHeadersAndJson) {
    const struct {
        const char* text;
        const char* redacted;
    } cases[] = {
        {"https://orvane.example/settings/login/"
         "callback?type=OIDCPKCEAuthorizationCallback&code=abc123&state=xyz",
         "https://orvane.example/settings/login/"
         "callback?type=OIDCPKCEAuthorizationCallback&code=[REDACTED]&state=[REDACTED]"},
        {"orvane://callback#access_token=t0k&token_type=bearer&expires_in=3600",
         "orvane://callback#access_token=[REDACTED]&token_type=[REDACTED]&expires_in=3600"},
        {"grant_type=authorization_code&code_verifier=v3r&client_id=game",
         "grant_type=authorization_code&code_verifier=[REDACTED]&client_id=game"},
        {"grant_type=device_code&device_code=Gmr4&client_id=game",
         "grant_type=device_code&device_code=[REDACTED]&client_id=game"},
        {"Cookie: sid=1; theme=dark\nAccept: */*", "Cookie: [REDACTED]\nAccept: */*"},
        {"set-cookie: session=abc; Path=/", "set-cookie: [REDACTED]"},
        {"Authorization: Bearer eyJhbGciOi.x.y", "Authorization: [REDACTED]"},
        {"request failed with Bearer eyJ.abc.def attached", "request failed with Bearer [REDACTED] attached"},
        {R"({"access_token": "abc", "expires_in": 3600, "refresh_token":"r\"q", "user": "ann"})",
         R"({"access_token": "[REDACTED]", "expires_in": 3600, "refresh_token":"[REDACTED]", "user": "ann"})"},
        {R"({"state": 12345, "ok": true})", R"({"state": [REDACTED], "ok": true})"},
        {"https://ann:hunter2@orvane.example/x", "https://[REDACTED]@orvane.example/x"},
        {"https://orvane.example/scores/abc?q=rain&level=3",
         "https://orvane.example/scores/abc?q=rain&level=3"},
        {"x-session-id=42 errorcode=7 decode=1", "x-session-id=[REDACTED] errorcode=7 decode=1"},
        {"CODE=1&State=2", "CODE=[REDACTED]&State=[REDACTED]"},
        // A service error that echoes what it was sent.
        {R"(Code: InvalidGrant, refresh_token=r3fr code_verifier=v3r {"device_code":"d"})",
         R"(Code: InvalidGrant, refresh_token=[REDACTED] code_verifier=[REDACTED] {"device_code":"[REDACTED]"})"},
        {"code= &state=", "code= &state="},
        {"", ""},
        // Names written with percent-escapes are what the query parser decodes them to.
        {"orvane://h/settings/login/callback?%63ode=abc&%73tate=xyz&lev%65l=3",
         "orvane://h/settings/login/callback?%63ode=[REDACTED]&%73tate=[REDACTED]&lev%65l=3"},
        {"?%2563ode=twice&access%5Ftoken=t&a+b=c", "?%2563ode=[REDACTED]&access%5Ftoken=[REDACTED]&a+b=c"},
        {"no secrets here {braces} = fine", "no secrets here {braces} = fine"},
        // A kept value does not hide the pairs written after it.
        {"http://host.ex=ample/?code=1", "http://host.ex=ample/?code=[REDACTED]"},
        {"https://h/=a+b/callback?%63ode=abc&x=1", "https://h/=a+b/callback?%63ode=[REDACTED]&x=1"},
        {"next=/login?state=s1", "next=/login?state=[REDACTED]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogRedaction::Redact(c.text), c.redacted) << c.text;
}

TEST(LogRedaction, NamesSensitiveParametersWithoutRegardToCase) {
    for (const char* name : {"code", "STATE", "id_token", "client_secret", "Password", "cookie", "PHPSESSID",
                             "x-signature", "api_key", "%63ode", "%43ODE", "refresh%5ftoken", "pass%77ord"})
        EXPECT_TRUE(LogRedaction::IsSensitiveName(name)) << name;
    for (const char* name : {"type", "level", "q", "errorCode", "codec", "statement", "id", "%63odec", "%zz", "100%"})
        EXPECT_FALSE(LogRedaction::IsSensitiveName(name)) << name;
}

} // namespace
