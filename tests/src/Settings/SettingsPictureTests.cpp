// Draws the settings screen through OpenGL at 1280 × 720 (the 1920 × 1080 canvas scaled): the play,
// offset, audio and graphics pages as PNGs, and a keyboard walk through the tabs that switches the
// vertical sync off and finds it in the written config.toml. Skipped when no OpenGL context can be made.
#include "SettingsTestSupport.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Toggle.h"
#include "src/Settings/Pages/SettingsPages.h"
#include "src/Settings/Views/OffsetSettingView.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "tests/support/PictureTest.h"

namespace {

using namespace Settings;
using Configurations::VexCfg;
using Engine::PixelImage;

constexpr int Width = 1280, Height = 720;

class SettingsPicture : public TestSupport::PictureTest {
protected:
    SettingsPicture() : PictureTest(Width, Height) {}
    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        PictureTest::SetUp();
        if (!Started())
            return;
        VexCfg::ResetForTesting(path_);
        if (!Translation::LanguageManager::Instance().Initialized()) {
            Translation::LanguageManager::Instance().Initialize(Translation::LanguageType::English);
        }
        SettingsBoostrapper::ConditionsOverride = PageConditions{};
        const auto device = SettingsTest::NullAudio().DeviceMgr().GetCurrentAudioDeviceInfo();
        Audio::DeviceSettings::AudioConfigurationExtension::UpdateLastDevice(*device);
    }
    void TearDown() override {
        if (!Started()) {
            return;
        }
        PictureTest::TearDown();
        VexCfg::ResetForTesting("");
    }
    // Keys pressed one after another, each in a frame of its own.
    static void Keys(std::initializer_list<Engine::KeyCode> keys) {
        for (auto key : keys) {
            Engine::ScriptedInputSource script;
            script.Tap(key, Engine::Clock::NowSeconds() + 0.01, 0);
            script.Attach();
            Engine::Application::RunUntil([&] { return script.Finished(); }, 30);
            Render(3);
        }
    }
    static Engine::GameObject* Selected() {
        return Engine::EventSystem::Current()->CurrentSelectedGameObject();
    }
    // Counts pixels brighter than a threshold (text) in a rectangle given from the picture's top-left.
    static int Bright(const PixelImage& image, int x0, int y0, int x1, int y1) {
        return TestSupport::CountPixels(image, x0, y0, x1, y1,
                                        [](Engine::Color32 c) { return c.r > 170 && c.g > 170 && c.b > 170; });
    }

    TestSupport::TempFolder folder_{"orvane-settings-picture"};
    std::string path_ = folder_ / "config.toml";
};

TEST_F(SettingsPicture, ThePagesAsAPlayerSeesThem) {
    VexCfg::Config().AudioSetting.BGMVolume = 1.25f;
    SettingsServices::Instance().LastPlay = [] {
        return std::optional<LastPlayStatistics>(
            LastPlayStatistics{0.012f,
                               "Dawn",
                               "HD 7",
                               {{-0.03f, 0.1f}, {-0.015f, 0.3f}, {0, 0.8f}, {0.015f, 0.4f}, {0.03f, 0.1f}}});
    };
    SettingsView::Build(true);
    auto* b = SettingsBoostrapper::Instance;
    const struct {
        const char* id;
        const char* file;
    } pages[] = {{"Play", "settings-play.png"},
                 {"Offset", "settings-offset.png"},
                 {"Audio", "settings-audio.png"},
                 {"Graphics", "settings-graphics.png"}};
    for (const auto& page : pages) {
        b->RenderPage(*b->FindPage(page.id));
        Render(40);
        if (std::string(page.id) == "Offset") {
            // Two taps so that markers show: on the first click, then 40 ms after the second.
            auto* view = OffsetSettingView::Instance;
            view->OnTap();
            while (view->OffsetAudio->Time() < 0.54f) {
                SettingsTest::NullAudio().DeviceMgr().RenderNullOutput(48);
            }
            view->OnTap();
        }
        const PixelImage picture = Render(4);
        ASSERT_EQ(picture.width, Width);
        SavePng(picture, page.file);
        EXPECT_EQ(b->lastPage->ID, page.id);
        EXPECT_GT(Bright(picture, 20, 10, 900, 60), 200) << page.id << ": the header text";
        EXPECT_GT(Bright(picture, 260, 100, 1260, 700), 1500) << page.id << ": the page's rows";
        EXPECT_GT(Bright(picture, 20, 90, 220, 400), 300) << page.id << ": the tab names";
        if (std::string(page.id) == "Offset") {
            // The first tap's mark is a red heart above its marker, the second's a yellow face, and
            // the beat (yellow) runs on the lane just past the second click.
            const auto count = [&picture](int x0, int y0, int x1, int y1, auto test) {
                return TestSupport::CountPixels(picture, x0, y0, x1, y1, test);
            };
            const auto red = [](Engine::Color32 c) { return c.r > 180 && c.g < 90 && c.b < 110; };
            const auto yellow = [](Engine::Color32 c) { return c.r > 200 && c.g > 150 && c.b < 120; };
            EXPECT_GT(count(380, 230, 450, 290, red), 150) << "the heart";
            EXPECT_GT(count(610, 230, 690, 290, yellow), 300) << "the face";
            EXPECT_GT(count(630, 295, 670, 325, yellow), 60) << "the beat";
        }
    }
}

TEST_F(SettingsPicture, AKeyboardWalkTurnsVerticalSyncOffInTheFile) {
    VexCfg::Config().VideoSetting.EnableVSync = true;
    SettingsView::Build(true);
    auto* view = SettingsView::Instance;
    Render(3);
    ASSERT_EQ(Selected(), view->TabButtons[0]->GetGameObject()) << "the first tab has the focus";
    // Down the tab list to Graphics, opening each page on the way.
    for (int tab = 1; tab <= 3; ++tab) {
        Keys({Engine::KeyCode::DownArrow});
        EXPECT_EQ(Selected(), view->TabButtons[static_cast<std::size_t>(tab)]->GetGameObject());
        Keys({Engine::KeyCode::Return});
        Render(40);
        EXPECT_EQ(SettingsBoostrapper::Instance->lastPage->ID,
                  SettingsBoostrapper::Instance->Tabs[static_cast<std::size_t>(tab)]->ID);
    }
    ASSERT_EQ(SettingsBoostrapper::Instance->lastPage->ID, "Graphics");
    // Into the page, then down to the vertical-sync toggle.
    auto* vsync = dynamic_cast<ToggleSettingView*>(SettingsBoostrapper::Instance->Views()[5]);
    ASSERT_NE(vsync, nullptr);
    Keys({Engine::KeyCode::RightArrow});
    for (int i = 0; i < 8 && Selected() != vsync->Toggle->GetGameObject(); ++i) {
        Keys({Engine::KeyCode::DownArrow});
    }
    ASSERT_EQ(Selected(), vsync->Toggle->GetGameObject()) << "the walk reaches the toggle";
    SavePng(Render(2), "settings-keyboard-walk.png");
    Keys({Engine::KeyCode::Return});
    EXPECT_FALSE(vsync->Toggle->IsOn());
    VexCfg::Flush();
    const std::string written = TestSupport::ReadFile(path_);
    EXPECT_NE(written.find("EnableVSync = false"), std::string::npos) << written;
    EXPECT_FALSE(Configurations::ConfigurationToml::Read(written).VideoSetting.EnableVSync);
}

} // namespace
