// Sonvare::Native::IirFilterStage: the KSO player's output filter, changed by cross-fading.
#pragma once

#include "native/sonvare/core/SeqLock.h"

#include <array>
#include <cstdint>
#include <mutex>

namespace Sonvare::Native {

// A filter as the caller gives it: 6 values b0 b1 b2 a0 a1 a2 (biquad), 4 values b0 b1 a0 a1 (first
// order) or 0 (pass-through); not yet divided by a0.
struct IirRequest {
    std::array<float, 6> coefficients{};
    uint32_t count = 0;
    uint32_t durationInSamples = 0;
};

// One stereo IIR filter (transposed direct form II), coefficients normalised by a0.
class IirFilter {
public:
    // Raises SONVARE_E_INVALID_ARGUMENT for a count other than 0, 4 or 6, a0 of 0 or non-finite values.
    static void Check(const IirRequest& request);
    // The filter of a checked request; never fails (audio thread).
    static IirFilter Build(const IirRequest& request) noexcept;
    bool IsPassThrough() const { return order_ == 0; }
    // Filters n samples of both channels in place.
    void Process(float* left, float* right, int n);

private:
    struct ChannelState {
        double z1 = 0;
        double z2 = 0;
    };
    int order_ = 0;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    std::array<ChannelState, 2> state_{};
};

// The filter stage of one player. A control thread posts the newest request (checked there); the
// audio thread takes it when no cross-fade is running and blends from the old filter's output to the
// new one's over the request's duration, so that changes never click; requests posted during a
// cross-fade wait, and only the newest of them is applied.
class IirFilterStage {
public:
    // Control side; raises SONVARE_E_INVALID_ARGUMENT for a malformed request.
    void Post(const IirRequest& request);
    // Audio thread: filters n samples in place (scratch holds at least 2 × n floats).
    void Process(float* left, float* right, int n, float* scratch);

private:
    std::mutex post_;
    SeqLock<IirRequest> request_;
    uint64_t posted_ = 0;
    std::atomic<uint64_t> postedCount_{0};
    // Audio thread only.
    uint64_t taken_ = 0;
    IirFilter current_;
    IirFilter next_;
    uint32_t fadeLength_ = 0;
    uint32_t fadePosition_ = 0;
    bool fading_ = false;
};

} // namespace Sonvare::Native
