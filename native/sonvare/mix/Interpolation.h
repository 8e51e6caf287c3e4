// Sonvare::Native::ReadSamples: reading a channel at a fractional position and a fractional step.
#pragma once

#include <cmath>
#include <cstdint>

namespace Sonvare::Native {

// Sample i of a channel of frames samples; silence outside it.
inline float SampleAt(const float* channel, int64_t frames, int64_t i) {
    return i >= 0 && i < frames ? channel[i] : 0.0f;
}

// n samples of channel from position, step apart, into out. A step of exactly 1 from a whole position
// copies samples unchanged; any other reads through a 4-point cubic (Catmull-Rom) interpolation.
inline void ReadSamples(const float* channel, int64_t frames, double position, double step, int n,
                        float* out) {
    const double whole = std::floor(position);
    if (step == 1.0 && whole == position) {
        int64_t i = static_cast<int64_t>(whole);
        for (int k = 0; k < n; ++k, ++i)
            out[k] = SampleAt(channel, frames, i);
        return;
    }
    for (int k = 0; k < n; ++k) {
        const double p = position + step * k;
        const double base = std::floor(p);
        const auto i = static_cast<int64_t>(base);
        const auto t = static_cast<float>(p - base);
        float y0, y1, y2, y3;
        if (i >= 1 && i + 2 < frames) {
            y0 = channel[i - 1];
            y1 = channel[i];
            y2 = channel[i + 1];
            y3 = channel[i + 2];
        } else {
            y0 = SampleAt(channel, frames, i - 1);
            y1 = SampleAt(channel, frames, i);
            y2 = SampleAt(channel, frames, i + 1);
            y3 = SampleAt(channel, frames, i + 2);
        }
        const float a = -0.5f * y0 + 1.5f * y1 - 1.5f * y2 + 0.5f * y3;
        const float b = y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3;
        const float c = -0.5f * y0 + 0.5f * y2;
        out[k] = ((a * t + b) * t + c) * t + y1;
    }
}

// The 4-point cubic at fraction t between y1 and y2.
inline float Cubic(float y0, float y1, float y2, float y3, float t) {
    const float a = -0.5f * y0 + 1.5f * y1 - 1.5f * y2 + 0.5f * y3;
    const float b = y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3;
    const float c = -0.5f * y0 + 0.5f * y2;
    return ((a * t + b) * t + c) * t + y1;
}

// ReadSamples for two channels at once (right may be the same channel as left), from a position of
// 0 or more: the position arithmetic is done once per frame.
inline void ReadStereo(const float* left, const float* right, int64_t frames, double position, double step,
                       int n, float* outLeft, float* outRight) {
    if (step == 1.0 && std::floor(position) == position) {
        ReadSamples(left, frames, position, step, n, outLeft);
        ReadSamples(right, frames, position, step, n, outRight);
        return;
    }
    for (int k = 0; k < n; ++k) {
        const double p = position + step * k;
        const auto i = static_cast<int64_t>(p);
        const auto t = static_cast<float>(p - static_cast<double>(i));
        if (i >= 1 && i + 2 < frames) {
            outLeft[k] = Cubic(left[i - 1], left[i], left[i + 1], left[i + 2], t);
            outRight[k] = Cubic(right[i - 1], right[i], right[i + 1], right[i + 2], t);
        } else {
            outLeft[k] = Cubic(SampleAt(left, frames, i - 1), SampleAt(left, frames, i),
                               SampleAt(left, frames, i + 1), SampleAt(left, frames, i + 2), t);
            outRight[k] = Cubic(SampleAt(right, frames, i - 1), SampleAt(right, frames, i),
                                SampleAt(right, frames, i + 1), SampleAt(right, frames, i + 2), t);
        }
    }
}

} // namespace Sonvare::Native
