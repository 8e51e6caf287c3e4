// The splash and the title screen driven headless by scripted mouse taps: what the first and the
// second tap do, where a new and a returning player go, the splash's skip rules, a second visit,
// the launch override; the agreements' order; the boot notices after the splash; the background's
// picture index and movers.
#include "src/Bootstrap/Title/LaunchScreenBackground.h"
#include "src/Bootstrap/Title/StartupTitleScene.h"
#include "src/Bootstrap/Title/TitleScreens.h"

#include "engine/animation/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"
#include "src/Bootstrap/Startup/BootstrapNotifications.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Integration/Cirrova.h"
#include "src/UI/MessageBox.h"
#include "tests/support/TestSupport.h"
#include "src/Agreements/AgreementManager.h"
#include "src/Audio/BGMPlayer.h"
#include "src/GraphicComponents/RainController.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "tests/src/Quenta/QuentaFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <span>

namespace {

using namespace Title;

// "Startup" with the splash and title, stand-ins of "MainScene" and "Settings", the services
// replaced by recorders, and taps played in through the input system.
class TitleFlow : public QuentaTest::EngineFixture {
protected:
    // Starts from the default services and replaces them one at a time, so a service not named
    // here keeps its default. The two LoginController flags are static and would carry a finished
    // splash over from an earlier test.
    void SetUp() override {
        EngineFixture::SetUp();
        LoginController::Login = false;
        LoginController::IsSplashScreenDone = false;
        auto& s = TitleServices::Current();
        s = TitleServices::Defaults();
        s.ReadWarnings = [this] { return readWarnings_; };
        s.SetReadWarnings = [this] { readWarnings_ = true; };
        s.IsCN = [this] { return cn_; };
        // Calls done at once, so the title follows in the same step. The test with real message
        // boxes puts the default back.
        s.CollectAndPopupNotifications = [this](std::function<void()> done) {
            events_.push_back("notices");
            done();
        };
        s.PlayInterfaceSound = [this](const std::string& sound) { events_.push_back("sound " + sound); };
        // Answers for the tutorial chart alone, so asking about another chart would send a
        // returning player down the new player's route.
        s.HasAchievedComplete = [this](const std::string& chart) {
            return chart == LaunchScreenController::TutorialChart && tutorialDone_;
        };
        s.SetSettingsPreSelectPage = [this](const std::string& page) { events_.push_back("page " + page); };
        // Records the call and loads the scene directly, without a transition. The brackets keep
        // an empty previous scene visible as [].
        s.RunScene = [this](const std::string& scene, const std::string& previous,
                            DeepLink::LinkLoading loading) {
            events_.push_back("run " + scene + " from [" + previous + "]" +
                              (loading == DeepLink::LinkLoading::BlackLoading ? " black" : ""));
            Engine::SceneManager::LoadScene(scene);
        };
        s.WakeUpLink = [this] { events_.push_back("wake link"); };
        s.IsBossUnlocked = [](const std::string&, const std::string&) { return false; };
        s.IsMainChapter1Finished = [] { return false; };
        s.IsLastSelectingChapter = [](const std::string&) { return false; };
        // The builder runs inside LoadScene, so objects_ can be read as soon as that returns. It
        // also means that pointers copied out of objects_ go stale with the next load of
        // "Startup".
        Engine::SceneManager::RegisterScene(
            "Startup", [this](Engine::Scene) { objects_ = BuildStartupTitle("MainScene", 10); });
        // Empty scenes, enough for a load to succeed and for the active scene's name to show where
        // the flow went.
        for (const char* stand : {"MainScene", "Settings"})
            Engine::SceneManager::RegisterScene(stand, [](Engine::Scene) {});
        Agreements::AgreementManager::Agreements().clear();
        Engine::InputSystem::Install();
        input_.Attach();
    }
    // The input sources are detached and dropped before the engine goes down. The services and the
    // agreement dialog hold lambdas over this fixture or a test's locals, so they are replaced as
    // well.
    void TearDown() override {
        input_.Detach();
        taps_.clear();
        TitleServices::Current() = TitleServices::Defaults();
        Agreements::AgreementManager::Agreements().clear();
        Agreements::AgreementManager::Dialog() = nullptr;
        EngineFixture::TearDown();
    }
    // A mouse tap in the next frame.
    void Tap() {
        // Press and release come 10 and 20 ms after now, so both fall into the single frame run
        // below, which lasts 125 ms.
        auto tap = std::make_unique<Engine::ScriptedInputSource>();
        tap->SetOrigin(Engine::Clock::NowNanoseconds());
        tap->MouseButton(0, true, {960, 540}, 0.01).MouseButton(0, false, {960, 540}, 0.02);
        tap->Attach();
        Frames(1);
        // The source is still attached, so it is kept until TearDown instead of being destroyed at
        // the end of this function.
        taps_.push_back(std::move(tap));
    }
    static std::string Active() { return Engine::SceneManager::GetActiveScene().Name(); }
    // Runs frames until the title screen shows; false when it never does within seconds.
    bool UntilTitle(float seconds = 12) {
        // The time limit becomes a frame count: 12 s at 0.125 s a frame are 96 frames.
        return Engine::Application::RunUntil([&] { return objects_.TitleScreen->ActiveSelf(); },
                                             static_cast<int>(seconds / Frame));
    }

