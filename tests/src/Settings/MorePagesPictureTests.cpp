// Draws the user, info, experiments, configuration-error, debug and log pages through OpenGL at
// 1280 × 720 as PNGs, and checks that each shows its rows. Skipped when no OpenGL context can be made.
#include "SettingsTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Label.h"
#include "src/Settings/Pages/InfoPages.h"
#include "src/Settings/Pages/MorePages.h"
#include "src/Storage/StorageItems.h"
#include "src/Storage/VexStore.h"
#include "src/UI/Templates/UITemplates.h"
#include "tests/support/PictureTest.h"

#include <fstream>

namespace {

using namespace Settings;
using Configurations::VexCfg;
using Engine::PixelImage;

// Opens the settings screen with the error, experiment, debug and log pages all listed, renders
// six pages one after another and saves each as a PNG. A page passes when enough near-white pixels
// lie in its header strip and in its rows area, so the check finds missing text but not wrong
// text. SetUp and TearDown both skip their settings work when the base fixture has not started.
constexpr int Width = 1280, Height = 720;

class MorePagesPicture : public TestSupport::PictureTest {
protected:
    MorePagesPicture() : PictureTest(Width, Height) {}
    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        PictureTest::SetUp();
        if (!Started())
            return;
        Storage::VexStore::SetFoldersForTesting({folder_ / "private", folder_ / "data"});
        // The manager is shared by the whole process, so a run in which an earlier test
        // initialised it keeps that language.
        if (!Translation::LanguageManager::Instance().Initialized()) {
            Translation::LanguageManager::Instance().Initialize(Translation::LanguageType::English);
        }
        UI::RegisterUITemplates();
        RegisterMorePages();
    }
    void TearDown() override {
        if (!Started()) {
            return;
        }
        PictureTest::TearDown();
        VexCfg::ResetForTesting("");
        Storage::VexStore::Dispose();
        SettingsBoostrapper::ConditionsOverride.reset();
    }
    // Counts the pixels in the rectangle whose three channels are all above 170, which picks out
    // light text and leaves out darker or strongly coloured areas.
    static int Bright(const PixelImage& image, int x0, int y0, int x1, int y1) {
        return TestSupport::CountPixels(image, x0, y0, x1, y1,
                                        [](Engine::Color32 c) { return c.r > 170 && c.g > 170 && c.b > 170; });
    }

    TestSupport::TempFolder folder_{"orvane-more-pages-picture"};
    std::string path_ = folder_ / "config.toml";
};

TEST_F(MorePagesPicture, EveryPageAsAPlayerSeesIt) {
    // A configuration that does not parse, so the error page is listed; a development and log build.
    { std::ofstream(path_) << "[AudioSetting\nBGMVolume = "; }
    VexCfg::ResetForTesting(path_);
    Storage::StorageItems::SetEnableExperimentSettings(true);
    VexCfg::Config().GeneralSetting.Language = "fr-FR";
    // Sets the conditions directly, so the tab list does not depend on how the tests were built.
    SettingsBoostrapper::ConditionsOverride =
        PageConditions{.ConfigurationSucceeded = false, .ExperimentsEnabled = true, .EnableDev = true, .EnableLog = true};
    SettingsView::Build(true);
    auto* b = SettingsBoostrapper::Instance;
    ASSERT_NE(b, nullptr);
    std::vector<std::string> tabs;
    for (auto* page : b->Tabs) {
        tabs.push_back(page->ID);
    }
    // The error page comes first, ahead of the ordinary pages, while Experiment, Debug and Log
    // close the list.
    EXPECT_EQ(tabs, (std::vector<std::string>{"ConfigurationError", "Play", "Offset", "Audio", "Graphics", "User",
                                              "Info", "Experiment", "Debug", "Log"}));
    for (const char* id : {"User", "Info", "Experiment", "ConfigurationError", "Debug", "Log"}) {
        b->RenderPage(*b->FindPage(id));
        // Lets the page run for 40 frames before the picture is taken from the next render.
        Render(40);
        const PixelImage picture = Render(4);
        ASSERT_EQ(picture.width, Width);
        SavePng(picture, std::string("settings-") + id + ".png");
        EXPECT_EQ(b->lastPage->ID, id);
        // A blank header fails here even if the rows below it are drawn.
        EXPECT_GT(Bright(picture, 20, 10, 900, 60), 200) << id << ": the header text";
        EXPECT_GT(Bright(picture, 260, 100, 1260, 700), 500) << id << ": the page's rows";
    }
}

} // namespace
