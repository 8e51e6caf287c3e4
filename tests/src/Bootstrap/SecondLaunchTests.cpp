// A second launch of the real executable while a game runs on the same saves: its link (the plain
// "orvane:…" a desktop launcher passes, or "--vex-deep-link") reaches the running game and the
// launch exits 0; a launch without a link runs no second game and says so; once the first game has
// ended, a launch with a link is the game again.
#include "src/DeepLink/DeepLinkService.h"
#include "src/Util/Base64UrlUtils.h"
#include "tests/src/Bootstrap/StartupRunSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using BootstrapTest::RunOrvane;

// The first game, run headless in the background with its output in a file.
class RunningGame {
public:
    explicit RunningGame(const std::filesystem::path& home) : log_(home / "first.log") {
        const std::string command = BootstrapTest::EnvFor(home) + " exec '" ORVANE_EXECUTABLE "' --headless > '" +
                                    log_.string() + "' 2>&1";
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~RunningGame() { Stop(); }
    void Stop() {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    std::string Log() const { return TestSupport::ReadFile(log_); }
    // Waits until the game's log holds text.
    bool WaitForLog(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(60)) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (Log().find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    std::filesystem::path log_;
    pid_t pid_ = -1;
};

std::string StandardBase64(const std::string& text) {
    std::string out = Util::Base64UrlUtils::Encode(text);
    for (char& c : out)
        c = c == '-' ? '+' : c == '_' ? '/' : c;
    while (out.size() % 4)
        out += '=';
    return out;
}

TEST(SecondLaunch, HandsItsLinkToTheRunningGameAndExitsZero) {
    const auto home = TestSupport::FreshTestFolder();
    RunningGame first(home);
    ASSERT_TRUE(first.WaitForLog("This is the only instance running.")) << first.Log();

    // Sent while the first game may still be starting: the launch waits for its channel.
    const auto plain = RunOrvane(home, "'orvane://songlist/main?q=rain'");
    EXPECT_EQ(plain.ExitCode, 0) << plain.Output;
    EXPECT_NE(plain.Output.find("deep link handed to the running instance"), std::string::npos) << plain.Output;
    EXPECT_EQ(plain.Output.find("Startup stage"), std::string::npos) << "no second game started";
    EXPECT_TRUE(first.WaitForLog("Deeplink: orvane://songlist/main", std::chrono::seconds(10))) << first.Log();
    EXPECT_TRUE(first.WaitForLog("song pack: main", std::chrono::seconds(10))) << first.Log();

    const auto encoded = RunOrvane(
        home, "--vex-deep-link " + StandardBase64(DeepLink::MakeDeepLinkCommand("orvane:///scores/42")));
    EXPECT_EQ(encoded.ExitCode, 0) << encoded.Output;
    EXPECT_TRUE(first.WaitForLog("scoreId: 42", std::chrono::seconds(10))) << first.Log();

    const auto bare = RunOrvane(home, "--headless --frames 5");
    EXPECT_EQ(bare.ExitCode, 1) << bare.Output;
    EXPECT_NE(bare.Output.find("A game of Orvane is already running"), std::string::npos) << bare.Output;
    EXPECT_EQ(bare.Output.find("Startup stage"), std::string::npos) << "no second game started";

    // The guard goes with the game, however it ends: the next launch is the game, with its link.
    first.Stop();
    const auto after = RunOrvane(home, "--headless --frames 5 orvane:///garden");
    EXPECT_EQ(after.ExitCode, 0) << after.Output;
    EXPECT_NE(after.Output.find("This is the only instance running."), std::string::npos) << after.Output;
    EXPECT_NE(after.Output.find("Startup stage: InitDeeplink"), std::string::npos) << after.Output;
}

} // namespace
