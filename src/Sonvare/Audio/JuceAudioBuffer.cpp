// Buffer entry points and the per-channel views.
#include "src/Sonvare/Audio/JuceAudioBuffer.h"

#include "src/Sonvare/Audio/JuceAudioFormatReader.h"
#include "src/Sonvare/Binding/BindingC.h"
#include "src/Sonvare/Util/SonvareStateUtil.h"

namespace Sonvare::Audio {

namespace BindingC = Binding::BindingC;
using Util::SonvareStateUtil;

// Gives a native sample buffer a C++ owner and hands out float views of its channels.
// FromFormatReader and Resample get a fresh handle from the native side, check the status and only
// then wrap it through Create, so a failed call leaves no object behind. The destroy function
// given to the base frees the handle through its slot. Samples builds the views once under lock_,
// and DisposeManaged drops them under the same lock.
JuceAudioBuffer::JuceAudioBuffer(void* handle)
    : DisposableNativeObject(handle, true, [](void** slot) {
          SonvareStateUtil::ThrowIfFail(BindingC::SonvareAudioJuceAudioBufferDestroy(slot));
      }) {}

// Finalize has to run in this destructor: once the base destructor is reached, virtual calls no
// longer find this class's overrides.
JuceAudioBuffer::~JuceAudioBuffer() {
    Finalize();
}

std::unique_ptr<JuceAudioBuffer> JuceAudioBuffer::FromFormatReader(const JuceAudioFormatReader& formatReader,
                                                                   bool mlock) {
    void* reader = formatReader.NativePtr();
    void* handle = nullptr;
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceAudioBufferCreateFromFile(&handle, mlock ? 1 : 0, reader));
    return Create(handle);
}

std::unique_ptr<JuceAudioBuffer> JuceAudioBuffer::Create(void* handle) {
    return std::unique_ptr<JuceAudioBuffer>(new JuceAudioBuffer(handle));
}

std::unique_ptr<JuceAudioBuffer> JuceAudioBuffer::Resample(double sourceSampleRate,
                                                           double targetSampleRate) const {
    void* self = NativePtr();
    void* handle = nullptr;
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceAudioBufferResample(self, sourceSampleRate, &handle, targetSampleRate));
    return Create(handle);
}

int32_t JuceAudioBuffer::Channels() const {
    int32_t channels = 0;
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceAudioBufferGetNumChannels(NativePtr(), &channels));
    return channels;
}

int32_t JuceAudioBuffer::SamplesLength() const {
    int32_t samples = 0;
    SonvareStateUtil::ThrowIfFail(BindingC::SonvareAudioJuceAudioBufferGetNumSamples(NativePtr(), &samples));
    return samples;
}

const std::vector<std::span<float>>& JuceAudioBuffer::Samples() {
    ThrowIfDisposed();
    // Channels and SamplesLength are called while this lock is held, so neither may take lock_: a
    // std::mutex is not recursive.
    std::lock_guard lock(lock_);
    if (samples_)
        return *samples_;
    const int32_t channels = Channels();
    std::vector<float*> pointers(static_cast<std::size_t>(channels));
    for (int32_t channel = 0; channel < channels; ++channel)
        SonvareStateUtil::ThrowIfFail(BindingC::SonvareAudioJuceAudioBufferGetReaderPointer(
            Ptr(), channel, &pointers[static_cast<std::size_t>(channel)]));
    const auto length = static_cast<std::size_t>(SamplesLength());
    std::vector<std::span<float>> views;
    for (float* pointer : pointers)
        views.emplace_back(pointer, length);
    // Two channels of 48000 samples give two spans of 48000 floats. The field is set only after
    // the native calls have succeeded, so after a throw the next call builds the views afresh.
    samples_ = std::move(views);
    return *samples_;
}

void JuceAudioBuffer::DisposeManaged() {
    std::lock_guard lock(lock_);
    samples_.reset();
}

} // namespace Sonvare::Audio
