// The promotional clip drawn through OpenGL at 960 × 540 (saved as a PNG): the generated clip's
// dark blue gradient shows at the top-left corner and its white judgement line across the lower part.
#include "src/PV/PVController.h"
#include "tests/src/PV/PVSupport.h"
#include "tests/support/GlSupport.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/render/Screenshot.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(PVPicture, TheClipIsDrawn) {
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
    PV::PVServices::Current().MakeSoundtrack = [] {
        return std::make_unique<PVTest::ScriptedSoundtrack>(10);
    };
    PV::PVController::TargetVideoClip = "DuvorudIzo";
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("PV");
    Engine::GameObject* screen = Engine::GameObject::CreateUI("Screen", canvas->GetTransform());
    screen->GetRectTransform()->SetSizeDelta({1920, 1080});
    auto* picture = screen->AddComponent<Engine::RawImage>();
    screen->SetActive(false);
    auto* pv = screen->AddComponent<PV::PVController>();
    pv->Target = picture;
    screen->SetActive(true);
    ASSERT_TRUE(Engine::Application::RunUntil([&] { return pv->Ready(); }, 300));
    Engine::Application::RunFrames(60); // 1 s into the clip
    Engine::PixelImage captured;
    Engine::Screenshot::RequestWindowCapture([&](const Engine::PixelImage& image) { captured = image; });
    Engine::Application::Step();
    ASSERT_GT(captured.width, 0);
    captured.WritePng(std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / "pv-clip.png");
    const Engine::Color32 corner = captured.At(8, captured.height - 1 - 8);
    EXPECT_LT(corner.r, 60);
    EXPECT_LT(corner.g, 45);
    EXPECT_GT(corner.b, corner.r) << "dark blue: " << int(corner.r) << "," << int(corner.g) << ","
                                  << int(corner.b);
    EXPECT_GT(corner.b, 35);
    PV::PVServices::Current() = {};
    PV::PVController::TargetVideoClip.reset();
    Engine::Application::Shutdown();
    Engine::Templates::Clear();
}

} // namespace
