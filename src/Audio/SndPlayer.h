// Audio::SndPlayer: the sound-effect service: named sounds decoded once at the device's rate, played on four one-shot players by preset.
#pragma once

#include "src/Sonvare/Model/AudioTag.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sonvare::Audio {
class JuceAudioBuffer;
class JuceSoundPlayer;
}
namespace Sonvare::Service {
class PlayerManager;
}

namespace Audio {

// Sounds are resources "resources:///Snd/<name>" (encoded audio files). Play by name never
// throws: a failure logs "无法播放：<name>" and returns 0, and the next call tries again.
class SndPlayer {
public:
    // The bytes of a sound resource by URI; none for a missing one.
    using AssetLoader = std::function<std::optional<std::vector<std::uint8_t>>(const std::string& uri)>;

    // Four players (Unmanaged, BGMVolume, SndVolume, UIVolume) on manager, initial gain 0.
    SndPlayer(Sonvare::Service::PlayerManager& manager, AssetLoader loader);
    ~SndPlayer();
    SndPlayer(const SndPlayer&) = delete;
    SndPlayer& operator=(const SndPlayer&) = delete;

    // The built-in sounds: "resources:///<path>" read from the content folder.
    static AssetLoader ContentLoader();

    // The process's service: set by the application (null until then).
    static SndPlayer* Instance() { return instance_; }
    static void SetInstance(SndPlayer* player) { instance_ = player; }

    // Plays the named sound (a cached one without allocation); returns its length in seconds, 0 on failure. volume >= 0: on the
    // Unmanaged player at the sound-effect setting x volume; below 0: on the preset's player.
    float Play(std::string_view name, Sonvare::Model::VolumePreset preset, float volume);
    // SndVolume preset, per-hit volume (hit sounds).
    void Play(std::string_view name, float volume) { Play(name, Sonvare::Model::VolumePreset::SndVolume, volume); }
    float Play(const Sonvare::Audio::JuceAudioBuffer& buffer, Sonvare::Model::VolumePreset preset, float volume);
    // A hit sound of a press: as Play(name, volume), its first sample at the speaker at
    // steadyNanos (the steady clock, Engine::Clock::ToSteadyNanoseconds); an instant already past
    // plays at once.
    void PlayAt(std::string_view name, float volume, std::int64_t steadyNanos);
    // Loads the named sound unless cached; failures propagate.
    void PrepareSnd(const std::string& name);
    // Loads (again) and caches the named sound; failures propagate and cache nothing.
    void LoadSound(const std::string& name);
    void ClearAllLoaded();
    bool IsLoaded(const std::string& name) const;
    // The output device's rate at first use, or 48000 without device information.
    double PlayerTargetSampleRate();
    Sonvare::Audio::JuceSoundPlayer& Player(Sonvare::Model::VolumePreset preset);

private:
    float Start(std::string_view name, Sonvare::Model::VolumePreset preset, float volume,
                std::optional<std::int64_t> at);
    float Start(const Sonvare::Audio::JuceAudioBuffer& buffer, Sonvare::Model::VolumePreset preset, float volume,
                std::optional<std::int64_t> at);

    Sonvare::Service::PlayerManager& manager_;
    AssetLoader loader_;
    std::array<std::unique_ptr<Sonvare::Audio::JuceSoundPlayer>, 4> players_;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Sonvare::Audio::JuceAudioBuffer>, std::less<>> loaded_;
    std::once_flag rateOnce_;
    double rate_ = 48000;
    static inline SndPlayer* instance_ = nullptr;
};

} // namespace Audio
