#include "src/Integration/Oidc/OidcClient.h"

#include "src/Storage/VexStore.h"

namespace Integration::Oidc {

namespace {
constexpr const char* NotInitialized = "OIDCClient is not initialized. Please call Init() first.";
constexpr const char* ConfigNotInitialized = "OIDCClientConfiguration is not initialized. Please call Init() first.";
} // namespace

OidcClient::OidcClient(std::string issuer, OidcClientSettings settings, Corvik::Storage::KVStoreService* store)
    : issuer_(std::move(issuer)), settings_(std::move(settings)), store_(store) {}

std::string OidcClient::TrimIssuer(std::string_view issuer) {
    while (!issuer.empty() && issuer.back() == '/')
        issuer.remove_suffix(1);
    return std::string(issuer);
}

std::string OidcClient::DiscoveryAddress(std::string_view issuer) {
    return TrimIssuer(issuer) + "/.well-known/openid-configuration";
}

Engine::Task<> OidcClient::Init() {
    auto client = std::make_shared<OAuthClientConfiguration>();
    client->ServerEndpoint = issuer_;
    client->ClientID = settings_.ClientID;
    client->ClientSecret = settings_.ClientSecret;
    client->RedirectUri = settings_.RedirectUri;
    client->Scopes = {"openid", "profile", "email", "offline_access"};
    client->KVStorePrefix = "orvane.oidc.pkce";
    clientConfig_ = client;

    const nlohmann::json document = co_await SendForJson(Rpc::RestRequest(DiscoveryAddress(issuer_)));
    auto server = std::make_shared<OpenIDServerConfiguration>(OpenIDServerConfiguration::FromJson(document));
    // OpenID Connect Discovery section 4.3: the document must name the issuer it was fetched for.
    if (!server->Issuer || TrimIssuer(*server->Issuer) != TrimIssuer(issuer_))
        throw std::runtime_error("The issuer's discovery document names another issuer.");
    serverConfig_ = server;
    Corvik::Storage::KVStoreService& store = store_ ? *store_ : Storage::VexStore::SecretStore();
    pkce_ = std::make_unique<PkceClient>(serverConfig_, clientConfig_, store);
    deviceCode_ = std::make_unique<DeviceCodeClient>(serverConfig_, clientConfig_);
    enabled_ = true;
}

PkceClient& OidcClient::GetPkceClient() const {
    if (!enabled_ || !pkce_)
        throw std::logic_error(NotInitialized);
    return *pkce_;
}

DeviceCodeClient& OidcClient::GetDeviceCodeClient() const {
    if (!enabled_ || !deviceCode_)
        throw std::logic_error(NotInitialized);
    return *deviceCode_;
}

const OAuthClientConfiguration& OidcClient::ClientConfig() const {
    if (!enabled_ || !clientConfig_)
        throw std::logic_error(ConfigNotInitialized);
    return *clientConfig_;
}

const OpenIDServerConfiguration& OidcClient::ServerConfig() const {
    if (!enabled_ || !serverConfig_)
        throw std::logic_error(ConfigNotInitialized);
    return *serverConfig_;
}

ExchangeAccessTokenRequest OidcClient::RefreshToken(const std::string& refreshToken) const {
    if (!serverConfig_ || !serverConfig_->TokenEndpoint)
        throw std::logic_error(OidcErrors::NotInitialized);
    if (!clientConfig_)
        throw std::logic_error("Client configuration not initialized.");
    ExchangeAccessTokenRequest request;
    request.TokenEndpoint = *serverConfig_->TokenEndpoint;
    request.GrantType = RefreshTokenGrant;
    request.ClientID = clientConfig_->ClientID;
    request.ClientSecret = clientConfig_->ClientSecret;
    request.RefreshToken = refreshToken;
    return request;
}

Engine::Task<UserInfo> OidcClient::GetUserInfo(Token token) const {
    if (!serverConfig_ || !serverConfig_->UserinfoEndpoint)
        throw std::logic_error(OidcErrors::NotInitialized);
    auto trim = [](std::string s) {
        const auto b = s.find_first_not_of(" \t\r\n");
        const auto e = s.find_last_not_of(" \t\r\n");
        return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
    };
    Rpc::RestRequest request(*serverConfig_->UserinfoEndpoint);
    request.AddHeader("Authorization", trim(token.TokenType) + " " + trim(token.AccessToken));
    co_return UserInfo::FromJson(co_await SendForJson(std::move(request)));
}

Engine::Task<Jwks> OidcClient::GetJwks() const {
    if (!serverConfig_ || !serverConfig_->JwksUri)
        throw std::logic_error(OidcErrors::NotInitialized);
    co_return Jwks::FromJson(co_await SendForJson(Rpc::RestRequest(*serverConfig_->JwksUri)));
}

} // namespace Integration::Oidc
