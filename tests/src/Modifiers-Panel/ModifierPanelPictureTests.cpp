// A picture of the open modifier panel at 1280 × 720 under Xvfb: the toggles with their icons on
// the circles, three modifiers on, one of them forbidden by the chart's rules (struck out, with the
// notice), and the unfolded cards of the two allowed ones.
#include "PanelSupport.h"

#include "tests/support/GlSupport.h"

#include "engine/render/Screenshot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace PanelTesting;

class ModifierPanelPicture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::SdlDriverOptions options;
        options.Width = 1280;
        options.Height = 720;
        options.Resizable = false;
        std::string reason;
        auto driver = TestSupport::CreateHiddenGlDriver(options, reason);
        if (!driver)
            GTEST_SKIP() << "no OpenGL 3.3 context can be made here (" << reason << "); run under xvfb-run";
        bench.Start(std::move(driver));
    }
    void TearDown() override { bench.Stop(); }
    static Engine::PixelImage Capture() {
        Engine::PixelImage captured;
        Engine::Screenshot::RequestWindowCapture([&](const Engine::PixelImage& image) { captured = image; });
        Engine::Application::Step();
        return captured;
    }
    // Pixels of a region (from the top-left corner, in window pixels) matching a test.
    template <typename Test>
    static int Count(const Engine::PixelImage& image, int x0, int y0, int x1, int y1, Test test) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += test(image.At(x, image.height - 1 - y)) ? 1 : 0;
        return n;
    }
    PanelBench bench;
};

TEST_F(ModifierPanelPicture, TheOpenPanelWithAForbiddenModifier) {
    ModifierView* view = bench.Build();
    for (Modifier m : {Modifier::AutoPlay, Modifier::Mirror, Modifier::PerfectionismII})
        ModifierManager::Set(m, true);
    view->CurrentAnomaliesProvider = std::make_shared<RuleProvider>(
        std::vector<Modifier>{}, std::vector<Modifier>{Modifier::AutoPlay}, false, true);
    view->UpdateModForbiddenStatus();
    bench.Open();
    PanelBench::Seconds(1.0f);
    const Engine::PixelImage image = Capture();
    ASSERT_EQ(image.width, 1280);
    image.WritePng(std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / "modifier-panel.png");

    const auto red = [](Engine::Color32 c) { return c.r > 180 && c.g < 120 && c.b < 120; };
    const auto bright = [](Engine::Color32 c) { return c.r > 150 || c.g > 150 || c.b > 150; };
    // The toggles' circles left of the middle hold icons; the forbidden AutoPlay toggle (outer
    // circle, 240°, round (-450, -70)) carries its red strike and plate.
    const float scale = 720.0f / 1080.0f;
    const int cx = static_cast<int>(640 + (-450 + 400 * std::cos(4.18879f)) * scale);
    const int cy = static_cast<int>(360 - (-70 + 400 * std::sin(4.18879f)) * scale);
    EXPECT_GT(Count(image, cx - 50, cy - 50, cx + 50, cy + 50, red), 300)
        << "struck-out AutoPlay at " << cx << "," << cy;
    EXPECT_GT(Count(image, 80, 120, 560, 640, bright), 8000) << "icons on their circles";
    EXPECT_GT(Count(image, 700, 20, 1240, 700, bright), 3000) << "notice and cards";
}

} // namespace

namespace {

TEST_F(ModifierPanelPicture, SweetDreamLeavesOnlyItsGroup) {
    bench.Build();
    ModifierManager::Set(Modifier::Mirror, true);
    bench.Open();
    bench.Icon(Modifier::SweetDream)->Click();
    PanelBench::Seconds(1.5f);
    const Engine::PixelImage image = Capture();
    image.WritePng(std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / "modifier-panel-sweet-dream.png");
    // The outer circle's toggles are gone: the Nightmare toggle's place (180°) is dark.
    const float scale = 720.0f / 1080.0f;
    const int nx = static_cast<int>(640 + (-450 - 400) * scale);
    const int ny = static_cast<int>(360 + 70 * scale);
    const auto bright = [](Engine::Color32 c) { return c.r > 150 || c.g > 150 || c.b > 150; };
    EXPECT_LT(Count(image, nx - 30, ny - 30, nx + 30, ny + 30, bright), 40) << "Nightmare faded out";
}

} // namespace
