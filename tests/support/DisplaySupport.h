// A display of fixed facts for tests that need known screen sizes (UI scaling, fling speeds, hit tests).
#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Platform.h"

namespace TestSupport {

// A w × h screen at 96 dpi and 60 Hz whose safe area is the whole screen.
class FixedDisplay final : public Engine::DisplayInfoBackend {
public:
    FixedDisplay(int w = 1920, int h = 1080) : width_(w), height_(h) {}
    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }
    float Dpi() const override { return 96; }
    double RefreshRate() const override { return 60; }
    Engine::Rect SafeArea() const override {
        return {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    }

private:
    int width_;
    int height_;
};

} // namespace TestSupport
