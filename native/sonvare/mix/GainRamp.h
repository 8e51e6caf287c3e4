// Sonvare::Native::GainRamp: a gain that glides to each new target instead of jumping, against clicks.
#pragma once

#include <algorithm>
#include <cmath>

namespace Sonvare::Native {

// Audio-thread state of one gain. A new target is reached linearly over 10 ms; the first target
// (Reset) applies at once.
class GainRamp {
public:
    void Reset(float gain) {
        current_ = gain;
        target_ = gain;
        remaining_ = 0;
    }

    // Adds gain × source to destination over n samples, following target.
    void MixInto(float* destination, const float* source, int n, float target, double rate) {
        Retarget(target, rate);
        int i = 0;
        if (remaining_ > 0) {
            const int ramp = std::min(n, remaining_);
            for (; i < ramp; ++i) {
                current_ += step_;
                destination[i] += current_ * source[i];
            }
            remaining_ -= ramp;
            if (remaining_ == 0)
                current_ = target_;
        }
        const float g = current_;
        for (; i < n; ++i)
            destination[i] += g * source[i];
    }

    // Stereo form: one ramp over both channels.
    void MixInto(float* left, float* right, const float* sourceLeft, const float* sourceRight, int n,
                 float target, double rate) {
        Retarget(target, rate);
        int i = 0;
        if (remaining_ > 0) {
            const int ramp = std::min(n, remaining_);
            for (; i < ramp; ++i) {
                current_ += step_;
                left[i] += current_ * sourceLeft[i];
                right[i] += current_ * sourceRight[i];
            }
            remaining_ -= ramp;
            if (remaining_ == 0)
                current_ = target_;
        }
        const float g = current_;
        for (; i < n; ++i) {
            left[i] += g * sourceLeft[i];
            right[i] += g * sourceRight[i];
        }
    }

    float Current() const { return current_; }

private:
    void Retarget(float target, double rate) {
        if (target == target_)
            return;
        target_ = target;
        remaining_ = std::max(1, static_cast<int>(std::lround(rate * 0.010)));
        step_ = (target_ - current_) / static_cast<float>(remaining_);
    }

    float current_ = 0;
    float target_ = 0;
    float step_ = 0;
    int remaining_ = 0;
};

} // namespace Sonvare::Native
