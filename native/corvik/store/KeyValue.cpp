// The store handle and its key-value table.
#include "native/corvik/core/Envelope.h"
#include "native/corvik/store/StorageService.h"

using namespace Corvik::Native;

namespace {

// Stores text values by key in the kv table of one store's connection. The get, set and delete
// calls resolve the handle to its database, take the lock, then prepare, bind and step a cached
// statement. The statement is declared after the lock, so it is reset before the lock is released.
// KVInit has to run first on a new file, because SQLite cannot prepare SQL for a table that does
// not exist.
constexpr const char* kSelect = "SELECT value FROM kv WHERE key = ?1";
// excluded.value is the value the insert tried to store, so setting "a" to "1" and then to "2"
// leaves one row holding "2".
constexpr const char* kUpsert =
    "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM kv WHERE key = ?1";
// corvik_like is not an SQLite built-in, so it must be registered on the connection before this
// can be prepared. It is called on the key of each row, so the delete scans the whole table.
constexpr const char* kDeleteLike = "DELETE FROM kv WHERE corvik_like(key, ?1)";

} // namespace

int64_t CorvikStorageStorageServiceCreate(CorvikHandle* slot, const char* path) {
    return Guard([&] {
        Out(slot, "slot");
        Emit(slot, std::make_unique<StorageService>(std::string(TextIn(path))));
    });
}

int64_t CorvikStorageStorageServiceDestroy(CorvikHandle* slot) {
    return Guard([&] { return DestroyInSlot<StorageService>(slot); });
}

int64_t CorvikStorageStorageServiceKVInit(CorvikHandle store) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        auto lock = db.Lock();
        db.Execute("CREATE TABLE IF NOT EXISTS kv (key TEXT NOT NULL PRIMARY KEY, value TEXT NOT NULL) "
                   "WITHOUT ROWID");
    });
}

int64_t CorvikStorageStorageServiceKVGet(CorvikHandle store, CorvikHandle* envelope, const char* key) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        Out(envelope, "envelope");
        auto lock = db.Lock();
        auto select = db.Prepare(kSelect);
        select.Bind(1, TextIn(key));
        // A missing key is an error, which lets a caller tell it from a key stored with an empty
        // value.
        if (!select.Step()) {
            Fail(CORVIK_E_NOT_FOUND, "no key \"" + std::string(TextIn(key)) + "\"");
        }
        EmitBytes(envelope, select.Text(0));
    });
}

int64_t CorvikStorageStorageServiceKVSet(CorvikHandle store, const char* key, const char* value) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        auto lock = db.Lock();
        auto upsert = db.Prepare(kUpsert);
        upsert.Bind(1, TextIn(key));
        upsert.Bind(2, TextIn(value));
        upsert.Run();
    });
}

int64_t CorvikStorageStorageServiceKVDel(CorvikHandle store, const char* key) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        auto lock = db.Lock();
        auto remove = db.Prepare(kDelete);
        remove.Bind(1, TextIn(key));
        remove.Run();
        // Read while the lock is still held, because the count belongs to the connection's latest
        // write. The key is unique, so it is 1 or 0.
        return db.Changes();
    });
}

int64_t CorvikStorageStorageServiceKVDelByKeyLike(CorvikHandle store, const char* pattern) {
    return Guard([&] {
        auto& db = Expect<StorageService>(store).Db();
        auto lock = db.Lock();
        auto remove = db.Prepare(kDeleteLike);
        remove.Bind(1, TextIn(pattern));
        remove.Run();
        return db.Changes();
    });
}
