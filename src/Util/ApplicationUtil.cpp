// Halting, command-line arguments and the launch URL.
#include "src/Util/ApplicationUtil.h"

#include "engine/core/Application.h"
#include "engine/tasks/Task.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

namespace Util {

namespace {

// Ends the application, reads its arguments and keeps its launch URL. GetArg with a name alone
// reads the command line afresh and leaves the parsing to its overload, which works on a given
// list. The URL lives in a function-local static touched only under the mutex, so threads may set
// and read it at the same time.
std::mutex& UrlMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& UrlSlot() {
    static std::string url;
    return url;
}

} // namespace

void ApplicationUtil::Halt(int exitCode) {
    if (Engine::Application::IsInitialized()) {
        Engine::Application::Quit(exitCode);
        return;
    }
    std::exit(exitCode);
}

std::vector<std::string> ApplicationUtil::CommandLineArgs() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    std::size_t start = 0;
    // Each argument ends with a zero byte: "a\0b\0" gives "a" and "b", and start then equals the
    // size, so no empty one is added at the end. An empty argument in the middle is kept.
    while (start < all.size()) {
        const std::size_t end = all.find('\0', start);
        args.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return args;
}

std::optional<std::string> ApplicationUtil::GetArg(std::string_view name) {
    return GetArg(name, CommandLineArgs());
}

// "--lang=" gives an empty value, not none, while "--lang" at the end or before "--x" counts as
// absent. {"--lang=en", "--lang", "fr"} sets both flags and throws.
std::optional<std::string> ApplicationUtil::GetArg(std::string_view name,
                                                   const std::vector<std::string>& args) {
    const std::string withEquals = std::string(name) + "=";
    std::optional<std::string> value;
    bool sawEquals = false;
    bool sawSpace = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.starts_with(withEquals)) {
            value = arg.substr(withEquals.size());
            sawEquals = true;
        } else if (arg == name && i + 1 < args.size() && !args[i + 1].starts_with("--")) {
            value = args[++i];
            sawSpace = true;
        }
    }
    if (sawEquals && sawSpace)
        throw Engine::InvalidOperationException("Error: Argument '" + std::string(name) +
                                                "' appeared with both '=' and space.");
    return value;
}

std::string ApplicationUtil::AbsoluteURL() {
    // The lock is held until the returned copy is made.
    std::lock_guard lock(UrlMutex());
    return UrlSlot();
}

void ApplicationUtil::SetAbsoluteURL(std::string url) {
    std::lock_guard lock(UrlMutex());
    UrlSlot() = std::move(url);
}

} // namespace Util