    Engine::ScriptedInputSource input_;
    std::vector<std::unique_ptr<Engine::ScriptedInputSource>> taps_;
    // Belongs to the latest build of the title; a new load or a direct call of BuildStartupTitle
    // replaces it.
    StartupTitleObjects objects_;
    std::vector<std::string> events_;
    bool readWarnings_ = false, cn_ = false, tutorialDone_ = false;
};

// Both routes take the same two taps. They part at the start: without the tutorial the game opens
// Settings on the Offset page, with it MainScene.
TEST_F(TitleFlow, TwoTapsStartTheGameOnTheNewAndTheReturningPlayersRoute) {
    struct Case {
        bool tutorialDone;
        std::vector<std::string> expected;
        std::string scene;
    };
    const std::string sound = std::string("sound ") + LaunchScreenController::StartSound;
    const std::vector<Case> cases = {
        {false,
         {"notices", sound, "page Offset", "run Settings from [PlayScene] black", "wake link"},
         "Settings"},
        {true, {"notices", sound, "run MainScene from []", "wake link"}, "MainScene"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tutorialDone ? "returning player" : "new player");
        LoginController::Login = false;
        // Unread in both cases, so even the player who finished the tutorial sits through the
        // whole splash here.
        readWarnings_ = false;
        tutorialDone_ = c.tutorialDone;
        events_.clear();
        Engine::SceneManager::LoadScene("Startup");
        Frames(2);
        Tap(); // a first-time player cannot skip the splash
        EXPECT_FALSE(LoginController::IsSplashScreenDone);
        ASSERT_TRUE(UntilTitle());
        EXPECT_TRUE(readWarnings_) << "the warnings were read to the end";
        Frames(4); // 0.5 s into the intro
        EXPECT_FALSE(objects_.Launch->IsSkiped());
        Tap();
        EXPECT_TRUE(objects_.Launch->IsSkiped());
        const auto intro = objects_.TitleAnimator->GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(intro.IsName("StartupAnimation"));
        // Seeked to 0.8484849, then advanced by this frame's time.
        EXPECT_NEAR(intro.NormalizedTime, 0.8484849f + Frame / IntroLength, 1e-4f);
        // Neither the start sound nor a scene change may have been recorded yet.
        EXPECT_EQ(events_, std::vector<std::string>{"notices"}) << "the first tap only skips";
        Tap();
        EXPECT_TRUE(objects_.Launch->IsPlayed());
        EXPECT_TRUE(objects_.TitleAnimator->IsInState("StartGame"));
        // A tap that started the game again would add a second sound or run entry, and the
        // comparison of events_ below would fail.
        Tap(); // later taps do nothing
        // The scene changes after the StartGame animation, so a few frames are allowed for it. The
        // events are compared afterwards, when the whole route has been recorded.
        ASSERT_TRUE(Engine::Application::RunUntil([&] { return Active() == c.scene; }, 20));
        EXPECT_EQ(events_, c.expected);
    }
}

TEST_F(TitleFlow, TheIntroEndsOnItsOwnAndTheNextTapStarts) {
    tutorialDone_ = true;
    Engine::SceneManager::LoadScene("Startup");
    ASSERT_TRUE(UntilTitle());
    // The division is cut to whole frames. The two extra frames make up for that and give the
    // controller a frame in which to notice the end.
    Frames(static_cast<int>(IntroLength / Frame) + 2);
    EXPECT_TRUE(objects_.Launch->IsSkiped());
    Tap();
    EXPECT_TRUE(objects_.Launch->IsPlayed());
}

// The moment from which a tap may skip depends on the region: AudioLogoShown elsewhere, the
// LogosDone event in the China region.
TEST_F(TitleFlow, AReturningPlayerSkipsTheSplashOnceTheAudioLogoWasShown) {
    struct Case {
        bool cn;
        float earliestSkip; // seconds into the splash
    };
    for (const Case c : {Case{false, AudioLogoShown}, Case{true, LogosDone}}) {
        SCOPED_TRACE(c.cn ? "China region" : "elsewhere");
        LoginController::Login = false;
        LoginController::IsSplashScreenDone = false;
        readWarnings_ = true;
        cn_ = c.cn;
        Engine::SceneManager::LoadScene("Startup");
        // True from the first frame: it says that this player may skip at all, while the time from
        // which a tap works is checked separately.
        EXPECT_TRUE(objects_.Login->CanSkip());
        // Stops two frames short. The tap runs one more frame and so still lands a frame before
        // the event.
        Frames(static_cast<int>(c.earliestSkip / Frame) - 2);
        Tap(); // too early
        EXPECT_FALSE(LoginController::IsSplashScreenDone);
        EXPECT_TRUE(objects_.Splash->ActiveSelf());
        Frames(3); // past the event, and the frame whose check sees it
        // Already set before the second tap, so the flag means that a tap may now skip and not
        // that the splash has gone.
        EXPECT_TRUE(LoginController::IsSplashScreenDone);
        Tap();
        // The tap uses up the permission, so a further tap cannot jump again.
        EXPECT_FALSE(objects_.Login->CanSkip());
        Frames(2);
        EXPECT_FALSE(objects_.Splash->ActiveSelf()) << "jumped to the end of the splash";
        EXPECT_TRUE(objects_.TitleScreen->ActiveSelf());
    }
}

// The first visit leaves its mark in static state, which the second load finds. That visit does
// not collect the boot notices again: events_ is cleared before it and holds no "notices" at the
// end.
TEST_F(TitleFlow, ASecondVisitShowsTheTitleAtOnceAndAnOverrideRunsOnce) {
    Engine::SceneManager::LoadScene("Startup");
    ASSERT_TRUE(UntilTitle());
    events_.clear();
    Engine::SceneManager::LoadScene("Startup"); // again in this process: no splash
    EXPECT_FALSE(objects_.Splash->ActiveSelf());
    EXPECT_TRUE(objects_.TitleScreen->ActiveSelf());
    int overrides = 0;
    LaunchScreenController::OverrideLaunchAction([&] { ++overrides; });
    // The first call uses up the override and records nothing. The second finds none and, as the
    // tutorial is not done, takes the new player's route to Settings.
    objects_.Launch->LoadFirstScene();
    objects_.Launch->LoadFirstScene();
    EXPECT_EQ(overrides, 1);
    EXPECT_EQ(events_,
              (std::vector<std::string>{"page Offset", "run Settings from [PlayScene] black", "wake link"}))
        << "the override woke no link; the next start took the normal road";
}

// The game builds the title when its boot tasks are done, after the scene has loaded, so the splash
// wakes before it knows the title: a return to the start-up scene (after a boss) still shows it.
TEST_F(TitleFlow, ASecondVisitBuiltAfterTheSceneLoadedShowsTheTitle) {
    Engine::SceneManager::LoadScene("Startup");
    ASSERT_TRUE(UntilTitle());
    // An empty builder, so the scene is fully loaded before BuildStartupTitle is called by hand.
    Engine::SceneManager::RegisterScene("StartupAgain", [](Engine::Scene) {});
    Engine::SceneManager::LoadScene("StartupAgain");
    objects_ = BuildStartupTitle("MainScene", 10);
    EXPECT_FALSE(objects_.Splash->ActiveSelf());
    EXPECT_TRUE(objects_.TitleScreen->ActiveSelf());
}

// Three agreements at region cn: the Chinese policy has an older record and must be shown again,
// the English one is for other regions and is passed over, and the eula has no record and no
// region rule, so it is shown.
TEST_F(TitleFlow, AgreementsOneAfterAnotherThenTheNotices) {
    using Agreements::AgreementManager;
    EXPECT_TRUE(AgreementManager::IsAllAgreementAccepted({})) << "desktop builds carry no agreement";
    std::vector<Agreements::AgreementRecord> records = {{"privacy_policy-zh", "", "", 2025082304}};
    AgreementManager::Agreements() = {{"privacy_policy-zh", 2026031701, "region is cn"},
                                      {"privacy_policy-en", 2025082304, "region is not cn"},
                                      {"eula", 2025082304, ""}};
    AgreementManager::Records() = [&] { return records; };
    AgreementManager::IsCN() = [&] { return cn_; };
    std::vector<std::function<void()>> accept;
    // Stores the acceptance instead of running it, so the test can check what is on screen while a
    // dialog is waiting.
    AgreementManager::Dialog() = [&](const Agreements::AgreementData& a, std::function<void()> callback) {
        events_.push_back("show " + a.ID);
        accept.push_back([&records, a, callback] {
            auto found =
                std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.ID == a.ID; });
            if (found == records.end())
                found = records.insert(records.end(), {a.ID, "", "", 0});
            found->AgreementVersion = a.VersionCode; // an older record is updated, not duplicated
            callback();
        });
    };
    cn_ = true;
    Engine::SceneManager::LoadScene("Startup");
    Frames(static_cast<int>(SplashLength / Frame) + 2);
    EXPECT_EQ(events_, std::vector<std::string>{"show privacy_policy-zh"})
        << "an older version does not count";
    accept.back()();
    // Accepting leads straight to the next dialog with no frame in between, and the title stays
    // hidden until the last one is accepted.
    EXPECT_EQ(events_, (std::vector<std::string>{"show privacy_policy-zh", "show eula"}));
    EXPECT_FALSE(objects_.TitleScreen->ActiveSelf());
    accept.back()();
    EXPECT_EQ(events_.back(), "notices");
    EXPECT_TRUE(objects_.TitleScreen->ActiveSelf());
    EXPECT_TRUE(AgreementManager::IsAgreementAgreed("eula"));
    EXPECT_FALSE(AgreementManager::IsAgreementAgreed("privacy_policy-en")) << "not this region's";
    // These two hold references to this test's locals and TearDown does not clear them, so they
    // are taken out here.
    AgreementManager::Records() = nullptr;
    AgreementManager::IsCN() = nullptr;
}

