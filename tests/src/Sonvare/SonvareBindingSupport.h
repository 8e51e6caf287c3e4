// Shared helpers of the binding tests: log capture, a player manager on the manual Null device, fixtures.
#pragma once

#include "engine/core/Log.h"
#include "native/sonvare/core/AudioData.h"
#include "native/sonvare/format/AudioEncoder.h"
#include "src/Sonvare/Audio/JuceDeviceManager.h"
#include "src/Sonvare/Service/PlayerManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>
#include <string>
#include <vector>

namespace SonvareBindingTest {

using Sonvare::Native::AudioData;
using Sonvare::Native::KsoCodec;

// Every log message while it lives, with its level.
class LogCapture {
public:
    struct Line {
        std::string text;
        Engine::LogType type;
    };
    LogCapture() {
        Engine::Log::SetStderrEnabled(false);
        id_ = Engine::Log::MessageReceived().Subscribe(
            [this](const std::string& message, const std::string&, Engine::LogType type) {
                std::lock_guard lock(mutex_);
                lines_.push_back({message, type});
            });
    }
    ~LogCapture() {
        Engine::Log::MessageReceived().Unsubscribe(id_);
        Engine::Log::SetStderrEnabled(true);
    }
    std::vector<Line> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    bool Contains(const std::string& text, Engine::LogType type) const {
        const auto lines = Lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const Line& line) { return line.type == type && line.text == text; });
    }
    int CountStartingWith(const std::string& prefix) const {
        const auto lines = Lines();
        return static_cast<int>(std::count_if(
            lines.begin(), lines.end(), [&](const Line& line) { return line.text.rfind(prefix, 0) == 0; }));
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    Engine::SubscriptionId id_ = 0;
};

// Puts a manager's device on the manual-clock Null device.
inline void UseManualNullDevice(Sonvare::Audio::JuceDeviceManager& device) {
    device.SetCurrentOutputDeviceType("Null");
    device.SetCurrentOutputDeviceName("Null Output (Manual Clock)");
    device.Initialize();
}

// A test's own player manager whose device renders only when asked.
class PlayerManagerTest : public ::testing::Test {
protected:
    PlayerManagerTest() { UseManualNullDevice(manager_.DeviceMgr()); }
    // frames rendered now, interleaved stereo.
    std::vector<float> Render(uint32_t frames) { return manager_.DeviceMgr().RenderNullOutput(frames); }

    LogCapture log_;
    Sonvare::Service::PlayerManager manager_;
};

inline float Left(const std::vector<float>& out, std::size_t i) {
    return out[2 * i];
}

// A constant signal of 1.0: what plays shows the gain.
inline std::shared_ptr<AudioData> Ones(double rate, int channels, int64_t frames) {
    auto data = AudioData::Create(channels, frames, rate);
    for (int c = 0; c < channels; ++c)
        std::fill_n(data->Channel(c), frames, 1.0f);
    return data;
}

inline std::shared_ptr<AudioData> Tone(double rate, int channels, int64_t frames, double hz) {
    auto data = AudioData::Create(channels, frames, rate);
    for (int c = 0; c < channels; ++c)
        for (int64_t i = 0; i < frames; ++i)
            data->Channel(c)[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / rate));
    return data;
}

// A float WAV file of the samples.
inline std::vector<uint8_t> Wav(const AudioData& data) {
    return Sonvare::Native::EncodeAudio(data, KsoCodec::Wav);
}

// A KSO song of the samples (FLAC payload unless asked otherwise).
inline std::vector<uint8_t> Kso(const AudioData& song, KsoCodec codec = KsoCodec::Flac) {
    return Sonvare::Native::BuildKso(song, codec, 0, 0, 0.5);
}

} // namespace SonvareBindingTest
