// Integration::Oidc::PkceClient: the browser sign-in (authorisation code with PKCE, S256). Each
// request is kept in the secret store under its state until its one callback, which is checked
// (issued, same client, within 5 minutes, verifier present) and turned into the token request.
#pragma once

#include "src/Integration/Oidc/OidcModels.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace Corvik::Storage {
class KVStoreService;
}

namespace Integration::Oidc {

struct OAuthUtils {
    static constexpr std::string_view StateCharacters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._";
    static constexpr std::string_view VerifierCharacters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
    // length characters drawn uniformly from the set with the system's CSPRNG.
    static std::string GenerateState(std::size_t length);
    static std::string GenerateNonce(std::size_t length);
    static std::string RandomFrom(std::string_view characters, std::size_t length);
};

struct VerifierAndChallenge {
    // Throws std::out_of_range "Code verifier size must be between 43 and 128 bytes." outside 43..128.
    explicit VerifierAndChallenge(std::size_t codeVerifierSize);
    static VerifierAndChallenge Create(std::size_t codeVerifierSize) { return VerifierAndChallenge(codeVerifierSize); }
    static std::string GenerateCodeVerifier(std::size_t codeVerifierSize);
    // Base64url (no padding) of SHA-256 of the verifier.
    static std::string ChallengeOf(std::string_view verifier);

    std::string CodeVerifier;
    std::string CodeChallenge;
};

struct OAuthAuthorizeRequest {
    std::string AuthorizeEndpoint, ClientID, RedirectUri;
    std::string ResponseType = "code";
    std::string Scope, CodeChallenge;
    std::string CodeChallengeMethod = "S256";
    std::string State;
    // When the request is made plus 5 minutes.
    std::chrono::sys_seconds Expires{};

    // The authorisation address: client_id, redirect_uri, response_type, scope, code_challenge,
    // code_challenge_method, state, each URL-encoded.
    std::string GenerateUrl() const;
    std::string ToJson() const;
    // Throws std::invalid_argument "Invalid JSON format for OAuthAuthorizeRequest".
    static OAuthAuthorizeRequest FromJson(const std::string& json);
};

class PkceClient {
public:
    PkceClient(std::shared_ptr<const OpenIDServerConfiguration> server,
               std::shared_ptr<const OAuthClientConfiguration> client, Corvik::Storage::KVStoreService& store);

    // A new pending request; its verifier and request are stored under the state
    // ("{prefix}~{32 random}", or the random part alone for an empty prefix).
    OAuthAuthorizeRequest Authorize(const std::string& statePrefix);
    // The token request of a callback; both stored entries of the state are removed whatever
    // the outcome. Throws std::invalid_argument with the text of "error.oauth.invalid_state",
    // "error.oauth.invalid_client_id", "error.oauth.authorization_request_expired" or
    // "error.oauth.code_verifier_not_found".
    ExchangeAccessTokenRequest Verify(const std::string& state, const std::string& code);
    // True when state has a pending request that has not expired (the callback server asks).
    bool IsPending(const std::string& state) const;

    // The clock (tests move it).
    static inline std::function<std::chrono::system_clock::time_point()> Now = [] {
        return std::chrono::system_clock::now();
    };

private:
    std::string Key(const std::string& state, const char* entry) const;
    std::shared_ptr<const OpenIDServerConfiguration> server_;
    std::shared_ptr<const OAuthClientConfiguration> client_;
    Corvik::Storage::KVStoreService& store_;
};

} // namespace Integration::Oidc