TEST(TitleBackground, PictureOfTheHourAndTheInterpolatorsSteps) {
    // The pairs include both ends of each range: 5 and 8 give 0, 9 and 15 give 1, 16 and 18 give
    // 2, and 19 to 4 gives 3 across midnight.
    const std::vector<std::pair<int, int>> hours = {{7, 0}, {12, 1}, {17, 2}, {19, 3}, {3, 3},  {5, 0},
                                                    {8, 0}, {9, 1},  {15, 1}, {16, 2}, {18, 2}, {4, 3}};
    for (auto [hour, index] : hours)
        EXPECT_EQ(LaunchScreenBackground::PictureIndexOfHour(hour), index) << hour;
    Vector2Interpolator interpolator;
    interpolator.SetCurrentVector2({0, 0});
    // A segment covers a tenth of the remaining distance in 1/60 s, linearly within it; a longer
    // frame ends the segment at its tenth.
    EXPECT_FLOAT_EQ(interpolator.UpdateAndGetVector2({100, 10}, Vector2Interpolator::Interval / 2).x, 5);
    EXPECT_FLOAT_EQ(interpolator.UpdateAndGetVector2({100, 10}, Vector2Interpolator::Interval / 2).x, 10);
    const Engine::Vector2 next = interpolator.UpdateAndGetVector2({100, 10}, 0.125f);
    EXPECT_NEAR(next.x, 19, 1e-4f);
    EXPECT_NEAR(next.y, 1.9f, 1e-4f);
}

