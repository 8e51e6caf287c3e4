// The single-instance file lock.
#include "src/Bootstrap/MutexDaemon/OrvaneSingletonMutex.h"

#include "engine/core/Log.h"
#include "src/PlatformControl/PlatformPathUtil.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace Bootstrap {

OrvaneSingletonFileLock::OrvaneSingletonFileLock(std::string path) : path_(std::move(path)) {}

OrvaneSingletonFileLock::~OrvaneSingletonFileLock() {
    Dispose();
}

std::string OrvaneSingletonFileLock::DefaultLockFilePath() {
    return (std::filesystem::path(PlatformControl::PlatformPathUtil::PrivatePath()) / ".lock").string();
}

// A descriptor opened by an earlier call is reused, so repeated attempts only retry the lock.
// After false, IsOpen tells the cases apart: it is false only when the file could not be opened.
bool OrvaneSingletonFileLock::TryAcquire() {
    if (fd_ < 0) {
        // O_CLOEXEC closes the descriptor when a child process executes another program; an
        // inherited one would keep the lock held after the game ends.
        fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            Engine::Log::Error(std::string(std::strerror(errno)));
            Engine::Log::Error("Error occurred while trying to lock the file.");
            return false;
        }
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        Engine::Log::Info("This is the only instance running.");
        return true;
    }
    Engine::Log::Info("Another instance is already running.");
    return false;
}

void OrvaneSingletonFileLock::Dispose() {
    if (fd_ < 0)
        return;
    if (::flock(fd_, LOCK_UN) != 0)
        Engine::Log::Error("Failed to unlock the file.");
    ::close(fd_);
    // Makes a second Dispose, such as the destructor's, do nothing, and lets a later TryAcquire
    // open the file again.
    fd_ = -1;
}

std::unique_ptr<IOrvaneSingletonMutex> OrvaneSingletonMutexFactory::MakeSingletonMutex() {
    throw NotSupportedException();
}

} // namespace Bootstrap
