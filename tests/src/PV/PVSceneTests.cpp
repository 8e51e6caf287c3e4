// The scene "PVScene" as the game registers it: the rain fades in to the music volume and loops,
// only the first tap counts, the enter animation fades the rain out and wakes the clip's
// controller, which plays the clip; without a clip the reveal's enter animation plays.
#include "src/PV/PVController.h"
#include "src/PV/PVUIController.h"
#include "tests/src/PV/PVSupport.h"

#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Sonvare/Audio/JuceDeviceManager.h"
#include "src/Sonvare/Service/PlayerManager.h"

#include "engine/animation/Animator.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/video/VideoPlayer.h"
#include "tests/src/Quenta/QuentaFixture.h"

#include <gtest/gtest.h>

namespace {

// Drives the registered scene from loading to launch, with the rain on a real player and the
// clip's soundtrack scripted. Load brings the scene up and returns its UI controller; a test then
// clicks, steps frames and reads the animator state, the rain's volume and the recorded charts.
// The target clip, left set or empty before loading, decides which enter animation is expected.
// The player manager is one shared instance, set up once for the suite, while services, clip and
// content root are restored after each test.
class PVSceneFlow : public QuentaTest::EngineFixture {
protected:
    static void SetUpTestSuite() {
        auto& manager = Sonvare::Service::PlayerManager::Instance();
        auto& device = manager.DeviceMgr();
        device.SetCurrentOutputDeviceType("Null");
        device.SetCurrentOutputDeviceName("Null Output (Manual Clock)");
        device.Initialize();
        // This 0.8 is the music volume the rain is expected to reach after fading in.
        manager.SetPresetProvider(Sonvare::Model::VolumePreset::BGMVolume, [] { return 0.8f; });
    }
    void SetUp() override {
        EngineFixture::SetUp();
        auto& s = PV::PVServices::Current();
        s.LaunchGameplay = [this](const std::string& chart) { launches_.push_back(chart); };
        s.PlayInterfaceSound = [](const std::string&) {};
        s.MakeSoundtrack = [] { return std::make_unique<PVTest::ScriptedSoundtrack>(1); };
        // Reports the reveal as finished immediately, so only the controller's own delay separates
        // it from the launch.
        s.ShowReveal = [this](const std::string& chart, std::function<void()> done) {
            reveals_.push_back(chart);
            done();
        };
        PV::PVController::TargetChart = "chart-1";
        PV::RegisterPVScene();
    }
    void TearDown() override {
        PV::PVServices::Current() = PV::PVServices::Defaults();
        PV::PVController::TargetVideoClip.reset();
        Engine::Resources::SetRoot({});
        EngineFixture::TearDown();
    }
    // The frame after LoadScene lets the scene come up before its canvas is looked for. Returns
    // null when the canvas or its controller is absent, so callers assert on it first.
    static PV::PVUIController* Load() {
        Engine::SceneManager::LoadScene(PV::PVController::SceneName);
        Frames(1);
        auto* canvas = Engine::GameObject::Find("PVCanvas");
        return canvas ? canvas->GetComponent<PV::PVUIController>() : nullptr;
    }
    std::vector<std::string> launches_, reveals_;
};

TEST_F(PVSceneFlow, RainThenTheFirstTapThenTheClip) {
    PVTest::GeneratedPV content;
    // The rain comes from the build's content; the clip from the generated folder, reached by a link.
    std::filesystem::create_directory_symlink(std::filesystem::path(ORVANE_TEST_CONTENT_DIR) / "Snd",
                                              content.Root() / "Snd");
    Engine::Resources::SetRoot(content.Root());
    PV::PVController::TargetVideoClip = PVTest::GeneratedPV::Clip;
    PV::PVUIController* ui = Load();
    ASSERT_NE(ui, nullptr);
    auto* rain = ui->RainPlayer();
    ASSERT_NE(rain, nullptr);
    EXPECT_TRUE(rain->SourceLoaded()) << "the rain ambience is in the content pack";
    EXPECT_TRUE(rain->Loop());
    EXPECT_TRUE(rain->IsPlaying());
    Frames(static_cast<int>(0.75 / Frame));
    EXPECT_FLOAT_EQ(rain->Volume(), 0.8f) << "faded in to the music volume";
    EXPECT_FALSE(ui->PVController->ActiveSelf()) << "the clip waits for the tap";

    // The second click must change nothing: the state and the fade below are those of a single
    // tap.
    ui->Click();
    ui->Click();
    EXPECT_TRUE(ui->EnterAnimator->IsInState(PV::PVUIController::EnterState));
    // Half a second into the 1 s fade the volume must lie strictly between silence and 0.8. The
    // 0.75 s that follow bring the total to 1.25 s, past its end.
    Frames(static_cast<int>(0.5 / Frame));
    EXPECT_GT(rain->Volume(), 0.0f);
    EXPECT_LT(rain->Volume(), 0.8f);
    Frames(static_cast<int>(0.75 / Frame));
    EXPECT_FLOAT_EQ(rain->Volume(), 0.0f) << "faded out over 1 s";
    ASSERT_TRUE(ui->PVController->ActiveSelf()) << "the enter animation woke the controller";
    auto* pv = ui->PVController->GetComponent<PV::PVController>();
    ASSERT_NE(pv->Player(), nullptr);
    EXPECT_NE(pv->Player()->Clip(), nullptr) << "the generated clip was found by its content path";
    EXPECT_TRUE(pv->Player()->IsPlaying());
}

// No clip is set here, and TearDown clears the one another test may have used, so the tap takes
// the reveal's path.
TEST_F(PVSceneFlow, WithoutAClipTheRevealPlays) {
    PV::PVUIController* ui = Load();
    ASSERT_NE(ui, nullptr);
    ui->Click();
    EXPECT_TRUE(ui->EnterAnimator->IsInState(PV::PVUIController::RevealEnterState));
    Frames(static_cast<int>(1.25 / Frame));
    EXPECT_EQ(reveals_, std::vector<std::string>{"chart-1"});
    // Now 2.5 s after the tap. The reveal was seen by 1.25 s, so its one-second delay has run out
    // by this point.
    Frames(static_cast<int>(1.25 / Frame));
    EXPECT_EQ(launches_, std::vector<std::string>{"chart-1"}) << "a second after the reveal";
}

} // namespace
