// Offline resampling with libsoxr, channel planes in and out.
#include "native/sonvare/format/Resampler.h"

#include "native/sonvare/core/Boundary.h"

#include <soxr.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace Sonvare::Native {

// Converts all channels in one call to soxr_oneshot, reading the source planes and writing
// straight into a new AudioData. The output length is settled before the conversion, and equal
// rates or empty audio return before soxr is reached.
std::shared_ptr<AudioData> Resample(const AudioData& source, double fromRate, double toRate,
                                    bool lockMemory) {
    // The negated comparisons also catch NaN, which fails every ordering test.
    if (!(fromRate > 0) || !(toRate > 0) || !std::isfinite(fromRate) || !std::isfinite(toRate))
        Fail(SONVARE_E_INVALID_ARGUMENT, "sample rates must be positive");
    const int channels = source.Channels();
    const int64_t inFrames = source.Frames();
    if (fromRate == toRate) {
        auto copy = AudioData::Create(channels, inFrames, toRate, lockMemory);
        for (int c = 0; c < channels; ++c)
            std::memcpy(copy->Channel(c), source.Channel(c),
                        static_cast<std::size_t>(inFrames) * sizeof(float));
        return copy;
    }
    // Rounds to the nearest frame: 1001 frames from 48000 to 44100 Hz are 919.67 and become 920.
    const int64_t outFrames = std::llround(static_cast<double>(inFrames) * toRate / fromRate);
    auto result = AudioData::Create(channels, outFrames, toRate, lockMemory);
    // A very short source can round to nothing: one frame from 48000 to 8000 Hz gives 0.
    if (inFrames == 0 || outFrames == 0)
        return result;
    // The _S sample types below mean split channels, so soxr takes one plane pointer per channel
    // and no interleaving is needed.
    std::vector<const void*> in(static_cast<std::size_t>(channels));
    std::vector<void*> out(static_cast<std::size_t>(channels));
    for (int c = 0; c < channels; ++c) {
        in[static_cast<std::size_t>(c)] = source.Channel(c);
        out[static_cast<std::size_t>(c)] = result->Channel(c);
    }
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_S, SOXR_FLOAT32_S);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    size_t inDone = 0;
    size_t outDone = 0;
    const soxr_error_t error = soxr_oneshot(
        fromRate, toRate, static_cast<unsigned>(channels), in.data(), static_cast<size_t>(inFrames), &inDone,
        out.data(), static_cast<size_t>(outFrames), &outDone, &io, &quality, &runtime);
    // A soxr error is a C string, null on success, so it can be appended to the message directly.
    if (error != nullptr)
        Fail(SONVARE_E_FAILURE, std::string("resampling failed: ") + error);
    // soxr may deliver a sample less than the rounded length; the tail stays silent.
    return result;
}

} // namespace Sonvare::Native
