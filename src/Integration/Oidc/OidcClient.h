// Integration::Oidc::OidcClient: the one OpenID Connect client of the process. Init reads the
// issuer's discovery document (whose issuer must be the configured one) and fixes the client
// configuration; then it hands out the browser (PKCE) and device-code sign-ins and builds the
// refresh-token requests of the session refresh.
#pragma once

#include "src/Integration/Oidc/DeviceCodeClient.h"
#include "src/Integration/Oidc/OidcModels.h"
#include "src/Integration/Oidc/PkceClient.h"

#include <memory>
#include <string>

namespace Corvik::Storage {
class KVStoreService;
}

namespace Integration::Oidc {

// What the deployment decides: the registered client and where the browser returns.
struct OidcClientSettings {
    std::string ClientID = "orvane";
    // Empty: the public native client (PKCE, no secret). A secret, when the issuer wants one,
    // comes from config.toml, never from the sources.
    std::string ClientSecret;
    std::string RedirectUri;
};

class OidcClient {
public:
    // store: the secret store the pending browser sign-ins are kept in (the process's secret store
    // when null).
    OidcClient(std::string issuer, OidcClientSettings settings, Corvik::Storage::KVStoreService* store = nullptr);

    // Discovery, then the two sign-in clients; may be called again after a failure.
    Engine::Task<> Init();
    bool Enabled() const { return enabled_; }

    // Throw std::logic_error before Init has completed.
    PkceClient& GetPkceClient() const;
    DeviceCodeClient& GetDeviceCodeClient() const;
    const OAuthClientConfiguration& ClientConfig() const;
    const OpenIDServerConfiguration& ServerConfig() const;

    // The refresh request, not yet sent. Throws std::logic_error "Server configuration not
    // initialized." / "Client configuration not initialized.".
    ExchangeAccessTokenRequest RefreshToken(const std::string& refreshToken) const;
    Engine::Task<UserInfo> GetUserInfo(Token token) const;
    Engine::Task<Jwks> GetJwks() const;

    // The discovery address of an issuer: trailing "/" removed, "/.well-known/openid-configuration".
    static std::string DiscoveryAddress(std::string_view issuer);
    // The issuer without its trailing "/".
    static std::string TrimIssuer(std::string_view issuer);

private:
    std::string issuer_;
    OidcClientSettings settings_;
    Corvik::Storage::KVStoreService* store_;
    std::shared_ptr<OAuthClientConfiguration> clientConfig_;
    std::shared_ptr<OpenIDServerConfiguration> serverConfig_;
    std::unique_ptr<PkceClient> pkce_;
    std::unique_ptr<DeviceCodeClient> deviceCode_;
    bool enabled_ = false;
};

} // namespace Integration::Oidc
