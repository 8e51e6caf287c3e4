// The program's entry: engine set-up, scene registration and the frame loop.
#pragma once

namespace Bootstrap {

// Runs the game with the given command line; returns the process exit code.
int RunProgram(int argc, const char* const* argv);

} // namespace Bootstrap
