// The play-loading screen over a content-pack chart: what it shows, when it asks for the play scene, the second press, its exit.
#include "src/Play/PlayLoadScreen.h"

#include "PlaySceneSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "src/Charts/GameSettings.h"
#include "src/ScenesControl/Cutscene.h"
#include "src/Translation/LanguageManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Play::PlayLoadScreen;

// Starts each test in an empty menu scene with a level whose names and artwork are known. Launch()
// goes through the real launcher, and the hook installed here turns its request into a cutscene
// with the loading template.
class LoadScreenTest : public PlayTest::PlaySceneTest {
protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before the engine is used.
        if (IsSkipped()) {
            return;
        }
        // The launcher may name no previous scene; the cutscene takes a plain string, so none
        // becomes an empty one.
        Charts::LaunchServices::Current().RunScene = [](const std::string& scene,
                                                        const std::optional<std::string>& previous,
                                                        const std::string& loadingTemplate) {
            ScenesControl::LoadingArgs args;
            args.AniTemplate = loadingTemplate;
            ScenesControl::Cutscene::Run(scene, previous.value_or(""), args);
        };
        Engine::SceneManager::RegisterScene("Menu", [](Engine::Scene) {});
        Engine::SceneManager::LoadScene("Menu");
        Step();
        level.Beatmapper = "Mara Quill";
        level.MetaData.Composer = "Ivo Lantern";
        level.MetaData.Illustrator = "Sora Vale";
        level.MetaData.IllustrationUri = "resources:///Songs/first_light/illustration";
        level.MetaData.SquareArtworkUri = "resources:///Songs/first_light/jacket";
    }
    void TearDown() override {
        // The cutscene's state is static and a test may end halfway through one. Marking it
        // finished and clearing the previous scene lets the next test start afresh.
        ScenesControl::Cutscene::finished = true;
        ScenesControl::Cutscene::PreviousScene.clear();
        PlaySceneTest::TearDown();
    }

    PlayLoadScreen* Launch() {
        Charts::BeatmapLauncher::LaunchGameplay(kChart, std::string("Menu"), std::string(PlayLoadScreen::TemplateName));
        // The screen is looked up after one frame. It may be null, so callers assert before they
        // use it.
        Step();
        return Screen();
    }
    static PlayLoadScreen* Screen() {
        return Engine::FindObjectOfType<PlayLoadScreen>();
    }
    static void Shot(const std::string& name) {
        // The name is captured by value because the callback may run after Shot has returned.
        Engine::Screenshot::RequestWindowCapture([name](const Engine::PixelImage& image) {
            SavePng(image, name);
        });
    }
    // Frames until the engine's unscaled clock reaches seconds after start.
    void StepUntil(double start, double seconds) {
        // The cap on frames ends the test with a failed check instead of a hang if the clock
        // stands still.
        for (int i = 0; i < 2000 && Engine::Time::UnscaledTimeAsDouble() - start < seconds; ++i) {
            Step();
        }
    }
};

} // namespace

TEST_F(LoadScreenTest, ShowsTheChartThenLoadsThePlaySceneOnceAndLeaves) {
    // Read before the launch, so the times below include the launch's own frame.
    const double start = Engine::Time::UnscaledTimeAsDouble();
    PlayLoadScreen* screen = Launch();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->SquareJacketShown()); // the 360 x 360 jacket
    // The two jacket layouts exclude each other: the square one is shown, so the wide one must be
    // off.
    EXPECT_FALSE(screen->JacketBack->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(screen->SquareJacketBack->GetGameObject()->ActiveSelf());
    EXPECT_EQ(screen->SongTitle->Text(), "First Light");
    EXPECT_EQ(screen->Difficulty->Text(), "Drizzle 1");
    EXPECT_EQ(screen->Composer->Text(), "Ivo Lantern");
    EXPECT_EQ(screen->Charter->Text(), "Mara Quill");
    EXPECT_EQ(screen->Illustrator->Text(), "Sora Vale");
    EXPECT_EQ(screen->ComposerTitle->Text(), "Music");
    EXPECT_EQ(screen->CharterTitle->Text(), Translation::Lang::Get("LoadScreen.ChartDesigner"));
    EXPECT_FLOAT_EQ(screen->ComposerTitle->GetRectTransform()->AnchoredPosition().x, screen->SquarePadding);
    // The values start in one column.
    const float column = screen->Composer->GetRectTransform()->AnchoredPosition().x;
    EXPECT_FLOAT_EQ(screen->Charter->GetRectTransform()->AnchoredPosition().x, column);
    EXPECT_FLOAT_EQ(screen->Illustrator->GetRectTransform()->AnchoredPosition().x, column);
    // The value column has to begin to the right of the padding plus the title's own width, or the
    // composer's name would run into its title.
    EXPECT_GT(column, screen->SquarePadding + screen->ComposerTitle->PreferredWidth());

    StepUntil(start, 0.9);
    Shot("play-loading-title.png");
    EXPECT_NEAR(screen->SquareJacketBack->GetRectTransform()->LocalScale().x, 0.45f, 1e-3f);
    EXPECT_NEAR(screen->SongTitle->Color().a, 1.0f, 1e-3f);
    // This moment has to fall after the credits have faded in and before the animation ends at
    // 2.05 s. StepUntil overshoots by up to a frame; at 1/60 s that is about 2.03 s, still in
    // time.
    StepUntil(start, 2.01);
    Shot("play-loading-credits.png");
    EXPECT_NEAR(screen->Composer->Color().a, 1.0f, 1e-3f);
    EXPECT_LT(screen->SongTitle->Color().a, 0.01f);
    // Signed out: nothing to upload; the load starts once the show animation is done (2.05 s).
    EXPECT_TRUE(screen->DeviceInfoUploaded());
    EXPECT_FALSE(screen->AnimationDone());
    // The device info is already dealt with, so it's the animation alone that still holds the
    // loader back. By 2.2 s it's done and the loader must have been called.
    EXPECT_FALSE(screen->LoaderCalled());
    StepUntil(start, 2.2);
    EXPECT_TRUE(screen->AnimationDone());
    EXPECT_TRUE(screen->LoaderCalled());
    // The play scene becomes active some frames after the loader is called, so its name is polled,
    // for at most 600 frames.
    for (int i = 0; i < 600 && Engine::SceneManager::GetActiveScene().Name() != "PlayScene"; ++i) {
        Step();
    }
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().Name(), "PlayScene");
    // The hide animation (0.5 s late, 0.5 s long), then the screen is gone.
    for (int i = 0; i < 200 && Screen() != nullptr; ++i) {
        Step();
    }
    EXPECT_EQ(Screen(), nullptr);
}

