// The story scene headless on the virtual clock: a script launched through the loader types its
// line, advances on Space, shows its answers and takes a click, survives a failing task, fast-
// forwards with F (time scale 8, restored), and ends through its callback; the stage effects move
// the scene's post-processing volume and rain, and the audio commands fade the story's two players
// made on a test audio service.
#include "src/Story/AVGLoader.h"
#include "src/Story/Scenes/AVGScene.h"

#include "src/AVG/Script/AVGTaskParser.h"
#include "src/AVG/Script/StoryServices.h"
#include "src/Corvik/Compressing/CorvikCompressing.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/render/postprocessing/PostProcessEffects.h"
#include "src/GraphicComponents/RainController.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "tests/src/Sonvare/SonvareBindingSupport.h"

#include <gtest/gtest.h>

#include <map>

using namespace Story;

namespace {

class StoryScene : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true, .FixedFrameStep = 1.0 / 60});
        Engine::TaskScheduler::Install();
        AVG::StoryServices services;
        services.GetStoryFlag = [this](std::string_view f) -> std::optional<std::string> {
            const auto it = flags.find(std::string(f));
            return it == flags.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        services.SetStoryFlag = [this](std::string_view f, std::optional<std::string> v) { flags[std::string(f)] = v.value_or(""); };
        AVG::StoryServices::Install(std::move(services));
        AVGAdapter::RegisterScene();
        AVGLoader::ChangeScene() = [this](const std::string& scene) {
            scenes.push_back(scene);
            if (scene == AVGLoader::SceneName)
                Engine::SceneManager::LoadScene(scene);
        };
    }
    void TearDown() override {
        input.Detach();
        Engine::Application::Shutdown();
        Engine::Templates::Clear();
        AVGLoader::ChangeScene() = nullptr;
        AVGLoader::Callback() = nullptr;
        AVG::StoryServices::Install({});
        Engine::Log::SetStderrEnabled(true);
    }
    void Launch(const std::string& script) {
        AVGLoader::Load(Corvik::Compressing::CorvikCompressing::Compress({script.begin(), script.end()}, 3), nullptr,
                        [this] { ++ended; });
        Frames(2);
        ASSERT_NE(AVGAdapter::Instance, nullptr);
    }
    static void Frames(int n) { Engine::Application::RunFrames(n); }
    void Tap(Engine::KeyCode key) {
        input.SetOrigin(Engine::Clock::NowNanoseconds());
        input.Clear();
        input.Tap(key, 0.001, 0.02);
        input.Attach();
        Frames(3);
    }

    Engine::ScriptedInputSource input;
    std::map<std::string, std::string> flags;
    std::vector<std::string> scenes;
    int ended = 0;
};

TEST_F(StoryScene, PlaysAScriptByKeysAndClicks) {
    Launch("##chara:lwy+ss\n##say:lwy|1\nHello <b>there</b>\n"
           "##question:q|q\nLeft|a\nRight|b\n##choice:a\n##mark:went|left\n##end_choice\n##choice:b\n##end_choice\n"
           "##cam:bogus|1\n##hue:night|0.2\n##wait:0.2");
    AVGAdapter& stage = *AVGAdapter::Instance;
    Frames(120); // the characters take 1.5 s; the line types out
    EXPECT_TRUE(stage.IsDialogVisible());
    EXPECT_EQ(stage.Text->Text(), "Hello <b>t</b><b>h</b><b>e</b><b>r</b><b>e</b>");
    ASSERT_FALSE(stage.History().empty());
    EXPECT_TRUE(stage.History()[0].IsFirstLine);
    EXPECT_FALSE(stage.ChoicePanel->ActiveSelf());

    Tap(Engine::KeyCode::Space); // the line is read
    Frames(40);                  // cleared after 0.25 s; the question hides the box, then asks
    EXPECT_FALSE(stage.IsDialogVisible());
    ASSERT_TRUE(stage.ChoicePanel->ActiveSelf());
    ASSERT_TRUE(stage.ChoiceButtons[0]->GetGameObject()->ActiveSelf());
    ASSERT_TRUE(stage.ChoiceButtons[1]->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(stage.ChoiceButtons[2]->GetGameObject()->ActiveSelf());

    stage.ChoiceButtons[0]->Click();
    Frames(60);
    EXPECT_EQ(flags["went"], "left");
    EXPECT_EQ(stage.History().back().Line, "");
    EXPECT_EQ(stage.History()[stage.History().size() - 2].Line, "<i>[Left]</i>");
    // The unknown camera target fails its task; the story goes on to its end.
    Frames(60);
    EXPECT_EQ(ended, 1);
}

TEST_F(StoryScene, FastForwardSetsTimeScaleEightAndRestoresIt) {
    Launch("##say:pb|1\nline\n##wait:100");
    Frames(30);
    EXPECT_FALSE(AVGAdapter::Instance->NameBar->GetGameObject()->ActiveSelf()) << "narration has no name plate";
    EXPECT_EQ(AVGAdapter::Instance->Text->Text(), "line");
    Tap(Engine::KeyCode::F);
    EXPECT_TRUE(AVGAdapter::Instance->FastForward());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 8);
    Frames(20); // fast-forward advances a fully shown line by itself
    EXPECT_EQ(AVGAdapter::Instance->Text->Text(), "");
    Tap(Engine::KeyCode::F);
    EXPECT_FALSE(AVGAdapter::Instance->FastForward());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1);
}

