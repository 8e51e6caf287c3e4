// The game's folders and their creation on first use.
#include "src/PlatformControl/PlatformPathUtil.h"

#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"

#include <mutex>

namespace PlatformControl {

// Builds the game's folder paths from three roots and creates the storage tree the first time the
// provider is asked for. PlatformPath makes a DefaultPlatformPath from the engine's folders, has
// it create its directories, then keeps it as the process's provider. The mutex covers that whole
// sequence, and later calls get the stored object.
SimplePlatformPath::SimplePlatformPath(std::filesystem::path persistentDataPath,
                                       std::filesystem::path temporaryCachePath,
                                       std::filesystem::path configPath)
    : presistentDataPath_(std::move(persistentDataPath)), temporaryCachePath_(std::move(temporaryCachePath)),
      configPath_(std::move(configPath)) {}

std::string SimplePlatformPath::StoragePath() const { return presistentDataPath_.string(); }
std::string SimplePlatformPath::DevelopmentPath() const { return (presistentDataPath_ / "development").string(); }
std::string SimplePlatformPath::DataPath() const { return (presistentDataPath_ / "data").string(); }
std::string SimplePlatformPath::DataRecordsPath() const {
    return (std::filesystem::path(DataPath()) / "records").string();
}
std::string SimplePlatformPath::LogsPath() const { return (presistentDataPath_ / "logs").string(); }
std::string SimplePlatformPath::SongsPath() const { return (presistentDataPath_ / "songs").string(); }
std::string SimplePlatformPath::MetaPath() const { return (presistentDataPath_ / "meta").string(); }
std::string SimplePlatformPath::ChartPath() const { return (presistentDataPath_ / "charts").string(); }
std::string SimplePlatformPath::TemporaryCachePath() const { return temporaryCachePath_.string(); }
std::string SimplePlatformPath::PrivatePath() const { return (presistentDataPath_ / "private").string(); }
std::string SimplePlatformPath::ConfigPath() const { return configPath_.string(); }

// PlatformPath calls this with providerMutex held, so it uses its own path methods: going through
// PlatformPathUtil here would lock the same mutex again.
void SimplePlatformPath::CreateStorageDirectory() const {
    for (const std::string& folder : {StoragePath(), DevelopmentPath(), DataPath(), DataRecordsPath(), LogsPath(),
                                      PrivatePath(), SongsPath(), MetaPath()}) {
        Engine::CreatePrivateDirectories(folder);
        // Creation leaves a folder that already exists as it was, so its permissions are tightened
        // separately.
        Engine::MakeFolderPrivate(folder);
        Engine::RemoveStaleTemporaryFiles(folder);
    }
    // The configuration and cache folders are made when first written; existing ones are tightened
    // and cleared of the temporary files of a write that a kill cut short (".config.toml.tmp-*").
    for (const std::string& folder : {ConfigPath(), TemporaryCachePath()}) {
        Engine::MakeFolderPrivate(folder);
        Engine::RemoveStaleTemporaryFiles(folder);
    }
}

// The engine's folders are read once, at construction, so later changes to them show only in a
// newly built provider.
DefaultPlatformPath::DefaultPlatformPath()
    : SimplePlatformPath(Engine::Platform::DataPath(), Engine::Platform::CachePath(),
                         Engine::Platform::ConfigPath()) {}

namespace {

std::mutex providerMutex;
std::unique_ptr<IPlatformPath> provider;

} // namespace

IPlatformPath& PlatformPathUtil::PlatformPath() {
    std::lock_guard lock(providerMutex);
    if (!provider) {
        // Held in a local until the folders exist; if creation throws, provider stays null and
        // nothing half-made is handed out.
        auto created = std::make_unique<DefaultPlatformPath>();
        created->CreateStorageDirectory();
        provider = std::move(created);
    }
    // The reference outlives the lock and stays valid until ResetForTesting destroys the provider.
    return *provider;
}

// Asks the engine directly, so it neither builds the provider nor creates the storage folders.
std::string PlatformPathUtil::RuntimePath() { return Engine::Platform::RuntimePath().string(); }

void PlatformPathUtil::ResetForTesting() {
    std::lock_guard lock(providerMutex);
    provider.reset();
}

} // namespace PlatformControl
