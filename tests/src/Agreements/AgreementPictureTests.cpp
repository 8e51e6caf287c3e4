// The agreement dialog drawn through OpenGL at 960 × 540, saved as PNGs: at the top of its text
// with the accept button dim, then scrolled to the end with the button lit. Skipped when no OpenGL
// context can be made.
#include "src/Agreements/AgreementController.h"

#include "src/Translation/LanguageManager.h"
#include "tests/support/GlSupport.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Screenshot.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/ui/Scrollbar.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Engine::PixelImage;

PixelImage Capture() {
    PixelImage captured;
    Engine::Application::Step();
    Engine::Screenshot::RequestWindowCapture([&](const PixelImage& image) { captured = image; });
    Engine::Application::Step();
    return captured;
}

// The mean brightness (0..255) of a box given from the top-left corner.
double Brightness(const PixelImage& image, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto c = image.At(x, image.height - 1 - y);
            sum += (c.r + c.g + c.b) / 3.0;
        }
    return sum / ((x1 - x0) * (y1 - y0));
}

TEST(AgreementPicture, DimUntilTheEndThenLit) {
    Engine::SdlDriverOptions options;
    options.Width = 960;
    options.Height = 540;
    options.Resizable = false;
    std::string reason;
    auto driver = TestSupport::CreateHiddenGlDriver(options, reason);
    if (!driver)
        GTEST_SKIP() << "no OpenGL 3.3 context can be made here (" << reason << "); run under xvfb-run";
    Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true}, std::move(driver));
    Engine::Clock::SetVirtual(0);
    Engine::TaskScheduler::Install();
    Translation::LanguageManager::Instance().Initialize(Translation::LanguageType::English);

    std::string text = "End-user licence agreement\n";
    for (int i = 1; i <= 60; ++i)
        text += std::to_string(i) + ". The player may play the game, replay the charts and keep the records "
                                    "made while playing, on any computer the player owns.\n";
    Agreements::AgreementController::RegisterTemplate();
    auto* dialog = Engine::Templates::Instantiate(Agreements::AgreementController::TemplatePath)
                       ->GetComponent<Agreements::AgreementController>();
    Agreements::AgreementData eula{
        "eula", 2025082304, "",
        Common::Util::DateTimeOffset::Make(2025, 8, 23, 12, 0, 0, 0, std::chrono::hours(8))};
    dialog->Initialize(eula, text, {});
    const std::filesystem::path out = ORVANE_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(out);

    const PixelImage top = Capture();
    ASSERT_GT(top.width, 0);
    top.WritePng(out / "agreement-top.png");
    dialog->Slider->SetValue(0);
    Engine::Application::Step();
    const PixelImage end = Capture();
    end.WritePng(out / "agreement-end.png");

    // The accept button (right of the two at the bottom): lit at the end, dim before.
    const double dim = Brightness(top, 530, 455, 620, 480), lit = Brightness(end, 530, 455, 620, 480);
    EXPECT_GT(lit, dim + 20) << "dim " << dim << ", lit " << lit;
    // The text scrolled: the box of the text differs between the two pictures.
    EXPECT_NE(Brightness(top, 150, 150, 800, 400), Brightness(end, 150, 150, 800, 400));

    Translation::LanguageManager::Instance().ResetForTesting();
    Engine::Application::Shutdown();
    Engine::Templates::Clear();
}

} // namespace
