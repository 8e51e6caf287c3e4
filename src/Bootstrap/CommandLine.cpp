// Command-line parsing.
#include "src/Bootstrap/CommandLine.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

namespace Bootstrap {

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--headless") {
            cl.Headless = true;
        } else if (arg == "--help" || arg == "-h") {
            cl.Help = true;
        } else if (arg == "--frames") {
            if (i + 1 >= argc)
                throw std::invalid_argument("--frames needs a number of frames");
            const std::string_view value = argv[++i];
            long n = 0;
            auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (ec != std::errc() || ptr != value.data() + value.size() || n < 0)
                throw std::invalid_argument("--frames needs a non-negative number, got '" + std::string(value) + "'");
            cl.Frames = n;
        } else if (arg == "--screenshot") {
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty())
                throw std::invalid_argument("--screenshot needs a file name");
            cl.Screenshot = argv[++i];
        } else {
            cl.Rest.emplace_back(arg);
        }
    }
    if (!cl.Screenshot.empty() && cl.Frames == 0)
        throw std::invalid_argument("--screenshot needs at least one frame (--frames 1 or more)");
    return cl;
}

std::string UsageText() {
    return "Usage: orvane [options]\n"
           "  --headless     run without a window or sound device\n"
           "  --frames N     stop after N frames\n"
           "  --screenshot FILE\n"
           "                 save what the last frame (frame N, else the first) showed as a PNG\n"
           "                 and stop; renders without a visible window when there is no display\n"
           "  --help         show this text\n";
}

} // namespace Bootstrap
