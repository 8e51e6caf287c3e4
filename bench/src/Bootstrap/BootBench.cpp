// Boot to "Startup" headless, as a player's machine does it (`orvane --headless --frames N`): a fresh
// process each iteration with its own folders; the first iteration is a first run (config.toml and the stores made), the later
// ones start over existing files.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int RunOrvane(const std::filesystem::path& home, const std::string& frames) {
    const pid_t child = fork();
    if (child == 0) {
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
        setenv("ORVANE_CONTENT_DIR", ORVANE_BENCH_CONTENT_DIR, 1);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execl(ORVANE_EXECUTABLE, ORVANE_EXECUTABLE, "--headless", "--frames", frames.c_str(), static_cast<char*>(nullptr));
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
        if (RunOrvane(home, std::to_string(state.range(0))) != 0) {
            state.SkipWithError("orvane did not start");
            break;
        }
    }
    std::filesystem::remove_all(home);
}
// --frames 1 ends in the first scene's frame; by frame 3 the region is decided and "Startup" has run
// its first frame.
BENCHMARK(BM_BootToStartupHeadless)->Arg(1)->Arg(3)->ArgName("frames")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
