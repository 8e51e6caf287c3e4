/*
 * Runs both halves of the browser sign-in. Authorize draws a random state and a verifier, then
 * stores the verifier and the request (as JSON) under keys built from that state. IsPending looks
 * at the stored request without changing it, while Verify consumes it: it reads both entries,
 * checks them and builds the token request. The expiry travels through the store as ISO text, so
 * ToIso and FromIso have to keep agreeing on the form. Authorize and Verify find the same entries
 * only while KVStorePrefix stays the same.
 */
#include "src/Integration/Oidc/PkceClient.h"

#include "src/Corvik/Storage/KVStoreService.h"
#include "src/Translation/LanguageManager.h"
#include "src/Util/Base64UrlUtils.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cstdio>
#include <stdexcept>

namespace Integration::Oidc {

namespace {

// "yyyy-MM-ddTHH:mm:ss+00:00".
std::string ToIso(std::chrono::sys_seconds t) {
    // floor rounds towards the earlier day, so the time of day stays non-negative even for moments
    // before 1970.
    const auto day = std::chrono::floor<std::chrono::days>(t);
    const std::chrono::year_month_day ymd{day};
    const std::chrono::hh_mm_ss time{t - day};
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}+00:00", int(ymd.year()), unsigned(ymd.month()),
                       unsigned(ymd.day()), time.hours().count(), time.minutes().count(), time.seconds().count());
}

// The same form with any offset ("+hh:mm", "-hh:mm" or "Z"), fractions of a second dropped.
std::optional<std::chrono::sys_seconds> FromIso(const std::string& text) {
    int y, mo, d, h, mi, s;
    int consumed = 0;
    // %n records how many characters were read and is not counted in the result, so a full match
    // is 6. For "2025-04-01T20:15:30.25+08:00" consumed is 19 and rest starts at ".25+08:00".
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &consumed) != 6)
        return std::nullopt;
    std::string_view rest = std::string_view(text).substr(static_cast<std::size_t>(consumed));
    if (!rest.empty() && rest.front() == '.') {
        rest.remove_prefix(1);
        while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9')
            rest.remove_prefix(1);
    }
    int offsetMinutes = 0;
    // "Z" keeps the offset at 0. A text with no offset at all falls through to the refusal, since
    // its moment would be ambiguous.
    if (rest == "Z") {
    } else if (rest.size() == 6 && (rest[0] == '+' || rest[0] == '-') && rest[3] == ':') {
        int oh = 0, om = 0;
        if (std::sscanf(std::string(rest.substr(1)).c_str(), "%2d:%2d", &oh, &om) != 2)
            return std::nullopt;
        // "+08:00" gives 480, which is subtracted below, so 20:15:30 becomes 12:15:30 UTC.
        // "-05:30" gives -330 and so moves the time later.
        offsetMinutes = (rest[0] == '-' ? -1 : 1) * (oh * 60 + om);
    } else {
        return std::nullopt;
    }
    const std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(mo)),
                                          std::chrono::day(static_cast<unsigned>(d))};
    // ok() rejects days the month lacks, such as 30 February. Second 60 is let through for leap
    // seconds and rolls into the next minute in the sum.
    if (!ymd.ok() || h > 23 || mi > 59 || s > 60)
        return std::nullopt;
    return std::chrono::sys_days(ymd) + std::chrono::hours(h) + std::chrono::minutes(mi) + std::chrono::seconds(s) -
           std::chrono::minutes(offsetMinutes);
}

[[noreturn]] void Fail(const char* key) {
    throw std::invalid_argument(Translation::Lang::Get(key) + " (Parameter 'state')");
}

} // namespace

// The set must hold 1 to 256 characters. With the 65 of StateCharacters limit is 195: byte 194
// picks index 64, the last one, and bytes 195 to 255 are dropped because they would favour the
// first characters.
std::string OAuthUtils::RandomFrom(std::string_view characters, std::size_t length) {
    std::string out;
    out.reserve(length);
    // Rejection sampling keeps every character equally likely.
    const unsigned limit = 256 - 256 % characters.size();
    // Dropped bytes can leave a buffer short, so new ones are drawn until the length is reached.
    // Length 0 returns an empty text without drawing.
    while (out.size() < length) {
        unsigned char buffer[64];
        if (RAND_bytes(buffer, sizeof buffer) != 1)
            throw std::runtime_error("The system's random generator failed.");
        for (const unsigned char b : buffer)
            if (b < limit && out.size() < length)
                out += characters[b % characters.size()];
    }
    return out;
}

