// The pages' value mappings, the frame-rate stops and target, the display-rate rounding and the
// upgrade of older stored preferences.
#include "SettingsTestSupport.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"
#include "src/Settings/Pages/SettingsPages.h"
#include "src/Settings/Utils/GraphicSettingUtil.h"

namespace {

using namespace Settings;
using Configurations::VexCfg;
using SettingsTest::SettingsFixture;

// Checks both directions of the frame-rate slider: a rate to its place among the stops, and a stop
// back to the stored FrameRate. The list function and the stored setting use -1 differently: the
// list function puts -1 on the stop that reads Auto, while a stored -1 is Infinity and a stored 0
// is Auto.
TEST(GraphicsFrameRate, PageListAndStops) {
    const std::vector<int> offered{60, 90, 120, 144, 165, 240, 480};
    const struct {
        int current;
        std::vector<int> list;
        // An index past the end of the list names one of two extra stops: with seven offered
        // rates, -1 gives 7 and 10000 gives 8. A rate that is not offered is inserted in ascending
        // order, so 75 lands at 1 and 30 at 0.
        std::size_t index;
    } lists[] = {
        {-1, offered, 7},
        {10000, offered, 8},
        {144, offered, 3},
        {75, {60, 75, 90, 120, 144, 165, 240, 480}, 1},
        {30, {30, 60, 90, 120, 144, 165, 240, 480}, 0},
    };
    for (const auto& c : lists) {
        const auto [list, index] = GraphicSettingUtil::GetSettingsPageFrameRateList(offered, c.current);
        EXPECT_EQ(list, c.list) << c.current;
        EXPECT_EQ(index, c.index) << c.current;
    }
    // FrameRate in the file → the shown stop and its text; a stop → the stored FrameRate.
    const struct {
        int frameRate;
        int position;
        const char* text;
        // Seven rates plus Auto and Infinity make 9 stops, and a stored 75 adds its own for 10. A
        // stored 5000 adds none: it counts as unlimited and lands on Infinity.
        int stops;
    } stops[] = {
        {0, 7, "{FPS.Auto}", 9}, {-1, 8, "{FPS.Infinity}", 9},   {120, 2, "120", 9},
        {75, 1, "75", 10},       {5000, 8, "{FPS.Infinity}", 9},
    };
    for (const auto& c : stops) {
        const auto s = GraphicsPage::MakeFrameRateStops(c.frameRate);
        EXPECT_EQ(static_cast<int>(s.Texts.size()), c.stops) << c.frameRate;
        EXPECT_EQ(s.PositionOf(c.frameRate), c.position) << c.frameRate;
        EXPECT_EQ(s.Texts.at(c.position), c.text);
    }
    const auto with75 = GraphicsPage::MakeFrameRateStops(75);
    // The inserted 75 moves the later stops up by one: 90 goes from 1 to 2, and with eight rates
    // at 0 to 7, Auto is at 8 and Infinity at 9.
    EXPECT_EQ(with75.FrameRateAt(2), 90);
    EXPECT_EQ(with75.FrameRateAt(8), 0);
    EXPECT_EQ(with75.FrameRateAt(9), -1);
}

TEST(GraphicsFrameRate, DisplayRateRoundsHalfToEven) {
    const struct {
        double ratio;
        // Exact halves go to the even neighbour, so 143.5 gives 144 but 142.5 gives 142. The 50
        // and 0 rows expect a floor of 60, which also covers a display that reports no rate.
        int rate;
    } cases[] = {{59.94, 60}, {143.5, 144}, {142.5, 142}, {50, 60}, {0, 60}, {165.0, 165}, {239.76, 240}};
    for (const auto& c : cases) {
        EXPECT_EQ(Setting::RefreshRate(c.ratio), c.rate) << c.ratio;
    }
}

// A window on a display of a chosen refresh rate that records what it is asked.
class FakeWindow : public Engine::WindowBackend {
public:
    explicit FakeWindow(double hz) : hz_(hz) {}
    // Stays at the display's size whatever SetResolution was given, so a test can tell the desktop
    // size from the requested window size in `size`.
    Engine::Resolution CurrentResolution() const override { return {2560, 1440, hz_}; }
    std::vector<Engine::Resolution> Resolutions() const override {
        return {{2560, 1440, hz_}, {1920, 1080, hz_}};
    }
    void SetResolution(int width, int height, Engine::FullScreenMode mode, double) override {
        size = {width, height, 0};
        // The parameter hides the member of the same name, so `this->` is needed for the
        // assignment to reach the field.
        this->mode = mode;
    }
    Engine::FullScreenMode GetFullScreenMode() const override { return mode; }
    bool VSync() const override { return vsync; }
    void SetVSync(bool on) override { vsync = on; }
    std::string Title() const override { return {}; }
    void SetTitle(const std::string&) override {}

