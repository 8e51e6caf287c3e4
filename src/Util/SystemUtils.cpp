// Free ports, folder creation and removal, exception message chains and stopwatch texts.
#include "src/Util/SystemUtils.h"

#include "src/Format/CultureInfo.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace Util {

// Wraps a few system services: finding a free loopback port, creating and deleting directories,
// turning exception chains into text and formatting elapsed time. Both DumpAllMessages overloads
// walk the chain with InnerOf and take the inner texts from MessageOf; they differ only in how
// they reach the outermost exception.
std::int32_t NetworkUtils::GetAvailablePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    // Binding to port 0 lets the kernel choose; getsockname then writes the chosen port back into
    // address.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // Saved first because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        throw std::system_error(error, std::generic_category(), "bind to 127.0.0.1:0");
    }
    ::close(fd);
    return ntohs(address.sin_port);
}

void DirectoryUtil::MkdirP(const std::filesystem::path& path) {
    std::filesystem::create_directories(path);
}

void DirectoryUtil::RmR(const std::filesystem::path& path) {
    std::filesystem::remove_all(path);
}

namespace {

// Needs a non-null pointer, as rethrowing a null exception_ptr is undefined; the callers test for
// that first.
std::string MessageOf(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown exception";
    }
}

// The exception nested in e, or none.
std::exception_ptr InnerOf(const std::exception_ptr& e) {
    // Rethrowing is the way to inspect the type behind an exception_ptr. An exception that carries
    // no nested one lands in the catch-all, and the null result ends the caller's loop.
    try {
        std::rethrow_exception(e);
    } catch (const std::nested_exception& nested) {
        return nested.nested_ptr();
    } catch (...) {
        return nullptr;
    }
}

} // namespace

std::string ExceptionUtil::DumpAllMessages(const std::exception_ptr& e) {
    if (!e)
        return "";
    std::string text = MessageOf(e) + "\n";
    // For A holding B holding C the text is "A", a line break, " --->", a line break, "B --->", a
    // line break and "C".
    for (auto inner = InnerOf(e); inner; inner = InnerOf(inner)) {
        text += " --->\n";
        text += MessageOf(inner);
    }
    return text;
}

std::string ExceptionUtil::DumpAllMessages(const std::exception& e) {
    std::string text = std::string(e.what()) + "\n";
    // This finds the nested part only if e refers to the object as thrown; a copy sliced to
    // std::exception has lost it.
    if (const auto* nested = dynamic_cast<const std::nested_exception*>(&e)) {
        for (auto inner = nested->nested_ptr(); inner; inner = InnerOf(inner)) {
            text += " --->\n";
            text += MessageOf(inner);
        }
    }
    return text;
}

std::string StopWatchUtil::ElapsedMillionSecondsEx(std::chrono::steady_clock::duration elapsed) {
    const double milliseconds = std::chrono::duration<double, std::milli>(elapsed).count();
    return Format::CultureInfo::Current().FormatFixed(milliseconds, 2);
}

} // namespace Util