// StateCharacters has no '~', the separator Authorize puts after the prefix, so the last '~' of a
// state marks where its random part begins.
std::string OAuthUtils::GenerateState(std::size_t length) { return RandomFrom(StateCharacters, length); }
std::string OAuthUtils::GenerateNonce(std::size_t length) { return RandomFrom(VerifierCharacters, length); }

// CodeChallenge is computed from the finished CodeVerifier member. This relies on CodeVerifier
// being declared first in the struct, because members are initialised in declaration order.
VerifierAndChallenge::VerifierAndChallenge(std::size_t size)
    : CodeVerifier(GenerateCodeVerifier(size)), CodeChallenge(ChallengeOf(CodeVerifier)) {}

std::string VerifierAndChallenge::GenerateCodeVerifier(std::size_t size) {
    if (size < 43 || size > 128)
        throw std::out_of_range("Code verifier size must be between 43 and 128 bytes. (Parameter 'codeVerifierSize')");
    return OAuthUtils::RandomFrom(OAuthUtils::VerifierCharacters, size);
}

std::string VerifierAndChallenge::ChallengeOf(std::string_view verifier) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    // The hash covers the verifier's characters as they are sent later, not decoded bytes. The 32
    // byte digest becomes 43 characters of Base64url.
    SHA256(reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size(), digest);
    return Util::Base64UrlUtils::Encode(std::span<const std::uint8_t>(digest, sizeof digest));
}

std::string OAuthAuthorizeRequest::GenerateUrl() const {
    std::string url = AuthorizeEndpoint;
    // An endpoint that already carries a query is extended with '&', so "/authorize?x=1" keeps its
    // own parameter.
    url += url.find('?') == std::string::npos ? '?' : '&';
    const std::pair<const char*, const std::string*> parameters[] = {
        {"client_id", &ClientID},         {"redirect_uri", &RedirectUri},
        {"response_type", &ResponseType}, {"scope", &Scope},
        {"code_challenge", &CodeChallenge}, {"code_challenge_method", &CodeChallengeMethod},
        {"state", &State}};
    bool first = true;
    for (const auto& [name, value] : parameters) {
        if (!first)
            url += '&';
        first = false;
        url += name;
        url += '=';
        // Values need the encoding because Scope, for one, is joined with spaces. An empty value
        // is still sent, as "scope=".
        url += Rpc::RestClient::FormUrlEncode(*value);
    }
    return url;
}

std::string OAuthAuthorizeRequest::ToJson() const {
    nlohmann::ordered_json j;
    j["authorize_endpoint"] = AuthorizeEndpoint;
    j["client_id"] = ClientID;
    j["redirect_uri"] = RedirectUri;
    j["response_type"] = ResponseType;
    j["scope"] = Scope;
    j["code_challenge"] = CodeChallenge;
    j["code_challenge_method"] = CodeChallengeMethod;
    j["state"] = State;
    j["expires"] = ToIso(Expires);
    return j.dump();
}

OAuthAuthorizeRequest OAuthAuthorizeRequest::FromJson(const std::string& json) {
    // With exceptions off, malformed text gives a discarded value, which is not an object, so it
    // meets the same exception as valid JSON of another kind.
    const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object())
        throw std::invalid_argument("Invalid JSON format for OAuthAuthorizeRequest (Parameter 'json')");
    OAuthAuthorizeRequest r;
    // A field JsonText finds nothing for keeps its default, for example "S256" for the challenge
    // method.
    auto take = [&](const char* name, std::string& field) {
        if (auto v = JsonText(j, name))
            field = *v;
    };
    take("authorize_endpoint", r.AuthorizeEndpoint);
    take("client_id", r.ClientID);
    take("redirect_uri", r.RedirectUri);
    take("response_type", r.ResponseType);
    take("scope", r.Scope);
    take("code_challenge", r.CodeChallenge);
    take("code_challenge_method", r.CodeChallengeMethod);
    take("state", r.State);
    // A missing or unreadable expiry leaves Expires at the epoch, so such a request counts as
    // expired rather than as unlimited.
    if (auto expires = JsonText(j, "expires"))
        if (auto t = FromIso(*expires))
            r.Expires = *t;
    return r;
}

