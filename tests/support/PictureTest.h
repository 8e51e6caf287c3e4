// The fixture of the tests that draw a picture: a hidden OpenGL window of a fixed size, the engine
// on a virtual clock from 0 with the task scheduler, frames rendered with a capture of the last,
// PNGs saved into the test output folder, pixels read and counted as the PNG shows them. Skips the
// test where no OpenGL context can be made.
#pragma once

#include "tests/support/GlSupport.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Templates.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Screenshot.h"
#include "engine/tasks/TaskScheduler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace TestSupport {

class PictureTest : public ::testing::Test {
protected:
    explicit PictureTest(int width = 960, int height = 540) : width_(width), height_(height) {}

    // A fixture that sets up more calls this first and stops when Started() is false (skipped).
    void SetUp() override {
        Engine::SdlDriverOptions options;
        options.Width = width_;
        options.Height = height_;
        options.Resizable = false;
        std::string reason;
        auto driver = CreateHiddenGlDriver(options, reason);
        if (!driver)
            GTEST_SKIP() << "no OpenGL 3.3 context can be made here (" << reason << "); run under xvfb-run";
        started_ = true;
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true}, std::move(driver));
        Engine::Clock::SetVirtual(0);
        Engine::TaskScheduler::Install();
    }
    // A fixture that tears down more does so first, then calls this.
    void TearDown() override {
        if (!started_)
            return;
        Engine::Application::Shutdown();
        Engine::Templates::Clear();
    }

    bool Started() const { return started_; }

    // Steps frames; the window's picture of the last one.
    static Engine::PixelImage Render(int frames) {
        Engine::PixelImage captured;
        for (int i = 0; i < frames; ++i) {
            if (i == frames - 1)
                Engine::Screenshot::RequestWindowCapture(
                    [&](const Engine::PixelImage& image) { captured = image; });
            Engine::Application::Step();
        }
        return captured;
    }
    // Writes the picture as name into the test output folder.
    static void SavePng(const Engine::PixelImage& image, const std::string& name) {
        image.WritePng(std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / name);
    }

private:
    int width_;
    int height_;
    bool started_ = false;
};

// The pixel at (x, y) counted from the picture's top-left corner, as the PNG shows it (a capture's
// rows run from the bottom).
inline Engine::Color32 AtFromTop(const Engine::PixelImage& image, int x, int yFromTop) {
    return image.At(x, image.height - 1 - yFromTop);
}

// The pixels of the rectangle [x0, x1) × [y0, y1), counted from the top-left corner, that match.
template <typename Match>
int CountPixels(const Engine::PixelImage& image, int x0, int y0, int x1, int y1, Match match) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += match(AtFromTop(image, x, y)) ? 1 : 0;
    return n;
}

} // namespace TestSupport
