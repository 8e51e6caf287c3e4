// Integration::CirrovaConfiguration: the three addresses of the online service, from the
// configuration's hosts (network settings, "Cirrova" table) and the player's region.
#pragma once

#include "src/Configurations/ConfigurationModel.h"
#include "src/Integration/Oidc/OidcClient.h"
#include "src/PGP/PgpKey.h"

#include <functional>
#include <string>
#include <vector>

namespace Integration {

struct CirrovaConfiguration {
    // Set in the configuration: the game then talks to the service.
    static bool Configured();
    // The chosen host + "/api/", "/api/oidc", "/login/complete/orvane". Staging when set, else
    // the China host when the region is China, else the global one; a valid loopback override
    // comes before all of them. A release choice before the region is known throws (the region's
    // error).
    static std::string CirrovaEndpoint();
    static std::string OidcEndpoint();
    static std::string RedirectUri();
    // The two release hosts' names (the credential store's key follows them).
    static std::vector<std::string> ReleaseHosts();
    // The sign-in provider: the configured issuer, else OidcEndpoint(); the configured client,
    // secret and return address (else RedirectUri()).
    static std::string OidcIssuer();
    static Oidc::OidcClientSettings OidcSettings();
    // The same rule from given settings and service host (testable without the live state).
    static std::string OidcIssuerFor(const Configurations::CirrovaServiceSettingModel& settings, const std::string& host);
    static Oidc::OidcClientSettings OidcSettingsFor(const Configurations::CirrovaServiceSettingModel& settings,
                                                     const std::string& host);

    // The keys that verify the service's signed answers: the armoured OpenPGP file named by
    // VerificationKeyring, or the game's built-in key when the setting is empty. A named file that
    // cannot be read or holds no public key throws.
    static PGP::KeyRing VerificationKeys();
    static PGP::KeyRing VerificationKeysFor(const Configurations::CirrovaServiceSettingModel& settings);
    // The records service's origin (debug-log uploads): the chosen service host.
    static std::string RecordsOrigin();

    // The host for the settings and a region (the rule above, testable without the live state).
    static std::string HostFor(const Configurations::CirrovaServiceSettingModel& settings,
                               const std::function<bool()>& isChina);
    // "http://127.0.0.1:<port>", "http://localhost:<port>" or "http://[::1]:<port>", nothing else.
    static bool IsLoopbackOrigin(std::string_view origin);
    // The host name of an origin ("https://a.example:443" gives "a.example").
    static std::string HostName(std::string_view origin);
};

} // namespace Integration