PkceClient::PkceClient(std::shared_ptr<const OpenIDServerConfiguration> server,
                       std::shared_ptr<const OAuthClientConfiguration> client, Corvik::Storage::KVStoreService& store)
    : server_(std::move(server)), client_(std::move(client)), store_(store) {}

std::string PkceClient::Key(const std::string& state, const char* entry) const {
    return client_->KVStorePrefix + "/authorize/" + state + "/" + entry;
}

OAuthAuthorizeRequest PkceClient::Authorize(const std::string& statePrefix) {
    const std::string random = OAuthUtils::GenerateState(32);
    const std::string state = statePrefix.empty() ? random : statePrefix + "~" + random;
    const VerifierAndChallenge pair(96);
    OAuthAuthorizeRequest request;
    // Expires holds whole seconds, so the current time is rounded down and the lifetime can be up
    // to a second short of 5 minutes.
    request.Expires = std::chrono::floor<std::chrono::seconds>(Now()) + std::chrono::minutes(5);
    // Checked before anything is stored, so a failure here leaves no entries behind.
    if (!server_ || !server_->AuthorizationEndpoint)
        throw std::logic_error(OidcErrors::NotInitialized);
    request.AuthorizeEndpoint = *server_->AuthorizationEndpoint;
    request.ClientID = client_->ClientID;
    request.RedirectUri = client_->RedirectUri;
    request.Scope = fmt::format("{}", fmt::join(client_->Scopes, " "));
    request.CodeChallenge = pair.CodeChallenge;
    request.State = state;
    // The verifier goes in first: IsPending looks only at the request entry, so a state it reports
    // as pending already has its verifier stored. The verifier is not part of the returned
    // request.
    store_.SetString(Key(state, "code_verifier"), pair.CodeVerifier);
    store_.SetString(Key(state, "request_key"), request.ToJson());
    return request;
}

bool PkceClient::IsPending(const std::string& state) const {
    const auto text = store_.GetString(Key(state, "request_key"));
    if (!text)
        return false;
    // A damaged entry counts as not pending. The store read above lies outside the try, so its
    // exceptions reach the caller.
    try {
        return OAuthAuthorizeRequest::FromJson(*text).Expires >= Now();
    } catch (const std::exception&) {
        return false;
    }
}

ExchangeAccessTokenRequest PkceClient::Verify(const std::string& state, const std::string& code) {
    const std::string verifierKey = Key(state, "code_verifier");
    const std::string requestKey = Key(state, "request_key");
    // The destructor runs on the return and on every throw below, which makes a state usable once,
    // even after a failed check. It must use the non-throwing delete, since an exception leaving a
    // destructor ends the program. The keys it refers to are declared earlier and so outlive it.
    struct Cleanup {
        Corvik::Storage::KVStoreService& store;
        const std::string& request;
        const std::string& verifier;
        ~Cleanup() {
            store.DeleteNoExcept(request);
            store.DeleteNoExcept(verifier);
        }
    } cleanup{store_, requestKey, verifierKey};

    const auto text = store_.GetString(requestKey);
    if (!text)
        Fail("error.oauth.invalid_state");
    const OAuthAuthorizeRequest request = OAuthAuthorizeRequest::FromJson(*text);
    if (request.ClientID != client_->ClientID)
        Fail("error.oauth.invalid_client_id");
    // Strictly less, to match the >= in IsPending: a request that expires exactly now is still
    // accepted by both.
    if (request.Expires < Now())
        Fail("error.oauth.authorization_request_expired");
    const auto verifier = store_.GetString(verifierKey);
    if (!verifier)
        Fail("error.oauth.code_verifier_not_found");
    if (!server_ || !server_->TokenEndpoint)
        throw std::logic_error(OidcErrors::NotInitialized);
    ExchangeAccessTokenRequest exchange;
    exchange.TokenEndpoint = *server_->TokenEndpoint;
    exchange.GrantType = AuthorizationCodeGrant;
    exchange.ClientID = request.ClientID;
    // Taken from the stored request and not from the current configuration, because the token
    // endpoint expects the same redirect URI the authorisation used.
    exchange.RedirectUri = request.RedirectUri;
    exchange.ClientSecret = client_->ClientSecret;
    exchange.Code = code;
    exchange.CodeVerifier = *verifier;
    return exchange;
}

} // namespace Integration::Oidc