// Drawn over any ground, the merged picture gives what the layers drawn one by one with alpha
// blending give.
TEST(TitleBackground, MergedLayersBlendAsTheLayersDrawnInTurn) {
    using Px = std::array<std::uint8_t, 4>;
    struct Case {
        const char* name;
        std::vector<std::pair<Px, Engine::Color>> layers; // pixel, tint
    };
    const Engine::Color white{1, 1, 1, 1};
    const Case cases[] = {
        {"an opaque top hides what is below", {{{10, 200, 30, 255}, white}, {{250, 20, 90, 255}, white}}},
        {"half over opaque", {{{0, 0, 255, 255}, white}, {{255, 0, 0, 128}, white}}},
        {"two halves over nothing", {{{0, 255, 0, 128}, white}, {{255, 255, 255, 128}, white}}},
        {"a clear top leaves the bottom", {{{40, 80, 120, 200}, white}, {{255, 255, 255, 0}, white}}},
        {"tinted and faded", {{{200, 200, 200, 255}, {0.5f, 1, 0.25f, 0.5f}}, {{90, 180, 40, 60}, white}}},
        {"nothing at all", {{{0, 0, 0, 0}, white}}},
    };
    // Several grounds are needed because a wrong alpha can go unseen on one of them: black, for
    // instance, adds nothing however much of it shows through.
    const Engine::Color grounds[] = {{0, 0, 0, 1}, {1, 1, 1, 1}, {0.2f, 0.5f, 0.9f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LaunchScreenBackground::Layer> layers;
        // The spans point into the pixels of the case table, which outlives them.
        for (const auto& [pixel, tint] : c.layers)
            layers.push_back({std::span<const std::uint8_t>(pixel.data(), 4), tint});
        const std::vector<std::uint8_t> merged = LaunchScreenBackground::BlendLayers(layers, 1);
        ASSERT_EQ(merged.size(), 4u);
        for (const Engine::Color ground : grounds) {
            // The reference result, blended from the bottom layer up. For "half over opaque", blue
            // covers the ground, then red with alpha 128 / 255 = 0.502 leaves about 0.502 red and
            // 0.498 blue.
            float turn[3] = {ground.r, ground.g, ground.b};
            for (const auto& [pixel, tint] : c.layers) {
                const float a = pixel[3] / 255.0f * tint.a;
                const float colour[3] = {pixel[0] / 255.0f * tint.r, pixel[1] / 255.0f * tint.g,
                                         pixel[2] / 255.0f * tint.b};
                for (int k = 0; k < 3; ++k)
                    turn[k] = colour[k] * a + turn[k] * (1 - a);
            }
            const float a = merged[3] / 255.0f;
            // The merged colour is not premultiplied, so it is multiplied by its alpha here. The
            // tolerance of one and a half byte steps allows for colour and alpha both being
            // rounded to bytes.
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(merged[static_cast<std::size_t>(k)] / 255.0f * a + (&ground.r)[k] * (1 - a), turn[k],
                            1.5f / 255)
                    << "channel " << k << " over (" << ground.r << ", " << ground.g << ", " << ground.b << ")";
        }
    }
}

TEST(TitleParallax, TheTiltIsDampedTowardsTheAnglesFromTheReference) {
    ParallaxDaemon daemon;
    auto& attitude = ParallaxDaemon::Attitude();
    // The attitude source is shared by the process, so it is saved here and put back on the last
    // line.
    const auto desktop = attitude;
    daemon.Calibrate();
    EXPECT_TRUE(daemon.disabled) << "no gyroscope on a desktop system";
    daemon.Track();
    EXPECT_EQ(daemon.X, 0.0f);

    Engine::Quaternion now = Engine::Quaternion::Euler(10, 20, 0);
    // Reads now by reference, so assigning to now turns the imagined device. Calibrate then takes
    // the current attitude as the reference.
    attitude = [&] { return std::optional<Engine::Quaternion>(now); };
    daemon.Calibrate();
    EXPECT_FALSE(daemon.disabled);
    struct Case {
        const char* name;
        Engine::Vector3 tilt; // from the reference
        float targetX, targetY;
    };
    // Targets are angles divided by 180: a turn of 18 gives X 18 / 180 = 0.1, and tipping by 9
    // gives Y -9 / 180 = -0.05, with the sign reversed. Angles run from 0 to 360, so a turn of -1
    // counts as 359 and gives about 1.99.
    const Case cases[] = {
        {"still", {0, 0, 0}, 0, 0},
        {"turned 18 degrees", {0, 18, 0}, 0.1f, 0},
        {"tipped 9 degrees", {9, 0, 0}, 0, -0.05f},
        {"turned a degree the other way: the angle is 359", {0, -1, 0}, 359.0f / 180, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        daemon.X = daemon.Y = 0;
        // The tilt is applied on top of the calibrated attitude, so what remains relative to the
        // reference is the tilt itself.
        now = Engine::Quaternion::Euler(c.tilt) * Engine::Quaternion::Euler(10, 20, 0);
        daemon.Track();
        EXPECT_NEAR(daemon.X, c.targetX * 0.05f, 1e-4f) << "5% of the way";
        EXPECT_NEAR(daemon.Y, c.targetY * 0.05f, 1e-4f);
        // Each call leaves 95% of the distance, so after 300 more next to nothing remains and the
        // value has settled on its target.
        for (int i = 0; i < 300; ++i)
            daemon.Track();
        EXPECT_NEAR(daemon.X, c.targetX, 2e-3f);
        EXPECT_NEAR(daemon.Y, c.targetY, 2e-3f);
    }
    attitude = desktop;
}

TEST_F(TitleFlow, TheBackgroundShowsTheHoursLayersAndMovesThemByTheirAnimationWhenStill) {
    Engine::SceneManager::LoadScene("Startup");
    ASSERT_TRUE(UntilTitle());
    LaunchScreenBackground* background = objects_.Background;
    // The fixture builds the title with 10, and hour 10 lies in the range of picture 1.
    EXPECT_EQ(background->getPictureIdx(), 1);
    for (Engine::Image* layer :
         {background->Bg, background->Fg, background->Chara, background->Ref, background->Blur})
        EXPECT_NE(layer->GetSprite(), nullptr);
    EXPECT_FLOAT_EQ(background->RainIntensityNow(), background->RainIntensity[1]);
    ASSERT_NE(background->Rain, nullptr);
    EXPECT_FLOAT_EQ(background->Rain->RainIntensity(), 0.1f) << "the day's light rain";
    Frames(1);
    EXPECT_EQ(background->Rain->Drops().size(), 36u) << "0.1 of the drops";
    background->TestHour = 22;
    // The new hour reaches the rain through this call and the drops follow in the next frame. Both
    // counts fit a full set of 360: 0.1 gives 36 and 0.8 gives 288.
    background->SetRainIntensity();
    Frames(1);
    EXPECT_EQ(background->Rain->Drops().size(), 288u) << "the night's heavy rain: 0.8 of the drops";
    // Back to the day, so that the rest of the test runs under the conditions it began with.
    background->TestHour = 10;
    background->SetRainIntensity();
    // The words over the picture, by key (no language is loaded here), at the base position / −1.1.
    ASSERT_EQ(background->Words.size(), 1u);
    EXPECT_EQ(background->Words[0]->AnchoredPosition(), (Engine::Vector2{0, 0}));
    EXPECT_EQ(background->Words[0]->GetGameObject()->GetComponentInChildren<Engine::Label>()->Text(),
              "Title.Tagline");
    // The title music loops from its start position.
    ASSERT_NE(background->BGMPlayer, nullptr);
    auto* music = background->BGMPlayer->Player();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->SourceLoaded()) << "the content pack holds the title music";
    EXPECT_TRUE(music->Loop());
    EXPECT_TRUE(music->IsPlaying());
    // 16 bars of four beats are 64 beats, and 64 * 60 / 88 is 43.636 s.
    EXPECT_NEAR(music->Length(), 43.636f, 0.05f) << "16 bars at 88 BPM";
    Frames(20);
    EXPECT_TRUE(background->AutoMove()) << "no tilt on a desktop: the layers follow their animations";
    // Standing together, the layers are drawn as their one merged picture.
    const auto layers = {background->Bg, background->Fg, background->Chara, background->Ref, background->Blur};
    ASSERT_NE(background->Merged, nullptr);
    EXPECT_TRUE(background->DrawsMerged());
    EXPECT_TRUE(background->Merged->Enabled());
    ASSERT_NE(background->Merged->GetTexture(), nullptr);
    EXPECT_EQ(background->Merged->GetTexture()->Width(), background->Bg->GetSprite()->GetTexture()->Width());
    // A layer left enabled would be drawn a second time over the merged picture, and its
    // translucent parts would come out too strong.
    for (Engine::Image* layer : layers)
        EXPECT_FALSE(layer->Enabled()) << layer->GetGameObject()->Name() << " is drawn besides the merged picture";
    // Set directly on the shared instance in place of a tilt. One frame is enough to end the
    // automatic movement, and the 30 after it give the layers time to move apart.
    ParallaxDaemon::Instance().X = 0.5f;
    Frames(1);
    EXPECT_FALSE(background->AutoMove());
    Frames(30);
    EXPECT_GT(background->Fg->GetRectTransform()->AnchoredPosition().x, 0) << "the foreground drifts right";
    // Drifting apart, each is drawn again where it is.
    EXPECT_FALSE(background->DrawsMerged());
    EXPECT_FALSE(background->Merged->Enabled());
    for (Engine::Image* layer : layers)
        EXPECT_TRUE(layer->Enabled()) << layer->GetGameObject()->Name();
    // The instance outlives this test, so the tilt is taken back.
    ParallaxDaemon::Instance().X = 0;
}

} // namespace

