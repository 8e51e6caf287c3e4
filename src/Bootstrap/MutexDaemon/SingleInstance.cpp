// One game per player's saves: the guard, the hand-over and the message of a later process.
#include "src/Bootstrap/MutexDaemon/SingleInstance.h"

#include "engine/core/Log.h"
#include "src/Bootstrap/MutexDaemon/OrvaneSingletonMutex.h"

#include <cstdio>
#include <memory>
#include <thread>

namespace Bootstrap {

namespace {

constexpr const char* AlreadyRunningTitle = "Orvane is already running";

void Tell(const SingleInstanceOptions& options, const std::string& text) {
    std::fprintf(stderr, "orvane: %s\n", text.c_str());
    if (options.TellPlayer) {
        try {
            options.TellPlayer(AlreadyRunningTitle, text);
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("The player could not be told: ") + e.what());
        }
    }
}

} // namespace

int RunAsSingleInstance(const std::vector<std::string>& args, const std::function<int()>& game,
                        const SingleInstanceOptions& options) {
    for (std::size_t i = 1; i < args.size(); ++i)
        if (args[i] == "--help" || args[i] == "-h")
            return game();

    std::unique_ptr<OrvaneSingletonFileLock> guard;
    try {
        guard = std::make_unique<OrvaneSingletonFileLock>(
            options.LockPath.empty() ? OrvaneSingletonFileLock::DefaultLockFilePath() : options.LockPath);
    } catch (const std::exception& e) {
        // No storage folder: there are no saves to share, and the game's start reports the folder.
        Engine::Log::Error(std::string("No single-instance guard: ") + e.what());
        return game();
    }
    if (guard->TryAcquire() || !guard->IsOpen())
        return game(); // the guard stays held until the game has ended

    const auto deadline = std::chrono::steady_clock::now() + options.HandOverWait;
    for (int attempt = 0;; ++attempt) {
        const DeepLink::HandOverResult result = DeepLink::HandOverLink(args, options.Channel);
        if (result == DeepLink::HandOverResult::Handed)
            return HandedOverExitCode;
        if (result == DeepLink::HandOverResult::NoLink) {
            Engine::Log::Info("Orvane is already running: this launch ends");
            Tell(options, "A game of Orvane is already running. Switch to its window to play.");
            return AlreadyRunningExitCode;
        }
        if (result == DeepLink::HandOverResult::Failed || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(options.RetryInterval);
        // The running game may have ended in the meantime: this process then is the game.
        if (attempt % 10 == 9 && guard->TryAcquire())
            return game();
    }
    Engine::Log::Error("The link could not be handed to the running game: this launch ends");
    Tell(options, "A game of Orvane is already running, and it did not take the link. Open the link "
                  "again once the game has started.");
    return AlreadyRunningExitCode;
}

} // namespace Bootstrap
