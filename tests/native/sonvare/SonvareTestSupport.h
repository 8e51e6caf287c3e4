// Shared helpers of the libSonvare tests: owned handles, the manual-clock Null device, audio fixtures.
#pragma once

#include "native/sonvare/Sonvare.h"
#include "native/sonvare/core/AudioData.h"
#include "native/sonvare/format/AudioEncoder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace SonvareTest {

using Sonvare::Native::AudioData;
using Sonvare::Native::KsoCodec;

// A native handle destroyed with its Destroy entry at the end of the scope.
template <int64_t (*Destroy)(SonvareHandle*)> class Owned {
public:
    Owned() = default;
    explicit Owned(SonvareHandle handle) : handle_(handle) {}
    Owned(Owned&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Owned& operator=(Owned&& other) noexcept {
        Reset();
        handle_ = std::exchange(other.handle_, nullptr);
        return *this;
    }
    ~Owned() { Reset(); }
    void Reset() {
        if (handle_ != nullptr) {
            EXPECT_EQ(Destroy(&handle_), SONVARE_OK);
        }
        handle_ = nullptr;
    }
    SonvareHandle Get() const { return handle_; }
    SonvareHandle* Slot() { return &handle_; }
    operator SonvareHandle() const { return handle_; }

private:
    SonvareHandle handle_ = nullptr;
};

using Manager = Owned<SonvareAudioJuceDeviceManagerDestroy>;
using SourcePlayer = Owned<SonvareAudioJuceAudioSourcePlayerDestroy>;
using KsoPlayer = Owned<SonvareAudioJuceKSOSourcePlayerDestroy>;
using SoundPlayer = Owned<SonvareAudioJuceSoundPlayerDestroy>;
using Buffer = Owned<SonvareAudioJuceAudioBufferDestroy>;
using Reader = Owned<SonvareAudioJuceAudioFormatReaderDestroy>;
using Text = Owned<SonvareGameModelBytesWrapperDestroy>;
using NativeContext = Owned<SonvareContextNativeCancellationTokenContextDestroy>;

constexpr double DeviceRate = 48000;

// Reads a native text and destroys it.
inline std::string TakeText(SonvareHandle handle) {
    Text text(handle);
    const char* data = nullptr;
    uint64_t size = 0;
    EXPECT_EQ(SonvareGameModelBytesWrapperCStr(text, &data, &size), SONVARE_OK);
    return std::string(data, size);
}

// The current device of a manager as parsed JSON.
inline nlohmann::json DeviceInfo(SonvareHandle manager) {
    SonvareHandle info = nullptr;
    EXPECT_EQ(SonvareAudioJuceDeviceManagerGetCurrentAudioDeviceInfo(manager, &info), SONVARE_OK);
    SonvareHandle text = nullptr;
    EXPECT_EQ(SonvareAudioAudioIODeviceInfoToJson(info, &text), SONVARE_OK);
    EXPECT_EQ(SonvareAudioAudioIODeviceInfoDestroy(&info), SONVARE_OK);
    return nlohmann::json::parse(TakeText(text));
}

// A manager on the manual-clock Null device, which renders only when RenderFrames asks.
inline Manager ManualNullManager(int bufferFrames = 256) {
    Manager manager;
    EXPECT_EQ(SonvareAudioJuceDeviceManagerCreate(manager.Slot()), SONVARE_OK);
    EXPECT_EQ(SonvareAudioJuceDeviceManagerSetCurrentOutputDeviceType(manager, "Null"), SONVARE_OK);
    EXPECT_EQ(SonvareAudioJuceDeviceManagerSetCurrentOutputDeviceName(manager, "Null Output (Manual Clock)"),
              SONVARE_OK);
    EXPECT_EQ(SonvareAudioJuceDeviceManagerSetCurrentBufferSize(manager, bufferFrames), SONVARE_OK);
    EXPECT_EQ(SonvareAudioJuceDeviceManagerInitialize(manager), SONVARE_OK);
    return manager;
}

// Renders frames on the manual Null device; the interleaved stereo output.
inline std::vector<float> RenderFrames(SonvareHandle manager, uint32_t frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    EXPECT_EQ(SonvareAudioJuceDeviceManagerRenderNullOutput(manager, frames, out.data()), SONVARE_OK);
    return out;
}

inline float Left(const std::vector<float>& out, std::size_t i) {
    return out[2 * i];
}
inline float Right(const std::vector<float>& out, std::size_t i) {
    return out[2 * i + 1];
}

// Sine tones (leftHz on channel 0, rightHz on channel 1) at amplitude.
inline std::shared_ptr<AudioData> Tone(double rate, int channels, int64_t frames, double leftHz,
                                       double rightHz = 0, float amplitude = 0.5f) {
    auto data = AudioData::Create(channels, frames, rate);
    for (int c = 0; c < channels; ++c) {
        const double hz = c == 0 || rightHz == 0 ? leftHz : rightHz;
        float* out = data->Channel(c);
        for (int64_t i = 0; i < frames; ++i)
            out[i] = amplitude *
                     static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    }
    return data;
}

// A ramp 0, 1/n, 2/n... on every channel: each sample says where it came from.
inline std::shared_ptr<AudioData> Ramp(double rate, int channels, int64_t frames) {
    auto data = AudioData::Create(channels, frames, rate);
    for (int c = 0; c < channels; ++c)
        for (int64_t i = 0; i < frames; ++i)
            data->Channel(c)[i] = static_cast<float>(i + 1) / static_cast<float>(frames);
    return data;
}

// A 16-bit PCM WAV file of the samples, written by hand (independent of the library's writer).
inline std::vector<uint8_t> Wav16(const AudioData& data) {
    const auto channels = static_cast<uint16_t>(data.Channels());
    const auto rate = static_cast<uint32_t>(data.SampleRate());
    const auto bytes = static_cast<uint32_t>(data.Frames() * channels * 2);
    std::vector<uint8_t> out;
    auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            out.push_back(static_cast<uint8_t>((value >> (8 * i)) & 0xFF));
    };
    auto tag = [&](const char* text) { out.insert(out.end(), text, text + 4); };
    tag("RIFF");
    put(36 + bytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * channels * 2, 4);
    put(static_cast<uint32_t>(channels * 2), 2);
    put(16, 2);
    tag("data");
    put(bytes, 4);
    for (int64_t i = 0; i < data.Frames(); ++i)
        for (int c = 0; c < channels; ++c) {
            const float v = std::clamp(data.Channel(c)[i], -1.0f, 1.0f);
            put(static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0f))), 2);
        }
    return out;
}

