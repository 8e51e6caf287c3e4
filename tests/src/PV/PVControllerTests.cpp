// The promotional-video scene's road to the chart: a missing clip falls through after 3 s of
// silence; with a generated 3-second clip and its soundtrack on libSonvare's manual-clock Null
// device, the soundtrack's own clock (the audio rendered) decides the launch, which happens once;
// the entry points choose the chart of the song at a difficulty; reveal mode launches a second
// after the reveal.
#include "src/PV/PVController.h"
#include "src/PV/PVSoundtrack.h"
#include "tests/src/PV/PVSupport.h"

#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Sonvare/Audio/JuceDeviceManager.h"
#include "src/Sonvare/Service/PlayerManager.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/video/VideoPlayer.h"
#include "tests/src/Quenta/QuentaFixture.h"
#include "tests/support/LogSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class PVScene : public QuentaTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto& s = PV::PVServices::Current();
        s.LaunchGameplay = [this](const std::string& chart) {
            launches_.push_back(chart);
            launchedAt_ = Engine::Time::TimeAsDouble();
        };
        s.PlayInterfaceSound = [this](const std::string& sound) { sounds_.push_back(sound); };
        PV::PVController::TargetChart = "chart-1";
    }
    // The services hold lambdas that capture this fixture, so the defaults go back before it is
    // destroyed. The clip and the content root are static too and would otherwise leak into the
    // next test.
    void TearDown() override {
        PV::PVServices::Current() = PV::PVServices::Defaults();
        PV::PVController::TargetVideoClip.reset();
        Engine::Resources::SetRoot({});
        EngineFixture::TearDown();
    }
    // The clip is set before AddComponent because the controller takes it up as it is added:
    // callers read Music() straight after this returns.
    PV::PVController* Start(const std::string& clip) {
        PV::PVController::TargetVideoClip = clip;
        startedAt_ = Engine::Time::TimeAsDouble();
        return Engine::GameObject::Create("PV")->AddComponent<PV::PVController>();
    }
    // The factory must be in place before the controller is created. It captures by value because
    // it outlives this call's parameters.
    PV::PVController* Start(const std::string& clip, double soundtrack, bool present) {
        PV::PVServices::Current().MakeSoundtrack = [=] {
            return std::make_unique<PVTest::ScriptedSoundtrack>(soundtrack, present);
        };
        return Start(clip);
    }
    std::vector<std::string> launches_, sounds_;
    double startedAt_ = 0, launchedAt_ = -1;
};

TEST_F(PVScene, AMissingClipFallsThroughAfterThreeSecondsOfSilence) {
    // The 10 s soundtrack is longer than the whole wait, so a launch at 3 s cannot come from its
    // end.
    for (bool soundtrackPresent : {false, true}) {
        SCOPED_TRACE(soundtrackPresent ? "soundtrack present" : "no soundtrack either");
        launches_.clear();
        auto* pv = Start("PV/Missing", 10, soundtrackPresent);
        // Stops a quarter second short of the limit, which the next four frames must cover. With a
        // Frame of 1/16 s, for example, that is 44 frames, then 48, which is 3.0 s.
        Frames(static_cast<int>(2.75 / Frame));
        EXPECT_TRUE(launches_.empty()) << "not before 3 s";
        Frames(4);
        EXPECT_EQ(launches_, std::vector<std::string>{"chart-1"});
        EXPECT_FALSE(pv->Ready()) << "the clip never prepared, so the soundtrack never started";
        // A launch can only happen on a frame, so it may miss 3 s by up to one Frame.
        EXPECT_NEAR(launchedAt_ - startedAt_, 3.0, Frame + 1e-6);
        Frames(40);
        EXPECT_EQ(launches_.size(), 1u) << "launched once";
        EXPECT_EQ(sounds_.back(), PV::PVController::LaunchSound);
        Engine::Object::Destroy(pv->GetGameObject());
        Frames(1);
    }
}

// The soundtrack through a libSonvare song player on the manual-clock Null device: its clock
// moves only as the test renders sound.
class PVSoundtrackScene : public PVScene {
protected:
    // The device type and name are chosen before Initialize, which opens the device they select.
    PVSoundtrackScene() {
        auto& device = manager_.DeviceMgr();
        device.SetCurrentOutputDeviceType("Null");
        device.SetCurrentOutputDeviceName("Null Output (Manual Clock)");
        device.Initialize();
    }
    // Counts sample frames at 48 kHz, the rate ToneWav writes by default: 1.5 s is 72000 of them.
    void Render(double seconds) { manager_.DeviceMgr().RenderNullOutput(static_cast<int>(seconds * 48000)); }

    Sonvare::Service::PlayerManager manager_;
    PVTest::GeneratedPV content_;
};

