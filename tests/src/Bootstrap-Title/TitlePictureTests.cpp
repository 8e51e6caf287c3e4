// The splash and the title screen drawn through OpenGL at 960 × 540, saved as PNGs: the game's logo
// on black during the splash, the day picture with its logo after the intro. Skipped when no
// OpenGL context can be made.
#include "src/Bootstrap/Title/StartupTitleScene.h"
#include "src/Bootstrap/Title/TitleScreens.h"
#include "src/Translation/LanguageManager.h"
#include "tests/support/GlSupport.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/render/Screenshot.h"
#include "engine/tasks/TaskScheduler.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Engine::PixelImage;

class TitlePicture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::SdlDriverOptions options;
        options.Width = 960;
        options.Height = 540;
        options.Resizable = false;
        std::string reason;
        auto driver = TestSupport::CreateHiddenGlDriver(options, reason);
        if (!driver)
            GTEST_SKIP() << "no OpenGL 3.3 context can be made here (" << reason << "); run under xvfb-run";
        started_ = true;
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true}, std::move(driver));
        Engine::Clock::SetVirtual(0);
        Engine::TaskScheduler::Install();
        auto& s = Title::TitleServices::Current();
        s.ReadWarnings = [] { return false; };
        s.SetReadWarnings = [] {};
        s.IsCN = [] { return false; };
        s.CollectAndPopupNotifications = [](std::function<void()> done) { done(); };
        s.IsClicked = [] { return false; };
        Title::LoginController::Login = false;
        Translation::LanguageManager::Instance().Initialize(Translation::LanguageType::English);
    }
    void TearDown() override {
        if (!started_)
            return;
        Title::TitleServices::Current() = Title::TitleServices::Defaults();
        Translation::LanguageManager::Instance().ResetForTesting();
        Engine::Application::Shutdown();
        Engine::Templates::Clear();
    }
    static PixelImage RenderUntil(int frames) {
        PixelImage captured;
        for (int i = 0; i < frames; ++i) {
            if (i == frames - 1)
                Engine::Screenshot::RequestWindowCapture([&](const PixelImage& image) { captured = image; });
            Engine::Application::Step();
        }
        return captured;
    }
    bool started_ = false;
};

int CountBright(const PixelImage& image, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto c = image.At(x, image.height - 1 - y);
            n += (c.r > 200 && c.g > 200 && c.b > 200) ? 1 : 0;
        }
    return n;
}

TEST_F(TitlePicture, SplashThenTitleScreen) {
    Title::StartupTitleObjects objects;
    Engine::SceneManager::RegisterScene(
        "Startup", [&](Engine::Scene) { objects = Title::BuildStartupTitle("MainScene", 12); });
    Engine::SceneManager::LoadScene("Startup");
    // 1.5 s in (60 frames a second): the game's logo on black.
    const PixelImage splash = RenderUntil(90);
    ASSERT_GT(splash.width, 0);
    splash.WritePng(std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / "title-splash.png");
    EXPECT_TRUE(TestSupport::Near(splash.At(20, 20), {0, 0, 0, 255})) << "black around the logo";
    EXPECT_GT(CountBright(splash, 200, 200, 760, 330), 2000) << "the logo's letters";
    // Past the splash (8 s) and the intro (3.3 s).
    const PixelImage title = RenderUntil(60 * 12);
    ASSERT_TRUE(objects.TitleScreen->ActiveSelf());
    title.WritePng(std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / "title-screen.png");
    EXPECT_FALSE(TestSupport::Near(title.At(20, 20), {0, 0, 0, 255}, 20)) << "the picture, not black";
    EXPECT_GT(CountBright(title, 200, 120, 760, 240), 1000) << "the title's logo";
}

} // namespace
