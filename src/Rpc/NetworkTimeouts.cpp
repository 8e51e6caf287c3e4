// The configured network time-outs.
#include "src/Rpc/NetworkTimeouts.h"

#include "src/Configurations/ConfigurationDaemon.h"

namespace Rpc {

namespace {

// Turns configured durations into the optional time-outs that requests take. Each public method
// looks its setting up through Network at the time of the call, so a changed configuration applies
// to the next request built.
std::optional<std::chrono::milliseconds> Of(const Configurations::Duration& duration) {
    // Negative values count as no time-out too, just like 0.
    if (duration.Seconds <= 0) {
        return std::nullopt;
    }
    // The cast drops any fraction of a millisecond; a span of 2.5 seconds becomes 2500 ms.
    return std::chrono::duration_cast<std::chrono::milliseconds>(duration.ToTimeSpan());
}

const Configurations::NetworkSettingModel& Network() { return Configurations::VexCfg::Config().NetworkSetting; }

} // namespace

std::optional<std::chrono::milliseconds> NetworkTimeouts::General() { return Of(Network().OrvaneHttpClient.GeneralTimeout); }
std::optional<std::chrono::milliseconds> NetworkTimeouts::OnlineConfiguration() {
    return Of(Network().OrvaneHttpClient.OnlineConfigurationRetrievingTimeout);
}
std::optional<std::chrono::milliseconds> NetworkTimeouts::Download() {
    return Of(Network().GeneralHttpClient.DownloadTimeout);
}
std::optional<std::chrono::milliseconds> NetworkTimeouts::NetworkEnvironmentCheck() {
    return Of(Network().GeneralHttpClient.NetworkEnvironmentCheckTimeout);
}

} // namespace Rpc
