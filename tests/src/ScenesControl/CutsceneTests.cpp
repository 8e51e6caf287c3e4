// Scene switches over a real player manager on the manual Null device: the 50-step fades, the stay
// time, "<return>", a missing template, and the transfer scene's action.
#include "src/ScenesControl/Cutscene.h"

#include "engine/core/Application.h"
#include "engine/core/Templates.h"
#include "engine/tasks/TaskScheduler.h"
#include "src/Quenta/ResourceManager/ResManager.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Sonvare/Audio/JuceSoundPlayer.h"
#include "tests/src/Sonvare/SonvareBindingSupport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using ScenesControl::Cutscene;
using ScenesControl::LoadingArgs;

class SceneSwitch : public SonvareBindingTest::PlayerManagerTest {
protected:
    // 1/64 s frames (exact in binary): every 10 ms audio step takes one frame.
    static constexpr float Frame = 1.0f / 64.0f;

    void SetUp() override {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true, .FixedFrameStep = Frame});
        Engine::TaskScheduler::Install();
        Cutscene::SetPlayerManager(&manager_);
        // The switch's state is process-wide: each test starts from none, whatever ran before.
        Cutscene::PreviousScene.clear();
        Cutscene::target.clear();
        Cutscene::Args = LoadingArgs::Default();
        Cutscene::finished = true;
        Engine::SceneManager::RegisterScene("A", [](Engine::Scene) {});
        Engine::SceneManager::RegisterScene("B", [this](Engine::Scene) {
            ++loadsOfB;
            if (setMusicInB)
                music->SetVolume(0.6f);
        });
        Engine::SceneManager::LoadScene("A");
        music = manager_.CreateJuceAudioSourcePlayer(0.8f);
        effect = manager_.CreateJuceSoundPlayer(0.5f);
        for (Sonvare::Audio::IJuceAudioPlayer* p : {static_cast<Sonvare::Audio::IJuceAudioPlayer*>(music.get()),
                                                   static_cast<Sonvare::Audio::IJuceAudioPlayer*>(effect.get())})
            if (manager_.RegistrationOf(p) == 0)
                manager_.Register(*p);
        music->SetVolume(0.8f);
        effect->SetVolume(0.5f);
    }
    void TearDown() override {
        // A fade-in ramp outlives its loading object: it ends here, while this test's player
        // manager still exists, and not in the next test.
        Engine::Application::RunFrames(Cutscene::FadeSteps + 10);
        Engine::Application::Shutdown();
        Engine::Templates::Clear();
        Cutscene::SetPlayerManager(nullptr);
        Cutscene::PreviousScene.clear();
        Cutscene::target.clear();
        music->Dispose();
        effect->Dispose();
    }

    // Runs frames until the switch is over and its loading object gone; the music's volume per frame.
    std::vector<float> RunSwitch() {
        std::vector<float> volumes;
        for (int i = 0; i < 2000 && !(Cutscene::finished && fadedIn()); ++i) {
            Engine::Application::RunFrames(1);
            volumes.push_back(music->Volume());
        }
        return volumes;
    }
    bool fadedIn() {
        // The fade-in's 50 steps run after finished; give them their frames.
        if (!Cutscene::finished)
            return false;
        Engine::Application::RunFrames(60);
        return true;
    }

    std::unique_ptr<Sonvare::Audio::JuceAudioSourcePlayer> music;
    std::unique_ptr<Sonvare::Audio::JuceSoundPlayer> effect;
    int loadsOfB = 0;
    bool setMusicInB = false;
};

TEST_F(SceneSwitch, MusicFadesOutInFiftyStepsAndEffectsAreLeftAlone) {
    LoadingArgs slow; // a loading screen slower than the fade: the scene loads after the fade ends
    slow.AniInSpeed = 0.2f;
    Cutscene::Run("B", {}, slow);
    EXPECT_FALSE(Cutscene::finished);
    EXPECT_EQ(Cutscene::target, "B");
    const std::vector<float> volumes = RunSwitch();
    ASSERT_EQ(loadsOfB, 1);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().Name(), "B");
    // The distinct volumes the fade set: 0.8 × (1 − i/49) for i = 0..49, one a frame.
    std::vector<float> steps;
    float last = 0.8f;
    steps.push_back(last); // step 0 leaves the volume as it was
    for (float v : volumes)
        if (v != last)
            steps.push_back(last = v);
    ASSERT_EQ(steps.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_FLOAT_EQ(steps[i], 0.8f * (1.0f - static_cast<float>(i) / 49.0f)) << i;
    // Faded to silence and not changed by the new scene: it stays silent.
    EXPECT_EQ(music->Volume(), 0.0f);
    EXPECT_EQ(effect->Volume(), 0.5f);
    EXPECT_EQ(Cutscene::PreviousScene, "A");
}

