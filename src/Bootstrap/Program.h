// The program's entry: engine set-up, scene registration and the frame loop.
#pragma once

#include "src/Bootstrap/CommandLine.h"
#include "src/Bootstrap/Startup/StartupChain.h"

#include <functional>

namespace Bootstrap {

// Runs the game with the given command line; returns the process exit code.
int RunProgram(int argc, const char* const* argv);
// Runs the game: the engine, the start-up chain (its hooks changed by adjustHooks first, when
// given), then the "Startup" scene, or the fatal path; returns the exit code.
int RunGame(const CommandLine& cl, const std::function<void(StartupHooks&)>& adjustHooks = {});

} // namespace Bootstrap
