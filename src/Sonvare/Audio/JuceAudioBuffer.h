// Sonvare::Audio::JuceAudioBuffer: decoded samples in native memory, one float view per channel.
#pragma once

#include "src/Common/Native/DisposableNativeObject.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace Sonvare::Audio {

class JuceAudioFormatReader;

// Made from a reader, by resampling another buffer, or handed over by a KSO player's Detach. May be
// loaded on one thread and played or read on another; only the building of its views is locked.
class JuceAudioBuffer : public Common::Native::DisposableNativeObject {
public:
    // Everything the reader decodes; mlock asks the native side to keep the samples resident.
    static std::unique_ptr<JuceAudioBuffer> FromFormatReader(const JuceAudioFormatReader& formatReader,
                                                             bool mlock = false);
    // Wraps an existing buffer handle, owning it.
    static std::unique_ptr<JuceAudioBuffer> Create(void* handle);
    ~JuceAudioBuffer() override;

    // A new buffer converted from sourceSampleRate to targetSampleRate; this one is unchanged.
    std::unique_ptr<JuceAudioBuffer> Resample(double sourceSampleRate, double targetSampleRate) const;
    int32_t Channels() const;
    // Samples per channel.
    int32_t SamplesLength() const;
    // One view of SamplesLength floats per channel over the native samples, built at the first call;
    // valid until the buffer is disposed.
    const std::vector<std::span<float>>& Samples();

protected:
    // Drops the views (they own nothing).
    void DisposeManaged() override;

private:
    explicit JuceAudioBuffer(void* handle);

    std::mutex lock_;
    std::optional<std::vector<std::span<float>>> samples_;
};

} // namespace Sonvare::Audio
