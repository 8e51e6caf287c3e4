// A play's hit feedback drawn: the burst and the judgement word of an Exact, a Good and a Miss,
// and the tutorial's instruction over its field; each frame saved as a PNG and its pixels checked
// where the burst and the word must be.
#include "tests/src/Play-Render/FeedbackPixels.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/text/TextRenderer.h"
#include "src/Charts/GameSettings.h"
#include "src/GamePlay/StoryBoard.h"
#include "src/Judgements/PlayFeedback.h"
#include "src/Play/EffectPools.h"
#include "src/Play/PlaySession.h"
#include "src/Play/PlayView.h"
#include "src/Translation/LanguageManager.h"
#include "tests/src/Judgements/ChartSupport.h"
#include "tests/src/Play/PlaySupport.h"
#include "tests/support/PictureTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The world is 10 units high, so a unit is 540 / 10 = 54 pixels. The width follows from the same
// ratio, 10 * 960 / 540 or about 17.8 units, which is why one scale serves both axes in FromTop.
constexpr int Width = 960, Height = 540;
constexpr float WorldHeight = 10.0f;
constexpr float WorldWidth = WorldHeight * Width / Height;
constexpr float PixelsPerUnit = Height / WorldHeight;

// The colours of the words and bursts.
constexpr Engine::Color ExactColour{1.0f, 0.93f, 0.55f, 1};
constexpr Engine::Color GreatColour{0.52f, 1.0f, 0.74f, 1};
constexpr Engine::Color GoodColour{1.0f, 0.8f, 0.26f, 1};
constexpr Engine::Color MissColour{0.75f, 0.75f, 0.8f, 1};

// Sets up a plain orthographic camera over a dark background, with the play area and the picture
// sharing one scale. FromTop relies on this: it holds only while the camera looks at the world's
// origin and shows exactly WorldHeight units.
class HitFeedbackRender : public TestSupport::PictureTest {
protected:
    HitFeedbackRender() : PictureTest(Width, Height) {}
    void SetUp() override {
        PictureTest::SetUp();
        // Without a started engine there is nothing to build a camera in, so the rest of the setup
        // is left out.
        if (!Started()) {
            return;
        }
        auto* go = Engine::GameObject::Create("Camera");
        go->SetTag("MainCamera");
        go->GetTransform()->SetPosition({0, 0, -10});
        auto* camera = go->AddComponent<Engine::Camera>();
        camera->SetOrthographic(true);
        // The orthographic size is half the visible height, so 5 shows all 10 units.
        camera->SetOrthographicSize(WorldHeight / 2);
        // The desktop's default note size.
        Charts::GameSettings::SetPlayArea(WorldWidth, WorldHeight, Width, Height, 0.1f);
        camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor({0.02f, 0.03f, 0.06f, 1});
    }
    void TearDown() override {
        // The play area, the indicator flag, the effect pools and the language are shared state
        // that outlives a test. They are put back before the base class tears down, so that later
        // tests don't inherit this picture's size or language.
        Charts::GameSettings::SetPlayArea(1920, 1080, 1920, 1080, 0.0f);
        Charts::GameSettings::EnableHitBiasIndicator = false;
        Play::EffectPools::DisposeResources();
        Translation::LanguageManager::Instance().ResetForTesting();
        PictureTest::TearDown();
    }
    // World to picture pixels counted from the top.
    static Engine::Vector2Int FromTop(Engine::Vector3 world) {
        // World y grows upwards and picture rows grow downwards, hence the minus. (0, 0) lands on
        // (480, 270) and (0, 1) on (480, 216).
        return {Width / 2 + static_cast<int>(world.x * PixelsPerUnit),
                Height / 2 - static_cast<int>(world.y * PixelsPerUnit)};
    }
};

