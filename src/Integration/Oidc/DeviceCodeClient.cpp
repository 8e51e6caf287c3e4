#include "src/Integration/Oidc/DeviceCodeClient.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace Integration::Oidc {

DeviceAuthorizationResponse DeviceAuthorizationResponse::FromJson(const nlohmann::json& j) {
    DeviceAuthorizationResponse r;
    r.DeviceCode = JsonText(j, "device_code").value_or("");
    r.UserCode = JsonText(j, "user_code").value_or("");
    r.VerificationUri = JsonText(j, "verification_uri").value_or("");
    r.VerificationUriComplete = JsonText(j, "verification_uri_complete");
    auto integer = [&](const char* name) -> std::optional<std::int32_t> {
        const auto& v = JsonMember(j, name);
        if (v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX)
            return static_cast<std::int32_t>(v.get<std::int64_t>());
        return std::nullopt;
    };
    r.ExpiresIn = integer("expires_in").value_or(0);
    r.Interval = integer("Interval");
    return r;
}

Rpc::RestRequest DeviceAuthorizationRequest::BuildRequest() const {
    Rpc::RestRequest request(DeviceAuthorizationEndpoint, "POST");
    request.AddFormBody({{"scope", Scope}, {"client_id", ClientID}});
    return request;
}

Engine::Task<DeviceAuthorizationResponse> DeviceAuthorizationRequest::Get() const {
    const nlohmann::json body = co_await SendForJson(BuildRequest());
    if (!body.is_object())
        throw std::runtime_error(OidcErrors::NotReadable);
    co_return DeviceAuthorizationResponse::FromJson(body);
}

DeviceCodeClient::DeviceCodeClient(std::shared_ptr<const OpenIDServerConfiguration> server,
                                   std::shared_ptr<const OAuthClientConfiguration> client)
    : server_(std::move(server)), client_(std::move(client)) {}

Engine::Task<DeviceAuthorizationResponse> DeviceCodeClient::Authorize(const std::string&) {
    if (!server_ || !server_->DeviceAuthorizationEndpoint)
        throw std::logic_error(OidcErrors::NotInitialized);
    const DeviceAuthorizationRequest request{*server_->DeviceAuthorizationEndpoint,
                                             fmt::format("{}", fmt::join(client_->Scopes, " ")), client_->ClientID};
    co_return co_await request.Get();
}

ExchangeAccessTokenRequest DeviceCodeClient::PollRequest(const std::string& deviceCode) const {
    if (!server_ || !server_->TokenEndpoint)
        throw std::logic_error(OidcErrors::NotInitialized);
    ExchangeAccessTokenRequest request;
    request.TokenEndpoint = *server_->TokenEndpoint;
    request.GrantType = DeviceCodeGrant;
    request.ClientID = client_->ClientID;
    request.ClientSecret = client_->ClientSecret;
    request.DeviceCode = deviceCode;
    return request;
}

Engine::Task<Token> DeviceCodeClient::PollToken(const std::string& deviceCode) {
    const ExchangeAccessTokenRequest request = PollRequest(deviceCode);
    co_return co_await request.ExchangeAccessToken();
}

} // namespace Integration::Oidc
