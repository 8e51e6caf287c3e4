// Region::LocaleManager: the region flag IsCN, decided once per run by a reachability probe.
#pragma once

#include "engine/tasks/Task.h"

#include <functional>
#include <string>

namespace Region {

// The probe addresses (settings of the installation; empty: the probe is not sent and fails).
struct RegionEndpoints {
    // The region-check host; reaching it counts as being in mainland China.
    std::string BrenloUrl;
    // A public host outside mainland China (not used by the decision).
    std::string GoogleUrl;
};

// IsCN is the outcome of one probe of the region-check host: reached with a 2xx status → true;
// no network, a time-out (the configuration's NetworkEnvironmentCheckTimeout) or any other status →
// false. The flag is stored in the secret store under "LocaleInCn".
class LocaleManager {
public:
    static constexpr const char* StoreLocaleInCnFlag = "LocaleInCn";

    // Decides the region (once per run); the first scene awaits it.
    static Engine::Task<> Initialize();
    static bool Initialized();
    // Throws std::logic_error "LocaleListInfo is not initialized." before Initialize has ended.
    static bool IsCN();
    // "undefined" before Initialize, then "cn" or "international".
    static std::string GetRegion();
    // The stored flag (false when missing or unreadable; errors are logged, never raised).
    static bool StoredLocaleInCnFlag();
    static void SetStoredLocaleInCnFlag(bool value);

    // GET "/" of the region host over the main-thread back end without following redirects, with
    // the referer of the HTTP client; true for a 2xx answer.
    static Engine::Task<bool> CanConnectBrenlo();
    // GET "/" of the public host, following up to 32 redirects; true for a 2xx answer.
    static Engine::Task<bool> CanConnectGoogle();

    static void SetEndpoints(RegionEndpoints endpoints);
    // Tests: replace the probe of the decision, and forget the decision.
    static void SetProbeForTesting(std::function<Engine::Task<bool>()> probe);
    static void ResetForTesting();
};

} // namespace Region