// The boot notices as the game shows them: real message boxes after the splash, each once, newest
// first with the late ones on top, each answered with Enter through the event system; the title
// comes after the last.
TEST_F(TitleFlow, BootNoticesShowOnceAfterTheSplashAndEnterAnswersEach) {
    const auto folder = TestSupport::FreshTestFolder();
    // Each notice gets its own cause: a file that is not TOML for the configuration notice, the
    // outdated flag for the version notice, and a pushed entry for the database.
    TestSupport::WriteFile(folder / "config.toml", "this is = = not toml [[\n");
    Configurations::VexCfg::ResetForTesting((folder / "config.toml").string());
    Integration::OnlineStatus::IsCurrentVersionOutDated = true;
    Bootstrap::BootstrapNotifications::ClearForTesting();
    int halts = 0;
    Bootstrap::BootstrapNotifications::PushNotification(
        {"Database Error", "db", "General.Confirm", [&] { ++halts; }});
    // Puts the real service back in place of the recorder from SetUp; the other replacements stay.
    TitleServices::Current().CollectAndPopupNotifications = TitleServices::Defaults().CollectAndPopupNotifications;
    // The game's one event system, kept across scene loads.
    Engine::GameObject::DontDestroyOnLoad(Engine::UIFactory::CreateEventSystem());
    // Leaves out boxes that are closed but still exist, which would otherwise count as a second
    // open box.
    const auto openTitles = [] {
        std::vector<std::string> titles;
        for (UI::MessageBox* box : Engine::FindObjectsOfType<UI::MessageBox>())
            if (!box->Closed())
                titles.push_back(box->Title->Text());
        return titles;
    };
    // The four frames give the answered box time to close and the next one time to open.
    const auto enter = [] {
        Engine::Input::QueueEvent(Engine::InputEvent::KeyDown(Engine::KeyCode::Return));
        Engine::Input::QueueEvent(Engine::InputEvent::KeyUp(Engine::KeyCode::Return));
        Frames(4);
    };

    Engine::SceneManager::LoadScene("Startup");
    // Two frames before the end of the splash; the four frames after the check lead past it.
    Frames(static_cast<int>(SplashLength / Frame) - 2);
    EXPECT_TRUE(openTitles().empty()) << "nothing before the splash has ended";
    Frames(4);
    std::vector<std::string> shown;
    // Three boxes are expected. The limit of five ends the loop even if a box does not react to
    // Enter.
    for (int i = 0; i < 5 && !openTitles().empty(); ++i) {
        const auto open = openTitles();
        EXPECT_EQ(open.size(), 1u) << "one box at a time";
        shown.push_back(open.front());
        EXPECT_FALSE(objects_.TitleScreen->ActiveSelf());
        enter();
    }
    // No localisation is loaded here: the late notices' titles show as their keys.
    EXPECT_EQ(shown, (std::vector<std::string>{"Configuration.Initialization.ErrorNotice.Title",
                                               "online.obsolete_version.title", "Database Error"}));
    // The action returns here instead of ending the application, so the showing goes on to the
    // title.
    EXPECT_EQ(halts, 1);
    EXPECT_TRUE(objects_.TitleScreen->ActiveSelf());
    Frames(40);
    EXPECT_TRUE(openTitles().empty()) << "shown once";
    EXPECT_EQ(Bootstrap::BootstrapNotifications::Count(), 0u);

    // TearDown does not touch these three, so they are set back here for the tests that follow.
    Integration::OnlineStatus::IsCurrentVersionOutDated = false;
    Configurations::VexCfg::ResetForTesting("");
    Bootstrap::BootstrapNotifications::ClearForTesting();
}
