// Storage::VexStore: the three local databases (secrets, saves, scores), opened on first use.
#pragma once

#include "src/Corvik/Storage/KVStoreService.h"
#include "src/Corvik/Storage/StorageService.h"

#include <memory>
#include <string>

namespace Storage {

// The folders the three databases live in.
struct StoreFolders {
    std::string PrivatePath; // secrets.db
    std::string DataPath;    // saves.db and data.db
};

// Owns the three databases: the secret store "secrets.db" (flags, caches, credentials; mode 0600
// like every store), the save store "saves.db" and the score database "data.db".
class VexStorage {
public:
    // Opens (creating) the three stores, prepares their tables and, when saves.db is new, copies
    // the old stored preference "PlayerFile" into it. Native failures (CorvikException) propagate.
    explicit VexStorage(const StoreFolders& folders);
    ~VexStorage();
    VexStorage(const VexStorage&) = delete;
    VexStorage& operator=(const VexStorage&) = delete;

    Corvik::Storage::StorageService& SecretStore() { return *secretStore_; }
    Corvik::Storage::KVStoreService& SecretKVStore() { return *secretKVStore_; }
    Corvik::Storage::StorageService& SaveStore() { return *saveStore_; }
    Corvik::Storage::KVStoreService& SaveKVStore() { return *saveKVStore_; }
    Corvik::Storage::StorageService& DataStore() { return *dataStore_; }

    // Closes the secret, save and data stores, in this order. Idempotent.
    void Dispose();

private:
    std::unique_ptr<Corvik::Storage::StorageService> secretStore_;
    std::unique_ptr<Corvik::Storage::KVStoreService> secretKVStore_;
    std::unique_ptr<Corvik::Storage::StorageService> saveStore_;
    std::unique_ptr<Corvik::Storage::KVStoreService> saveKVStore_;
    std::unique_ptr<Corvik::Storage::StorageService> dataStore_;
};

// Copies the old save text once, into a new save store.
struct VexStorageExtension {
    // When the old stored preferences hold "PlayerFile", stores its text under "PlayerFile";
    // the preference is left in place.
    static void MigrateSaves(Corvik::Storage::KVStoreService& store);
};

// The single entry point of the stores. The first use of a member opens them in the folders of
// PlatformPathUtil (thread-safe); an opening that fails throws and is tried again next time.
struct VexStore {
    static Corvik::Storage::KVStoreService& SecretStore();
    static Corvik::Storage::KVStoreService& SaveStore();
    static Corvik::Storage::StorageService& DataStore();
    // Closes the stores (at quit); the next use opens them again.
    static void Dispose();

    // Tests: use folders instead of PlatformPathUtil's from the next opening on (closes open stores).
    static void SetFoldersForTesting(const StoreFolders& folders);
};

// The start-up step of the storage: makes the storage folders.
struct OrvaneStorage {
    static void Init();
};

} // namespace Storage
