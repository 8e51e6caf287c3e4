// Platform facts for desktop Linux: XDG folders, xdg-open, clipboard and display backends.
#include "engine/platform/Platform.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

namespace Engine {

namespace {

// An environment variable that holds an absolute path, else nothing.
std::optional<std::filesystem::path> AbsoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    // An empty value fails here too, since its first character is the terminator and not a slash.
    if (!value || value[0] != '/')
        return std::nullopt;
    return std::filesystem::path(value);
}

std::filesystem::path HomePath() {
    if (auto home = AbsoluteFromEnv("HOME"))
        return *home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the system states no limit, hence the fallback size.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r returns 0 with found left null when the user has no entry, so both are tested.
    // The strings in entry point into buffer; the path copies the folder name before buffer is
    // destroyed.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return std::filesystem::path(found->pw_dir);
    throw PlatformException("Cannot find the home folder: HOME is not set and the user database has none");
}

// The home folder is looked up just when the variable is unusable, so a missing home does not
// matter if the XDG variable is set. A PlatformException from HomePath passes to the caller,
// whereas a failure to create the folder is logged and the path still returned.
std::filesystem::path UserFolder(const char* variable, const char* defaultUnderHome) {
    std::filesystem::path base;
    if (auto fromEnv = AbsoluteFromEnv(variable))
        base = *fromEnv;
    else
        base = HomePath() / defaultUnderHome;
    std::filesystem::path folder = base / "orvane";
    try {
        CreatePrivateDirectories(folder);
    } catch (const FileWriteException& e) {
        Log::Error(e.what());
    }
    return folder;
}

// The file name in PATH's absolute folders that can be run, else nothing. Empty and relative
// entries (which mean folders relative to wherever the game was started) are skipped.
std::optional<std::string> FindProgram(std::string_view name) {
    const char* pathEnv = std::getenv("PATH");
    std::string_view path = pathEnv ? pathEnv : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const std::size_t colon = path.find(':');
        // When there is no further colon, substr with npos yields the whole remainder, so the last
        // entry is tried before the loop ends.
        const std::string_view entry = path.substr(0, colon);
        if (!entry.empty() && entry.front() == '/') {
            std::string candidate = fmt::format("{}/{}", entry, name);
            struct stat info {};
            // The regular file test is needed because folders normally carry execute permission
            // too and would pass access.
            if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (colon == std::string_view::npos)
            return std::nullopt;
        path.remove_prefix(colon + 1);
    }
}

// "http://" or "https://" (any case) followed by a host: the only addresses we hand to a browser.
bool IsWebAddress(std::string_view url) {
    // The prefix must be given in lower case, as only the url's characters are lowered. The cast
    // keeps bytes above 0x7f from reaching tolower as negative values, which is undefined
    // behaviour.
    auto startsWith = [url](std::string_view prefix) {
        if (url.size() < prefix.size())
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i])
                return false;
        return true;
    };
    std::size_t rest = 0;
    if (startsWith("https://"))
        rest = 8;
    else if (startsWith("http://"))
        rest = 7;
    else
        return false;
    return rest < url.size() && url[rest] != '/' && url[rest] != '?' && url[rest] != '#';
}

// Catches an embedded NUL as well, which would cut the argument short at exec. Bytes from 0x80 up
// pass, so UTF-8 text is accepted; the unsigned cast matters here, since a negative char would
// compare below 0x20.
bool HasControlCharacters(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            return true;
    }
    return false;
}