    Engine::Resolution size;
    Engine::FullScreenMode mode = Engine::FullScreenMode::Windowed;
    bool vsync = false;

private:
    double hz_;
};

class GraphicsTest : public SettingsFixture {
protected:
    void TearDown() override {
        // Removes the fake window before the base fixture shuts the engine down, so that the next
        // test does not inherit its refresh rate.
        Engine::Screen::SetBackend(nullptr);
        SettingsFixture::TearDown();
    }
    std::shared_ptr<FakeWindow> Display(double hz) {
        auto window = std::make_shared<FakeWindow>(hz);
        // Replaces the previous window, which lets a loop change the display for each row. Callers
        // that ignore the result rely on Screen to hold the window.
        Engine::Screen::SetBackend(window);
        return window;
    }
};

TEST_F(GraphicsTest, TargetFrameRatePerDisplayRate) {
    const struct {
        double hz;
        int frameRate;
        // FrameRate 0 follows the rounded display rate (143.5 Hz gives 144), a positive rate is
        // taken as it is even above the display's (90 on 75 Hz), and -1 becomes 10000.
        int target;
    } cases[] = {{120, 0, 120}, {59.94, 0, 60},   {143.5, 0, 144},
                 {120, 60, 60}, {120, -1, 10000}, {75, 90, 90}};
    for (const auto& c : cases) {
        Display(c.hz);
        VexCfg::Config().VideoSetting.FrameRate = c.frameRate;
        Setting::ApplyFPSSettings();
        EXPECT_EQ(Engine::Application::TargetFrameRate(), c.target)
            << c.hz << " Hz, FrameRate " << c.frameRate;
    }
}

TEST_F(GraphicsTest, ResolutionFullScreenAndVSyncReachTheWindow) {
    auto window = Display(60);
    auto& video = VexCfg::Config().VideoSetting;
    video.Resolution = "1280x720";
    GraphicSettingUtil::ApplyResolution();
    EXPECT_EQ(window->size.width, 1280);
    EXPECT_EQ(window->size.height, 720);
    EXPECT_EQ(window->mode, Engine::FullScreenMode::Windowed);
    // The word takes the place of a width and height: the window gets the display's own 2560
    // pixels of width and the full-screen mode.
    video.Resolution = "fullscreen";
    GraphicSettingUtil::ApplyResolution();
    EXPECT_EQ(window->size.width, 2560);
    EXPECT_EQ(window->mode, Engine::FullScreenMode::FullScreenWindow);
    video.EnableVSync = true;
    GraphicSettingUtil::ApplyVSync();
    EXPECT_TRUE(window->vsync);
}

TEST_F(GraphicsTest, PageWarningFollowsTheTarget) {
    Display(120);
    VexCfg::Config().VideoSetting.FrameRate = 0;
    // Must be set before Build, which opens the page named here.
    SettingsBoostrapper::PreSelectPage = "Graphics";
    SettingsView::Build(false);
    auto* b = SettingsBoostrapper::Instance;
    ASSERT_EQ(b->lastPage->ID, "Graphics");
    auto& page = dynamic_cast<GraphicsPage&>(*b->lastPage->Controller);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 120) << "rendering the page applies the frame rate";
    // The target equals the display's 120, so there is nothing to warn about yet.
    EXPECT_FALSE(page.fpsWarning.TryGetView<TextSettingView>()->GetGameObject()->ActiveSelf());
    // Views are found by their row on the page, so adding or moving a row means changing this
    // index.
    auto* fps = dynamic_cast<EnumSliderSettingView*>(b->Views()[2]);
    fps->Slider->SetValue(0); // 60
    EXPECT_EQ(VexCfg::Config().VideoSetting.FrameRate, 60);
    auto* warning = page.fpsWarning.TryGetView<TextSettingView>();
    EXPECT_TRUE(warning->GetGameObject()->ActiveSelf());
    EXPECT_NE(warning->Text->Text().find("120"), std::string::npos);
    // The slider runs from 0 to 1 across all stops, so 1 is the last stop and not stop number 1,
    // which would be 90.
    fps->Slider->SetValue(1); // unlimited
    EXPECT_EQ(VexCfg::Config().VideoSetting.FrameRate, -1);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 10000);
    EXPECT_EQ(Written().VideoSetting.FrameRate, -1);
}