// The samples as a 16-bit WAV file would give them back.
inline float Quantised16(float v) {
    return static_cast<float>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)) / 32768.0f;
}

// A KSO song of the samples.
inline std::vector<uint8_t> Kso(const AudioData& song, KsoCodec codec = KsoCodec::Flac,
                                uint64_t previewStart = 0, uint64_t previewLength = 0) {
    return Sonvare::Native::BuildKso(song, codec, previewStart, previewLength, 0.5);
}

// A buffer handle decoded from an encoded file.
inline Buffer DecodeToBuffer(const std::vector<uint8_t>& file) {
    Reader reader;
    EXPECT_EQ(SonvareAudioJuceAudioFormatReaderCreate(reader.Slot(), file.data(), file.size()), SONVARE_OK);
    Buffer buffer;
    EXPECT_EQ(SonvareAudioJuceAudioBufferCreateFromFile(buffer.Slot(), 0, reader), SONVARE_OK);
    return buffer;
}

// One channel of a buffer handle, copied.
inline std::vector<float> Channel(SonvareHandle buffer, int channel) {
    int32_t samples = 0;
    EXPECT_EQ(SonvareAudioJuceAudioBufferGetNumSamples(buffer, &samples), SONVARE_OK);
    float* data = nullptr;
    EXPECT_EQ(SonvareAudioJuceAudioBufferGetReaderPointer(buffer, channel, &data), SONVARE_OK);
    return std::vector<float>(data, data + samples);
}

// The device's cycle count (its render passes so far).
inline int32_t XRunCount(SonvareHandle manager) {
    int32_t count = -1;
    EXPECT_EQ(SonvareAudioJuceDeviceManagerGetCurrentAudioDeviceGetXRunCount(manager, &count), SONVARE_OK);
    return count;
}

// Waits for a condition checked every millisecond, up to ten seconds (generous: on a busy machine
// the audio threads wait their turn); false when it never held.
template <typename Condition> bool Eventually(Condition condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline double PlaybackTime(SonvareHandle player) {
    double seconds = -1;
    EXPECT_EQ(SonvareAudioJuceAudioSourcePlayerGetPlaybackTime(player, &seconds), SONVARE_OK);
    return seconds;
}

inline bool IsPlaying(SonvareHandle player) {
    int32_t playing = -1;
    EXPECT_EQ(SonvareAudioJuceAudioSourcePlayerGetIsPlaying(player, &playing), SONVARE_OK);
    return playing != 0;
}

inline int64_t SampleMemory() {
    int64_t bytes = 0;
    EXPECT_EQ(SonvareDiagnosticsGetSampleMemory(&bytes), SONVARE_OK);
    return bytes;
}

inline int64_t LiveObjects() {
    int64_t count = 0;
    EXPECT_EQ(SonvareDiagnosticsGetLiveObjects(&count), SONVARE_OK);
    return count;
}

using TestSupport::ScopedEnv;

} // namespace SonvareTest
