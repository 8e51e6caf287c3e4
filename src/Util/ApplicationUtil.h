// Util::ApplicationUtil: ending the application, reading command-line arguments, and the URL the
// system launched the game with.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Util {

struct ApplicationUtil {
    // Ends the application with exitCode: the frame loop stops after the current frame, or the
    // process exits at once when no loop runs.
    static void Halt(int exitCode = 0);

    // The value of argument name on the process's command line (program path included), read
    // from /proc/self/cmdline. See the overload.
    static std::optional<std::string> GetArg(std::string_view name);
    // The value of argument name in args: "name=value" gives value; "name" followed by an
    // argument that does not begin with "--" gives that argument (which is then skipped); a
    // later occurrence replaces an earlier one. Throws Engine::InvalidOperationException
    // "Error: Argument '<name>' appeared with both '=' and space." when both forms occur.
    static std::optional<std::string> GetArg(std::string_view name, const std::vector<std::string>& args);
    // The process's command line, program path first; empty when it cannot be read.
    static std::vector<std::string> CommandLineArgs();

    // The URL with which the system started the application; empty by default. Set once by the
    // deep-link service when it starts.
    static std::string AbsoluteURL();
    static void SetAbsoluteURL(std::string url);
};

} // namespace Util