TEST_F(PVSoundtrackScene, TheSoundtracksOwnClockDecidesTheLaunch) {
    Engine::Resources::SetRoot(content_.Root());
    // The soundtrack keeps to this fixture's manager, not the shared instance, so Render reaches
    // the player under test.
    PV::PVServices::Current().MakeSoundtrack = [this] {
        return std::make_unique<PV::SonvareSoundtrack>(&manager_);
    };
    TestSupport::LogCapture log;
    auto* pv = Start(PVTest::GeneratedPV::Clip);
    // The cast holds because the factory above makes exactly this type.
    auto* music = static_cast<PV::SonvareSoundtrack*>(pv->Music());
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->Player().SourceLoaded());
    EXPECT_NEAR(music->Player().Length(), 3.0f, 1e-3f);
    EXPECT_FALSE(music->IsPlaying()) << "silent until the clip is ready";
    // The clip prepares in real time, so each pass sleeps as well as stepping a frame. The count
    // bounds the wait to about a second of sleep if the clip never gets ready.
    for (int i = 0; i < 200 && !pv->Ready(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Frames(1);
        Frames(0);
    }
    ASSERT_TRUE(pv->Ready()) << "the generated clip prepares: " << log.Messages();
    // At 25 pictures a second one picture lasts 0.04 s, so the tolerance allows for little more
    // than one.
    EXPECT_NEAR(pv->Player()->Length(), 3.0, 0.05);
    EXPECT_TRUE(music->IsPlaying());

    // The engine runs past the clip's end, but no sound was rendered: the soundtrack still plays
    // at its start, so the chart waits.
    for (int i = 0; i < 400 && !pv->VideoDone(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Frames(1);
    }
    EXPECT_GE(Engine::Time::TimeAsDouble() - startedAt_, 3.0);
    EXPECT_TRUE(pv->VideoDone()) << "the clip reached its end on the engine's clock";
    EXPECT_FLOAT_EQ(music->Time(), 0.0f);
    EXPECT_TRUE(launches_.empty());

    // Rendering sound moves the soundtrack's clock, by exactly what was rendered.
    Render(1.5);
    Frames(2);
    EXPECT_NEAR(music->Time(), 1.5f, 0.03f);
    EXPECT_TRUE(launches_.empty()) << "half the soundtrack is not the end";
    // Brings the total to 3.05 s, just past the 3 s tone, so the player reaches its end.
    Render(1.55);
    Frames(1);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(launches_, std::vector<std::string>{"chart-1"})
        << "launched in the frame after the soundtrack ended";
    Frames(10);
    EXPECT_EQ(launches_.size(), 1u);
    // The controller goes while manager_ still exists, since its soundtrack was given that
    // manager's address.
    Engine::Object::Destroy(pv->GetGameObject());
    Frames(1);
}

TEST_F(PVScene, EntryPointsChooseTheChartOfTheDifficultyAndRevealLaunchesASecondLater) {
    auto& s = PV::PVServices::Current();
    int scenes = 0;
    s.RunPVScene = [&] { ++scenes; };
    // Knows a single pair of chart and difficulty. Any other, such as "Special" below, gives
    // nullopt, which StartPV turns into an exception.
    s.FindChart = [](const std::string& chartID,
                     const std::string& difficulty) -> std::optional<std::string> {
        if (chartID == "song-a-clear" && difficulty == "Cloudburst")
            return "song-a-cloudburst";
        return std::nullopt;
    };
    PV::PVController::StartPV("PV/DuvorudIzo", "song-a-clear", "Cloudburst");
    EXPECT_EQ(PV::PVController::TargetVideoClip, std::optional<std::string>("PV/DuvorudIzo"));
    EXPECT_EQ(PV::PVController::TargetChart, "song-a-cloudburst");
    EXPECT_EQ(scenes, 1);
    EXPECT_THROW(PV::PVController::StartPV("PV/DuvorudIzo", "song-a-clear", "Special"), std::runtime_error);

    std::vector<std::string> revealed;
    // Calls done at once, so the reveal takes no time and the launch is due 1 s after the
    // controller starts.
    s.ShowReveal = [&](const std::string& chart, std::function<void()> done) {
        revealed.push_back(chart);
        done();
    };
    // The clip left by StartPV above is still set here, so this also shows that StartReveal clears
    // it; an empty clip is what selects reveal mode.
    PV::PVController::StartReveal("song-a-clear", "Cloudburst");
    EXPECT_FALSE(PV::PVController::TargetVideoClip.has_value());
    startedAt_ = Engine::Time::TimeAsDouble();
    auto* pv = Engine::GameObject::Create("PV")->AddComponent<PV::PVController>();
    EXPECT_EQ(revealed, std::vector<std::string>{"song-a-cloudburst"});
    Frames(static_cast<int>(0.75 / Frame));
    EXPECT_TRUE(launches_.empty());
    Frames(4);
    EXPECT_EQ(launches_, std::vector<std::string>{"song-a-cloudburst"});
    EXPECT_NEAR(launchedAt_ - startedAt_, 1.0, Frame + 1e-6);
    Frames(20);
    EXPECT_EQ(launches_.size(), 1u);
    Engine::Object::Destroy(pv->GetGameObject());
    Frames(1);
}

} // namespace
