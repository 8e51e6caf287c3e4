// Allocation, counting and memory locking of decoded samples.
#include "native/sonvare/core/AudioData.h"

#include "native/sonvare/core/Boundary.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace Sonvare::Native {

std::shared_ptr<AudioData> AudioData::Create(int channels, int64_t frames, double sampleRate,
                                             bool lockMemory) {
    return Allocate(channels, frames, sampleRate, lockMemory, true);
}

std::shared_ptr<AudioData> AudioData::CreateForOverwrite(int channels, int64_t frames, double sampleRate,
                                                         bool lockMemory) {
    return Allocate(channels, frames, sampleRate, lockMemory, false);
}

std::shared_ptr<AudioData> AudioData::Allocate(int channels, int64_t frames, double sampleRate,
                                               bool lockMemory, bool zeroed) {
    if (channels < 1 || channels > 64)
        Fail(SONVARE_E_INVALID_ARGUMENT, "channel count outside 1..64");
    if (frames < 0)
        Fail(SONVARE_E_INVALID_ARGUMENT, "negative sample count");
    std::shared_ptr<AudioData> data(new AudioData());
    // Each channel starts on a 64-byte boundary so that channel loops vectorise cleanly.
    data->stride_ = (frames + 15) / 16 * 16;
    const int64_t count = std::max<int64_t>(data->stride_ * channels, 16);
    data->bytes_ = count * static_cast<int64_t>(sizeof(float));
    data->samples_ = static_cast<float*>(std::aligned_alloc(64, static_cast<std::size_t>(data->bytes_)));
    if (data->samples_ == nullptr)
        throw std::bad_alloc();
    if (zeroed || data->stride_ == 0) {
        std::memset(data->samples_, 0, static_cast<std::size_t>(data->bytes_));
    } else {
        for (int c = 0; c < channels; ++c)
            std::memset(data->samples_ + c * data->stride_ + frames, 0,
                        static_cast<std::size_t>(data->stride_ - frames) * sizeof(float));
    }
    data->channels_ = channels;
    data->frames_ = frames;
    data->sampleRate_ = sampleRate;
    if (lockMemory)
        data->locked_ = ::mlock(data->samples_, static_cast<std::size_t>(data->bytes_)) == 0;
    totalBytes_.fetch_add(data->bytes_, std::memory_order_relaxed);
    return data;
}

AudioData::~AudioData() {
    if (samples_ == nullptr)
        return;
    if (locked_)
        ::munlock(samples_, static_cast<std::size_t>(bytes_));
    std::free(samples_);
    totalBytes_.fetch_sub(bytes_, std::memory_order_relaxed);
}

void AudioData::Truncate(int64_t frames) {
    if (frames >= 0 && frames < frames_)
        frames_ = frames;
}

} // namespace Sonvare::Native
