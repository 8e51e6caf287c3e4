// Promotional clips drawn through OpenGL at 960 × 540 (saved as PNGs): the generated 3-second clip
// shows its red lower half and, in its upper half, the grey of the picture whose time has come;
// the content pack's clip shows its dark blue gradient at the top-left corner.
#include "src/PV/PVController.h"
#include "tests/src/PV/PVSupport.h"
#include "tests/support/PictureTest.h"

#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"
#include "engine/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class PVPicture : public TestSupport::PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        if (!Started())
            return;
        PV::PVServices::Current().MakeSoundtrack = [] {
            return std::make_unique<PVTest::ScriptedSoundtrack>(10);
        };
        PV::PVServices::Current().LaunchGameplay = [](const std::string&) {};
    }
    void TearDown() override {
        if (!Started())
            return;
        PV::PVServices::Current() = PV::PVServices::Defaults();
        PV::PVController::TargetVideoClip.reset();
        Engine::Resources::SetRoot({});
        PictureTest::TearDown();
    }
    // The scene's screen with the controller woken on it; runs until the clip is ready.
    PV::PVController* Play(const std::string& clip) {
        PV::PVController::TargetVideoClip = clip;
        Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("PV");
        Engine::GameObject* screen = Engine::GameObject::CreateUI("Screen", canvas->GetTransform());
        screen->GetRectTransform()->SetSizeDelta({1920, 1080});
        auto* picture = screen->AddComponent<Engine::RawImage>();
        screen->SetActive(false);
        auto* pv = screen->AddComponent<PV::PVController>();
        pv->Target = picture;
        screen->SetActive(true);
        EXPECT_TRUE(Engine::Application::RunUntil([&] { return pv->Ready(); }, 300));
        return pv;
    }
    // Steps (letting the decoder keep ahead) until the clip's time reaches seconds, then captures.
    static Engine::PixelImage CaptureAt(PV::PVController& pv, double seconds) {
        while (pv.Player()->Time() + 1e-9 < seconds && pv.Player()->IsPlaying()) {
            for (int i = 0; i < 500 && pv.Player()->BufferedFrames() < 2 && !pv.Player()->DecodedToEnd(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Engine::Application::Step();
        }
        Engine::PixelImage captured;
        Engine::Screenshot::RequestWindowCapture([&](const Engine::PixelImage& image) { captured = image; });
        Engine::Application::Step();
        return captured;
    }
};

TEST_F(PVPicture, TheGeneratedClipShowsThePictureOfItsTime) {
    PVTest::GeneratedPV content;
    Engine::Resources::SetRoot(content.Root());
    PV::PVController* pv = Play(PVTest::GeneratedPV::Clip);
    ASSERT_TRUE(pv->Ready());
    // The grey of picture i is studio luma 16 + 4 i, shown as (luma − 16) × 255 / 219.
    struct Case {
        double time;
        const char* file;
    };
    for (const Case c : {Case{1.0, "pv-generated-1s.png"}, Case{2.0, "pv-generated-2s.png"}}) {
        SCOPED_TRACE(c.file);
        const Engine::PixelImage captured = CaptureAt(*pv, c.time);
        ASSERT_GT(captured.width, 0);
        SavePng(captured, c.file);
        const auto frame = pv->Player()->Frame();
        EXPECT_NEAR(frame, c.time * PVTest::GeneratedPV::Fps, 1);
        const double grey = (VideoTest::FrameLuma(static_cast<int>(frame)) - 16) * 255.0 / 219.0;
        const Engine::Color32 upper = TestSupport::AtFromTop(captured, 480, 135), lower = TestSupport::AtFromTop(captured, 480, 405);
        EXPECT_NEAR(upper.r, grey, 8) << "frame " << frame;
        EXPECT_NEAR(upper.g, grey, 8);
        EXPECT_NEAR(upper.b, grey, 8);
        EXPECT_GT(lower.r, 200) << "red: " << int(lower.r) << "," << int(lower.g) << "," << int(lower.b);
        EXPECT_LT(lower.g, 40);
        EXPECT_LT(lower.b, 40);
    }
}

TEST_F(PVPicture, TheContentPacksClipIsDrawn) {
    PV::PVController* pv = Play("PV/DuvorudIzo");
    ASSERT_TRUE(pv->Ready());
    const Engine::PixelImage captured = CaptureAt(*pv, 1.0);
    ASSERT_GT(captured.width, 0);
    SavePng(captured, "pv-clip.png");
    const Engine::Color32 corner = TestSupport::AtFromTop(captured, 8, 8);
    EXPECT_LT(corner.r, 60);
    EXPECT_LT(corner.g, 45);
    EXPECT_GT(corner.b, corner.r) << "dark blue: " << int(corner.r) << "," << int(corner.g) << ","
                                  << int(corner.b);
    EXPECT_GT(corner.b, 35);
}

} // namespace
