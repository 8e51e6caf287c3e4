// The program's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Bootstrap {

// Options of the orvane executable.
struct CommandLine {
    bool Headless = false;
    // Stop after this many frames (-1: run until quit).
    long Frames = -1;
    bool Help = false;
    // Save the image of the last frame (frame Frames, or the first frame without --frames) to this
    // PNG file; empty for none.
    std::string Screenshot;
    // Options the engine layer does not know yet, passed on to later stages.
    std::vector<std::string> Rest;
};

// Parses argv; throws std::invalid_argument with a message for bad input.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The --help text.
std::string UsageText();

} // namespace Bootstrap