// The overlay fades in over a quarter second of unscaled time, ignores requests in its
// transitions, keeps the story from advancing while shown, and Esc closes it without leaving.
TEST_F(StoryScene, HistoryOverlayOpensOnceHoldsTheStoryAndClosesOnEscape) {
    Launch("##say:lwy|1\nFirst\n##say:lwy|2\nSecond\n##wait:100");
    AVGAdapter& stage = *AVGAdapter::Instance;
    Frames(120);
    ASSERT_EQ(stage.Text->Text(), "First");
    Engine::Time::SetTimeScale(8); // the overlay keeps its own pace on unscaled time
    Tap(Engine::KeyCode::H);
    ASSERT_TRUE(stage.IsHistoryOpen());
    const float opening = stage.HistoryCanvas->Alpha();
    EXPECT_GT(opening, 0);
    EXPECT_LT(opening, 1) << "0.05 s of a 0.25 s fade";
    stage.CloseHistoryView(); // ignored while opening
    stage.OpenHistoryView();
    Frames(20);
    Engine::Time::SetTimeScale(1);
    EXPECT_TRUE(stage.IsHistoryOpen());
    EXPECT_FLOAT_EQ(stage.HistoryCanvas->Alpha(), 1);
    EXPECT_FLOAT_EQ(stage.HistoryListView->GetGameObject()->GetRectTransform()->AnchoredPosition().y, 0);
    EXPECT_EQ(stage.HistoryListView->Content()->ChildCount(), static_cast<int>(stage.History().size()));

    Tap(Engine::KeyCode::Space);
    Frames(30);
    EXPECT_EQ(stage.Text->Text(), "First") << "a press behind the overlay does not advance the line";

    Tap(Engine::KeyCode::Escape);
    EXPECT_EQ(ended, 0);
    Frames(20);
    EXPECT_FALSE(stage.IsHistoryOpen());
    Tap(Engine::KeyCode::Space);
    Frames(40);
    EXPECT_EQ(stage.Text->Text(), "Second");
    // Reopened: the rows of the new line are added to the list, the old ones kept.
    Tap(Engine::KeyCode::H);
    Frames(20);
    EXPECT_EQ(stage.HistoryListView->Content()->ChildCount(), static_cast<int>(stage.History().size()));
    EXPECT_EQ(stage.History().size(), 2u);
}

TEST_F(StoryScene, EscapeSkipsTheStory) {
    Launch("##say:pb|1\nline\n##wait:100");
    Frames(10);
    Tap(Engine::KeyCode::Escape);
    EXPECT_EQ(ended, 1);
}

