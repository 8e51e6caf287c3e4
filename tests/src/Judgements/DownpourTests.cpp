// The field under Downpour: every note a drag, holds filled with a drag every half beat that takes the note's animations along.
#include "tests/src/Judgements/ChartSupport.h"

#include <gtest/gtest.h>

#include <vector>

using Corvik::Beatmaps::AnimationDataType;
using Corvik::Beatmaps::AnimationKey;
using GamePlay::HitType;

TEST(Downpour, NotesBecomeDragsAndHoldsGetADragEveryHalfBeat) {
    PlayTest::ModifierScope downpour(std::vector{Modifiers::Modifier::Downpour});
    // 120 BPM (beat 0.5 s, step 0.25 s): a hold 0..2 s, a tap at 3 s, a hold 4..4.3 s.
    auto chart = PlayTest::ChartBuilder().Hold(0.0f, 2.0f).Tap(3.0f).Hold(4.0f, 4.3f).Build();
    Corvik::Beatmaps::BeatmapModel::AnimationData event;
    event.FromTime = 0;
    event.ToTime = 1;
    event.FV = "0.5";
    event.TV = "0.5";
    event.I1 = 0;
    event.Data = AnimationDataType::Note;
    event.Key = AnimationKey::Transparency;
    chart.AnimationList.push_back(event);
    const std::size_t events = chart.AnimationList.size();
    PlayTest::JudgeBench bench(chart);
    const auto& notes = bench.Field().Notes;
    // The first hold: 8 extra drags at 0.25, 0.5, ..., 2.0 s (the last on its end); the tap none;
    // the short hold one at 4.25 s (4.25 + 0.1875 is not below 4.3).
    std::vector<float> extra;
    for (std::size_t i = 3; i < notes.size(); ++i) {
        extra.push_back(notes[i]->From);
    }
    EXPECT_EQ(extra, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 4.25f}));
    for (const auto& note : notes) {
        EXPECT_EQ(note->Type, HitType::Drag) << note->Index;
        EXPECT_FALSE(note->IsAlwaysPerfect);
    }
    EXPECT_FLOAT_EQ(notes[0]->From, 0.0f);
    EXPECT_FLOAT_EQ(notes[1]->From, 3.0f);
    // The first hold's animation went to its eight drags; the chart itself is left as it was.
    for (std::size_t i = 3; i < 11; ++i) {
        ASSERT_NE(notes[i]->BindCalculator, nullptr) << i;
        EXPECT_TRUE(notes[i]->BindCalculator->IsEventDefined(AnimationKey::Transparency)) << i;
    }
    EXPECT_EQ(notes[11]->BindCalculator, nullptr);
    EXPECT_EQ(bench.Chart().AnimationList.size(), events);
}
