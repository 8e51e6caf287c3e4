// Rpc::HTTP: the game's one HTTP client, on the back end the configuration chooses.
#pragma once

#include "src/Configurations/ConfigurationModel.h"
#include "src/Rpc/RestClient.h"

#include <memory>
#include <string>

namespace Rpc {

// The shared REST client and the back end it uses (SocketsHandler or PlatformWebRequest, never Auto).
struct RestClientWrapper {
    std::shared_ptr<RestClient> Client;
    Configurations::HttpClientBackendType Type;
};

// The one HTTP client. Created on first use (thread-safe) from the configuration's "Backend":
// Auto and PlatformWebRequest take the main-thread back end, SocketsHandler the worker-thread
// one; the choice holds for the run. Every request carries the user agent, "X-Orvane-Version",
// "X-Orvane-Platform" and "Accept-Language". The client sets no time-out of its own: callers give
// each request its time-out from the configuration's network section.
struct HTTP {
    static RestClient& Client();
    static Configurations::HttpClientBackendType ClientType();
    // The client built for a back-end choice (what Client does with the configured one). Throws
    // std::out_of_range for a value outside 0..2.
    static RestClientWrapper CreateClient(Configurations::HttpClientBackendType configured);

    // "Orvane/<version> (LinuxPlayer; Player; HttpClient/<back end>)"; logged.
    static std::string UserAgentGenerator(Configurations::HttpClientBackendType type);
    // "orvane://quillstart/version/<version>/platform/LinuxPlayer".
    static std::string BrenloRefererGenerator();
    // The platform name: "LinuxPlayer".
    static std::string_view PlatformName();
    // The build's full version tag (the project version until the build information sets it).
    static std::string Version();
    // Sets the version tag the headers carry; call before the first request.
    static void SetVersion(std::string version);
};

} // namespace Rpc
