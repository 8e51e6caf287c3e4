// Reader entry points.
#include "src/Sonvare/Audio/JuceAudioFormatReader.h"

#include "engine/content/Assets.h"
#include "src/Sonvare/Binding/BindingC.h"
#include "src/Sonvare/Util/SonvareStateUtil.h"

namespace Sonvare::Audio {

namespace BindingC = Binding::BindingC;
using Util::SonvareStateUtil;

// Wraps a native reader over encoded bytes and answers questions about its format. FromTextAsset
// goes through FromBytes, which ends in Create, where the new object takes over the handle. The
// base gets no destroy function here, so DisposeUnmanaged frees the handle itself. The queries ask
// the native side anew at each call and throw on a failed status.
JuceAudioFormatReader::JuceAudioFormatReader(void* handle) : DisposableNativeObject(handle, true) {}

JuceAudioFormatReader::~JuceAudioFormatReader() {
    Finalize();
}

std::unique_ptr<JuceAudioFormatReader> JuceAudioFormatReader::FromBytes(std::span<const uint8_t> data) {
    void* handle = nullptr;
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceAudioFormatReaderCreate(&handle, data.data(), data.size()));
    return Create(handle);
}

std::unique_ptr<JuceAudioFormatReader> JuceAudioFormatReader::FromTextAsset(const Engine::TextAsset& data) {
    return FromBytes(data.Bytes());
}

std::unique_ptr<JuceAudioFormatReader> JuceAudioFormatReader::Create(void* handle) {
    return std::unique_ptr<JuceAudioFormatReader>(new JuceAudioFormatReader(handle));
}

// Frees the reader before the base does its own part; a null handle skips the native call.
void JuceAudioFormatReader::DisposeUnmanaged() {
    if (Ptr() != nullptr)
        BindingC::SonvareAudioJuceAudioFormatReaderDestroy(PtrSlot());
    DisposableNativeObject::DisposeUnmanaged();
}

double JuceAudioFormatReader::SampleRate() const {
    double rate = 0;
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceAudioFormatReaderGetSampleRate(NativePtr(), &rate));
    return rate;
}

uint32_t JuceAudioFormatReader::BitsPerSample() const {
    uint32_t bits = 0;
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceAudioFormatReaderGetBitsPerSample(NativePtr(), &bits));
    return bits;
}

int64_t JuceAudioFormatReader::LengthInSamples() const {
    int64_t samples = 0;
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceAudioFormatReaderGetLengthInSamples(NativePtr(), &samples));
    return samples;
}

uint32_t JuceAudioFormatReader::NumChannels() const {
    uint32_t channels = 0;
    SonvareStateUtil::ThrowIfFail(
        BindingC::SonvareAudioJuceAudioFormatReaderGetNumChannels(NativePtr(), &channels));
    return channels;
}

// Divides in double and narrows only the result: a float holds every whole number only up to
// 16777216, about 380 seconds of samples at 44100 Hz. 441000 samples at 44100 Hz give 10 seconds.
// A rate of 0 gives infinity or NaN, not an exception.
float JuceAudioFormatReader::Length() const {
    return static_cast<float>(static_cast<double>(LengthInSamples()) / SampleRate());
}

} // namespace Sonvare::Audio
