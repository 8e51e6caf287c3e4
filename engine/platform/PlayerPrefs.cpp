// The preference store and its JSON file.
#include "engine/platform/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

namespace {

using Json = nlohmann::json;

// The state shared by all PlayerPrefs calls, guarded by its mutex. overridePath is what a test
// asked for; path is the file in use, worked out by EnsureLoaded.
struct Store {
    std::mutex mutex;
    std::filesystem::path overridePath;
    std::filesystem::path path;
    bool loaded = false;
    // Set when values differs from what was loaded or last saved; SaveLocked skips the disk while
    // it is false.
    bool dirty = false;
    // Set when the file could not be read: writing would destroy values we never saw.
    bool writeBlocked = false;
    Json values = Json::object();
};

Store& TheStore() {
    static Store store;
    return store;
}

// Separates three outcomes: no file (exists false, error 0), a file read to its end (exists true,
// error 0), and a failure (error set). After a failed read, bytes may hold just the first part of
// the file.
struct ReadResult {
    bool exists = false;
    int error = 0;
    std::string bytes;
};

ReadResult ReadWholeFile(const std::filesystem::path& path) {
    ReadResult result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file or folder on the way means no preferences yet.
        if (errno != ENOENT && errno != ENOTDIR)
            result.error = errno;
        return result;
    }
    result.exists = true;
    char buffer[16384];
    while (true) {
        // A read may return less than the buffer holds, so the loop goes on until 0 marks the end
        // of the file.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result.error = errno;
            break;
        }
        if (n == 0)
            break;
        result.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return result;
}

// Called from EnsureLoaded with the store's lock already held. It therefore reaches the store
// through TheStore directly; going through WithStore would lock the same mutex twice.
void SetAside(const std::filesystem::path& path) {
    std::filesystem::path corrupt = path;
    // Appends to the file name without a separator: "prefs.json" becomes "prefs.json.corrupt" in
    // the same folder, so the move stays within one file system.
    corrupt += ".corrupt";
    std::error_code error;
    std::filesystem::rename(path, corrupt, error);
    if (error) {
        Log::Error("PlayerPrefs: cannot move the unreadable '{}' aside: {}; it will not be overwritten",
                   path.string(), error.message());
        // The file is still at its old place, so a later save would replace contents that could
        // not be understood.
        TheStore().writeBlocked = true;
    } else {
        Log::Warning("PlayerPrefs: '{}' is not valid preferences; kept it as '{}' and started empty",
                     path.string(), corrupt.string());
    }
}

// True when pid names a process that may still be writing (this one, or one still running).
bool MayStillWrite(pid_t pid) {
    // This process's own id gives false, so a leftover from an earlier process that had the same
    // id is cleared. For other ids, an error such as EPERM still means the process exists.
    return pid == ::getpid() ? false : ::kill(pid, 0) == 0 || errno != ESRCH;
}

// Removes the temporary files a save of path that was cut short (a crash, a power loss) left
// beside it: ".<name>.tmp-<pid>-<n>" of processes that no longer run, and of this one, which has
// not written path yet. Failures are logged and ignored.
void RemoveStaleTemporaries(const std::filesystem::path& path) {
    const std::string prefix = "." + path.filename().string() + ".tmp-";
    std::filesystem::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The size test demands something after the prefix.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string rest = name.substr(prefix.size());
        const std::size_t dash = rest.find('-');
        // The limit of 18 digits keeps stoll within the range of long long, so it cannot throw.
        const auto digits = [](std::string_view text) {
            return !text.empty() && text.size() <= 18 &&
                   text.find_first_not_of("0123456789") == std::string_view::npos;
        };
        // For ".prefs.json.tmp-4211-3" rest is "4211-3" and both halves are digits. "4211-3-1" is
        // rejected because its second half is "3-1", and "4211-" because its second half is empty.
        if (dash == std::string::npos || !digits(std::string_view(rest).substr(0, dash)) ||
            !digits(std::string_view(rest).substr(dash + 1)))
            continue;
        const long long pid = std::stoll(rest.substr(0, dash));
        // The range is checked before the cast to pid_t. Zero must not reach kill, where it stands
        // for the caller's whole process group.
        if (pid <= 0 || pid > std::numeric_limits<pid_t>::max() || MayStillWrite(static_cast<pid_t>(pid)))
            continue;
        std::error_code removeError;
        if (!it->is_regular_file(removeError) || removeError)
            continue;
        std::filesystem::remove(it->path(), removeError);
        if (removeError)
            Log::Warning("PlayerPrefs: cannot remove the stale '{}': {}", it->path().string(), removeError.message());
    }
}

