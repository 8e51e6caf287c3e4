// Storyboard objects over a whole play: shown only with an animated transparency, culled off screen (texts never), gone with a failed or finished field.
#include "src/Play/PlaySession.h"

#include "src/Charts/GameSettings.h"
#include "engine/render/Mesh.h"
#include "src/GamePlay/StoryBoard.h"
#include "tests/src/Judgements/ChartSupport.h"

#include <gtest/gtest.h>

using Corvik::Beatmaps::AnimationDataType;
using Corvik::Beatmaps::AnimationKey;
using Corvik::Beatmaps::BeatmapModel;
using GamePlay::StoryBoard;
using Judgements::ResultStatus;
using Play::PlaySession;

namespace {

void Animate(BeatmapModel& chart, std::int32_t target, AnimationKey key, float from, float to, float fromValue,
             float toValue) {
    BeatmapModel::AnimationData event;
    event.FromBeat.reset();
    event.ToBeat.reset();
    event.FromTime = from;
    event.ToTime = to;
    event.FV = std::to_string(fromValue);
    event.TV = std::to_string(toValue);
    event.I1 = target;
    event.Data = AnimationDataType::Storyboard;
    event.Key = key;
    chart.AnimationList.push_back(event);
}

// Taps at 2, 2.5, 3, 3.5 s; a picture sliding in from the left (shown), a picture never given a
// transparency, a text far off screen, a picture whose corners move.
BeatmapModel StoryChart() {
    BeatmapModel chart = PlayTest::ChartBuilder().Taps(4, 2.0f, 0.5f).Build();
    using Type = Corvik::Beatmaps::StoryBoardType;
    chart.StoryBoardObjects = {{Type::Picture, "moon"}, {Type::Picture, "glass"}, {Type::Text, "hello"},
                               {Type::Picture, "moon"}};
    Animate(chart, 0, AnimationKey::Transparency, 0, 60, 1, 1);
    Animate(chart, 0, AnimationKey::PositionX, 0, 3, -2000, 0);
    Animate(chart, 1, AnimationKey::PositionX, 0, 3, 0, 0);
    Animate(chart, 2, AnimationKey::Transparency, 0, 60, 0.8f, 0.8f);
    Animate(chart, 2, AnimationKey::PositionX, 0, 60, -10000, -10000);
    Animate(chart, 3, AnimationKey::Transparency, 0, 60, 1, 1);
    Animate(chart, 3, AnimationKey::SBLBX, 0, 60, -1, -2);
    return chart;
}

struct PlayAreaScope {
    PlayAreaScope() { Charts::GameSettings::SetPlayArea(10.0f * 16 / 9, 10.0f, 1920, 1080, 0); }
    ~PlayAreaScope() { Charts::GameSettings::SetPlayArea(1920, 1080, 1920, 1080, 0); }
};

} // namespace

TEST(StoryBoards, ShowOnlyWhenAnimatedVisibleAndOnScreen) {
    PlayTest::ModifierScope autoplay(std::vector{Modifiers::Modifier::AutoPlay});
    PlayAreaScope area;
    auto chart = StoryChart();
    PlaySession session(chart, {});
    auto& boards = session.Core().Field().StoryBoards;
    ASSERT_EQ(boards.size(), 4u);
    EXPECT_EQ(StoryBoard::StoryBoards().size(), 4u);
    EXPECT_EQ(boards[3]->Type, StoryBoard::StoryBoardType::Mesh);
    EXPECT_EQ(boards[2]->Type, StoryBoard::StoryBoardType::Text);
    boards[0]->Size = {1, 1};
    boards[1]->Size = {1, 1};
    Engine::Mesh mesh;
    const Engine::Vector3 corners[] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    mesh.SetVertices(corners);
    boards[3]->MeshParts = {nullptr, &mesh, 1, 1};
    struct Moment {
        float songTime;
        bool moon, glass, text;
    };
    // The moon's x: -2000 design units at 0 s to 0 at 3 s (world units: x 17.78 / 1920); the
    // screen's culling edge lies at -9.78 world units (a size more for the picture).
    const std::vector<Moment> moments = {{0.5f, false, false, true}, {2.5f, true, false, true}};
    for (const auto& m : moments) {
        SCOPED_TRACE(m.songTime);
        session.RunUntil([&] { return Audio::AudioTimeUpdater::Time() >= m.songTime; });
        EXPECT_EQ(boards[0]->visibleCache, m.moon);
        EXPECT_EQ(boards[1]->visibleCache, m.glass);
        EXPECT_EQ(boards[2]->visibleCache, m.text);
    }
    // The mesh's left-bottom corner follows its animation (-1 to -2 over 60 s).
    EXPECT_TRUE(boards[3]->visibleCache);
    ASSERT_EQ(mesh.Vertices().size(), 4u);
    EXPECT_NEAR(mesh.Vertices()[0].x, -1.0f - Audio::AudioTimeUpdater::Time() / 60.0f, 0.01f);
    EXPECT_NEAR(boards[0]->x, (-2000.0f + 2000.0f * 2.5f / 3.0f) * Charts::GameSettings::HorizontalFactor, 0.2f);
    // The chart finishes: the objects fade out over the next second of song time.
    ASSERT_TRUE(session.RunUntil([&] { return session.ChartFinished(); }));
    const float finished = Audio::AudioTimeUpdater::Time();
    session.RunUntil([&] { return Audio::AudioTimeUpdater::Time() >= finished + 0.5f; });
    EXPECT_TRUE(boards[0]->visibleCache);
    EXPECT_NEAR(boards[0]->alpha, 0.5f, 0.05f);
}

TEST(StoryBoards, AFailedFieldHidesThemOnceTheFailAnimationIsOver) {
    PlayTest::ModifierScope none({});
    PlayAreaScope area;
    auto chart = StoryChart();
    // A summary longer than the fail animation: the field is torn down one second after the
    // result screen comes, and must still be there when the animation ends.
    PlaySession session(chart, {.SummaryAnimationSeconds = 5.0f});
    session.Core().Field().StoryBoards[0]->Size = {1, 1};
    Judgements::JudgeResult::LegacyHPDropRate = 60.0f;
    ASSERT_TRUE(session.RunUntil([&] { return session.Result().Status == ResultStatus::Failed; }));
    Judgements::JudgeResult::LegacyHPDropRate = 0;
    session.RunUntil([&] { return Audio::AudioTimeUpdater::Time() >= 3.0f; });
    EXPECT_TRUE(session.Core().Field().StoryBoards[2]->visibleCache);
    ASSERT_TRUE(session.RunUntil([&] { return session.DeadAniPro() >= 1.0f; }));
    session.Frame();
    for (const auto& sb : session.Core().Field().StoryBoards) {
        EXPECT_FALSE(sb->visibleCache);
    }
}

TEST(StoryBoards, ARebuiltFieldLeavesOnlyItsOwnObjectsInTheRegistry) {
    PlayTest::ModifierScope none({});
    auto chart = StoryChart();
    {
        PlaySession session(chart, {});
        session.NormalRetry();
        ASSERT_TRUE(session.RunUntil([&] { return !session.Retrying(); }));
        EXPECT_EQ(StoryBoard::StoryBoards().size(), 4u);
        EXPECT_EQ(StoryBoard::StoryBoards()[0], session.Core().Field().StoryBoards[0].get());
    }
    EXPECT_TRUE(StoryBoard::StoryBoards().empty());
}
