// Keyframe curves: cubic Hermite segments between sorted keys.
#include "src/Tweska/Core/KeyframeCurve.h"

#include <algorithm>
#include <cmath>

namespace Tweska::Core {

// Keeps keys sorted by time so that Evaluate can find the segment around a time by binary search.
// The constructor's stable sort and AddKey's insertion both leave keys of equal time in the order
// given. Two interior keys at one time therefore make a jump: the curve approaches the earlier
// key's value and takes the later one's at that time.
KeyframeCurve::KeyframeCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.Time < b.Time; });
}

KeyframeCurve KeyframeCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero, so the slope falls back to 0.
    const float slope = timeEnd != timeStart ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0.0f;
    return KeyframeCurve({{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}});
}

KeyframeCurve KeyframeCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return KeyframeCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

void KeyframeCurve::AddKey(const Keyframe& key) {
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key.Time,
                                     [](float time, const Keyframe& k) { return time < k.Time; });
    keys_.insert(at, key);
}

float KeyframeCurve::Evaluate(float time) const {
    if (keys_.empty())
        return 0.0f;
    // Written as a negation so that a NaN time also returns the first value. With the next check
    // it leaves time strictly inside the keys, so next - 1 and next both exist.
    if (!(time > keys_.front().Time))
        return keys_.front().Value;
    if (time >= keys_.back().Time)
        return keys_.back().Value;
    // The first key after time; the segment starts one before it.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.Time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.Time - a.Time;
    if (span <= 0.0f || !std::isfinite(a.OutTangent) || !std::isfinite(b.InTangent))
        return a.Value;
    const float s = (time - a.Time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, while s runs from 0 to 1, so span rescales them.
    // Linear(0, 0, 2, 10) has slope 5; at time 1 the terms are 0 + 1.25 + 5 - 1.25 = 5.
    return h00 * a.Value + h10 * span * a.OutTangent + h01 * b.Value + h11 * span * b.InTangent;
}

} // namespace Tweska::Core
