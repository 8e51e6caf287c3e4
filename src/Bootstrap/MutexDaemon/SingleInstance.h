// Bootstrap::RunAsSingleInstance: one game per player's saves. The process that takes the
// single-instance guard runs the game and holds the guard until the game has ended; a later
// process hands its link to that game over the deep-link channel and ends, or, without a link,
// tells the player a game is already running and ends.
#pragma once

#include "src/DeepLink/DeepLinkService.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace Bootstrap {

struct SingleInstanceOptions {
    // The lock file; empty: OrvaneSingletonFileLock::DefaultLockFilePath().
    std::string LockPath;
    // The running game's deep-link channel.
    std::string Channel = std::string(DeepLink::VexDeepLink::ChannelName);
    // How long a later process keeps trying to reach a running game that has not started
    // listening yet, one attempt every RetryInterval.
    std::chrono::milliseconds HandOverWait{15000};
    std::chrono::milliseconds RetryInterval{100};
    // Shows the player a message (title, text) when this process does not run the game; the text
    // is always written to stderr as well. None: stderr only.
    std::function<void(const std::string& title, const std::string& text)> TellPlayer;
};

// Exit codes of a process that did not run the game.
inline constexpr int HandedOverExitCode = 0;
inline constexpr int AlreadyRunningExitCode = 1;

// args: the process's command line, program path first. Runs game and answers its exit code when
// this process gets the guard (or the guard's file cannot be opened at all: the game's own start
// then reports the storage folder). Otherwise, while another process holds the guard:
// - args carry a link ("--vex-deep-link <Base64>" or a plain "orvane:…"): it is sent to the
//   running game; taken, the answer is HandedOverExitCode. A game that is still starting is
//   tried again until HandOverWait is over; a game that ends meanwhile frees the guard, and this
//   process then runs the game itself with its link. Never taken: the player is told, and the
//   answer is AlreadyRunningExitCode.
// - no link: the player is told a game is already running; AlreadyRunningExitCode.
// "--help" and "-h" run game without the guard (it starts no game).
int RunAsSingleInstance(const std::vector<std::string>& args, const std::function<int()>& game,
                        const SingleInstanceOptions& options = {});

} // namespace Bootstrap
