// The OAuth 2.0 and OpenID Connect models of the cloud sign-in: the client and issuer
// configurations, tokens and their claims, error bodies, user info, keys, and the token-endpoint
// request with its three grants.
#pragma once

#include "engine/tasks/Task.h"
#include "src/Rpc/RestClient.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Integration::Oidc {

// Unix seconds, shown with the offset "+00:00".
using DateTimeOffset = std::chrono::sys_seconds;

struct OAuthClientConfiguration {
    std::string ServerEndpoint;
    std::string ClientID;
    // Empty for the public native client (PKCE); otherwise sent by HTTP Basic authentication only.
    std::string ClientSecret;
    std::string RedirectUri;
    std::vector<std::string> Scopes;
    std::string KVStorePrefix;
};

struct OpenIDServerConfiguration {
    std::optional<std::string> Issuer, AuthorizationEndpoint, TokenEndpoint, UserinfoEndpoint,
        DeviceAuthorizationEndpoint, JwksUri;
    static OpenIDServerConfiguration FromJson(const nlohmann::json& json);
};

struct Token {
    std::string TokenType;
    std::int32_t ExpiresIn = 0;
    std::string AccessToken;
    std::string Scope;
    std::string RefreshToken;

    static Token FromJson(const nlohmann::json& json);
    nlohmann::ordered_json ToJson() const;
    // The access token's payload (its signature is not checked). Throws std::invalid_argument
    // "Steps must be 3 elements" / "invalid jwt claims".
    nlohmann::json GetClaims() const;
    // The "exp" claim. Throws std::invalid_argument "invalid jwt claims" without it.
    DateTimeOffset GetExpiration() const;
};

struct ErrorResponse {
    std::string Error;
    std::optional<std::string> ErrorDescription;
    static ErrorResponse FromJson(const nlohmann::json& json);
};

class ErrorResponseException : public std::runtime_error {
public:
    explicit ErrorResponseException(ErrorResponse error)
        : std::runtime_error(MakeMessage(error)), error_(std::move(error)) {}
    const ErrorResponse& BaseResponseException() const { return error_; }
    // The code, or "code: description" when there is a description.
    static std::string MakeMessage(const ErrorResponse& error);

private:
    ErrorResponse error_;
};

struct UserInfo {
    std::optional<std::string> Sub, Name, Zoneinfo, PreferredUsername, Email;
    nlohmann::json Locale; // as it came
    static UserInfo FromJson(const nlohmann::json& json);
};

struct Jwk {
    std::optional<std::string> Use, Kty, Kid, Alg, N, E, Crv, X;
};
struct Jwks {
    std::vector<Jwk> Keys;
    static Jwks FromJson(const nlohmann::json& json);
};

inline constexpr const char* AuthorizationCodeGrant = "authorization_code";
inline constexpr const char* RefreshTokenGrant = "refresh_token";
inline constexpr const char* DeviceCodeGrant = "urn:ietf:params:oauth:grant-type:device_code";

// One token-endpoint call.
struct ExchangeAccessTokenRequest {
    std::string TokenEndpoint, GrantType, ClientID, ClientSecret;
    std::optional<std::string> RedirectUri, Code, CodeVerifier, RefreshToken, DeviceCode;

    // The form and headers of the call: "grant_type", then the client — "client_id" for the
    // public client, or HTTP Basic authentication alone when a secret is configured (one method
    // per request) — then the grant's own fields. Throws std::invalid_argument "Invalid grant
    // type." for another grant.
    Rpc::RestRequest BuildRequest() const;
    Engine::Task<Token> ExchangeAccessToken() const;

    // The request's JSON text (secrets included: for the secret store only, never for a log).
    std::string ToJson() const;
    // Throws std::invalid_argument "Invalid JSON format for ExchangeAccessTokenRequest".
    static ExchangeAccessTokenRequest FromJson(const std::string& json);
};

// The shared failure texts of the requests here.
struct OidcErrors {
    static constexpr const char* Failed = "Failed to exchange access token: ";
    static constexpr const char* NoContent = "Response content is null";
    static constexpr const char* NotReadable = "Failed to deserialize token response";
    static constexpr const char* NotInitialized = "Server configuration not initialized.";
    // The error text of an unsuccessful answer.
    static std::string ResponseMessage(const Rpc::HttpResponse& response);
};

// A member by exact name, else by name without regard to case; null when absent.
const nlohmann::json& JsonMember(const nlohmann::json& object, std::string_view name);
std::optional<std::string> JsonText(const nlohmann::json& object, std::string_view name);

// GET (or the given request) through the shared HTTP client, with the shared failure texts;
// returns the parsed body.
Engine::Task<nlohmann::json> SendForJson(Rpc::RestRequest request);

} // namespace Integration::Oidc
