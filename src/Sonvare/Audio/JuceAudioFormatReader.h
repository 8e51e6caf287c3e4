// Sonvare::Audio::JuceAudioFormatReader: an encoded audio file held in memory, and its format.
#pragma once

#include "src/Common/Native/DisposableNativeObject.h"

#include <cstdint>
#include <memory>
#include <span>

namespace Engine {
class TextAsset;
}

namespace Sonvare::Audio {

// Opens WAV, FLAC, Ogg Vorbis, Ogg Opus or MP3 bytes (copied by the native side). Takes no lock.
class JuceAudioFormatReader : public Common::Native::DisposableNativeObject {
public:
    // Raises "Sonvare Error: {0}" for bytes that are no audio file.
    static std::unique_ptr<JuceAudioFormatReader> FromBytes(std::span<const uint8_t> data);
    static std::unique_ptr<JuceAudioFormatReader> FromTextAsset(const Engine::TextAsset& data);
    // Wraps an existing reader handle, owning it.
    static std::unique_ptr<JuceAudioFormatReader> Create(void* handle);
    ~JuceAudioFormatReader() override;

    double SampleRate() const;
    uint32_t BitsPerSample() const;
    int64_t LengthInSamples() const;
    uint32_t NumChannels() const;
    // LengthInSamples / SampleRate, in seconds.
    float Length() const;

protected:
    // Destroys the handle, ignoring the status.
    void DisposeUnmanaged() override;

private:
    explicit JuceAudioFormatReader(void* handle);
};

} // namespace Sonvare::Audio
