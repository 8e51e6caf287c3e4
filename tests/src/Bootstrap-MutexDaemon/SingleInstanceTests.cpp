// The launch that holds the single-instance guard for the game's run: a free guard runs the game
// and is held during it; a held guard never runs a second game: a link goes to the running game's
// channel (exit 0), no link or an unreachable game tells the player (exit 1); a guard freed while a
// later launch waits makes that launch the game.
#include "src/Bootstrap/MutexDaemon/SingleInstance.h"
#include "src/Bootstrap/MutexDaemon/OrvaneSingletonMutex.h"

#include "tests/support/TestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace Bootstrap;
using namespace std::chrono_literals;

// Runs the launch logic against a lock file in a temporary folder, with short waits and the
// player's messages collected in a list. A lock taken by the test plays the running game, and a
// deep-link service on the same channel name plays its listener. Each launch is then judged by how
// often the game function ran, the exit code and what the player was told.
class SingleInstance : public ::testing::Test {
protected:
    SingleInstanceOptions Options() {
        SingleInstanceOptions options;
        options.LockPath = (folder_ / ".lock");
        options.Channel = "orvane-single-test";
        // Limits how long a launch waits on a held guard; with a retry every 20 ms that leaves
        // room for about 15 tries while refused launches still end quickly.
        options.HandOverWait = 300ms;
        options.RetryInterval = 20ms;
        // Holds the fixture's this pointer, so the options must not be used after the test ends.
        options.TellPlayer = [this](const std::string& title, const std::string& text) {
            told_.push_back(title + ": " + text);
        };
        return options;
    }
    // Runs the launch; how often the game ran.
    int Launch(const std::vector<std::string>& args, int* code = nullptr) {
        int runs = 0;
        // The comma counts the run and then returns 7. The launch's own codes are 0 and 1, so a 7
        // can only have come from the game.
        const int result = RunAsSingleInstance(args, [&] { return ++runs, 7; }, Options());
        if (code)
            *code = result;
        return runs;
    }

    TestSupport::TempFolder folder_{"orvane-single"};
    TestSupport::TempFolder runtime_{"orvane-srt"};
    // Declared after runtime_, whose path it reads, as members are built in order. It points the
    // user's runtime directory at a private folder for the length of the test.
    TestSupport::ScopedEnv env_{"XDG_RUNTIME_DIR", runtime_.Path().string()};
    std::vector<std::string> told_;
};

TEST_F(SingleInstance, AFreeGuardRunsTheGameAndIsHeldForItsWholeRun) {
    bool heldDuringGame = false;
    const int code = RunAsSingleInstance({"orvane"}, [&] {
        // The guard is tried from a child process while the game function is running. The child
        // leaves through _exit, so it neither runs the parent's cleanup nor continues the test.
        const pid_t pid = ::fork();
        if (pid == 0) {
            OrvaneSingletonFileLock other((folder_ / ".lock"));
            ::_exit(other.TryAcquire() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Exit status 1 means the child was refused. WIFEXITED is checked first, so that a child
        // killed by a signal is not taken for a refusal.
        heldDuringGame = WIFEXITED(status) && WEXITSTATUS(status) == 1;
        return 7;
    }, Options());
    EXPECT_EQ(code, 7);
    EXPECT_TRUE(heldDuringGame);
    OrvaneSingletonFileLock after((folder_ / ".lock"));
    EXPECT_TRUE(after.TryAcquire()) << "released with the game";
}

TEST_F(SingleInstance, AHeldGuardRunsNoSecondGame) {
    // Held until the test ends; a second guard object in the same process is refused just like
    // another process would be.
    OrvaneSingletonFileLock running((folder_ / ".lock"));
    ASSERT_TRUE(running.TryAcquire());
    // Links may arrive on a thread of the service, so the list is touched only under this mutex.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> links;
    DeepLink::CorvikDeepLinkService service(
        [&](const std::string& link) {
            std::lock_guard lock(mutex);
            links.push_back(link);
            changed.notify_all();
        },
        "orvane-single-test");

    struct Case {
        std::vector<std::string> args;
        bool listening;
        int code;
        const char* told; // part of what the player is told; empty: nothing
    };
    service.Listen(); // the cases that find nobody listening come last
    // The codes separate a delivered link from everything else. An argument that is no link, and a
    // link value that cannot be used, both end as an ordinary second launch; only a usable link
    // with nobody listening reports that it was not taken.
    const Case cases[] = {
        {{"orvane", "orvane://garden"}, true, HandedOverExitCode, ""},
        {{"orvane", "--headless"}, true, AlreadyRunningExitCode, "already running. Switch to its window"},
        {{"orvane", "--vex-deep-link", "%%%"}, true, AlreadyRunningExitCode, "already running. Switch"},
        {{"orvane", "orvane://garden"}, false, AlreadyRunningExitCode, "did not take the link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back() + (c.listening ? " listening" : " not listening"));
        told_.clear();
        if (!c.listening)
            service.Stop();
        // A value no launch returns, so a code that was never written would show.
        int code = -1;
        EXPECT_EQ(Launch(c.args, &code), 0);
        EXPECT_EQ(code, c.code);
        if (*c.told) {
            ASSERT_EQ(told_.size(), 1u);
            EXPECT_NE(told_[0].find(c.told), std::string::npos) << told_[0];
        } else {
            EXPECT_TRUE(told_.empty());
        }
    }
    std::unique_lock lock(mutex);
    // The launch can return before the callback has run, so the link is waited for. The predicate
    // also covers a link that came earlier; exactly one is expected, as the other three cases
    // deliver nothing.
    ASSERT_TRUE(changed.wait_for(lock, 5s, [&] { return !links.empty(); }));
    EXPECT_EQ(links, std::vector<std::string>{"orvane://garden"});
}

TEST_F(SingleInstance, AGuardFreedDuringTheWaitMakesTheLaunchTheGame) {
    auto running = std::make_unique<OrvaneSingletonFileLock>((folder_ / ".lock"));
    ASSERT_TRUE(running->TryAcquire());
    // Frees the guard about 100 ms into the launch's wait, which stands for the running game
    // ending.
    std::thread ends([&] {
        std::this_thread::sleep_for(100ms);
        running->Dispose();
    });
    SingleInstanceOptions options = Options();
    // Much longer than the 100 ms until the release, so the wait ends by getting the guard and not
    // by running out, even on a slow machine.
    options.HandOverWait = 5s;
    int runs = 0;
    EXPECT_EQ(RunAsSingleInstance({"orvane", "orvane:garden"}, [&] { return ++runs, 0; }, options), 0);
    ends.join();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(told_.empty());
}

TEST_F(SingleInstance, HelpAndAnUnopenableGuardStillRunTheGame) {
    OrvaneSingletonFileLock running((folder_ / ".lock"));
    ASSERT_TRUE(running.TryAcquire());
    // Runs although the guard is held, so asking for help does not depend on being the only
    // instance.
    EXPECT_EQ(Launch({"orvane", "--help"}), 1);
    SingleInstanceOptions options = Options();
    // The folder does not exist, so the lock file cannot be opened. That is treated differently
    // from a held guard: the game runs anyway.
    options.LockPath = "/nonexistent-folder/.lock";
    int runs = 0;
    RunAsSingleInstance({"orvane"}, [&] { return ++runs, 0; }, options);
    EXPECT_EQ(runs, 1);
}

} // namespace
