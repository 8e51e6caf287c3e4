// Lines and notes on a headless field: placement, visibility, fades, the Invisible and Dance modifiers, holds.
#include "tests/src/Judgements/ChartSupport.h"

#include "src/Charts/GameSettings.h"
#include "src/GamePlay/PlayFieldState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using PlayTest::ChartBuilder;
using PlayTest::JudgeBench;

// Builds a small chart for each test, steps the bench to chosen times with Frame and reads back
// the values the field computed, with no scene objects attached. At flow speed 9 a note covers 45
// units a second, so its x is 45 times the seconds left. The chart-finished flags are static state
// outside the bench, so the test that sets them has to clear them again.
TEST(PlayField, LineWithoutAnimationKeepsItsInitialValues) {
    JudgeBench bench(ChartBuilder().Tap(5.0f).Build());
    bench.Frame(0.0f);
    const auto& line = *bench.Field().Lines[0];
    EXPECT_EQ(line.VisibleArea, 70.0f / Charts::GameSettings::NoteScale);
    EXPECT_EQ(line.FlowSpeed, 9.0f);
    EXPECT_EQ(line.rotation, 90.0f);
    EXPECT_EQ(line.alpha, 1.0f);
}

TEST(PlayField, NotesScrollAndShowWithinTheVisibleArea) {
    JudgeBench bench(ChartBuilder().Tap(2.0f).Build());
    struct Row {
        float t;
        float x; // (2 - t) x 9 x 5
        bool drawn;
    };
    const std::vector<Row> rows = {{0.0f, 90.0f, false}, {0.5f, 67.5f, true}, {1.9f, 4.5f, true}, {2.0f, 0.0f, true}};
    for (const auto& row : rows) {
        bench.Frame(row.t);
        EXPECT_NEAR(bench.Note(0).x, row.x, 1e-4) << row.t;
        // LayerCache 0 stands for drawn. The first two rows bracket the edge of the visible area:
        // 2 s ahead is x = 90, outside, and 1.5 s ahead is 67.5, inside.
        EXPECT_EQ(bench.Note(0).LayerCache == 0, row.drawn) << row.t;
    }
    EXPECT_EQ(bench.Field().Lines[0]->ActiveNoteCount, 1);
}

TEST(PlayField, NotesPassingTheLineFadeAndFakesVanish) {
    JudgeBench bench(ChartBuilder().Tap(1.0f).Note(1.0f, 1.0f, 0, 0, true).Build());
    bench.Frame(1.0f + 0.155f / 2.0f);
    // Half of the 0.155 s fade has passed, so half the alpha is left; the fake with the same time
    // is already at 0.
    EXPECT_NEAR(bench.Note(0).alpha, 0.5f, 1e-3);
    EXPECT_EQ(bench.Note(1).alpha, 0.0f);
}

TEST(PlayField, InvisibleModifierFadesNotesBeforeTheLine) {
    PlayTest::ModifierScope invisible(std::vector{Modifiers::Modifier::Invisible});
    JudgeBench bench(ChartBuilder().Tap(1.0f).Build());
    // a = 9 / flowspeed / (scale / 0.3) = 0.3: visible beyond 0.111 s, gone within 0.06 s.
    const std::vector<std::pair<float, float>> rows = {{0.8f, 1.0f}, {1.0f - 0.0855f, 0.5f}, {0.95f, 0.0f}};
    // 0.0855 s is the midpoint of 0.111 and 0.06, hence alpha 0.5; 0.05 s before the line is
    // inside the inner limit, hence 0.
    for (const auto& [t, a] : rows) {
        bench.Frame(t);
        EXPECT_NEAR(bench.Note(0).alpha, a, 1e-3) << t;
    }
}

TEST(PlayField, DanceModifierSwaysByDistance) {
    PlayTest::ModifierScope dance(std::vector{Modifiers::Modifier::Dance});
    JudgeBench bench(ChartBuilder().Tap(1.0f).Build());
    bench.Frame(0.0f + 0.5f);
    const float x = bench.Note(0).x;
    // The sway shrinks with the distance and is 0 on the line. Here x = 22.5, so y = 22.5 / 70 x
    // 20 x sin(2.25), about 5.0.
    EXPECT_NEAR(bench.Note(0).y, (x / 70.0f) * 20.0f * std::sin(x / 10.0f + 0.0f), 1e-5);
}

