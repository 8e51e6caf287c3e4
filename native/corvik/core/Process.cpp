// Starting helper programs with argument arrays.
#include "native/corvik/core/Process.h"

#include "native/corvik/core/Boundary.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

// Starts programs directly with posix_spawn, passing on this process's environment, and collects
// their exit statuses. Spawn and Wait are the shared halves: RunAndWait uses both in turn and can
// capture output through a pipe between them, while StartDetached leaves the waiting to a
// background thread. Programs are started by path, so a bare name goes through FindProgram first.
extern char** environ;

namespace Corvik::Native {

namespace {

// The pointers borrow from args, which must outlive the result. The array ends with a null
// pointer, so two arguments give three entries.
std::vector<char*> Argv(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const auto& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    return argv;
}

// Owns a posix_spawn file-action list.
class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    posix_spawn_file_actions_t* Get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

// A negative stdoutFd leaves the child writing to this process's standard output.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, int stdoutFd) {
    FileActions actions;
    posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (stdoutFd >= 0) {
        // The duplicate does not inherit close-on-exec, so it stays open in the child while the
        // pipe's own descriptors close.
        posix_spawn_file_actions_adddup2(actions.Get(), stdoutFd, STDOUT_FILENO);
    }
    auto argv = Argv(args);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so errno is not consulted.
    const int error = posix_spawn(&pid, program.c_str(), actions.Get(), nullptr, argv.data(), environ);
    if (error != 0) {
        Fail(CORVIK_E_IO, "cannot start " + program + ": " + std::strerror(error));
    }
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so EINTR tries again.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

std::optional<std::string> FindProgram(std::string_view name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr || name.empty() || name.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view folders(path);
    while (true) {
        // For "/usr/bin::/bin" the loop tries /usr/bin, skips the empty entry and tries /bin. The
        // last entry has no colon, and substr then takes the whole rest.
        const auto colon = folders.find(':');
        const auto folder = folders.substr(0, colon);
        if (!folder.empty()) {
            std::string candidate = std::string(folder) + "/" + std::string(name);
            struct stat info {};
            // Folders can pass the execute check too, so a regular file is required.
            if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        if (colon == std::string_view::npos) {
            return std::nullopt;
        }
        folders.remove_prefix(colon + 1);
    }
}

int RunAndWait(const std::string& program, const std::vector<std::string>& args, std::string* output,
               size_t maxOutput) {
    if (output == nullptr) {
        return Wait(Spawn(program, args, -1));
    }
    int pipeFds[2];
    // Close-on-exec keeps the pipe ends from leaking into programs started at the same time by
    // other threads.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        Fail(CORVIK_E_IO, std::string("pipe: ") + std::strerror(errno));
    }
    pid_t pid = 0;
    try {
        pid = Spawn(program, args, pipeFds[1]);
    } catch (...) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        throw;
    }
    ::close(pipeFds[1]);
    char chunk[4096];
    // Reading ends once no write end is open, which is why this process closed its own copy first.
    while (true) {
        const ssize_t n = ::read(pipeFds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        // Output past the limit is read and dropped, so the child does not block on a full pipe.
        // Text already in output counts: with a limit of 10 and 8 bytes held, a chunk of 5 adds 2.
        const size_t room = maxOutput > output->size() ? maxOutput - output->size() : 0;
        output->append(chunk, std::min(room, static_cast<size_t>(n)));
    }
    ::close(pipeFds[0]);
    return Wait(pid);
}

void StartDetached(const std::string& program, const std::vector<std::string>& args) {
    const pid_t pid = Spawn(program, args, -1);
    // Without this wait the finished child would remain as a zombie.
    std::thread([pid] { Wait(pid); }).detach();
}

bool HasControlCharacter(std::string_view text) {
    // Read as unsigned, bytes of 0x80 and above, as in UTF-8 text, do not turn negative and pass
    // for control characters.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            return true;
        }
    }
    return false;
}

std::string DataHome() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative or empty value is ignored. HOME is tried next, then the user's passwd entry.
    if (data != nullptr && data[0] == '/') {
        return data;
    }
    const char* home = std::getenv("HOME");
    std::string base;
    if (home != nullptr && home[0] == '/') {
        base = home;
    } else if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        base = entry->pw_dir;
    } else {
        Fail(CORVIK_E_IO, "no home folder");
    }
    return base + "/.local/share";
}

} // namespace Corvik::Native
