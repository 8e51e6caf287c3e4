// The region decision and its probes.
#include "src/Rpc/Region/RegionLocale.h"

#include "engine/core/Log.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Rpc/HTTP.h"
#include "src/Rpc/NetworkTimeouts.h"
#include "src/Rpc/WebRequestHandler.h"
#include "src/Storage/VexStore.h"

#include <atomic>
#include <mutex>
#include <stdexcept>

namespace Region {

namespace {

// Decides the region from one reachability probe and keeps the answer in atomics that other
// threads can read. Initialize takes the test probe if one is set, else CanConnectBrenlo, then
// publishes the result in memory and in the secret store. CanConnectBrenlo and CanConnectGoogle
// share Probe and differ in address, redirect limit and referer. The mutex covers the endpoints
// and the test probe, which are copied out before use so that it is never held across a co_await.
std::mutex settingsMutex;
RegionEndpoints endpoints;
std::function<Engine::Task<bool>()> testProbe;
std::atomic<bool> isCNKnown{false};
std::atomic<bool> isCN{false};
std::atomic<bool> initialized{false};

RegionEndpoints Endpoints() {
    std::lock_guard lock(settingsMutex);
    return endpoints;
}

// The parameters are taken by value because the coroutine frame must own them while the request is
// pending. Failures derived from std::exception, thrown while sending, end as false.
Engine::Task<bool> Probe(std::string url, int maxRedirects, bool withReferer, std::string name) {
    if (url.empty()) {
        Engine::Log::Info("{} Failed: no address is set", name);
        co_return false;
    }
    const auto timeout = Rpc::NetworkTimeouts::NetworkEnvironmentCheck();
    // Each probe gets a handler of its own, since the redirect limit is a handler option and the
    // shared client's handler must keep its own setting.
    auto handler = std::make_shared<Rpc::WebRequestHandler>(
        [maxRedirects](Rpc::WebRequestHandler::Option& option) { option.MaxRedirects = maxRedirects; });
    Rpc::RestClient client(handler, {url, Rpc::HTTP::UserAgentGenerator(
                                              Configurations::HttpClientBackendType::PlatformWebRequest),
                                     {}});
    Rpc::RestRequest request("/");
    // Without a configured time-out the request is left as it is, and only the transport's own
    // limits end a stalled probe.
    if (timeout) {
        request.SetTimeout(*timeout);
    }
    if (withReferer) {
        request.AddHeader("Referer", Rpc::HTTP::BrenloRefererGenerator());
    }
    try {
        const Rpc::HttpResponse response = co_await client.ExecuteAsync(request);
        if (response.IsSuccessStatusCode()) {
            Engine::Log::Info("{} {}", name, response.StatusCode);
            co_return true;
        }
        if (!response.ReasonPhrase.empty()) {
            Engine::Log::Info(response.ReasonPhrase);
        }
    } catch (const std::exception& e) {
        Engine::Log::Info(e.what());
    }
    Engine::Log::Info("{} Failed", name);
    co_return false;
}

} // namespace

// With a redirect limit of 0, a 3xx answer is not followed and, being outside 200 to 299, counts
// as not reached.
Engine::Task<bool> LocaleManager::CanConnectBrenlo() { return Probe(Endpoints().BrenloUrl, 0, true, "Brenlo"); }

Engine::Task<bool> LocaleManager::CanConnectGoogle() { return Probe(Endpoints().GoogleUrl, 32, false, "Google"); }

Engine::Task<> LocaleManager::Initialize() {
    std::function<Engine::Task<bool>()> probe;
    {
        std::lock_guard lock(settingsMutex);
        probe = testProbe;
    }
    const bool reached = probe ? co_await probe() : co_await CanConnectBrenlo();
    // The order matters: isCN is stored before isCNKnown, so a reader that passes the check in
    // IsCN sees the decided value. initialized comes last, so GetRegion doesn't call IsCN while it
    // would still throw.
    isCN.store(reached);
    // A failed write is logged inside and doesn't stop the decision from being published.
    SetStoredLocaleInCnFlag(reached);
    isCNKnown.store(true);
    initialized.store(true);
}

bool LocaleManager::Initialized() { return initialized.load(); }

bool LocaleManager::IsCN() {
    if (!isCNKnown.load()) {
        throw std::logic_error("LocaleListInfo is not initialized.");
    }
    return isCN.load();
}

std::string LocaleManager::GetRegion() {
    if (!Initialized()) {
        return "undefined";
    }
    return IsCN() ? "cn" : "international";
}

bool LocaleManager::StoredLocaleInCnFlag() {
    try {
        return Storage::VexStore::SecretStore().GetBool(StoreLocaleInCnFlag, false);
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
        return false;
    }
}

void LocaleManager::SetStoredLocaleInCnFlag(bool value) {
    try {
        Storage::VexStore::SecretStore().SetBool(StoreLocaleInCnFlag, value);
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
    }
}

void LocaleManager::SetEndpoints(RegionEndpoints value) {
    std::lock_guard lock(settingsMutex);
    endpoints = std::move(value);
}

void LocaleManager::SetProbeForTesting(std::function<Engine::Task<bool>()> probe) {
    std::lock_guard lock(settingsMutex);
    testProbe = std::move(probe);
}

void LocaleManager::ResetForTesting() {
    isCNKnown.store(false);
    isCN.store(false);
    initialized.store(false);
}

} // namespace Region
