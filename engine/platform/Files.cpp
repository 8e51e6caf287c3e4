// Atomic file replacement and private folder creation.
#include "engine/platform/Files.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>

namespace Engine {

namespace {

using WriteHook = std::function<void(const std::filesystem::path&, AtomicWriteStage)>;

// Guards g_hook, which RunHook reads on the writing thread while another thread may swap it.
std::mutex g_hookMutex;
std::shared_ptr<WriteHook> g_hook;
std::atomic<unsigned> g_tempCounter{0};

// Copies the shared pointer under the lock and calls the hook after releasing it. A hook can thus
// install or remove a hook without deadlocking, and the one being run stays alive if it is
// replaced meanwhile.
void RunHook(const std::filesystem::path& path, AtomicWriteStage stage) {
    std::shared_ptr<WriteHook> hook;
    {
        std::lock_guard lock(g_hookMutex);
        hook = g_hook;
    }
    if (hook && *hook)
        (*hook)(path, stage);
}

// Takes the error number by value, because building the message can itself change errno.
[[noreturn]] void Fail(std::string_view what, const std::filesystem::path& path, int error) {
    throw FileWriteException(fmt::format("{} '{}': {}", what, path.string(), std::strerror(error)));
}

// Closes a descriptor once; Close() reports the error of the close itself.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int Get() const { return fd_; }
    int Close() {
        const int result = ::close(fd_);
        // Cleared even when close fails, so the destructor does not close a number that another
        // thread may have been given since.
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// Loops because write may accept fewer bytes than asked: with 10 left and a return of 4, data
// moves on by 4 and 6 remain. Empty input makes no call.
void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& temp) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail("Cannot write", temp, errno);
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
}

void SyncFolder(const std::filesystem::path& folder) {
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0)
        Fail("Cannot open folder", folder, errno);
    // Some file systems cannot sync a folder (EINVAL); the rename has still happened.
    if (::fsync(dir.Get()) != 0 && errno != EINVAL)
        Fail("Cannot flush folder", folder, errno);
}

} // namespace

void CreatePrivateDirectories(const std::filesystem::path& folder) {
    if (folder.empty())
        return;
    std::filesystem::path current;
    // For "/a/b" this tries "/", "/a" and "/a/b" in turn. Calling mkdir first and accepting EEXIST
    // also copes with another process creating the same folder at that moment.
    for (const auto& part : folder) {
        current /= part;
        if (::mkdir(current.c_str(), 0700) == 0)
            continue;
        // Saved before stat, which may overwrite errno. stat follows symbolic links, so a link to
        // a folder is accepted.
        const int error = errno;
        struct stat info {};
        if (error == EEXIST && ::stat(current.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            continue;
        if (error == EEXIST)
            throw FileWriteException(fmt::format("Cannot create folder '{}': '{}' is not a folder",
                                                 folder.string(), current.string()));
        Fail("Cannot create folder", current, error);
    }
}

void MakeFolderPrivate(const std::filesystem::path& folder) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 077) == 0)
        return;
    // Masks the mode instead of setting 0700, so the owner's own bits stay as they were: 0755
    // becomes 0700 and 0550 becomes 0500.
    if (::chmod(folder.c_str(), info.st_mode & 0700) != 0)
        Fail("Cannot make private", folder, errno);
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    if (path.filename().empty())
        throw FileWriteException(fmt::format("Cannot write '{}': not a file path", path.string()));
    std::filesystem::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    CreatePrivateDirectories(folder);

    // A name unique to this process and call, so that concurrent writers never share a temporary file.
    const std::filesystem::path temp =
        folder / fmt::format(".{}.tmp-{}-{}", path.filename().string(), ::getpid(), ++g_tempCounter);

    struct stat existing {};
    const bool keepMode = ::stat(path.c_str(), &existing) == 0;

    // Private to the user: a new file is 0600, a replaced one keeps only its owner's bits.
    FileDescriptor file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    // Checked outside the try: with O_EXCL a name already taken fails here, and the catch block
    // must not unlink a file this call did not create.
    if (file.Get() < 0)
        Fail("Cannot create", temp, errno);
    try {
        // A replaced 0644 file ends up 0600, and 0755 becomes 0700.
        if (keepMode && ::fchmod(file.Get(), existing.st_mode & 0700) != 0)
            Fail("Cannot set the mode of", temp, errno);
        WriteAll(file.Get(), bytes, temp);
        // The data must reach the disk before the rename; otherwise a power loss could leave path
        // naming incomplete contents.
        if (::fsync(file.Get()) != 0)
            Fail("Cannot flush", temp, errno);
        // Closed explicitly so that a late write error stops the rename; the destructor would drop
        // it.
        if (file.Close() != 0)
            Fail("Cannot close", temp, errno);
        RunHook(path, AtomicWriteStage::TemporaryFileWritten);
        if (::rename(temp.c_str(), path.c_str()) != 0)
            Fail("Cannot replace", path, errno);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    // The temporary name is gone after the rename, so these steps need no cleanup and sit outside
    // the try. An exception from here on reaches the caller with the new contents already in
    // place.
    RunHook(path, AtomicWriteStage::Renamed);
    SyncFolder(folder);
}

namespace {

// The writer's process id of an atomic-write temporary file name, or 0 when name is not one.
pid_t TemporaryWriter(const std::string& name) {
    if (name.size() < 2 || name[0] != '.')
        return 0;
    // Searches from the end, since the target's own name may contain ".tmp-". In
    // ".save.json.tmp-4211-3" tag is 10, the digits start at 15, dash is 19 and the result is
    // 4211.
    const std::size_t tag = name.rfind(".tmp-");
    if (tag == std::string::npos || tag < 2)
        return 0;
    const std::size_t dash = name.find('-', tag + 5);
    if (dash == std::string::npos || dash == tag + 5 || dash + 1 == name.size())
        return 0;
    long long pid = 0;
    for (std::size_t i = tag + 5; i < dash; ++i) {
        if (name[i] < '0' || name[i] > '9' || pid > 1'000'000'000)
            return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    for (std::size_t i = dash + 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return 0;
    return static_cast<pid_t>(pid);
}

} // namespace

std::size_t RemoveStaleTemporaryFiles(const std::filesystem::path& folder) {
    std::size_t removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const pid_t writer = TemporaryWriter(it->path().filename().string());
        // Files of this process are left alone, as another thread may be writing one right now.
        if (writer <= 0 || writer == ::getpid() || !it->is_regular_file(error))
            continue;
        // A writer still running (another instance) keeps its file; ESRCH: it is gone.
        if (::kill(writer, 0) == 0 || errno != ESRCH)
            continue;
        std::error_code ignored;
        if (std::filesystem::remove(it->path(), ignored))
            ++removed;
    }
    return removed;
}

void SetAtomicWriteHookForTesting(std::function<void(const std::filesystem::path&, AtomicWriteStage)> hook) {
    std::lock_guard lock(g_hookMutex);
    g_hook = hook ? std::make_shared<WriteHook>(std::move(hook)) : nullptr;
}

} // namespace Engine
