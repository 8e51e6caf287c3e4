// The main menu in the rain drawn through OpenGL at 960 × 540 once its zoom-in from black is over,
// saved as a PNG: the night picture, streaks of rain over it, the title and the garden button.
// Skipped when no OpenGL context can be made.
#include "src/GraphicComponents/RainController.h"
#include "src/MainScene/MainSceneUIController.h"
#include "src/MainScene/MenuExtras.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Storage/VexStore.h"
#include "src/Translation/LanguageManager.h"
#include "src/UI/TextHooks.h"
#include "tests/support/PictureTest.h"
#include "tests/support/TestSupport.h"

#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"

#include "engine/ui/Label.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using Engine::PixelImage;

class MenuPicture : public TestSupport::PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        if (!Started())
            return;
        fs::create_directories(folder_.Path() / "private");
        fs::create_directories(folder_.Path() / "data");
        Engine::PlayerPrefs::SetPathForTesting(folder_.Path() / "prefs.json");
        Storage::VexStore::SetFoldersForTesting({folder_ / "private", folder_ / "data"});
        PlayerFile::PlayerFile::ResetForTesting();
        PlayerFile::PlayerFile::Initialize();
        Translation::LanguageManager::Instance().Initialize(Translation::LanguageType::English);
        // As the game's start-up does: the shared dialogs' button keys through the translation.
        UI::TextHooks::SetTextProvider([](std::string_view key) { return Translation::Lang::Get(key); });
    }
    void TearDown() override {
        if (!Started())
            return;
        UI::TextHooks::SetTextProvider({});
        Translation::LanguageManager::Instance().ResetForTesting();
        PictureTest::TearDown();
        PlayerFile::PlayerFile::ResetForTesting();
        Storage::VexStore::Dispose();
        Engine::PlayerPrefs::SetPathForTesting({});
    }
    TestSupport::TempFolder folder_{"menu-picture"};
};

// Pixels of a column band clearly brighter than the same pixels of the picture without rain.
int Brighter(const PixelImage& wet, const PixelImage& dry, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto a = wet.At(x, y), b = dry.At(x, y);
            n += (a.r + a.g + a.b) > (b.r + b.g + b.b) + 30 ? 1 : 0;
        }
    return n;
}

TEST_F(MenuPicture, MenuInTheRain) {
    auto* menu = MainScene::BuildMainMenu();
    // 1 s at 60 frames a second: the 0.5 s zoom-in from black is over.
    const PixelImage wet = Render(60);
    ASSERT_GT(wet.width, 0);
    SavePng(wet, "menu-rain.png");
    EXPECT_FALSE(TestSupport::Near(wet.At(20, 20), {0, 0, 0, 255}, 10)) << "the picture, not black";
    // The same frame without rain: the streaks are what brightens the picture.
    menu->Rain->SetRainIntensity(0);
    const PixelImage dry = Render(2);
    SavePng(dry, "menu-dry.png");
    EXPECT_GT(Brighter(wet, dry, 0, 960, 0, 540), 2000) << "streaks of rain over the whole picture";
    for (int qx = 0; qx < 2; ++qx)
        for (int qy = 0; qy < 2; ++qy)
            EXPECT_GT(Brighter(wet, dry, qx * 480, qx * 480 + 480, qy * 270, qy * 270 + 270), 300)
                << "rain in the quarter " << qx << "," << qy;
}

TEST_F(MenuPicture, GardenWithoutSignInShowsTheTipOverTheMenu) {
    auto* menu = MainScene::BuildMainMenu();
    Render(60);
    Engine::Button* garden = nullptr;
    for (auto* button : menu->CanvasObject->GetComponentsInChildren<Engine::Button>())
        if (auto* label = button->GetGameObject()->GetComponentInChildren<Engine::Label>();
            label && label->Text() == Translation::Lang::Get("mainmenu.garden"))
            garden = button;
    ASSERT_NE(garden, nullptr);
    const PixelImage before = Render(1);
    garden->Click();
    const PixelImage tip = Render(90);
    SavePng(tip, "menu-garden-sign-in-tip.png");
    // The menu dimmed behind the box, the box's text bright in the middle.
    const auto corner = before.At(20, 20), dimmed = tip.At(20, 20);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, corner.r + corner.g + corner.b);
    EXPECT_GT(TestSupport::CountPixels(tip, 240, 120, 720, 420,
                                       [](Engine::Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; }),
              300)
        << "the tip's title and text";
}

} // namespace
