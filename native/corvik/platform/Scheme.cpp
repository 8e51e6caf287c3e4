// Registration of the "orvane" URL scheme through a freedesktop desktop entry and xdg-mime.
#include "native/corvik/api/CorvikPlatform.h"
#include "native/corvik/core/Boundary.h"
#include "native/corvik/core/Process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

using namespace Corvik::Native;

namespace {

// Both the file name under the applications folder and the name xdg-mime looks the entry up by, so
// the two uses must stay equal.
constexpr const char* kDesktopFile = "orvane-url-handler.desktop";
constexpr const char* kMimeType = "x-scheme-handler/orvane";

// One argument of an Exec key: quoted when it holds a reserved character, with '"', '`', '$'
// and '\' escaped inside the quotes.
std::string QuoteExecArgument(std::string_view arg) {
    static constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    // An empty argument goes on to the quoting and becomes "", since unquoted it would disappear
    // from the command line.
    if (!arg.empty() && arg.find_first_of(reserved) == std::string_view::npos) {
        return std::string(arg);
    }
    std::string quoted = "\"";
    for (char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

// A desktop-entry string value: '%' doubled (field codes), then '\' written as "\\".
std::string EscapeValue(std::string_view value) {
    std::string out;
    for (char c : value) {
        if (c == '%') {
            out += "%%";
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out += c;
        }
    }
    return out;
}

void MakeFolders(const std::string& path) {
    // The search starts at 1 to skip the root slash: "/a/b" creates "/a" first, then, with no
    // slash left, the whole of "/a/b". Parents must come first because mkdir creates a single
    // level.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
            Fail(CORVIK_E_IO, "cannot create " + folder + ": " + std::strerror(errno));
        }
        if (slash == std::string::npos) {
            return;
        }
    }
}

// Writes the file through a temporary beside it, so that a reader never sees half of it.
void WriteAtomically(const std::string& path, const std::string& content) {
    // In the same folder as the target, so that the rename stays within one file system and
    // replaces the file in a single step.
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Fail(CORVIK_E_IO, "cannot write " + temporary + ": " + std::strerror(errno));
    }
    size_t written = 0;
    // write may take only part of the content, so each round goes on from the bytes already
    // written; an interrupted call is simply repeated.
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // Kept before close and unlink, which may overwrite errno.
            const int error = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            Fail(CORVIK_E_IO, "cannot write " + temporary + ": " + std::strerror(error));
        }
        written += static_cast<size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        Fail(CORVIK_E_IO, "cannot replace " + path + ": " + std::strerror(error));
    }
}

} // namespace

int64_t CorvikSchemeRegister(const char* execPath) {
    return Guard([&]() -> int64_t {
        const std::string_view exec = TextIn(execPath);
        if (exec.empty() || exec[0] != '/') {
            Fail(CORVIK_E_INVALID_ARGUMENT, "the launcher path must be absolute");
        }
        // A line break in the path would end the Exec line and let the rest be read as further
        // keys of the entry.
        if (HasControlCharacter(exec)) {
            Fail(CORVIK_E_INVALID_ARGUMENT, "the launcher path holds a control character");
        }
        const std::string folder = DataHome() + "/applications";
        MakeFolders(folder);
        // Quoting comes first and value escaping second, because a reader undoes them in the
        // opposite order: /opt/a $b is quoted as "/opt/a \$b" and then written as "/opt/a \\$b".
        // The %u is appended after the escaping, so its '%' stays single and the opened link is
        // put in its place.
        const std::string content = std::string("[Desktop Entry]\n"
                                                "Type=Application\n"
                                                "Name=Orvane\n"
                                                "Comment=Opens orvane: links in the game\n"
                                                "NoDisplay=true\n"
                                                "Terminal=false\n"
                                                "Exec=") +
                                    EscapeValue(QuoteExecArgument(exec)) + " %u\n" + "MimeType=" + kMimeType +
                                    ";\n";
        // Written before xdg-mime runs, since the default handler it sets is this entry.
        WriteAtomically(folder + "/" + kDesktopFile, content);

        const auto xdgMime = FindProgram("xdg-mime");
        if (!xdgMime) {
            // The entry is in place by now, so a missing or failing xdg-mime does not fail the
            // call: 1 means written but not made the default, 0 means both were done.
            return 1;
        }
        const int exit = RunAndWait(*xdgMime, {"xdg-mime", "default", kDesktopFile, kMimeType});
        return exit == 0 ? 0 : 1;
    });
}
