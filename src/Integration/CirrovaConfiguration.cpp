// Integration::CirrovaConfiguration: the endpoint choice.
#include "src/Integration/CirrovaConfiguration.h"

#include "src/Configurations/ConfigurationDaemon.h"
#include "src/PGP/PGPUtils.h"
#include "src/Rpc/Region/RegionLocale.h"

#include <fstream>
#include <stdexcept>

namespace Integration {

namespace {

const Configurations::CirrovaServiceSettingModel& Settings() {
    return Configurations::VexCfg::Config().NetworkSetting.Cirrova;
}

// Lets callers append paths that begin with "/": "host//" becomes "host", and "host" + "/api/" has
// a single slash at the join. Text made only of slashes becomes empty.
std::string WithoutTrailingSlash(std::string text) {
    while (!text.empty() && text.back() == '/') text.pop_back();
    return text;
}

} // namespace

// Everything after the matched prefix must be a port, with at most one closing slash: "8080" and
// "8080/" pass, "8080/x" and an empty port do not.
bool CirrovaConfiguration::IsLoopbackOrigin(std::string_view origin) {
    for (std::string_view prefix : {"http://127.0.0.1:", "http://localhost:", "http://[::1]:"}) {
        if (origin.rfind(prefix, 0) != 0) continue;
        std::string_view port = origin.substr(prefix.size());
        if (!port.empty() && port.back() == '/') port.remove_suffix(1);
        // At most five characters, checked as digits below, keeps the value at 99999 or less, so
        // std::stoi cannot fail or overflow.
        if (port.empty() || port.size() > 5) return false;
        for (char c : port)
            if (c < '0' || c > '9') return false;
        return std::stoi(std::string(port)) > 0 && std::stoi(std::string(port)) < 65536;
    }
    return false;
}

std::string CirrovaConfiguration::HostName(std::string_view origin) {
    const auto scheme = origin.find("://");
    if (scheme == std::string_view::npos) return {};
    std::string_view rest = origin.substr(scheme + 3);
    // The path, query and fragment are cut first, so a colon in them cannot be mistaken for the
    // port separator.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // An IPv6 host contains colons itself, so it is cut at the bracket: "[::1]:80" gives "[::1]".
    // Without a closing bracket, npos + 1 wraps to 0 and the result is empty.
    if (!rest.empty() && rest.front() == '[') return std::string(rest.substr(0, rest.find(']') + 1));
    return std::string(rest.substr(0, rest.find(':')));
}

// isChina is called only when neither the override nor staging decides, so those two choices work
// before the region is known. An override that is not a loopback origin is passed over without an
// error.
std::string CirrovaConfiguration::HostFor(const Configurations::CirrovaServiceSettingModel& settings,
                                          const std::function<bool()>& isChina) {
    if (IsLoopbackOrigin(settings.LoopbackOverride)) return WithoutTrailingSlash(settings.LoopbackOverride);
    if (settings.UseStaging) return WithoutTrailingSlash(settings.StagingHost);
    return WithoutTrailingSlash(isChina() ? settings.ChinaHost : settings.GlobalHost);
}

bool CirrovaConfiguration::Configured() { return Settings().Enabled; }

std::string CirrovaConfiguration::CirrovaEndpoint() { return HostFor(Settings(), Region::LocaleManager::IsCN) + "/api/"; }
std::string CirrovaConfiguration::OidcEndpoint() { return HostFor(Settings(), Region::LocaleManager::IsCN) + "/api/oidc"; }
std::string CirrovaConfiguration::RedirectUri() {
    return HostFor(Settings(), Region::LocaleManager::IsCN) + "/login/complete/orvane";
}

// A configured issuer is used exactly as written, with no slash trimmed.
std::string CirrovaConfiguration::OidcIssuerFor(const Configurations::CirrovaServiceSettingModel& settings,
                                                const std::string& host) {
    return settings.OidcIssuer.empty() ? host + "/api/oidc" : settings.OidcIssuer;
}

Oidc::OidcClientSettings CirrovaConfiguration::OidcSettingsFor(const Configurations::CirrovaServiceSettingModel& settings,
                                                               const std::string& host) {
    Oidc::OidcClientSettings out;
    // An empty setting keeps the default ClientID of OidcClientSettings, whereas the secret below
    // is copied even when empty.
    if (!settings.OidcClientId.empty()) out.ClientID = settings.OidcClientId;
    out.ClientSecret = settings.OidcClientSecret;
    out.RedirectUri = settings.OidcRedirectUri.empty() ? host + "/login/complete/orvane" : settings.OidcRedirectUri;
    return out;
}

std::string CirrovaConfiguration::OidcIssuer() {
    return OidcIssuerFor(Settings(), HostFor(Settings(), Region::LocaleManager::IsCN));
}

Oidc::OidcClientSettings CirrovaConfiguration::OidcSettings() {
    return OidcSettingsFor(Settings(), HostFor(Settings(), Region::LocaleManager::IsCN));
}

// Lists both hosts whatever the region, staging or override, the China host first. A setting
// without "://" gives an empty name.
std::vector<std::string> CirrovaConfiguration::ReleaseHosts() {
    return {HostName(Settings().ChinaHost), HostName(Settings().GlobalHost)};
}

// The built-in key is used only for an empty setting. A named file that fails throws instead of
// falling back, so answers are not checked against a different key from the configured one.
PGP::KeyRing CirrovaConfiguration::VerificationKeysFor(const Configurations::CirrovaServiceSettingModel& settings) {
    if (settings.VerificationKeyring.empty()) return PGP::PGPUtils::OstruneKey();
    std::ifstream file(settings.VerificationKeyring, std::ios::binary);
    if (!file) throw std::runtime_error("The verification keyring cannot be read: " + settings.VerificationKeyring);
    PGP::KeyRing keys = PGP::PgpKey::GetPublicKeyFromStream(file);
    if (!keys) throw std::runtime_error("The verification keyring holds no public key: " + settings.VerificationKeyring);
    return keys;
}

PGP::KeyRing CirrovaConfiguration::VerificationKeys() { return VerificationKeysFor(Settings()); }

// Takes the endpoint and strips what CirrovaEndpoint added, so "host/api/" gives "host" and the
// host choice stays in HostFor alone.
std::string CirrovaConfiguration::RecordsOrigin() {
    std::string endpoint = CirrovaEndpoint();
    constexpr std::string_view api = "/api/";
    // The size test must come first, as the unsigned subtraction would wrap for text shorter than
    // "/api/".
    if (endpoint.size() >= api.size() && endpoint.compare(endpoint.size() - api.size(), api.size(), api) == 0)
        endpoint.resize(endpoint.size() - api.size());
    return WithoutTrailingSlash(endpoint);
}

} // namespace Integration