// Reads the file on first use; the caller holds the lock.
void EnsureLoaded(Store& store) {
    if (store.loaded)
        return;
    // Set before anything can fail, so a failed load is not tried again on each call; the store
    // then works from memory, starting empty.
    store.loaded = true;
    store.dirty = false;
    store.writeBlocked = false;
    store.values = Json::object();
    if (!store.overridePath.empty()) {
        store.path = store.overridePath;
    } else {
        try {
            store.path = Platform::DataPath() / "prefs.json";
        } catch (const std::exception& e) {
            Log::Error("PlayerPrefs: {}; preferences will not be kept", e.what());
            store.path.clear();
            // There is no path to write to, so Save reports failure while getters and setters go
            // on working in memory.
            store.writeBlocked = true;
            return;
        }
    }
    RemoveStaleTemporaries(store.path);
    ReadResult file = ReadWholeFile(store.path);
    if (file.error != 0) {
        Log::Error("PlayerPrefs: cannot read '{}': {}; it will not be overwritten", store.path.string(),
                   std::strerror(file.error));
        store.writeBlocked = true;
        return;
    }
    // A missing file leaves the empty object and writeBlocked false, so the first save creates it.
    if (!file.exists)
        return;
    Json parsed = Json::parse(file.bytes, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, a syntax error yields a discarded value, which is not an object. An
    // empty file and valid JSON of another kind, such as "[1]", therefore end up here too.
    if (!parsed.is_object()) {
        SetAside(store.path);
        return;
    }
    store.values = std::move(parsed);
}

// Runs fn on the loaded store under the lock.
template <typename Fn>
auto WithStore(Fn&& fn) {
    // The mutex is not recursive, so fn must not call a public PlayerPrefs method. The plain auto
    // return type yields a copy, not a reference into the store.
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    EnsureLoaded(store);
    return fn(store);
}

// The pointer leads into store.values, so it must be used under the lock and before the next
// change to the store.
const Json* Find(const Store& store, std::string_view key) {
    auto it = store.values.find(key);
    return it == store.values.end() ? nullptr : &*it;
}

void Put(Store& store, std::string_view key, Json value) {
    store.values[std::string(key)] = std::move(value);
    // Set even when the new value equals the old one, so the next save writes the file again.
    store.dirty = true;
}

bool SaveLocked(Store& store) {
    // Succeeds without touching the disk when nothing changed, even if writing is blocked.
    if (!store.dirty)
        return true;
    if (store.writeBlocked) {
        Log::Error("PlayerPrefs: not saving, the preferences file could not be read at start");
        return false;
    }
    try {
        // The replace handler writes invalid UTF-8 in a string as the replacement character; the
        // default handler would throw and make the whole save fail.
        const std::string text = store.values.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
        WriteFileAtomically(store.path, text);
    } catch (const std::exception& e) {
        Log::Error("PlayerPrefs: cannot save: {}", e.what());
        return false;
    }
    // Cleared after the write has succeeded, so a failed save can be retried. The lock is held
    // throughout, so other preference calls wait for the disk.
    store.dirty = false;
    return true;
}

} // namespace

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return WithStore([&](Store& store) {
        const Json* value = Find(store, key);
        // Accepts whole numbers too, so a value stored with SetInt(3) reads back as 3.0.
        return value && value->is_number() ? value->get<float>() : defaultValue;
    });
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    // JSON has no form for NaN or infinity; the library would write null, which GetFloat would
    // later answer with the default.
    if (!std::isfinite(value)) {
        Log::Warning("PlayerPrefs: refused to store {} under '{}'", value, key);
        return;
    }
    WithStore([&](Store& store) { Put(store, key, Json(value)); });
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return WithStore([&](Store& store) {
        const Json* value = Find(store, key);
        if (!value)
            return defaultValue;
        // Tested first because is_number_integer is true for unsigned values as well. The parser
        // stores non-negative whole numbers as unsigned, while SetInt stores signed ones, so both
        // branches are needed.
        if (value->is_number_unsigned()) {
            const auto number = value->get<std::uint64_t>();
            // A stored 3000000000 exceeds the largest int, 2147483647, and gives the default
            // instead of a wrapped number.
            return number <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                       ? static_cast<int>(number)
                       : defaultValue;
        }
        if (value->is_number_integer()) {
            const auto number = value->get<std::int64_t>();
            return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()
                       ? static_cast<int>(number)
                       : defaultValue;
        }
        // Values of other kinds are not converted: 3.0 and "3" both give the default.
        return defaultValue;
    });
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    WithStore([&](Store& store) { Put(store, key, Json(value)); });
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return WithStore([&](Store& store) {
        const Json* value = Find(store, key);
        return value && value->is_string() ? value->get<std::string>() : std::string(defaultValue);
    });
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    WithStore([&](Store& store) { Put(store, key, Json(std::string(value))); });
}

bool PlayerPrefs::HasKey(std::string_view key) {
    // Looks at the key alone, so it can be true while a getter of another type still returns its
    // default.
    return WithStore([&](Store& store) { return Find(store, key) != nullptr; });
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    WithStore([&](Store& store) {
        auto it = store.values.find(key);
        // Deleting an absent key leaves dirty as it was, so it does not cause a write.
        if (it != store.values.end()) {
            store.values.erase(it);
            store.dirty = true;
        }
    });
}

void PlayerPrefs::DeleteAll() {
    WithStore([&](Store& store) {
        if (!store.values.empty()) {
            // The file keeps its old contents until Save, which then writes an empty object.
            store.values = Json::object();
            store.dirty = true;
        }
    });
}

bool PlayerPrefs::Save() {
    return WithStore([](Store& store) { return SaveLocked(store); });
}

bool PlayerPrefs::Flush() {
    return Save();
}

std::filesystem::path PlayerPrefs::Path() {
    // Loads the store first, as path is not known before that. The result is empty when no data
    // folder could be determined.
    return WithStore([](Store& store) { return store.path; });
}

void PlayerPrefs::SetPathForTesting(std::filesystem::path path) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.overridePath = std::move(path);
    // Makes the next call read the new file; unsaved changes are dropped. EnsureLoaded resets
    // writeBlocked and works out path again, and an empty override brings back the default
    // location.
    store.loaded = false;
    store.dirty = false;
    store.values = Json::object();
}

} // namespace Engine
