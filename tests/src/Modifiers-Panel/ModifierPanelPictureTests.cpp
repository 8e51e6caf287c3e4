// A picture of the open modifier panel at 1280 × 720 under Xvfb: the toggles with their icons on
// the circles, three modifiers on, one of them forbidden by the chart's rules (struck out, with the
// notice), and the unfolded cards of the two allowed ones.
#include "PanelSupport.h"

#include "tests/support/PictureTest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace PanelTesting;

class ModifierPanelPicture : public TestSupport::PictureTest {
protected:
    ModifierPanelPicture() : PictureTest(1280, 720) {}
    void SetUp() override {
        PictureTest::SetUp();
        if (!Started())
            return;
        bench.Start(false);
    }
    void TearDown() override {
        bench.Stop();
        PictureTest::TearDown();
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
    const Engine::PixelImage image = Render(1);
    ASSERT_EQ(image.width, 1280);
    SavePng(image, "modifier-panel.png");

    const auto red = [](Engine::Color32 c) { return c.r > 180 && c.g < 120 && c.b < 120; };
    const auto bright = [](Engine::Color32 c) { return c.r > 150 || c.g > 150 || c.b > 150; };
    // The toggles' circles left of the middle hold icons; the forbidden AutoPlay toggle (outer
    // circle, 240°, round (-450, -70)) carries its red strike and plate.
    const float scale = 720.0f / 1080.0f;
    const int cx = static_cast<int>(640 + (-450 + 400 * std::cos(4.18879f)) * scale);
    const int cy = static_cast<int>(360 - (-70 + 400 * std::sin(4.18879f)) * scale);
    EXPECT_GT(TestSupport::CountPixels(image, cx - 50, cy - 50, cx + 50, cy + 50, red), 300)
        << "struck-out AutoPlay at " << cx << "," << cy;
    EXPECT_GT(TestSupport::CountPixels(image, 80, 120, 560, 640, bright), 8000) << "icons on their circles";
    EXPECT_GT(TestSupport::CountPixels(image, 700, 20, 1240, 700, bright), 3000) << "notice and cards";
}

} // namespace

namespace {

TEST_F(ModifierPanelPicture, SweetDreamLeavesOnlyItsGroup) {
    bench.Build();
    ModifierManager::Set(Modifier::Mirror, true);
    bench.Open();
    bench.Icon(Modifier::SweetDream)->Click();
    PanelBench::Seconds(1.5f);
    const Engine::PixelImage image = Render(1);
    SavePng(image, "modifier-panel-sweet-dream.png");
    // The outer circle's toggles are gone: the Nightmare toggle's place (180°) is dark.
    const float scale = 720.0f / 1080.0f;
    const int nx = static_cast<int>(640 + (-450 - 400) * scale);
    const int ny = static_cast<int>(360 + 70 * scale);
    const auto bright = [](Engine::Color32 c) { return c.r > 150 || c.g > 150 || c.b > 150; };
    EXPECT_LT(TestSupport::CountPixels(image, nx - 30, ny - 30, nx + 30, ny + 30, bright), 40) << "Nightmare faded out";
}

} // namespace
