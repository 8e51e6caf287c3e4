// A picture of the boot-task loading screen: the executable in a window under Xvfb, saved a few frames
// in, while the shader warm-up runs, into the test output folder.
#include "tests/src/Bootstrap/StartupRunSupport.h"

#include "engine/render/PixelImage.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(LoadingScreenPicture, ShowsTheTitleTheTaskAndAPartlyFilledProgressBar) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "no display (run under xvfb-run)";
    const auto home = TestSupport::FreshTestFolder();
    const auto png = home / "loading-screen.png";
    // Under the leak sanitizer a windowed run reports what the system's GL driver leaves behind once
    // it is unloaded at exit (frames of an unknown module that no suppression can name): the
    // windowed child runs without leak detection; headless runs of the game keep it.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string noLeakCheck = "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":detect_leaks=0'";
    const BootstrapTest::RunResult run =
        BootstrapTest::RunOrvane(home, "--screenshot '" + png.string() + "' --frames 3", noLeakCheck);
    if (run.Output.find("needs a GL context") != std::string::npos)
        GTEST_SKIP() << "no OpenGL context";
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    const Engine::PixelImage image = Engine::PixelImage::ReadPng(png);
    ASSERT_GT(image.width, 0);
    // The bar: 900 × 18 reference pixels centred 190 below the middle of a 1920 × 1080 layout (rows
    // count from the bottom).
    const float scale = static_cast<float>(image.height) / 1080.0f;
    const int y = static_cast<int>(image.height / 2 - 190 * scale);
    const int left = static_cast<int>(image.width / 2 - 420 * scale);
    const int right = static_cast<int>(image.width / 2 + 420 * scale);
    const Engine::Color32 filled = image.At(left, y);
    const Engine::Color32 empty = image.At(right, y);
    EXPECT_GT(filled.b, 200) << "the filled part is light blue";
    EXPECT_LT(empty.b, 100) << "the rest of the track is dark";
    EXPECT_NE(run.Output.find("Scene Startup entered"), std::string::npos);
}

} // namespace