TEST_F(HitFeedbackRender, AnExactAGoodAndAMissShowTheirBurstsAndWords) {
    Translation::LanguageManager::Instance().Initialize(Translation::LanguageType::English);
    // No modifier is on, so the scripted keys alone decide the judgements.
    PlayTest::ModifierScope none({});
    Charts::GameSettings::EnableHitBiasIndicator = true;
    auto chart = PlayTest::ChartBuilder().Tap(1.0f).Tap(2.0f).Tap(3.0f).Build();
    Judgements::PlayFeedback feedback;
    Play::PlaySession session(chart, {});
    Play::PlayView view(session.Core().Field());
    Play::HudView hud(session, "Feedback", WorldWidth, WorldHeight);
    // The feedback only announces what to show; these two callbacks carry it to the view and the
    // HUD. Both hold references to the locals above, so the feedback may be updated only while
    // those live. A ball with a negative X is shown as early, any other as late.
    feedback.EffectShown = [&](const Judgements::ShownEffect& e) { view.ShowEffect(e); };
    feedback.BallShown = [&](const Judgements::EarlyLateBall& b) {
        view.ShowBall(b, hud.ComboY());
        hud.ShowEarlyLate(b.X < 0, b.Colour);
    };
    // On time, 0.12 s late (a Good beyond the Great band), and never.
    const std::vector<Judgements::ScriptedKey> keys = {{1.0, Engine::KeyCode::A, true},
                                                       {1.05, Engine::KeyCode::A, false},
                                                       {2.12, Engine::KeyCode::S, true},
                                                       {2.17, Engine::KeyCode::S, false}};
    // Runs the session until done() holds. The order within a frame matters: feedback first, then
    // the view and the HUD that take over its results, then the engine's step, and done() last, so
    // that it judges the frame just shown.
    const auto runTo = [&](const std::function<bool()>& done) {
        session.RunUntil(
            [&] {
                feedback.Update(1.0f / 60.0f);
                view.Sync();
                hud.Sync();
                Engine::Application::Step();
                return done();
            },
            keys);
    };
    const auto shotAfter = [&](const char* word, const char* png) {
        // Waits for the word instead of a fixed time, so the picture follows the judgement
        // whichever frame it falls on.
        runTo([&] { return hud.Word() == word; });
        // A few frames on: the ring widens, the sparks fly out, the word has popped in.
        for (int i = 0; i < 4; ++i) {
            feedback.Update(1.0f / 60.0f);
            view.Sync();
            hud.Sync();
            Engine::Application::Step();
        }
        const auto image = Render(1);
        SavePng(image, png);
        return image;
    };
    const auto line = FromTop(view.LineWorldPosition(0));
    // 1.2 units are 64.8 pixels, cut to 64: the box searched for burst colours reaches that far to
    // each side of the line's point.
    const int radius = static_cast<int>(1.2f * PixelsPerUnit);

    const struct Case {
        const char* Word;
        const char* Png;
        Engine::Color WordColour;
        bool Burst;
        Engine::Color BurstColour;
    } cases[] = {
        {"Exact", "feedback-exact.png", ExactColour, true, ExactColour},
        // A Good is shown with the Great effect (the Good effect only with Perfect and Exact told apart).
        {"Good", "feedback-good.png", GoodColour, true, GreatColour},
        {"Miss", "feedback-miss.png", MissColour, false, {}},
    };
    // The cases share one session and must stay in the order of the notes at 1, 2 and 3 s. Waiting
    // for "Good" first would run past the Exact.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Word);
        const auto image = shotAfter(c.Word, c.Png);
        // The word must still stand after the extra frames; without it the colour counts below
        // would say nothing about this judgement.
        ASSERT_EQ(hud.Word(), c.Word);
        EXPECT_GT(PlayTest::WordPixels(image, c.WordColour), 40) << "the word under the combo";
        const int burst = c.Burst ? PlayTest::BurstPixels(image, line.x, line.y, radius, c.BurstColour) : 0;
        if (c.Burst) {
            EXPECT_GT(burst, 60) << "the burst at " << line.x << "," << line.y;
        } else {
            // Both colours used by the earlier cases are counted, so a burst left over from the
            // Good would fail here too. The limit is 10, not zero, which leaves room for a few
            // stray pixels of a similar hue.
            EXPECT_LT(PlayTest::BurstPixels(image, line.x, line.y, radius, ExactColour) +
                          PlayTest::BurstPixels(image, line.x, line.y, radius, GreatColour),
                      10)
                << "a miss shows no burst";
        }
    }
    // The Good was late: its word came with "Late".
    const auto* early = [] {
        for (auto* object : Engine::AllGameObjects()) {
            if (object->Name() == "EarlyLate") {
                return object->GetComponent<Engine::TextRenderer>();
            }
        }
        // The cast is needed because the lambda's return type is deduced: every return must have
        // the same type, and a bare nullptr has its own.
        return static_cast<Engine::TextRenderer*>(nullptr);
    }();
    ASSERT_NE(early, nullptr);
    // Read after the Miss, so this also shows that a note without a press leaves the text of the
    // last early or late press in place.
    EXPECT_EQ(early->Text(), "Late");
}

