// Integration::Oidc::DeviceCodeClient: the device-code sign-in (RFC 8628): the device authorisation
// request, then one token poll per call; the caller polls at the interval the issuer asks for.
#pragma once

#include "src/Integration/Oidc/OidcModels.h"

#include <memory>
#include <optional>
#include <string>

namespace Integration::Oidc {

struct DeviceAuthorizationResponse {
    std::string DeviceCode, UserCode, VerificationUri;
    std::optional<std::string> VerificationUriComplete;
    std::int32_t ExpiresIn = 0;
    std::optional<std::int32_t> Interval;
    static DeviceAuthorizationResponse FromJson(const nlohmann::json& json);
};

struct DeviceAuthorizationRequest {
    std::string DeviceAuthorizationEndpoint, Scope, ClientID;
    // POST of the form "scope", "client_id" (RFC 8628 section 3.1).
    Rpc::RestRequest BuildRequest() const;
    Engine::Task<DeviceAuthorizationResponse> Get() const;
};

class DeviceCodeClient {
public:
    DeviceCodeClient(std::shared_ptr<const OpenIDServerConfiguration> server,
                     std::shared_ptr<const OAuthClientConfiguration> client);
    // statePrefix is not sent: the device grant has no state.
    Engine::Task<DeviceAuthorizationResponse> Authorize(const std::string& statePrefix);
    // One token request; an unapproved code fails with ErrorResponseException
    // ("authorization_pending", "slow_down", "access_denied", "expired_token").
    Engine::Task<Token> PollToken(const std::string& deviceCode);
    ExchangeAccessTokenRequest PollRequest(const std::string& deviceCode) const;

private:
    std::shared_ptr<const OpenIDServerConfiguration> server_;
    std::shared_ptr<const OAuthClientConfiguration> client_;
};

} // namespace Integration::Oidc
