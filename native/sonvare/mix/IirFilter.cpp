// Coefficient checks, the filter loop and the cross-fade between filters.
#include "native/sonvare/mix/IirFilter.h"

#include "native/sonvare/core/Boundary.h"

#include <algorithm>
#include <cmath>

namespace Sonvare::Native {

void IirFilter::Check(const IirRequest& request) {
    if (request.count != 0 && request.count != 4 && request.count != 6)
        Fail(SONVARE_E_INVALID_ARGUMENT, "an IIR filter takes 0, 4 or 6 coefficients");
    // The count has been checked by now, so this loop stays inside the six-element array.
    for (uint32_t i = 0; i < request.count; ++i)
        if (!std::isfinite(request.coefficients[i]))
            Fail(SONVARE_E_INVALID_ARGUMENT, "IIR coefficients must be finite");
    // a0 sits at index 3 in the biquad layout and at index 2 in the first-order one. Build divides
    // by it without testing.
    if ((request.count == 6 && request.coefficients[3] == 0) ||
        (request.count == 4 && request.coefficients[2] == 0))
        Fail(SONVARE_E_INVALID_ARGUMENT, "IIR coefficient a0 is 0");
}

// Relies on Check having accepted the request. The values 1, 1, 4, -2 give b0 0.25, b1 0.25 and a1
// -0.5; b2 and a2 stay 0, so Process needs no separate first-order loop. A count of 0 keeps order
// 0. The delay state starts at zero.
IirFilter IirFilter::Build(const IirRequest& request) noexcept {
    IirFilter filter;
    const auto& c = request.coefficients;
    if (request.count == 6) {
        const double a0 = c[3];
        filter.order_ = 2;
        filter.b0_ = c[0] / a0;
        filter.b1_ = c[1] / a0;
        filter.b2_ = c[2] / a0;
        filter.a1_ = c[4] / a0;
        filter.a2_ = c[5] / a0;
    } else if (request.count == 4) {
        const double a0 = c[2];
        filter.order_ = 1;
        filter.b0_ = c[0] / a0;
        filter.b1_ = c[1] / a0;
        filter.a1_ = c[3] / a0;
    }
    return filter;
}

void IirFilter::Process(float* left, float* right, int n) {
    if (order_ == 0)
        return;
    float* channels[2] = {left, right};
    for (int ch = 0; ch < 2; ++ch) {
        float* x = channels[ch];
        auto& s = state_[static_cast<std::size_t>(ch)];
        double z1 = s.z1;
        double z2 = s.z2;
        for (int i = 0; i < n; ++i) {
            const double in = x[i];
            const double out = b0_ * in + z1;
            // z1 needs the z2 of the previous sample, so it is updated first. With the 0.25, 0.25,
            // -0.5 filter, an impulse of 1 yields 0.25, then 0.375, then 0.1875.
            z1 = b1_ * in - a1_ * out + z2;
            z2 = b2_ * in - a2_ * out;
            x[i] = static_cast<float>(out);
        }
        // Denormals would slow the audio thread once the input falls silent.
        s.z1 = std::fabs(z1) < 1e-30 ? 0.0 : z1;
        s.z2 = std::fabs(z2) < 1e-30 ? 0.0 : z2;
    }
}

void IirFilterStage::Post(const IirRequest& request) {
    // Checked before anything is stored, so a malformed request leaves the earlier one in place.
    IirFilter::Check(request);
    std::lock_guard lock(post_);
    request_.Store(request);
    // Raised after the request is stored: an audio thread that acquires this count finds that
    // request or a newer one.
    postedCount_.store(++posted_, std::memory_order_release);
}

void IirFilterStage::Process(float* left, float* right, int n, float* scratch) {
    if (!fading_) {
        const uint64_t posted = postedCount_.load(std::memory_order_acquire);
        if (posted != taken_) {
            const IirRequest request = request_.Load();
            taken_ = posted;
            next_ = IirFilter::Build(request);
            if (request.durationInSamples == 0) {
                current_ = next_;
            } else {
                fading_ = true;
                fadeLength_ = request.durationInSamples;
                fadePosition_ = 0;
            }
        }
    }
    if (!fading_) {
        current_.Process(left, right, n);
        return;
    }
    float* nextLeft = scratch;
    float* nextRight = scratch + n;
    // Both filters must hear the same input, and current_ overwrites its buffers, so the copies
    // come first.
    std::copy_n(left, n, nextLeft);
    std::copy_n(right, n, nextRight);
    current_.Process(left, right, n);
    next_.Process(nextLeft, nextRight, n);
    for (int i = 0; i < n; ++i) {
        // A fade of 4 samples mixes 0, 0.25, 0.5, 0.75, then 1. The position persists between
        // calls, so a fade may span several blocks.
        const float mix =
            fadePosition_ < fadeLength_ ? static_cast<float>(fadePosition_) / fadeLength_ : 1.0f;
        left[i] += mix * (nextLeft[i] - left[i]);
        right[i] += mix * (nextRight[i] - right[i]);
        if (fadePosition_ < fadeLength_)
            ++fadePosition_;
    }
    if (fadePosition_ >= fadeLength_) {
        // Copies the delay state along with the coefficients, so the new filter continues without
        // a break.
        current_ = next_;
        fading_ = false;
    }
}

} // namespace Sonvare::Native