// The tutorial chart's instruction, in English and in French, stands above the line while the
// first notes come.
TEST_F(HitFeedbackRender, TheTutorialTellsWhichKeyToPress) {
    const struct Case {
        Translation::LanguageType Language;
        const char* Text;
        const char* Png;
    } cases[] = {
        {Translation::LanguageType::English, "Press any key when a note reaches the line", "tutorial-instruction-en.png"},
        {Translation::LanguageType::French, "Appuyez sur une touche quand une note atteint la ligne",
         "tutorial-instruction-fr.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Png);
        // The language is set before the chart and its session are made, so the instruction is
        // already in that language when its text is built.
        Translation::LanguageManager::Instance().Initialize(c.Language);
        // No keys are scripted in this test, so the play has to hit its notes by itself.
        PlayTest::ModifierScope autoplay(std::vector{Modifiers::Modifier::AutoPlay});
        auto chart = PlayTest::ContentChart("first_light", "Drizzle");
        // The checks below use the first storyboard object by index, so a chart without one has to
        // stop the test here.
        ASSERT_GE(chart.StoryBoardObjects.size(), 2u);
        {
            // The inner block ends the session, the view and the HUD before the language is reset
            // and before the next pass builds its own.
            Play::PlaySession session(chart, {});
            Play::PlayView view(session.Core().Field(), &chart);
            Play::HudView hud(session, "First Light  Drizzle 1", WorldWidth, WorldHeight);
            session.RunUntil([&] {
                view.Sync();
                hud.Sync();
                Engine::Application::Step();
                return Audio::AudioTimeUpdater::Time() >= 2.5f;
            });
            const auto& first = *session.Core().Field().StoryBoards[0];
            ASSERT_NE(first.Text, nullptr);
            EXPECT_EQ(first.Text->Text(), c.Text);
            const auto image = Render(1);
            SavePng(image, c.Png);
            // White text above the line, across the middle of the screen.
            const auto at = FromTop(view.StoryBoardObject(0)->GetTransform()->Position());
            const auto line = FromTop(view.LineWorldPosition(0));
            // Rows count from the top, so higher on the screen means a smaller y.
            EXPECT_LT(at.y, line.y) << "the text stands above the line";
            // Counts in the middle half of the width, columns 240 to 720, and 20 rows to each side
            // of the text's centre. The rows are clamped so that the box stays within the picture.
            const int lit = TestSupport::CountPixels(image, Width / 4, std::max(0, at.y - 20), Width * 3 / 4,
                                                     std::min(Height, at.y + 20), [](Engine::Color32 p) {
                                                         // All three channels must be high, so only
                                                         // near-white letters count; the camera's background
                                                         // is far darker than 200 in each of them.
                                                         return p.r > 200 && p.g > 200 && p.b > 200;
                                                     });
            EXPECT_GT(lit, 200) << "the instruction's letters at y " << at.y;
        }
        Translation::LanguageManager::Instance().ResetForTesting();
    }
}

} // namespace
