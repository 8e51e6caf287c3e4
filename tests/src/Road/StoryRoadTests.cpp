// The story road: a returning player opens the story browser from the main menu, plays the first
// episode in the story scene by keys and clicks — typed lines under the rain, a depth-of-field blur,
// the choice panel and an answer, the history overlay by H, the dusk hue — and is back in the story
// browser when the episode ends. The music, the ambience and the sound reach the audio service (the
// story scene logs each track's player state once its fade-in has played). The built orvane runs in
// its window on a private X server, driven only by X clicks and keys; screenshots go to
// <test output>/road-shots/Story/.
//
// The screen is 1280×720 and the game's window fills it: the interfaces' 1920×1080 layouts are
// drawn at two thirds.
#include "tests/support/PlayerRoad.h"
#include "tests/support/RoadScreens.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

namespace {

using namespace TestSupport::RoadScreens;

using namespace std::chrono_literals;
using TestSupport::Area;
using TestSupport::PlayerRoad;
using TestSupport::Rgb;
using TestSupport::Shot;
using Clock = std::chrono::steady_clock;

// The main menu's story button: 320×80 at 15 % of the height from the bottom.
constexpr int StoryButtonX = 640, StoryButtonY = 612;
// The story browser's first episode row: 760×88 at (60, 140) from the top left.
constexpr int FirstEpisodeX = 290, FirstEpisodeY = 122;
// Its tips chat button and the chat's close button, at the top right.
constexpr int MurmuroX = 993, MurmuroY = 46, CloseX = 1166, CloseY = 46;
// The first answer of the choice panel: 900×90 centred 160 above the middle.
constexpr int FirstAnswerX = 640, FirstAnswerY = 253;
constexpr Area FirstAnswer{340, 226, 600, 54};
// The dialogue box: 80 in from each side, 20 up from the bottom, 300 high.
constexpr Area DialogText{93, 500, 1093, 120};
// The picture above the dialogue box, where the stage shows.
constexpr Area Stage{0, 60, 1280, 420};
// The station's left pillar and lamp, left of the standing characters.
constexpr Area LeftOfTheCharacters{0, 100, 230, 330};
// The history overlay's list in the middle of the screen.
constexpr Area HistoryList{140, 73, 1000, 573};

std::filesystem::path TutorialDoneHome() {
    return std::filesystem::path(ORVANE_PLAYER_ROAD_OUTPUT_DIR) / "saves" / "tutorial-done";
}

// Light text on the dark dialogue box.
bool LineShown(const Shot& s) { return s.ShareBrighterThan(DialogText, 200) > 0.004; }
// How much neighbouring pixels differ: a blurred picture has softer edges.
double Sharpness(const Shot& s, Area a) {
    double sum = 0;
    int count = 0;
    for (int y = a.Y; y < a.Y + a.H; y += 2)
        for (int x = a.X; x + 1 < a.X + a.W; x += 2) {
            sum += s.At(x, y).Distance(s.At(x + 1, y));
            ++count;
        }
    return sum / count;
}

class StoryRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        road = std::make_unique<PlayerRoad>("Story");
        if (!road->Ready())
            GTEST_SKIP() << road->SkipReason();
    }
    void TearDown() override {
        if (road && HasFailure())
            road->ReportFailure();
        road.reset();
    }

    // Presses Return a line at a time until the log shows the text (a line needs to be fully
    // typed and shown a quarter second before a press reads it).
    bool AdvanceUntil(const std::string& text, std::chrono::seconds timeout) {
        for (const auto deadline = Clock::now() + timeout; Clock::now() < deadline;) {
            if (road->Game().WaitForLog(text, 700ms))
                return true;
            road->Key(XK_Return);
        }
        return false;
    }

    std::unique_ptr<PlayerRoad> road;
};

