// Scroll distance along a line's speed curve at a table of times, after rewinds, and between two note ends.
#include "src/ChartAnimation/ChartAnimationCalculator.h"
#include "src/Corvik/Beatmaps/BeatmapModelExtension.h"
#include "src/GamePlay/DistanceCalculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

using GamePlay::DistanceCalculator;
using Corvik::Beatmaps::AnimationKey;
using Corvik::Beatmaps::BeatmapModel;

namespace {

// A line calculator holding Speed events (from, to, fromValue, toValue).
class SpeedCurve {
public:
    SpeedCurve() : calc_(ChartAnimation::PositionCalculationType::WorldCamera) { chart_.BPMList.push_back({0, 120, 4}); }
    SpeedCurve& Event(float from, float to, float fromValue, float toValue) {
        auto& e = events_.emplace_back();
        e.Key = AnimationKey::Speed;
        e.FromTime = from;
        e.ToTime = to;
        e.FV = std::to_string(fromValue);
        e.TV = std::to_string(toValue);
        Corvik::Beatmaps::BeatmapModelExtension::SetRealTime(e, chart_);
        calc_.RegisterAnimation(e);
        return *this;
    }
    std::vector<DistanceCalculator::SpeedTiming> Timings() {
        calc_.SetupAnimations();
        return DistanceCalculator::GetSpeedTimings(&calc_);
    }

private:
    BeatmapModel chart_;
    std::deque<BeatmapModel::AnimationData> events_;
    ChartAnimation::ChartAnimationCalculator calc_;
};

DistanceCalculator Prepared(const std::vector<DistanceCalculator::SpeedTiming>& timings, float noteTime) {
    DistanceCalculator dc;
    dc.Initialize(timings, noteTime);
    return dc;
}

} // namespace

TEST(ScrollDistance, WithoutSpeedEventsOneUnitPerSecond) {
    const auto timings = DistanceCalculator::GetSpeedTimings(nullptr);
    ASSERT_EQ(timings.size(), 1u);
    auto dc = Prepared(timings, 4.0f);
    for (const float t : {-40.0f, -30.0f, 0.0f, 3.5f, 4.0f, 6.0f}) {
        EXPECT_FLOAT_EQ(DistanceCalculator::CalculateY(dc, t), 4.0f - t) << t;
    }
}

TEST(ScrollDistance, StepsAndRampsAtATableOfTimes) {
    // Speed 5 until a step to 2 at t = 2 (its from value only sets the speed before the first
    // event), then a ramp from 2 to 4 over [6, 8].
    const auto timings = SpeedCurve().Event(2, 2, 5, 2).Event(6, 8, 2, 4).Timings();
    ASSERT_EQ(timings.size(), 4u);
    EXPECT_EQ(timings[0].Speed, 5.0f);
    EXPECT_TRUE(timings[2].Transform);
    auto dc = Prepared(timings, 10.0f);
    // distance to 10: (2 - t) x 5 before 2, 4 x 2 over [2, 6], 6 over the ramp, 4 x 2 after.
    const std::vector<std::pair<float, float>> rows = {
        {0, 10 + 8 + 6 + 8}, {2, 8 + 6 + 8}, {4, 4 + 6 + 8}, {6, 6 + 8}, {7, 3.5f + 8}, {8, 8}, {10, 0}, {11, -4},
        // back in time
        {7, 3.5f + 8}, {1, 5 + 8 + 6 + 8}, {-31, 33 * 5 + 8 + 6 + 8},
    };
    for (const auto& [t, y] : rows) {
        EXPECT_NEAR(DistanceCalculator::CalculateY(dc, t), y, 1e-4) << t;
        EXPECT_NEAR(dc.LastCalculatedY, y, 1e-4) << t;
    }
}

TEST(ScrollDistance, NoteInsideARampIsZeroAtItsTime) {
    const auto timings = SpeedCurve().Event(0, 2, 1, 3).Timings();
    auto dc = Prepared(timings, 1.0f);
    const std::vector<std::pair<float, float>> rows = {{0, 1.5f}, {0.5f, 0.875f}, {1, 0}, {1.5f, -1}};
    for (const auto& [t, y] : rows) {
        EXPECT_NEAR(DistanceCalculator::CalculateY(dc, t), y, 1e-6) << t;
    }
}

TEST(ScrollDistance, RewindEqualsAFreshCalculation) {
    const auto timings = SpeedCurve().Event(1, 1, 3, 1).Event(2, 4, 1, 6).Event(5, 5, 6, 0.5f).Event(7, 9, 0.5f, 2).Timings();
    auto walked = Prepared(timings, 12.0f);
    for (float t = -1; t <= 13; t += 0.25f) {
        DistanceCalculator::CalculateY(walked, t);
    }
    for (const float t : {8.0f, 4.5f, 0.5f, 10.0f, 3.0f}) {
        auto fresh = Prepared(timings, 12.0f);
        EXPECT_NEAR(DistanceCalculator::CalculateY(walked, t), DistanceCalculator::CalculateY(fresh, t), 1e-4) << t;
    }
}

TEST(ScrollDistance, TwoNoteEndsDifferByTheDistanceBetweenThem) {
    const auto timings = SpeedCurve().Event(1, 3, 1, 5).Timings();
    auto head = Prepared(timings, 2.0f);
    auto tail = Prepared(timings, 6.0f);
    const float gap = DistanceCalculator::CalculateY(tail, 2.0f);
    // Until the earlier note's time both follow the same curve.
    for (const float t : {-5.0f, 0.0f, 1.5f, 2.0f}) {
        EXPECT_NEAR(DistanceCalculator::CalculateY(tail, t) - DistanceCalculator::CalculateY(head, t), gap, 1e-4) << t;
    }
}

TEST(ScrollDistance, LongCurveAtTimesInAnyOrderMatchesItsIntegral) {
    // 600 steps, one every 0.1 s, speed 1 + k % 7 from step k on; the note at 60 s.
    SpeedCurve curve;
    for (int k = 1; k <= 600; ++k) {
        curve.Event(0.1f * static_cast<float>(k), 0.1f * static_cast<float>(k), 1.0f + static_cast<float>((k - 1) % 7),
                    1.0f + static_cast<float>(k % 7));
    }
    const auto timings = curve.Timings();
    auto dc = Prepared(timings, 60.0f);
    const auto speedAt = [](double t) { return t < 0.1 ? 1.0 : 1.0 + static_cast<int>(std::floor(t / 0.1 + 1e-6)) % 7; };
    const auto expected = [&](double t) {
        double y = 0; // the distance from t to 60 in steps of 1 ms (exact: speeds change on 0.1 s)
        for (double a = t; a < 60.0 - 1e-9; a += 0.001) y += speedAt(a + 0.0005) * std::min(0.001, 60.0 - a);
        return y;
    };
    for (const float t : {0.05f, 12.34f, 30.01f, 59.95f, 7.77f, 45.5f, 0.0f, 58.03f, 20.0f}) {
        EXPECT_NEAR(DistanceCalculator::CalculateY(dc, t), expected(t), 0.02) << t;
    }
}
