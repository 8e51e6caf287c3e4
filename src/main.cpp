// The orvane executable.
#include "engine/render/sdl/SdlDriver.h"
#include "src/Bootstrap/MutexDaemon/SingleInstance.h"
#include "src/Bootstrap/Program.h"
#include "src/Composition.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    // One game per player's saves: a later launch hands its link to the running game and ends.
    Bootstrap::SingleInstanceOptions options;
    const bool headless = std::find(args.begin(), args.end(), "--headless") != args.end();
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!headless && ((display && *display) || (wayland && *wayland)))
        options.TellPlayer = [](const std::string& title, const std::string& text) {
            Engine::SdlDriver::ShowSimpleMessageBox(title, text);
        };
    return Bootstrap::RunAsSingleInstance(args, [&] {
        Orvane::InstallGameServices();
        return Bootstrap::RunProgram(argc, argv);
    }, options);
}
