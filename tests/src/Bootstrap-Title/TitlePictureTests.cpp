// The splash and the title screen drawn through OpenGL at 960 × 540, saved as PNGs: the game's logo
// on black during the splash, the day picture with its logo after the intro. Skipped when no
// OpenGL context can be made.
#include "src/Bootstrap/Title/StartupTitleScene.h"
#include "src/Bootstrap/Title/TitleScreens.h"
#include "src/Translation/LanguageManager.h"
#include "tests/support/PictureTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "src/Bootstrap/Title/LaunchScreenBackground.h"

#include <gtest/gtest.h>

namespace {

using Engine::PixelImage;

class TitlePicture : public TestSupport::PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        if (!Started())
            return;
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
        if (!Started())
            return;
        Title::TitleServices::Current() = Title::TitleServices::Defaults();
        Translation::LanguageManager::Instance().ResetForTesting();
        PictureTest::TearDown();
    }
};

int CountBright(const PixelImage& image, int x0, int y0, int x1, int y1) {
    return TestSupport::CountPixels(image, x0, y0, x1, y1,
                                    [](Engine::Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; });
}

TEST_F(TitlePicture, SplashThenTitleScreen) {
    Title::StartupTitleObjects objects;
    Engine::SceneManager::RegisterScene(
        "Startup", [&](Engine::Scene) { objects = Title::BuildStartupTitle("MainScene", 12); });
    Engine::SceneManager::LoadScene("Startup");
    // 1.5 s in (60 frames a second): the game's logo on black.
    const PixelImage splash = Render(90);
    ASSERT_GT(splash.width, 0);
    SavePng(splash, "title-splash.png");
    EXPECT_TRUE(TestSupport::Near(splash.At(20, 20), {0, 0, 0, 255})) << "black around the logo";
    EXPECT_GT(CountBright(splash, 200, 200, 760, 330), 2000) << "the logo's letters";
    // Past the splash (8 s) and the intro (3.3 s).
    const PixelImage title = Render(60 * 12);
    ASSERT_TRUE(objects.TitleScreen->ActiveSelf());
    SavePng(title, "title-screen.png");
    EXPECT_FALSE(TestSupport::Near(title.At(20, 20), {0, 0, 0, 255}, 20)) << "the picture, not black";
    EXPECT_GT(CountBright(title, 200, 120, 760, 240), 1000) << "the title's logo";
}

// The merged background looks like its five layers drawn one by one: the same title drawn with
// and without the merged picture.
TEST_F(TitlePicture, TheMergedBackgroundLooksLikeItsLayers) {
    PixelImage pictures[2];
    for (int merged = 0; merged < 2; ++merged) {
        Title::LoginController::Login = false;
        Title::StartupTitleObjects objects;
        Engine::SceneManager::RegisterScene("Startup", [&](Engine::Scene) {
            objects = Title::BuildStartupTitle("MainScene", 19);
            if (!merged) {
                objects.Background->Merged->GetGameObject()->SetActive(false);
                objects.Background->Merged = nullptr;
            }
        });
        Engine::SceneManager::LoadScene("Startup");
        pictures[merged] = Render(60 * 12);
        ASSERT_TRUE(objects.TitleScreen->ActiveSelf());
        EXPECT_EQ(objects.Background->DrawsMerged(), merged == 1);
    }
    SavePng(pictures[0], "title-layers.png");
    SavePng(pictures[1], "title-merged.png");
    ASSERT_EQ(pictures[0].width, pictures[1].width);
    int far = 0;
    for (int y = 0; y < pictures[0].height; ++y)
        for (int x = 0; x < pictures[0].width; ++x)
            far += TestSupport::Near(pictures[0].At(x, y), pictures[1].At(x, y), 6) ? 0 : 1;
    EXPECT_LT(far, pictures[0].width * pictures[0].height / 1000) << "pixels that differ by more than 6";
}

} // namespace