TEST_F(StoryRoadTest, AnEpisodeFromTheMenuThroughAChoiceAndTheHistory) {
    ASSERT_TRUE(UseSave(*road, TutorialDoneHome()))
        << "no save of a player past the tutorial (the PlayerRoad.NewPlayer road leaves it)";

    ASSERT_NO_FATAL_FAILURE(StartToMainMenu(*road));
    std::this_thread::sleep_for(1500ms);
    road->Screenshot("menu");

    // The story browser, then the first episode.
    road->Click(StoryButtonX, StoryButtonY);
    ASSERT_TRUE(road->Game().WaitForLog("Scene Story loaded", 15s)) << "the menu's story button led nowhere";
    std::this_thread::sleep_for(1000ms);
    road->Screenshot("story-browser");
    // The tips chat and back.
    road->Click(MurmuroX, MurmuroY);
    std::this_thread::sleep_for(800ms);
    road->Screenshot("tips-chat");
    road->Click(CloseX, CloseY);
    std::this_thread::sleep_for(500ms);
    road->Click(FirstEpisodeX, FirstEpisodeY);
    ASSERT_TRUE(road->Game().WaitForLog("Scene AVG loaded", 15s)) << "the first episode did not open";

    // The tracks fade in and the first line types out under the rain, darkened at the edges.
    EXPECT_TRUE(road->Game().WaitForLog("[AVG] bgm rain_theme: playing true", 10s)) << "the music did not start";
    EXPECT_TRUE(road->Game().WaitForLog("[AVG] bgs rain_loop: playing true", 5s)) << "the ambience did not start";
    Shot first;
    ASSERT_TRUE(road->WaitForScreen("first-line-in-the-rain", LineShown, 10s, &first)) << "no dialogue line";
    const Rgb corner = first.Mean({0, 60, 120, 80}), middle = first.Mean({580, 200, 120, 80});
    EXPECT_LT(corner.Brightness() + 8, middle.Brightness()) << "the vignette does not darken the corner";
    const double sharp = Sharpness(first, LeftOfTheCharacters);

    // The door's knock holds the story for its length; then the focus pulls in.
    ASSERT_TRUE(AdvanceUntil("[AVG] sound door:", 40s)) << "the lines did not reach the door's sound";
    std::this_thread::sleep_for(1800ms);
    Shot blurred;
    road->WaitForScreen("depth-of-field", LineShown, 5s, &blurred);
    EXPECT_LT(Sharpness(blurred, LeftOfTheCharacters), sharp * 0.7) << "depth of field did not soften the stage";

    // The question: its panel, then the first answer by a click.
    ASSERT_TRUE(AdvanceUntil("[AVG] the question offers 2 answers", 30s)) << "no question";
    std::this_thread::sleep_for(500ms);
    const Shot panel = road->Screenshot("choice-panel");
    EXPECT_GT(panel.ShareBrighterThan(FirstAnswer, 200), 0.01) << "the first answer shows no caption";
    road->Click(FirstAnswerX, FirstAnswerY);
    ASSERT_TRUE(road->Game().WaitForLog("[AVG] answered 'train'", 5s)) << "the click chose nothing";

    // The answer's line, then the history over it, then back.
    Shot answerLine;
    ASSERT_TRUE(road->WaitForScreen("answer-line", LineShown, 10s, &answerLine));
    std::this_thread::sleep_for(600ms);
    road->Key(XK_h);
    std::this_thread::sleep_for(600ms);
    const Shot history = road->Screenshot("history");
    EXPECT_LT(history.Mean(Stage).Brightness(), answerLine.Mean(Stage).Brightness())
        << "the history overlay does not dim the stage";
    EXPECT_GT(history.ShareBrighterThan(HistoryList, 200), 0.01) << "the history shows no lines";
    road->Key(XK_h);
    std::this_thread::sleep_for(600ms);

    // The dusk hue after the answer: the stage turns warmer.
    road->Key(XK_Return);
    std::this_thread::sleep_for(2500ms);
    const Shot dusk = road->Screenshot("dusk");
    const Rgb before = first.Mean(Stage), after = dusk.Mean(Stage);
    EXPECT_GT(static_cast<int>(after.R) - after.B, static_cast<int>(before.R) - before.B)
        << "the dusk hue did not warm the stage";

    // To the end of the episode and back to the browser.
    ASSERT_TRUE(AdvanceUntil("Scene Story loaded", 40s)) << "the episode did not end in the story browser";
    EXPECT_TRUE(road->Game().LogHas("[AVG] bgm stops")) << "the music was not stopped";
    std::this_thread::sleep_for(800ms);
    road->Screenshot("back-in-the-browser");
}

} // namespace