// The effect commands on the scene's post-processing volume: eased with quadratic ease-in over
// their durations, each effect switched on only while it changes the picture.
TEST_F(StoryScene, PostProcessingAndHueCommandsMoveTheVolume) {
    Launch("##depth:1.5|0.5\n##hue:night|1\n##vignette:0.3\n##glitch:0.6\n##bloom:1.5\n##brightness:12\n"
           "##saturation:-50\n##wait:100");
    AVGAdapter& stage = *AVGAdapter::Instance;
    ASSERT_NE(stage.DepthOfField, nullptr);
    ASSERT_NE(stage.ColorGrading, nullptr);
    EXPECT_FALSE(stage.ColorGrading->enabled.value) << "a neutral grading does not run";
    Frames(14); // half of the half second, give or take the launch's frame
    EXPECT_NEAR(stage.DepthOfField->focusDistance.value, 10 - 8.5f * 0.25f, 0.4f) << "quadratic ease-in";
    EXPECT_TRUE(stage.DepthOfField->enabled.value) << "in focus below 10";
    Frames(120);
    EXPECT_FLOAT_EQ(stage.PostProcessing("depth"), 1.5f);
    const Engine::Color night = stage.HueFilter();
    EXPECT_NEAR(night.r, 123 / 255.0f, 1e-5f);
    EXPECT_NEAR(night.g, 126 / 255.0f, 1e-5f);
    EXPECT_NEAR(night.b, 204 / 255.0f, 1e-5f);
    EXPECT_FLOAT_EQ(stage.Vignette->intensity.value, 0.3f);
    EXPECT_FLOAT_EQ(stage.ChromaticAberration->intensity.value, 0.6f);
    EXPECT_FLOAT_EQ(stage.Bloom->intensity.value, 1.5f);
    EXPECT_FLOAT_EQ(stage.ColorGrading->brightness.value, 12);
    EXPECT_FLOAT_EQ(stage.ColorGrading->saturation.value, -50);
    for (const Engine::PostProcessEffectSettings* effect :
         std::initializer_list<const Engine::PostProcessEffectSettings*>{stage.ColorGrading, stage.DepthOfField,
                                                                         stage.Vignette, stage.Bloom,
                                                                         stage.ChromaticAberration})
        EXPECT_TRUE(effect->enabled.value) << effect->Name();

    // Back to neutral: each effect switches itself off.
    for (const char* command : {"depth", "vignette", "glitch", "bloom", "brightness", "saturation"}) {
        AVG::AVGPostProcessTask task;
        task.Target = command;
        task.Value = std::string(command) == "depth" ? 10.0f : 0.0f;
        stage.PostProcess(task, [] {});
    }
    AVG::AVGHueTask day;
    day.Target = "day";
    stage.Hue(day, [] {});
    Frames(1);
    for (const Engine::PostProcessEffectSettings* effect :
         std::initializer_list<const Engine::PostProcessEffectSettings*>{stage.ColorGrading, stage.DepthOfField,
                                                                         stage.Vignette, stage.Bloom,
                                                                         stage.ChromaticAberration})
        EXPECT_FALSE(effect->enabled.value) << effect->Name();

    AVG::AVGHueTask evening;
    evening.Target = "evening";
    try {
        stage.Hue(evening, [] {});
        ADD_FAILURE() << "an unknown hue set was taken";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Unknown hue set evening");
    }
}

TEST_F(StoryScene, WeatherSetsTheRainAtOnce) {
    Launch("##wait:100");
    AVGAdapter& stage = *AVGAdapter::Instance;
    ASSERT_NE(stage.Rain, nullptr);
    EXPECT_FLOAT_EQ(stage.RainIntensity(), 0) << "the story starts dry";
    struct Case {
        const char* line;
        float rain;
    };
    for (const Case& c : {Case{"##weather:rainy|0.7", 0.7f}, Case{"##weather:snowy", 0.7f}, Case{"##weather:clear", 0},
                          Case{"##weather:rainy", 1}}) {
        const auto tasks = AVG::AVGTaskParser::Parse(c.line);
        ASSERT_EQ(tasks.size(), 1u) << c.line;
        tasks[0]->Invoke();
        EXPECT_TRUE(tasks[0]->GetSignal().Finished) << c.line;
        EXPECT_FLOAT_EQ(stage.RainIntensity(), c.rain) << c.line;
    }
}

// Through black: the black screen is opaque at 0.5 s, the picture changes at 1.0 s, the screen is
// clear again and the task finished at 1.5 s.
TEST_F(StoryScene, SceneThroughBlackTakesOneAndAHalfSeconds) {
    Launch("##wait:100");
    AVGAdapter& stage = *AVGAdapter::Instance;
    AVG::AVGSceneTask task;
    task.Target = "room";
    task.Animation = 2;
    bool done = false;
    stage.Scene(task, [&] { done = true; });
    Frames(31);
    EXPECT_FLOAT_EQ(stage.CoverImage->Color().a, 1);
    Frames(28);
    EXPECT_FLOAT_EQ(stage.CoverImage->Color().a, 1) << "held black until the change";
    EXPECT_FALSE(done);
    Frames(16);
    EXPECT_NEAR(stage.CoverImage->Color().a, 0.75f, 0.05f) << "quadratic ease-in back";
    Frames(16);
    EXPECT_FLOAT_EQ(stage.CoverImage->Color().a, 0);
    EXPECT_TRUE(done);
}

