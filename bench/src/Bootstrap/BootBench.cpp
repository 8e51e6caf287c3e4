// Boot to "Startup" headless, as a player's machine does it: a fresh process each iteration with
// its own folders; the first iteration is a first run (config.toml and the stores made), the later
// ones start over existing files.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int RunOrvane(const std::filesystem::path& home) {
    const pid_t child = fork();
    if (child == 0) {
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
        setenv("ORVANE_CONTENT_DIR", ORVANE_BENCH_CONTENT_DIR, 1);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execl(ORVANE_EXECUTABLE, ORVANE_EXECUTABLE, "--headless", "--frames", "1", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_BootToStartupHeadless(benchmark::State& state) {
    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("orvane-boot-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    for (auto _ : state) {
        if (RunOrvane(home) != 0) {
            state.SkipWithError("orvane did not start");
            break;
        }
    }
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_BootToStartupHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