TEST_F(GraphicsTest, OlderStoredPreferencesAreUpgradedOnce) {
    TestSupport::TempFolder prefs{"orvane-settings-prefs"};
    // Keeps the test away from the real preferences, since each row below deletes everything
    // stored.
    Engine::PlayerPrefs::SetPathForTesting(prefs / "prefs.json");
    using P = Engine::PlayerPrefs;
    const struct {
        int version; // -1: absent
        int fps;     // -1: absent
        // Below version 1, an FPS index of 4 or more moves up by one (4 to 5, 7 to 8) and 3 stays.
        // From version 1 on it is left alone, so the shift cannot be applied twice.
        int fpsAfter;
        // The volumes have a later threshold: version 1 still loses them, version 2 and above keep
        // them.
        bool volumesKept;
    } cases[] = {{-1, 4, 5, false}, {-1, 3, 3, false}, {0, 7, 8, false},
                 {1, 4, 4, false},  {2, 4, 4, true},   {5, 4, 4, true}};
    for (const auto& c : cases) {
        // Clears the previous row's keys, otherwise a row with an absent version would find the
        // one just written.
        P::DeleteAll();
        if (c.version >= 0) {
            P::SetInt("setting_version", c.version);
        }
        if (c.fps >= 0) {
            P::SetInt("FPS", c.fps);
        }
        P::SetFloat("BGMVolume", 0.3f);
        P::SetFloat("HitVolume", 0.4f);
        Setting::CheckSettingsDataUpdate();
        // The default of -1 makes a lost FPS key fail the comparison, as no row expects -1.
        EXPECT_EQ(P::GetInt("FPS", -1), c.fpsAfter) << "version " << c.version << ", FPS " << c.fps;
        EXPECT_EQ(P::HasKey("BGMVolume"), c.volumesKept) << c.version;
        EXPECT_EQ(P::HasKey("HitVolume"), c.volumesKept);
        EXPECT_EQ(P::GetInt("setting_version"), Setting::LatestSettingVersion);
    }
    Engine::PlayerPrefs::SetPathForTesting({});
}

TEST_F(GraphicsTest, PlayPageMappings) {
    Display(60);
    auto& gameplay = VexCfg::Config().GameplaySetting;
    gameplay.NoteFlowSpeed = 2;
    gameplay.BackgroundDim = 0.35f;
    // Odd capitals on purpose: the policy is matched without regard to case, and choosing an entry
    // later stores the regular spelling.
    gameplay.TimeSavingRetryPolicy = "dOuBlEcLiCk";
    SettingsView::Build(false);
    auto* b = SettingsBoostrapper::Instance;
    ASSERT_EQ(b->lastPage->ID, "Play");
    // Guards the fixed row numbers used below.
    ASSERT_EQ(b->Views().size(), 15u);
    auto* flow = dynamic_cast<SliderSettingView*>(b->Views()[2]);
    // The value goes beyond the normal end of 1 into the overflow zone, which ends at 1.25.
    EXPECT_FLOAT_EQ(flow->Slider->Value(), 1.25f);
    EXPECT_TRUE(flow->OverflowDescription->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(flow->Fill->Color().g, 0.0f) << "the end of the overflow zone is pure red";
    const struct {
        float value;
        const char* text;
    } texts[] = {{0, "1.0"}, {1, "10.0"}, {0.5f, "5.5"}};
    // Within the normal range the text is 1 + 9 × value, so 0.5 reads 5.5.
    for (const auto& t : texts) {
        flow->Slider->SetValue(t.value);
        EXPECT_EQ(flow->Description->Text(), t.text);
    }
    auto* dim = dynamic_cast<SliderSettingView*>(b->Views()[4]);
    // The slider's full range covers a dim of 0 to 0.7, so 0.35 sits at 0.5 and a value of 1
    // stores 0.7.
    EXPECT_FLOAT_EQ(dim->Slider->Value(), 0.5f);
    dim->Slider->SetValue(1);
    EXPECT_FLOAT_EQ(gameplay.BackgroundDim, 0.7f);
    auto* retry = dynamic_cast<DropdownSettingView*>(b->Views()[7]);
    EXPECT_EQ(retry->Dropdown->Value(), 1);
    retry->Dropdown->SetValue(0);
    EXPECT_EQ(gameplay.TimeSavingRetryPolicy, "SingleClick");
    // The April-fools override: off by default, the toggle turns it on.
    auto* fool = dynamic_cast<ToggleSettingView*>(b->Views()[9]);
    ASSERT_NE(fool, nullptr);
    EXPECT_FALSE(fool->Toggle->IsOn());
    fool->Toggle->SetIsOn(true);
    EXPECT_TRUE(gameplay.OverrideAprilFoolEvent);
    // The note-size preview on a 1920 × 1080 screen: 0.45 gives 0.8 × 1.45.
    EXPECT_FLOAT_EQ(PlayPage::PreviewScale(0.45f, 1080, 1920), 1.16f);
    EXPECT_EQ(Written().GameplaySetting.TimeSavingRetryPolicy, "SingleClick");
}

} // namespace