// Cross-fade: the old picture lies over the new one and fades out in half a second.
TEST_F(StoryScene, SceneCrossFadeLaysTheOldPictureOverTheNew) {
    Launch("##wait:100");
    AVGAdapter& stage = *AVGAdapter::Instance;
    AVG::AVGSceneTask task;
    task.Target = "room";
    task.Animation = 1;
    bool done = false;
    stage.Scene(task, [&] { done = true; });
    ASSERT_TRUE(stage.OldBackground->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(stage.OldBackground->Color().a, 1);
    EXPECT_EQ(stage.OldBackground->GetGameObject()->GetTransform()->GetSiblingIndex(),
              stage.Background->GetGameObject()->GetTransform()->GetSiblingIndex() + 1);
    Frames(15);
    EXPECT_NEAR(stage.OldBackground->Color().a, 0.75f, 0.01f) << "quadratic ease-in";
    EXPECT_FALSE(done);
    Frames(16);
    EXPECT_TRUE(done);
    EXPECT_FALSE(stage.OldBackground->GetGameObject()->ActiveSelf());
}

// The music commands on a test audio service whose music setting is 0.8.
class StoryAudio : public StoryScene {
protected:
    void SetUp() override {
        SonvareBindingTest::UseManualNullDevice(manager.DeviceMgr());
        manager.SetPresetProvider(Sonvare::Model::VolumePreset::BGMVolume, [] { return 0.8f; });
        StoryScene::SetUp();
        AVGAdapter::Players() = [this] { return &manager; };
        read = AVGAdapter::ReadAudio();
        AVGAdapter::ReadAudio() = [this](const std::string& uri) -> std::optional<std::vector<std::uint8_t>> {
            asked.push_back(uri);
            return SonvareBindingTest::Wav(*SonvareBindingTest::Tone(48000, 2, 48000, 440));
        };
    }
    void TearDown() override {
        StoryScene::TearDown();
        AVGAdapter::Players() = nullptr;
        AVGAdapter::ReadAudio() = read;
    }
    Sonvare::Service::PlayerManager manager;
    std::function<std::optional<std::vector<std::uint8_t>>(const std::string&)> read;
    std::vector<std::string> asked;
};

TEST_F(StoryAudio, MusicFadesInToTheLevelTheVolumeCommandSets) {
    Launch("##bgm:theme\n##volume_bgm:0.5\n##wait:1\n##stop_bgm\n##bgm:theme\n##wait:100");
    AVGAdapter& stage = *AVGAdapter::Instance;
    ASSERT_NE(stage.BGM, nullptr);
    ASSERT_NE(stage.BGS, nullptr);
    EXPECT_FLOAT_EQ(stage.CurrentBGMVolume, 0.8f) << "the player's music setting";
    EXPECT_TRUE(stage.BGM->Loop());
    Frames(60);
    EXPECT_EQ(asked, std::vector<std::string>{"resources:///BGM/theme"});
    EXPECT_FLOAT_EQ(stage.CurrentBGMVolume, 0.4f) << "0.5 of the 0.8 setting";
    EXPECT_NEAR(stage.BGM->Volume(), 0.4f, 1e-5f);
    EXPECT_TRUE(stage.BGM->SourceLoaded());
    EXPECT_FLOAT_EQ(stage.BGS->Volume(), 0) << "the ambience was not touched";

    // The stop fades out and pauses; the next track fades in from 0 to the level.
    Frames(45);
    EXPECT_FLOAT_EQ(stage.BGM->Volume(), 0);
    for (int i = 0; i < 60 && stage.BGM->Volume() == 0; ++i)
        Frames(1);
    Frames(7); // 8 frames of the fade's 15
    EXPECT_NEAR(stage.BGM->Volume(), 0.4f * (8 / 15.0f) * (8 / 15.0f), 0.01f) << "quadratic ease-in";
    Frames(30);
    EXPECT_NEAR(stage.BGM->Volume(), 0.4f, 1e-5f);
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(StoryAudio, ScriptValuesNeverBecomeOtherPaths) {
    Launch("##wait:100");
    AVGAdapter& stage = *AVGAdapter::Instance;
    for (const char* name : {"../secret", "/etc/passwd", "file:///x", "a/../../b"}) {
        AVG::AVGMusicTask music;
        music.Target = "bgm";
        music.AudioFile = name;
        EXPECT_THROW(stage.Music(music, [] {}), std::invalid_argument) << name;
        EXPECT_THROW(stage.Snd(name), std::invalid_argument) << name;
    }
    AVG::AVGMusicTask other;
    other.Target = "voice";
    EXPECT_THROW(stage.Music(other, [] {}), std::invalid_argument);
    Frames(30);
    EXPECT_TRUE(asked.empty());
}

} // namespace