TEST_F(SceneSwitch, AVolumeTheNewSceneSetsIsRampedUpFromSilence) {
    setMusicInB = true;
    LoadingArgs slow;
    slow.AniInSpeed = 0.2f;
    Cutscene::Run("B", {}, slow);
    RunSwitch();
    EXPECT_FLOAT_EQ(music->Volume(), 0.6f);
}

TEST_F(SceneSwitch, StaysTheChosenTimeAfterTheLoadAndRaisesWhenSceneLoaded) {
    LoadingArgs stay;
    stay.StayDuration = 0.3f;
    Cutscene::Run("B", {}, stay);
    std::chrono::steady_clock::time_point loaded{}, done{};
    // The stay is real time: frames run until it has passed (a fast build runs many frames in it).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (done == std::chrono::steady_clock::time_point{} && std::chrono::steady_clock::now() < deadline) {
        Engine::Application::RunFrames(1);
        if (loadsOfB == 1 && loaded == std::chrono::steady_clock::time_point{})
            loaded = std::chrono::steady_clock::now();
        if (Cutscene::finished)
            done = std::chrono::steady_clock::now();
    }
    ASSERT_NE(done, std::chrono::steady_clock::time_point{});
    EXPECT_GE(std::chrono::duration<double>(done - loaded).count(), 0.29);
    EXPECT_EQ(Cutscene::operation, nullptr);
}

TEST_F(SceneSwitch, ReturnGoesBackToThePreviousScene) {
    Cutscene::Run("B");
    RunSwitch();
    ASSERT_EQ(Engine::SceneManager::GetActiveScene().Name(), "B");
    EXPECT_EQ(Cutscene::PreviousScene, "A");
    Cutscene::Run(Cutscene::ReturnScene);
    EXPECT_EQ(Cutscene::target, "A");
    EXPECT_EQ(Cutscene::PreviousScene, "B");
    RunSwitch();
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().Name(), "A");
    // A caller's own previous scene wins over the active one.
    Cutscene::Run("B", "MainScene");
    EXPECT_EQ(Cutscene::PreviousScene, "MainScene");
    RunSwitch();
}

TEST_F(SceneSwitch, MissingTemplateFailsBeforeTheSwitchStarts) {
    LoadingArgs missing;
    missing.AniTemplate = "NoSuchLoading";
    EXPECT_ANY_THROW(Cutscene::Run("B", {}, missing));
    EXPECT_TRUE(Cutscene::finished);
    EXPECT_EQ(Cutscene::target, "");
    EXPECT_EQ(Cutscene::Args.AniTemplate, "NoSuchLoading");
}

TEST_F(SceneSwitch, AnUnknownTargetIsRefusedBeforeTheSwitchStartsAndTheNextSwitchRuns) {
    struct Case {
        std::string scene;
        std::string previous; // the remembered previous scene
    };
    for (const Case& c : {Case{"Garden", "A"}, Case{Cutscene::ReturnScene, ""}, Case{"", "A"}}) {
        SCOPED_TRACE(c.scene);
        Cutscene::PreviousScene = c.previous;
        EXPECT_ANY_THROW(Cutscene::Run(c.scene, {}, LoadingArgs::BlackLoading()));
        EXPECT_TRUE(Cutscene::finished);
        EXPECT_EQ(Cutscene::target, "");
        EXPECT_EQ(Cutscene::PreviousScene, c.previous);
        EXPECT_EQ(Cutscene::Args.AniTemplate, LoadingArgs::StandardTemplate);
        Engine::Application::RunFrames(5);
        EXPECT_EQ(Engine::SceneManager::GetActiveScene().Name(), "A");
        EXPECT_DOUBLE_EQ(music->Volume(), 0.8f) << "no fade-out started";
    }
    EXPECT_THROW(Cutscene::Run("Garden"), Engine::SceneNotFoundException);
    // Nothing was left half-way: a real switch still runs to its end.
    Cutscene::Run("B");
    RunSwitch();
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().Name(), "B");
    EXPECT_EQ(loadsOfB, 1);
}

TEST_F(SceneSwitch, TransferSceneRunsItsActionBehindTheBlackLoading) {
    ScenesControl::RegisterTransferScene();
    int runs = 0;
    ScenesControl::TransferSceneAction::DoTransfer([&] { ++runs; }, false);
    EXPECT_EQ(Cutscene::Args.AniTemplate, "BlackLoading");
    RunSwitch();
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().Name(), "TransferScene");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Cutscene::PreviousScene, "MainScene");
    ScenesControl::TransferSceneAction::DoTransfer([&] { runs += 10; }, true);
    Engine::Application::RunFrames(2);
    EXPECT_EQ(runs, 11);
}

} // namespace
