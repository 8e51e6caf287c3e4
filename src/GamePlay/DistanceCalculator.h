// GamePlay::DistanceCalculator: how far a note still has to travel along its line's speed curve.
#pragma once

#include <cstdint>
#include <vector>

namespace ChartAnimation {
class ChartAnimationCalculator;
}

namespace GamePlay {

// The remaining distance of one note end (head or hold tail) at a chart time, measured along
// the line's scroll-speed curve (steps and linear ramps from the chart's Speed events). A
// running sum over whole segments moves with the time, so a frame costs one update per speed
// point passed; nothing allocates after Initialize.
class DistanceCalculator {
public:
    // One point of a speed curve: from Time on the speed is Speed, constant or (Transform)
    // ramping linearly to the next point's speed.
    struct SpeedTiming {
        float Time = 0;
        float Speed = 0;
        bool Transform = false;
    };

    // The speed curve of a line from its calculator's Speed events; {-30, 1} alone without any.
    static std::vector<SpeedTiming> GetSpeedTimings(const ChartAnimation::ChartAnimationCalculator* animation);

    // Prepares the calculator for one note time: the curve cut at noteTime (a ramp it falls in
    // ends there at the interpolated speed).
    void Initialize(const std::vector<SpeedTiming>& timingList, float noteTime);
    // The remaining distance at chart time t (positive before, 0 at, negative after the note
    // time); also kept in LastCalculatedY. The search for t's segment starts at the one found
    // last, and from the first point when t lies before it (a binary search over points in
    // time order, a walk otherwise).
    static float CalculateY(DistanceCalculator& dc, float t);
    // The distance over all segments of the cut curve.
    static float GetTotalPastDistance(const DistanceCalculator& dc);

    float LastCalculatedY = 0;

private:
    float SegmentDistance(std::size_t i) const;

    std::vector<SpeedTiming> timings_;
    float pstDistance_ = 0;
    float maxDistance_ = 0;
    std::int32_t pos_ = 0;
    std::int32_t lastPos_ = 0;
    // The cut curve's points are in time order (the usual case): t's segment is found by binary
    // search instead of a walk over every later point.
    bool sorted_ = true;
};

} // namespace GamePlay
