// Runs the orvane executable with private XDG folders and the build's content; answers its exit code
// and its output.
#pragma once

#include "tests/support/TestSupport.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace BootstrapTest {

struct RunResult {
    int ExitCode = -1;
    std::string Output;
};

// The run's own runtime folder (private, as the deep-link socket needs) keeps runs that go side by
// side from handing their links to each other.
// (A short path of its own: a socket's path has room for about a hundred bytes.)
inline const std::filesystem::path& RuntimeFolder() {
    static const TestSupport::TempFolder folder("orv-rt");
    return folder.Path();
}

inline std::string EnvFor(const std::filesystem::path& home) {
    const std::filesystem::path& runtime = RuntimeFolder();
    return "XDG_CONFIG_HOME='" + (home / "config").string() + "' XDG_DATA_HOME='" + (home / "data").string() +
           "' XDG_CACHE_HOME='" + (home / "cache").string() + "' XDG_RUNTIME_DIR='" + runtime.string() +
           "' ORVANE_CONTENT_DIR='" ORVANE_TEST_CONTENT_DIR "' ";
}

// extraEnvironment: more NAME='value' words put before the command.
inline RunResult RunOrvane(const std::filesystem::path& home, const std::string& arguments,
                           const std::string& extraEnvironment = "") {
    const std::string command =
        EnvFor(home) + extraEnvironment + " '" ORVANE_EXECUTABLE "' " + arguments + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        result.Output.append(buffer, n);
    const int status = pclose(pipe);
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace BootstrapTest