// Starts program with argv detached from this process: a short-lived child forks the real one
// and exits at once, so the program is adopted by init and never becomes our zombie. Returns 0
// when the program was executed, else the errno of the failure. Between fork and exec only
// async-signal-safe calls are made, as other threads may hold locks at the fork.
int SpawnDetached(const std::string& program, char* const argv[]) {
    // Carries an errno from the child or grandchild back to the caller. Both ends are
    // close-on-exec, so a successful exec closes the grandchild's write end without sending
    // anything.
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return errno;
    const pid_t child = ::fork();
    if (child < 0) {
        // Saved first, because the two close calls may change errno.
        const int error = errno;
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return error;
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        const pid_t grandchild = ::fork();
        // The middle child ends here in both cases, reporting a failed second fork before it goes.
        // It uses _exit so that the exit handlers and buffered output copied from the parent are
        // not run or flushed twice.
        if (grandchild != 0) {
            if (grandchild < 0) {
                const int error = errno;
                [[maybe_unused]] ssize_t n = ::write(pipeFds[1], &error, sizeof error);
            }
            ::_exit(0);
        }
        ::setsid();
        // The signal mask and ignored signals survive exec. Without this reset the program would
        // inherit whatever this thread blocks and a SIGPIPE that the process may ignore.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction defaultAction {};
        defaultAction.sa_handler = SIG_DFL;
        ::sigaction(SIGPIPE, &defaultAction, nullptr);
        const int devNull = ::open("/dev/null", O_RDONLY);
        if (devNull >= 0) {
            ::dup2(devNull, STDIN_FILENO);
            // If standard input was closed, open may itself return descriptor 0; closing it then
            // would undo the redirection.
            if (devNull != STDIN_FILENO)
                ::close(devNull);
        }
        ::execve(program.c_str(), argv, environ);
        const int error = errno;
        // Reached just when execve failed, since a successful one does not return.
        [[maybe_unused]] ssize_t n = ::write(pipeFds[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // Reaps the middle child, which exits right after its fork, so this wait does not last as long
    // as the program runs.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The write end closes at the grandchild's exec (close-on-exec): end of file means success.
    int error = 0;
    // The parent's own write end had to be closed before this read, or end of file would not
    // arrive. The read blocks until the grandchild has executed the program or reported an errno.
    ssize_t got;
    while ((got = ::read(pipeFds[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(pipeFds[0]);
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

// Headless clipboard: text kept in memory for the process.
class MemoryClipboard : public ClipboardBackend {
public:
    std::string GetText() override {
        // The text is copied into the return value while the lock is held, so a concurrent SetText
        // cannot change it halfway.
        std::lock_guard lock(mutex_);
        return text_;
    }
    void SetText(std::string_view text) override {
        std::lock_guard lock(mutex_);
        text_ = text;
    }

private:
    std::mutex mutex_;
    std::string text_;
};

// Headless display: a 1920×1080 screen at 96 dpi and 60 Hz, all of it safe.
class HeadlessDisplay : public DisplayInfoBackend {
public:
    int ScreenWidth() const override { return 1920; }
    int ScreenHeight() const override { return 1080; }
    float Dpi() const override { return 96.0f; }
    double RefreshRate() const override { return 60.0; }
    Rect SafeArea() const override { return Rect{0, 0, 1920, 1080}; }
};

// Guards both slots below. It covers reading or swapping the pointers, not the calls made on the
// backends.
std::mutex g_backendMutex;

// Returns a reference to the slot itself, so the caller must hold g_backendMutex while using it.
// The default backend is built on first use, which avoids depending on the initialisation order of
// globals.
std::shared_ptr<ClipboardBackend>& ClipboardSlot() {
    static std::shared_ptr<ClipboardBackend> backend = std::make_shared<MemoryClipboard>();
    return backend;
}

std::shared_ptr<DisplayInfoBackend>& DisplaySlot() {
    static std::shared_ptr<DisplayInfoBackend> backend = std::make_shared<HeadlessDisplay>();
    return backend;
}

// Hands out a copy of the pointer. The caller then uses the backend without the lock, and the copy
// keeps it alive even if SetClipboardBackend replaces it during the call.
std::shared_ptr<ClipboardBackend> Clipboard() {
    std::lock_guard lock(g_backendMutex);
    return ClipboardSlot();
}

std::shared_ptr<DisplayInfoBackend> Display() {
    std::lock_guard lock(g_backendMutex);
    return DisplaySlot();
}

} // namespace

std::string_view Platform::Name() {
    return "Linux";
}
bool Platform::IsDesktop() {
    return true;
}
bool Platform::IsMobile() {
    return false;
}

std::filesystem::path Platform::DataPath() {
    return UserFolder("XDG_DATA_HOME", ".local/share");
}
std::filesystem::path Platform::ConfigPath() {
    return UserFolder("XDG_CONFIG_HOME", ".config");
}
std::filesystem::path Platform::CachePath() {
    return UserFolder("XDG_CACHE_HOME", ".cache");
}

std::filesystem::path Platform::TemporaryPath() {
    if (auto fromEnv = AbsoluteFromEnv("TMPDIR"))
        return *fromEnv;
    return "/tmp";
}

std::filesystem::path Platform::RuntimePath() {
    // Returned as it stands; the ownership and mode checks below apply to the fallback folder.
    if (auto fromEnv = AbsoluteFromEnv("XDG_RUNTIME_DIR"))
        return *fromEnv;
    const uid_t uid = ::getuid();
    const std::filesystem::path folder = TemporaryPath() / fmt::format("orvane-{}", uid);
    // An existing entry is not an error yet; the lstat below decides whether it is usable. For uid
    // 1000 and no TMPDIR the folder is "/tmp/orvane-1000".
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        const int error = errno;
        throw PlatformException(
            fmt::format("Cannot create the runtime folder '{}': {}", folder.string(), std::strerror(error)));
    }
    struct stat info {};
    // lstat does not follow links, so a symbolic link fails the folder test even when it leads to
    // a folder of this user.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != uid)
        throw PlatformException(
            fmt::format("The runtime folder '{}' is not a folder owned by this user", folder.string()));
    // Comes after the ownership test, so the mode is changed just on a folder already found to be
    // this user's. It matters for a folder that existed before, as mkdir leaves its mode alone.
    if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        const int error = errno;
        throw PlatformException(fmt::format("Cannot make the runtime folder '{}' private: {}",
                                            folder.string(), std::strerror(error)));
    }
    return folder;
}

std::filesystem::path Platform::ExecutablePath() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

bool Platform::OpenURL(std::string_view url) {
    if (!IsWebAddress(url) || HasControlCharacters(url)) {
        Log::Warning("OpenURL: refused a URL that is not an http(s) address or holds control characters");
        return false;
    }
    const auto program = FindProgram("xdg-open");
    if (!program) {
        Log::Warning("OpenURL: xdg-open is not installed, cannot open '{}'", url);
        return false;
    }
    std::string name = "xdg-open";
    std::string argument(url);
    // exec wants writable char pointers, hence the two local strings. The program is started by
    // the full path FindProgram gave, while argv[0] stays the bare name.
    char* const argv[] = {name.data(), argument.data(), nullptr};
    if (const int error = SpawnDetached(*program, argv); error != 0) {
        Log::Warning("OpenURL: cannot run '{}': {}", *program, std::strerror(error));
        return false;
    }
    // Means that xdg-open was executed; its exit status is not looked at, so a browser may still
    // fail to appear.
    return true;
}

std::string Platform::GetClipboardText() {
    return Clipboard()->GetText();
}
void Platform::SetClipboardText(std::string_view text) {
    Clipboard()->SetText(text);
}

void Platform::SetClipboardBackend(std::shared_ptr<ClipboardBackend> backend) {
    std::lock_guard lock(g_backendMutex);
    // Passing nullptr installs a new, empty in-memory clipboard, so text held by an earlier one
    // does not come back. The replaced backend may be destroyed here under the lock, so its
    // destructor must not call the clipboard or display functions of Platform.
    ClipboardSlot() = backend ? std::move(backend) : std::make_shared<MemoryClipboard>();
}

// Takes the current backend anew, as the other screen getters do, so a width and a height read in
// two calls can come from different backends if one is installed in between.
int Platform::ScreenWidth() {
    return Display()->ScreenWidth();
}
int Platform::ScreenHeight() {
    return Display()->ScreenHeight();
}
float Platform::Dpi() {
    return Display()->Dpi();
}
double Platform::RefreshRate() {
    return Display()->RefreshRate();
}
Rect Platform::SafeArea() {
    return Display()->SafeArea();
}

void Platform::SetDisplayInfoBackend(std::shared_ptr<DisplayInfoBackend> backend) {
    std::lock_guard lock(g_backendMutex);
    DisplaySlot() = backend ? std::move(backend) : std::make_shared<HeadlessDisplay>();
}

} // namespace Engine