TEST(PlayField, HoldBodyLengthAndItsStayAfterTheEnd) {
    JudgeBench bench(ChartBuilder().Hold(1.0f, 2.0f).Build());
    bench.Frame(0.5f);
    auto& hold = bench.Hold(0);
    // flowspeed 9: (yT - yF) = 1 s of distance -> 9 x 1 x 5 + 3.32
    EXPECT_NEAR(hold.w, 45.0f + 3.32f, 1e-3);
    // Half a second of the hold is left, so the body is 0.5 x 45 long plus the constant 3.32.
    bench.Frame(1.5f);
    EXPECT_NEAR(hold.x, 0.0f, 1e-6) << "a hold's head stays on the line from its time on";
    EXPECT_NEAR(hold.w, 22.5f + 3.32f, 1e-3);
    bench.Frame(2.1f);
    EXPECT_EQ(hold.w, hold.SpriteHeight);
    EXPECT_EQ(hold.LayerCache, 0) << "drawn until 0.155 s after its end";
    bench.Frame(2.2f);
    EXPECT_EQ(hold.LayerCache, 6);
}

TEST(PlayField, AfterTheChartEndsNotesFadeOverOneSecond) {
    JudgeBench bench(ChartBuilder().Tap(1.5f).Build());
    GamePlay::PlayFieldState::ChartFinished = true;
    GamePlay::PlayFieldState::ChartFinishedTime = 1.0f;
    bench.Frame(1.25f);
    // A quarter of the one-second fade is over although the note itself is still 0.25 s ahead.
    EXPECT_NEAR(bench.Note(0).alpha, 0.75f, 1e-5);
    // The flag is static and would fade the notes of later tests. The check above is an EXPECT, so
    // this line runs even when it fails.
    GamePlay::PlayFieldState::ChartFinished = false;
}

TEST(PlayField, HitObjectRecordOfAPlay) {
    JudgeBench bench(ChartBuilder().Tap(1.0f).Hold(1.5f, 2.0f).Note(1.7f, 1.7f, 0, 0, true).Tap(2.5f).Build());
    bench.Press(1, 1.01f);
    bench.Frame(1.01f);
    bench.Run(1.1f, 3.0f); // the hold and the last tap are missed
    const auto record = GamePlay::HitObject::ExportHitObjectsRecords();
    const auto i32 = [&](std::size_t at) {
        std::int32_t v;
        std::memcpy(&v, record.data() + at, 4);
        return v;
    };
    // The total is 83 bytes. ASSERT ends the test on a shorter record, before the fixed offsets
    // below read past its end.
    ASSERT_EQ(record.size(), 32u + 4 * 3 + 4 * 1 + 4 * 3 + 4 * 1 + 4 * 3 + 4 * 1 + 3);
    // The length 8 is given because the tag holds NUL bytes, at which a plain C string would end.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data()), 8), std::string("HITOBJ\0\0", 8));
    EXPECT_EQ(i32(8), 1);
    EXPECT_EQ(i32(16), 3);
    EXPECT_EQ(i32(20), 1);
    // note indices 0, 1, 3 as deltas; the hold's index 1
    EXPECT_EQ(i32(32), 0);
    EXPECT_EQ(i32(36), 1);
    // 3 - 1 = 2: the fake at index 2 is left out of the record.
    EXPECT_EQ(i32(40), 2);
    EXPECT_EQ(i32(44), 1);
    // judge serials: tap 0, hold head 1 (tail 2), last tap 3
    EXPECT_EQ(i32(48), 0);
    EXPECT_EQ(i32(52), 1);
    // Serials are deltas too: the last tap's 3 follows the hold head's 1. The hold's tail serial,
    // 2, is stored apart at offset 60.
    EXPECT_EQ(i32(56), 2);
    EXPECT_EQ(i32(60), 2);
    float bias;
    std::memcpy(&bias, record.data() + 64, 4);
    EXPECT_EQ(bias, bench.Note(0).JudgeBias);
    EXPECT_NEAR(bias, 0.01f, 1e-6);
    EXPECT_EQ(record[record.size() - 3], 35);
    EXPECT_EQ(record[record.size() - 1], 255);
}
