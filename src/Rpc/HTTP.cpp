// The shared HTTP client: back-end choice, identity headers and the user agent.
#include "src/Rpc/HTTP.h"

#include "engine/core/Log.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Rpc/HttpAcceptLanguageInterceptor.h"
#include "src/Rpc/SocketsHttpHandler.h"
#include "src/Rpc/WebRequestHandler.h"

#include <fmt/format.h>

#include <mutex>
#include <stdexcept>

#ifndef ORVANE_VERSION
#define ORVANE_VERSION "0.0.0"
#endif

namespace Rpc {

using Configurations::HttpClientBackendType;

namespace {

// Builds the shared HTTP client and the strings that identify the game to servers. HTTP::Client
// and HTTP::ClientType both read the static wrapper in Shared, whose first use reads the
// configuration and runs CreateClient. CreateClient picks a handler, then copies the version into
// the user agent and a default header, so a later SetVersion leaves that client unchanged.
// UserAgentGenerator and BrenloRefererGenerator read the version anew at each call. The mutex
// guards the version text alone.
std::mutex versionMutex;
std::string& VersionStore() {
    static std::string version = ORVANE_VERSION;
    return version;
}

// The function-local static is built once, even when first calls race, so clients made for this
// back end share one handler.
std::shared_ptr<HttpMessageHandler> SocketsHandler() {
    static const auto handler = std::make_shared<SocketsHttpHandler>();
    return handler;
}

std::shared_ptr<HttpMessageHandler> PlatformWebRequestHandler() {
    static const auto handler = std::make_shared<WebRequestHandler>([](WebRequestHandler::Option&) {});
    return handler;
}

// Auto has no case here and gives "Unknown"; CreateClient resolves Auto to a concrete back end
// before it asks for the user agent.
std::string_view IdentifierOf(HttpClientBackendType type) {
    switch (type) {
    case HttpClientBackendType::SocketsHandler: return SocketsHttpHandler::Name;
    case HttpClientBackendType::PlatformWebRequest: return WebRequestHandler::Name;
    default: return "Unknown";
    }
}

// If the initialiser throws, as CreateClient does for a value it has no case for, the static stays
// unset and the next call reads the configuration and tries again.
const RestClientWrapper& Shared() {
    static const RestClientWrapper wrapper = [] {
        const auto configured = Configurations::VexCfg::Config().NetworkSetting.HttpClientBackendType;
        Engine::Log::Info("Configured HTTP Backend: {}", Configurations::EnumName(configured));
        return HTTP::CreateClient(configured);
    }();
    return wrapper;
}

} // namespace

std::string_view HTTP::PlatformName() { return "LinuxPlayer"; }

std::string HTTP::Version() {
    std::lock_guard lock(versionMutex);
    // The copy is made while the lock is held; a returned reference would let SetVersion change
    // the text under its reader.
    return VersionStore();
}

void HTTP::SetVersion(std::string version) {
    std::lock_guard lock(versionMutex);
    VersionStore() = std::move(version);
}

std::string HTTP::UserAgentGenerator(HttpClientBackendType type) {
    const std::string agent =
        fmt::format("Orvane/{} ({}; Player; HttpClient/{})", Version(), PlatformName(), IdentifierOf(type));
    Engine::Log::Info("User agent: {}", agent);
    return agent;
}

std::string HTTP::BrenloRefererGenerator() {
    return fmt::format("orvane://quillstart/version/{}/platform/{}", Version(), PlatformName());
}

RestClientWrapper HTTP::CreateClient(HttpClientBackendType configured) {
    std::shared_ptr<HttpMessageHandler> handler;
    HttpClientBackendType type;
    switch (configured) {
    case HttpClientBackendType::Auto:
    case HttpClientBackendType::PlatformWebRequest:
        handler = PlatformWebRequestHandler();
        // The resolved type, not the configured one, goes into the user agent and the wrapper, so
        // Auto ends as PlatformWebRequest in both.
        type = HttpClientBackendType::PlatformWebRequest;
        break;
    case HttpClientBackendType::SocketsHandler:
        handler = SocketsHandler();
        type = HttpClientBackendType::SocketsHandler;
        break;
    default:
        throw std::out_of_range(fmt::format("HttpClientBackendType {} is out of range", static_cast<int>(configured)));
    }
    RestClientOptions options;
    options.UserAgent = UserAgentGenerator(type);
    options.Interceptors.push_back(std::make_shared<HttpAcceptLanguageInterceptor>());
    auto client = std::make_shared<RestClient>(std::move(handler), std::move(options));
    client->AddDefaultHeader("X-Orvane-Version", Version());
    client->AddDefaultHeader("X-Orvane-Platform", std::string(PlatformName()));
    return {std::move(client), type};
}

RestClient& HTTP::Client() { return *Shared().Client; }
HttpClientBackendType HTTP::ClientType() { return Shared().Type; }

} // namespace Rpc
