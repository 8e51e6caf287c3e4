// The story scene headless on the virtual clock: a script launched through the loader types its
// line, advances on Space, shows its answers and takes a click, survives a failing task, fast-
// forwards with F (time scale 8, restored), and ends through its callback.
#include "src/Story/AVGLoader.h"
#include "src/Story/Scenes/AVGScene.h"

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

} // namespace
