// Integration::OnlineStatus: the remote configuration with its cache and the version gate.
#include "src/Integration/Cirrova.h"
#include "src/Integration/SemanticVersion.h"

#include "engine/core/Log.h"
#include "src/Util/LogRedaction.h"
#include "src/Rpc/HTTP.h"
#include "src/Storage/VexStore.h"

#include <mutex>
#include <optional>

namespace Integration {

namespace {

std::mutex instanceMutex;
std::shared_ptr<const Configuration>& InstanceStore() {
    static std::shared_ptr<const Configuration> instance = std::make_shared<const Configuration>();
    return instance;
}

// The fetched configuration, or none when the fetch failed or brought no data.
Engine::Task<std::optional<Configuration>> TryFetchFromCirrova() {
    try {
        Engine::CancellationTokenSource source;
        const nlohmann::json data = co_await Cirrova::Client().GetOnlineConfiguration(source.Token());
        if (data.is_null()) co_return std::nullopt;
        co_return data.get<Configuration>();
    } catch (const std::exception& e) {
        Engine::Log::Error("[Cirrova] Failed to fetch the online configuration: {}", Util::LogRedaction::Redact(e.what()));
    }
    co_return std::nullopt;
}

std::optional<Configuration> TryReadFromVexStore(const Corvik::Storage::KVStoreService& store) {
    try {
        const auto text = store.GetString(OnlineStatus::CacheKey);
        if (!text) return std::nullopt;
        return nlohmann::json::parse(*text).get<Configuration>();
    } catch (const std::exception& e) {
        Engine::Log::Error("[Cirrova] Failed to read the cached online configuration: {}", Util::LogRedaction::Redact(e.what()));
    }
    return std::nullopt;
}

} // namespace

std::shared_ptr<const Configuration> OnlineStatus::Instance() {
    std::lock_guard lock(instanceMutex);
    return InstanceStore();
}

void OnlineStatus::SetInstance(std::shared_ptr<const Configuration> configuration) {
    std::lock_guard lock(instanceMutex);
    InstanceStore() = configuration ? std::move(configuration) : std::make_shared<const Configuration>();
}

Engine::Task<> OnlineStatus::InitializeFromServer() {
    // Without a service the defaults are the configuration: nothing is out of date.
    if (!Cirrova::Available()) co_return;
    co_await InitializeFromServer(Storage::VexStore::SecretStore(), Rpc::HTTP::Version());
}

Engine::Task<> OnlineStatus::InitializeFromServer(const Corvik::Storage::KVStoreService& store, std::string appVersion) {
    // The build's own version must parse whatever the service says.
    const SemanticVersion current = SemanticVersion::Parse(appVersion);
    std::optional<Configuration> configuration = co_await TryFetchFromCirrova();
    if (configuration) {
        // Checked before it is kept, so that a malformed minimum never reaches the cache and
        // later offline starts keep the last good copy.
        SemanticVersion::Parse(configuration->MinimalSupportedVersion.value_or(std::string()));
        store.SetString(CacheKey, ToWire(*configuration).dump());
    } else {
        configuration = TryReadFromVexStore(store);
        if (!configuration) {
            Engine::Log::Info("[Cirrova] use default config");
            configuration = MakeDefaultConfig();
        }
    }
    const SemanticVersion minimal = SemanticVersion::Parse(configuration->MinimalSupportedVersion.value_or(std::string()));
    SetInstance(std::make_shared<const Configuration>(*configuration));
    if (SemanticVersion::Compare(minimal, current) > 0) {
        IsCurrentVersionOutDated = true;
        Cirrova::Client().OutOfDateDisable();
    }
}

} // namespace Integration
