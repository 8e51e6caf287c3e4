// Opening, migrating and closing the three local databases.
#include "src/Storage/VexStore.h"

#include "engine/platform/PlayerPrefs.h"
#include "src/PlatformControl/PlatformPathUtil.h"

#include <filesystem>
#include <mutex>
#include <optional>

namespace Storage {

using Corvik::Storage::KVStoreService;
using Corvik::Storage::StorageService;

// Opens the stores in the order secret, save, data. A key-value service is built on its
// StorageService, so the store is made and KVInit run before it. If a step throws, the members
// already set are released, but the destructor and its Dispose do not run for the half-built
// object.
VexStorage::VexStorage(const StoreFolders& folders) {
    namespace fs = std::filesystem;
    const fs::path secretPath = fs::path(folders.PrivatePath) / "secrets.db";
    secretStore_ = std::make_unique<StorageService>(secretPath.string());
    secretStore_->KVInit();
    secretKVStore_ = std::make_unique<KVStoreService>(*secretStore_);

    const fs::path savePath = fs::path(folders.DataPath) / "saves.db";
    std::error_code ignored;
    // Must be asked before the store is opened, because opening creates the file and it would then
    // look old, so PlayerFile would not be copied. With the error_code overload a failed check
    // answers false instead of throwing, which counts as a new store.
    const bool saveExisted = fs::exists(savePath, ignored);
    saveStore_ = std::make_unique<StorageService>(savePath.string());
    saveStore_->KVInit();
    saveKVStore_ = std::make_unique<KVStoreService>(*saveStore_);

    dataStore_ = std::make_unique<StorageService>((fs::path(folders.DataPath) / "data.db").string());
    dataStore_->ScoresInit();

    if (!saveExisted) {
        VexStorageExtension::MigrateSaves(*saveKVStore_);
    }
}

VexStorage::~VexStorage() { Dispose(); }

void VexStorage::Dispose() {
    // The pointers are kept after closing, so a second call reaches StorageService::Dispose again.
    for (StorageService* store : {secretStore_.get(), saveStore_.get(), dataStore_.get()}) {
        if (store) {
            store->Dispose();
        }
    }
}

void VexStorageExtension::MigrateSaves(KVStoreService& store) {
    if (Engine::PlayerPrefs::HasKey("PlayerFile")) {
        store.SetString("PlayerFile", Engine::PlayerPrefs::GetString("PlayerFile"));
    }
}

namespace {

// Guards both storage and testFolders.
std::mutex storeMutex;
std::unique_ptr<VexStorage> storage;
std::optional<StoreFolders> testFolders;

// The lock covers the test and the construction, so two first callers cannot open the databases
// twice. It ends on return: the reference handed out is valid until VexStore::Dispose or
// SetFoldersForTesting destroys the object.
VexStorage& Storage() {
    std::lock_guard lock(storeMutex);
    if (!storage) {
        const StoreFolders folders = testFolders ? *testFolders
                                                 : StoreFolders{PlatformControl::PlatformPathUtil::PrivatePath(),
                                                                PlatformControl::PlatformPathUtil::DataPath()};
        storage = std::make_unique<VexStorage>(folders);
    }
    return *storage;
}

} // namespace

KVStoreService& VexStore::SecretStore() { return Storage().SecretKVStore(); }
KVStoreService& VexStore::SaveStore() { return Storage().SaveKVStore(); }
StorageService& VexStore::DataStore() { return Storage().DataStore(); }

void VexStore::Dispose() {
    std::lock_guard lock(storeMutex);
    // Runs ~VexStorage, which closes the stores first. The members then go in reverse order, so a
    // key-value service is freed before the store it was built on.
    storage.reset();
}

void VexStore::SetFoldersForTesting(const StoreFolders& folders) {
    std::lock_guard lock(storeMutex);
    storage.reset();
    testFolders = folders;
}

void OrvaneStorage::Init() { (void)PlatformControl::PlatformPathUtil::StoragePath(); }

} // namespace Storage
