// The HUD counters' step rules and texts.
#include "src/Play/HudCounters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Play::AccuracyCounter;
using Play::ComboCounter;
using Play::PauseButton;
using Play::ScoreCounter;

TEST(AccuracyCounter, StepsFollowTheDifferenceBands) {
    struct Case {
        std::int32_t d;
        std::int32_t step;
    };
    // The pairs sit on both sides of the band edges 5, 10, 50, 500 and 1000. They fit a whole step
    // up to 5, then 1/2, 2/3, 5/6, 4/5 and 3/4 of the difference, with the integer division done
    // before the multiplication: 50 / 3 * 2 = 32, where 50 * 2 / 3 would give 33. Division
    // truncates towards zero, so -7 gives -3.
    const std::vector<Case> cases = {{3, 3},     {-5, -5},   {6, 3},      {10, 5},     {-7, -3},   {11, 6},
                                     {40, 26},   {50, 32},   {51, 40},    {-500, -415}, {501, 400}, {1000, 800},
                                     {1001, 750}, {-9999, -7497}, {0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(AccuracyCounter::GetStep(c.d), c.step) << c.d;
    }
}

TEST(AccuracyCounter, RollsTowardsTheResultWithoutOvershootAndWritesItsText) {
    AccuracyCounter counter;
    counter.Start();
    EXPECT_EQ(counter.Text(), "100.00%");
    // A drop of 40 hundredths takes four frames: 26, 8, 3, 3.
    std::vector<std::int32_t> shown;
    // The distances left are 40, 14, 6 and 3. The last falls in the whole-step band and so lands
    // exactly on 9960; the two extra frames show that a difference of 0 moves nothing.
    for (int i = 0; i < 6; ++i) {
        counter.Update(0.996f);
        shown.push_back(counter.CurrentDisplay());
    }
    EXPECT_EQ(shown, (std::vector<std::int32_t>{9974, 9966, 9963, 9960, 9960, 9960}));
    EXPECT_EQ(counter.Text(), "99.60%");
    // A jump of 3 is shown at once.
    counter.Update(0.9963f);
    EXPECT_EQ(counter.CurrentDisplay(), 9963);

    struct Case {
        float accuracy;
        const char* text;
    };
    for (const Case& c : {Case{0.9876f, "98.76%"}, Case{0.0551f, "05.51%"}, Case{0.0f, "00.00%"}}) {
        AccuracyCounter jump;
        jump.Start();
        // Fifty frames are ample even for the full way from 10000 to 0, which by the same
        // fractions takes seven: 7500, 1875, 500, 100, 16, 4, 5.
        for (int i = 0; i < 50; ++i) {
            jump.Update(c.accuracy);
        }
        EXPECT_EQ(jump.Text(), c.text);
    }
    AccuracyCounter comma;
    comma.DecimalSeparator = ',';
    comma.Start();
    EXPECT_EQ(comma.Text(), "100,00%");
    // The handler replaces the whole text, separator and percent sign included, and gets the shown
    // value in hundredths of a percent: 10000 for 100%. It takes effect without another Update.
    comma.RegisterTextHandler([](std::int32_t v) { return "acc " + std::to_string(v); });
    EXPECT_EQ(comma.Text(), "acc 10000");
}

TEST(ComboCounter, FollowsRisesAndRollsDownAfterABreak) {
    ComboCounter counter;
    counter.Start();
    const float dt = 1.0f / 60.0f;
    for (int c = 1; c <= 50; ++c) {
        counter.Update(dt, c);
        EXPECT_EQ(counter.CurrentDisplay(), c);
    }
    EXPECT_EQ(counter.Text(), "50");
    std::vector<std::int64_t> shown;
    for (int i = 0; i < 5; ++i) {
        counter.Update(dt, 0);
        shown.push_back(counter.CurrentDisplay());
    }
    // The steps 5, 5, 4, 4, 4 fit a tenth of the distance rounded up: 32 left gives 4. With a
    // tenth rounded down, the roll would stick at 9 and not reach the 0 expected below.
    EXPECT_EQ(shown, (std::vector<std::int64_t>{45, 40, 36, 32, 28}));
    for (int i = 0; i < 100; ++i) {
        counter.Update(dt, 0);
    }
    EXPECT_EQ(counter.CurrentDisplay(), 0);
    EXPECT_EQ(counter.Text(), "0");
    // The next hit shows the new combo at once.
    counter.Update(dt, 1);
    EXPECT_EQ(counter.Text(), "1");
}

TEST(ComboCounter, FramesShorterThanATickRollDownOnlyOnTicks) {
    ComboCounter counter;
    counter.Start();
    // A rise is not bound to the tick: this frame is shorter than 1/60 s and still shows 20 at
    // once, as the 18 below implies.
    counter.Update(0.01f, 20);
    // 120 Hz frames: the roll-down needs 1/60 s of accumulated time.
    std::vector<std::int64_t> shown;
    for (int i = 0; i < 4; ++i) {
        counter.Update(1.0f / 120.0f, 0);
        shown.push_back(counter.CurrentDisplay());
    }
    // The first short frame already ticks, which fits the rise frame's time being counted: 0.01 +
    // 0.0083 s is more than 0.0167 s. After that, every second frame steps.
    EXPECT_EQ(shown, (std::vector<std::int64_t>{18, 18, 16, 16}));
}

TEST(ScoreCounter, RollsUpInStepsAndShowsTheLastSevenDigits) {
    ScoreCounter counter;
    counter.Start(100);
    EXPECT_EQ(counter.NoteValue(), 10100);
    EXPECT_EQ(counter.Text(), "0000000");
    // One note's score in 1/60-s frames: floor(0.5 x 1 x 10100 / 2) = 2525 per frame.
    std::vector<std::int64_t> shown;
    for (int i = 0; i < 5; ++i) {
        counter.Update(1.0f / 60.0f, 10100);
        shown.push_back(counter.CurrentDisplay());
    }
    EXPECT_EQ(shown, (std::vector<std::int64_t>{2525, 5050, 7575, 10100, 10100}));
    // A lower target is shown at once; a large one is capped at the target.
    counter.Update(1.0f / 60.0f, 1234);
    EXPECT_EQ(counter.Text(), "0001234");
    counter.Update(10.0f, 12'345'678);
    EXPECT_EQ(counter.CurrentDisplay(), 12'345'678);
    // Only the text loses the leading digit; the shown value keeps all eight.
    EXPECT_EQ(counter.Text(), "2345678");

    // Started with 0, the counter has no step to roll by, so a target of 500 leaves it at 0 even
    // over ten one-second frames.
    ScoreCounter empty;
    empty.Start(0);
    for (int i = 0; i < 10; ++i) {
        empty.Update(1.0f, 500);
    }
    EXPECT_EQ(empty.CurrentDisplay(), 0);
}

// A route's counter: the text and colour follow the shown value as it rolls, and both go back to
// the HUD's own when the handlers are cleared.
TEST(ScoreCounter, ColourHandlerFollowsTheShownValueUntilCleared) {
    ScoreCounter counter;
    counter.Start(100);
    EXPECT_FALSE(counter.TextColour().has_value());
    counter.RegisterTextHandler([](std::int64_t v) { return std::to_string(v - 5000); });
    counter.RegisterColourHandler(
        [](std::int64_t v) { return v - 5000 < 0 ? Engine::Color::Red() : Engine::Color::White(); });
    EXPECT_EQ(counter.Text(), "-5000");
    EXPECT_EQ(counter.TextColour(), Engine::Color::Red());
    // Two frames are needed to cross the handler's 5000: after one, 2525 would still give a
    // negative text and red; after two, 5050 gives 50 and white.
    counter.Update(1.0f / 60.0f, 10100);
    counter.Update(1.0f / 60.0f, 10100);
    EXPECT_EQ(counter.Text(), "50");
    EXPECT_EQ(counter.TextColour(), Engine::Color::White());
    counter.ClearTextHandler();
    EXPECT_FALSE(counter.TextColour().has_value());
    counter.Update(1.0f / 60.0f, 10100);
    // The third frame adds its 2525 to 5050 as usual, so the handlers change only how the value is
    // presented, not how it rolls.
    EXPECT_EQ(counter.Text(), "0007575");
}

TEST(PauseButton, TheSecondTapPausesUnlessTheSelectionMoved) {
    PauseButton button;
    EXPECT_FALSE(button.ClickPause());
    EXPECT_TRUE(button.ClickPause());
    PauseButton moved;
    EXPECT_FALSE(moved.ClickPause());
    // False drops the pending first tap, so the next click counts as a first one again. True
    // leaves it pending, and the click after it pauses.
    moved.Update(false);
    EXPECT_FALSE(moved.ClickPause());
    moved.Update(true);
    EXPECT_TRUE(moved.ClickPause());
}
