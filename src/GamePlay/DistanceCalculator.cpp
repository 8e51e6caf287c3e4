// Scroll distance along a line's speed curve.
#include "src/GamePlay/DistanceCalculator.h"

#include "src/ChartAnimation/ChartAnimationCalculator.h"

#include <algorithm>
#include <cmath>

namespace GamePlay {

// Turns a line's Speed events into a list of speed points and, for one note time, into the
// distance left to travel at a chart time. Initialize cuts the list at the note time and stores
// the total distance; CalculateY then subtracts the whole segments already passed and the covered
// part of the current one. The position and running sum carry over between calls, so Initialize
// must run again whenever the note time or the curve changes.
std::vector<DistanceCalculator::SpeedTiming>
DistanceCalculator::GetSpeedTimings(const ChartAnimation::ChartAnimationCalculator* animation) {
    std::vector<SpeedTiming> list{{-30.0f, 1.0f, false}};
    if (animation == nullptr) {
        return list;
    }
    const auto& events = animation->Events(Corvik::Beatmaps::AnimationKey::Speed);
    if (!events.empty()) {
        list[0].Speed = events.front()->FromValue;
    }
    for (const auto* event : events) {
        // A ramp needs two points; an event of 0.001 or shorter adds just its end point, a step,
        // which keeps near-zero lengths out of the slope divisions. An event from 2 to 4 with
        // speeds 1 to 3 gives {2, 1, true} and {4, 3, false}.
        if (std::fabs(event->From - event->To) > 0.001f) {
            list.push_back({event->From, event->FromValue, true});
        }
        list.push_back({event->To, event->ToValue, false});
    }
    return list;
}

void DistanceCalculator::Initialize(const std::vector<SpeedTiming>& timingList, float noteTime) {
    timings_.clear();
    timings_.reserve(timingList.size() + 1);
    for (const SpeedTiming& point : timingList) {
        if (point.Time <= noteTime) {
            timings_.push_back(point);
            continue;
        }
        // The note lies inside a ramp: between {2, 1, true} and {4, 3, false}, noteTime 3 gives
        // speed 1 + 1 * 2 / 2 = 2 and the curve ends in {3, 2, false}. The divisor is positive,
        // since last.Time <= noteTime < point.Time.
        if (!timings_.empty() && timings_.back().Transform) {
            const SpeedTiming& last = timings_.back();
            const float speed =
                last.Speed + (noteTime - last.Time) * (point.Speed - last.Speed) / (point.Time - last.Time);
            timings_.push_back({noteTime, speed, false});
            break;
        }
    }
    pstDistance_ = 0;
    pos_ = 0;
    lastPos_ = 0;
    LastCalculatedY = 0;
    sorted_ = std::is_sorted(timings_.begin(), timings_.end(),
                             [](const SpeedTiming& a, const SpeedTiming& b) { return a.Time < b.Time; });
    if (timings_.empty()) {
        maxDistance_ = 0;
        return;
    }
    const SpeedTiming& last = timings_.back();
    // The last point's speed holds up to the note: {-30, 1} alone with noteTime 10 gives 40, and
    // CalculateY at 4 returns 40 - 34 = 6.
    maxDistance_ = GetTotalPastDistance(*this) + (noteTime - last.Time) * last.Speed;
}

float DistanceCalculator::SegmentDistance(std::size_t i) const {
    const SpeedTiming& a = timings_[i];
    const SpeedTiming& b = timings_[i + 1];
    const float v = a.Transform ? (a.Speed + b.Speed) / 2.0f : a.Speed;
    return (b.Time - a.Time) * v;
}

float DistanceCalculator::GetTotalPastDistance(const DistanceCalculator& dc) {
    float sum = 0;
    for (std::size_t i = 0; i + 1 < dc.timings_.size(); ++i) {
        sum += dc.SegmentDistance(i);
    }
    return sum;
}

float DistanceCalculator::CalculateY(DistanceCalculator& dc, float t) {
    if (dc.timings_.empty()) {
        dc.LastCalculatedY = 0;
        return 0;
    }
    const auto count = static_cast<std::int32_t>(dc.timings_.size());
    std::int32_t end = 0;
    bool found = false;
    if (dc.sorted_ && !std::isnan(t)) {
        // The last point at or before t, by binary search from the one found last (or from the
        // first point when t went back before it): each frame costs a logarithm of the points.
        const auto at = [](float time, const SpeedTiming& p) { return time < p.Time; };
        const auto first = dc.timings_.begin();
        const auto from = first + std::min(dc.lastPos_, count);
        if (from != dc.timings_.end() && t >= from->Time) {
            end = static_cast<std::int32_t>(std::upper_bound(from, dc.timings_.end(), t, at) - first) - 1;
        } else {
            const auto it = std::upper_bound(first, from, t, at);
            // Before the first point index 0 still serves; t - p.Time is then negative and the
            // distance extends backwards at that speed.
            end = it == first ? 0 : static_cast<std::int32_t>(it - first) - 1;
        }
        found = true;
    }
    for (std::int32_t i = found ? count : dc.lastPos_; i < count; ++i) {
        if (t >= dc.timings_[static_cast<std::size_t>(i)].Time) {
            end = i;
            found = true;
        }
    }
    if (!found) {
        // Time went back before the point found last: search again from the first point, so the
        // value after a rewind equals a fresh calculation instead of using the first segment.
        for (std::int32_t i = 0; i < dc.lastPos_ && i < count; ++i) {
            if (t >= dc.timings_[static_cast<std::size_t>(i)].Time) {
                end = i;
            }
        }
    }
    dc.lastPos_ = end;
    // Invariant: pstDistance_ is the sum of segments 0 to pos_ - 1. The two loops bring pos_ to
    // end, adding or subtracting the segments crossed.
    while (dc.pos_ < end) {
        dc.pstDistance_ += dc.SegmentDistance(static_cast<std::size_t>(dc.pos_));
        ++dc.pos_;
    }
    while (dc.pos_ > end) {
        --dc.pos_;
        dc.pstDistance_ -= dc.SegmentDistance(static_cast<std::size_t>(dc.pos_));
    }
    const SpeedTiming& p = dc.timings_[static_cast<std::size_t>(end)];
    float v = p.Speed;
    if (p.Transform && end + 1 < count) {
        const SpeedTiming& next = dc.timings_[static_cast<std::size_t>(end) + 1];
        // Half the speed gained since p.Time, because the distance needs the mean speed: in a ramp
        // from {2, 1} to {3, 2}, t = 2.5 gives 1 + 0.5 * 1 * 0.5 = 1.25.
        v = p.Speed + (t - p.Time) * (next.Speed - p.Speed) / (next.Time - p.Time) * 0.5f;
    }
    const float y = dc.maxDistance_ - dc.pstDistance_ - (t - p.Time) * v;
    dc.LastCalculatedY = y;
    return y;
}

} // namespace GamePlay
