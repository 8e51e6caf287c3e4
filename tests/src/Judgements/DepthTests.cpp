// Depths of the field's notes and storyboard objects: later ones further back, turned over under Mirror.
#include "tests/src/Judgements/ChartSupport.h"

#include "src/GamePlay/StoryBoard.h"

#include <gtest/gtest.h>

#include <vector>

TEST(FieldDepth, NotesAndStoryBoardsStepBackByIndexAndTurnOverUnderMirror) {
    struct Case {
        const char* name;
        std::vector<Modifiers::Modifier> modifiers;
        float sign;
    };
    const std::vector<Case> cases = {{"plain", {}, 1.0f}, {"mirror", {Modifiers::Modifier::Mirror}, -1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayTest::ModifierScope scope(c.modifiers);
        auto chart = PlayTest::ChartBuilder().Tap(1.0f).Tap(1.5f).Hold(2.0f, 3.0f).Build();
        using Type = Corvik::Beatmaps::StoryBoardType;
        chart.StoryBoardObjects = {{Type::Picture, "moon"}, {Type::Text, "hello"}, {Type::Picture, "glass"}};
        Judgements::PlayField field(chart, GamePlay::JudgeInputDeviceType::Keyboard, false);
        ASSERT_EQ(field.Notes.size(), 3u);
        ASSERT_EQ(field.StoryBoards.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(field.Notes[i]->z, c.sign * -0.002f * static_cast<float>(i)) << "note " << i;
            EXPECT_FLOAT_EQ(field.StoryBoards[i]->z, c.sign * -0.001f * static_cast<float>(i)) << "storyboard " << i;
        }
    }
}
