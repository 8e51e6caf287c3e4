// Tweska::Core::KeyframeCurve: a curve through keyframes, evaluated at a time, for custom state eases.
#pragma once

#include <vector>

namespace Tweska::Core {

// One point of a curve: its time, its value and the slopes on either side.
struct Keyframe {
    float Time = 0;
    float Value = 0;
    // Slope of the segment arriving at the key.
    float InTangent = 0;
    // Slope of the segment leaving the key.
    float OutTangent = 0;
};

// A curve through keyframes, cubic Hermite between neighbours. Before the
// first key it holds the first value, after the last the last value; a
// segment with an infinite tangent at either end holds its start value. An
// empty curve is 0 everywhere. Evaluation allocates nothing.
class KeyframeCurve {
public:
    KeyframeCurve() = default;
    // Keys in any order; they are sorted by time.
    explicit KeyframeCurve(std::vector<Keyframe> keys);

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static KeyframeCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // An S-curve with flat ends from (timeStart, valueStart) to (timeEnd, valueEnd).
    static KeyframeCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;

    // Inserts a key, keeping the keys sorted.
    void AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return keys_; }

private:
    std::vector<Keyframe> keys_;
};

} // namespace Tweska::Core
