// Helpers of the tests that draw through OpenGL: a hidden window when one can be made, colour comparison.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/sdl/SdlDriver.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

// Keeps the OpenGL drivers that Mesa loaded (its DRI and gallium modules) loaded until the process
// ends. Mesa unloads them when the last context goes; what they keep for the process then looks
// leaked to LeakSanitizer, in a module it can no longer name, and cannot be told apart from a leak
// of ours.
inline void KeepGraphicsDriversLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (name.find("_dri.so") != std::string::npos || name.find("libgallium") != std::string::npos)
                dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// A driver with a hidden window of options' size and OpenGL 3.3: SDL's own video driver first where
// there is a display (Xvfb), then the offscreen EGL one. Null when neither can make a context, with
// the reasons in reason.
inline std::unique_ptr<Engine::SdlDriver> CreateHiddenGlDriver(Engine::SdlDriverOptions options,
                                                               std::string& reason) {
    options.Hidden = true;
    options.VSync = false;
    std::vector<std::string> videoDrivers;
    const char* display = std::getenv("DISPLAY");
    if (display && *display)
        videoDrivers.emplace_back();
    videoDrivers.emplace_back("offscreen");
    for (const std::string& video : videoDrivers) {
        options.VideoDriver = video;
        try {
            auto driver = Engine::SdlDriver::Create(options);
            KeepGraphicsDriversLoaded();
            return driver;
        } catch (const Engine::SdlDriverException& e) {
            reason += std::string(reason.empty() ? "" : "; ") + e.what();
        }
    }
    return nullptr;
}

// Colours compare within a tolerance per channel (GL rounding, blending); alpha is not compared.
inline ::testing::AssertionResult Near(Engine::Color32 actual, Engine::Color32 expected, int tolerance = 6) {
    auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << "), expected ("
           << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ")";
}

} // namespace TestSupport
