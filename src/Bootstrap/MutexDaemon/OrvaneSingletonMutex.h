// Bootstrap::IOrvaneSingletonMutex and OrvaneSingletonFileLock: whether this process is the only
// running instance of the game, by an exclusive lock on the private folder's ".lock" file.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace Bootstrap {

class IOrvaneSingletonMutex {
public:
    virtual ~IOrvaneSingletonMutex() = default;
    // True when this process holds the guard.
    virtual bool TryAcquire() = 0;
    // Releases the guard; idempotent.
    virtual void Dispose() = 0;
};

// An exclusive, non-blocking flock on LockFilePath. The file is created when absent and never
// deleted: only the lock marks a running instance, and the system drops it when the holder ends,
// however it ends.
class OrvaneSingletonFileLock final : public IOrvaneSingletonMutex {
public:
    // path: the lock file; by default PlatformPathUtil::PrivatePath() joined with ".lock".
    explicit OrvaneSingletonFileLock(std::string path = DefaultLockFilePath());
    ~OrvaneSingletonFileLock() override;
    OrvaneSingletonFileLock(const OrvaneSingletonFileLock&) = delete;
    OrvaneSingletonFileLock& operator=(const OrvaneSingletonFileLock&) = delete;

    static std::string DefaultLockFilePath();
    const std::string& LockFilePath() const { return path_; }

    // Logs "This is the only instance running." and answers true when the lock is taken,
    // "Another instance is already running." and false when another holder has it, and
    // "Error occurred while trying to lock the file." and false when the file cannot be opened.
    bool TryAcquire() override;
    // Unlocks ("Failed to unlock the file." on an error) and closes the file.
    void Dispose() override;
    // True once TryAcquire could open the lock file (whether or not it got the lock).
    bool IsOpen() const { return fd_ >= 0; }

private:
    std::string path_;
    int fd_ = -1;
};

// Raised by OrvaneSingletonMutexFactory.
class NotSupportedException : public std::runtime_error {
public:
    NotSupportedException() : std::runtime_error("Specified method is not supported.") {}
};

// The per-platform choice of guard: none is chosen on any platform, so it always throws
// NotSupportedException; the program's launch (RunAsSingleInstance) holds the file lock itself.
// The named-mutex guard exists only on Windows and is not built here.
struct OrvaneSingletonMutexFactory {
    [[noreturn]] static std::unique_ptr<IOrvaneSingletonMutex> MakeSingletonMutex();
};

} // namespace Bootstrap
