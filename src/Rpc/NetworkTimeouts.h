// Rpc::NetworkTimeouts: the time-outs of the configuration's network section, ready for requests.
#pragma once

#include <chrono>
#include <optional>

namespace Rpc {

// Each read follows the live configuration; a duration of 0 means no time-out of our own.
struct NetworkTimeouts {
    // Every request of the cloud service client.
    static std::optional<std::chrono::milliseconds> General();
    // The request for the online configuration.
    static std::optional<std::chrono::milliseconds> OnlineConfiguration();
    // File downloads.
    static std::optional<std::chrono::milliseconds> Download();
    // The network probes that decide the region.
    static std::optional<std::chrono::milliseconds> NetworkEnvironmentCheck();
};

} // namespace Rpc