TEST_F(LoadScreenTest, CreditRowsFollowTheJacketAndTheMissingNames) {
    struct Case {
        const char* name;
        std::string squareArtwork;
        std::string illustrator;
        std::string charter;
        bool square;
        std::string illustratorTitleKey;
        std::string illustratorValue;
        bool charterTitleShown;
    };
    // With no illustrator, the first credit row takes the chart designer's title and name, and the
    // designer's own title goes empty so that the credit doesn't stand twice. A charter of two
    // spaces counts as blank: its title is hidden while the illustrator keeps the first row.
    const std::vector<Case> cases = {
        {"wide jacket", "", "Sora Vale", "Mara Quill", false, "LoadScreen.Illustrator", "Sora Vale", true},
        {"no illustrator: the chart designer moves up", "resources:///Songs/first_light/jacket", "", "Mara Quill",
         true, "LoadScreen.ChartDesigner", "Mara Quill", false},
        {"a blank chart designer hides its title", "resources:///Songs/first_light/jacket", "Sora Vale", "  ", true,
         "LoadScreen.Illustrator", "Sora Vale", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The level is changed before Launch(), so the screen is built from this case's values.
        level.MetaData.SquareArtworkUri = c.squareArtwork;
        level.MetaData.Illustrator = c.illustrator;
        level.Beatmapper = c.charter;
        PlayLoadScreen* screen = Launch();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->SquareJacketShown(), c.square);
        EXPECT_EQ(screen->JacketBack->GetGameObject()->ActiveSelf(), !c.square);
        // Each layout has its own left margin, so the title's x tells which one was laid out.
        EXPECT_FLOAT_EQ(screen->IllustratorTitle->GetRectTransform()->AnchoredPosition().x,
                        c.square ? screen->SquarePadding : screen->Padding);
        EXPECT_EQ(screen->IllustratorTitle->Text(), Translation::Lang::Get(c.illustratorTitleKey));
        EXPECT_EQ(screen->Illustrator->Text(), c.illustratorValue);
        EXPECT_EQ(!screen->CharterTitle->Text().empty(), c.charterTitleShown);
        if (!c.square) {
            // The wide jacket covers the 1920 x 1080 frame.
            const auto size = screen->Jacket->GetRectTransform()->SizeDelta();
            // Half a unit of slack allows for rounding when the picture is scaled to cover the
            // frame.
            EXPECT_GE(size.x, 1920.0f - 0.5f);
            EXPECT_GE(size.y, 1080.0f - 0.5f);
        }
        // Destruction takes effect with the next frame, hence the step; otherwise the next
        // Launch() could find the old screen. The cutscene is then marked finished because this
        // one never ran to its end.
        Engine::Object::Destroy(screen->GetGameObject());
        Step();
        ScenesControl::Cutscene::finished = true;
    }
}

TEST_F(LoadScreenTest, ASecondPressRightAfterTheStartClickKeepsTheChartOnce) {
    struct Case {
        const char* name;
        double after;
        bool dontSkip;
    };
    // The two cases lie on either side of the limit: a press 0.2 s after the start click still
    // counts as part of starting and sets DontSkipChart, one at 0.3 s doesn't.
    const std::vector<Case> cases = {{"0.2 s after the click", 0.2, true}, {"0.3 s after the click", 0.3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayLoadScreen::MarkStartClick();
        const double click = Engine::Time::UnscaledTimeAsDouble();
        PlayLoadScreen* screen = Launch();
        ASSERT_NE(screen, nullptr);
        // Stops a frame early because the queued key is read in the following step: for the first
        // case it waits until about 0.183 s, and the press is then seen at about 0.2 s.
        StepUntil(click, c.after - 1.0 / 60.0);
        Engine::Input::QueueEvent(Engine::InputEvent::KeyDown(Engine::KeyCode::Space, Engine::InputEvent::Unstamped));
        Step();
        EXPECT_EQ(Charts::GameSettings::DontSkipChart, c.dontSkip);
        Engine::Input::QueueEvent(Engine::InputEvent::KeyUp(Engine::KeyCode::Space, Engine::InputEvent::Unstamped));
        Step();
        Engine::Object::Destroy(screen->GetGameObject());
        Step();
        ScenesControl::Cutscene::finished = true;
        // The flag is static. Left true by the first case, it would decide the second one, which
        // expects false.
        Charts::GameSettings::DontSkipChart = false;
    }
}
