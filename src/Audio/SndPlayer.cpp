// Named sound effects: decoded once (resampled to the device's rate when it differs) and played by preset.
#include "src/Audio/SndPlayer.h"

#include "engine/content/Resources.h"
#include "engine/content/Assets.h"
#include "engine/core/Log.h"
#include "src/Sonvare/Audio/JuceAudioBuffer.h"
#include "src/Sonvare/Audio/JuceAudioFormatReader.h"
#include "src/Sonvare/Audio/JuceDeviceManager.h"
#include "src/Sonvare/Audio/JuceSoundPlayer.h"
#include "src/Sonvare/Service/PlayerManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Audio {

using Sonvare::Model::VolumePreset;

// Loads named sound effects, keeps them decoded in loaded_ and plays them through an array of
// players indexed by volume preset. Playing by name goes through Start, which loads a sound that
// is not there yet; LoadSound gets the bytes from the asset loader, decodes them and resamples
// them to the device's rate. mutex_ is held around access to the map and not while decoding, so a
// slow load does not block lookups. ContentLoader supplies a loader for built-in resources.
SndPlayer::AssetLoader SndPlayer::ContentLoader() {
    return [](const std::string& uri) -> std::optional<std::vector<std::uint8_t>> {
        constexpr std::string_view scheme = "resources:///";
        if (uri.rfind(scheme, 0) != 0)
            return std::nullopt;
        const auto asset = Engine::Resources::Load<Engine::TextAsset>(uri.substr(scheme.size()));
        if (!asset)
            return std::nullopt;
        const auto bytes = asset->Bytes();
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    };
}

SndPlayer::SndPlayer(Sonvare::Service::PlayerManager& manager, AssetLoader loader)
    : manager_(manager), loader_(std::move(loader)) {
    for (std::size_t i = 0; i < players_.size(); ++i) {
        players_[i] = manager_.CreateJuceSoundPlayer(0.0f);
    }
    for (std::size_t i = 0; i < players_.size(); ++i) {
        // The index is the preset's numeric value, by which Player and Start find the player
        // again, so the array and the enum have to stay in step.
        players_[i]->SetVolumePreset(static_cast<VolumePreset>(i));
    }
}

SndPlayer::~SndPlayer() {
    // Cleared just when it points here, so destroying another player leaves the current instance
    // in place.
    if (instance_ == this) {
        instance_ = nullptr;
    }
    ClearAllLoaded();
}

double SndPlayer::PlayerTargetSampleRate() {
    // The rate is asked for once and kept, so sounds loaded later match those loaded before. The
    // exception is caught inside because one leaving call_once would make the next call ask again.
    // A device without a usable rate leaves rate_ as it was.
    std::call_once(rateOnce_, [this] {
        try {
            if (const auto info = manager_.DeviceMgr().GetCurrentAudioDeviceInfo();
                info && info->CurrentSampleRate > 0) {
                rate_ = info->CurrentSampleRate;
            }
        } catch (const std::exception&) {
            rate_ = 48000;
        }
    });
    return rate_;
}

Sonvare::Audio::JuceSoundPlayer& SndPlayer::Player(VolumePreset preset) {
    return *players_.at(static_cast<std::size_t>(preset));
}

bool SndPlayer::IsLoaded(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return loaded_.contains(name);
}

void SndPlayer::LoadSound(const std::string& name) {
    // Sound names may separate their folders with a backslash ("UI_Buttons_Pack2\Button_17_Pack2");
    // content paths use slashes.
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::string uri = "resources:///Snd/" + path;
    const auto bytes = loader_ ? loader_(uri) : std::nullopt;
    if (!bytes) {
        throw std::runtime_error("sound resource not found: " + uri);
    }
    const auto reader = Sonvare::Audio::JuceAudioFormatReader::FromBytes(*bytes);
    const double fileRate = reader->SampleRate();
    const double target = PlayerTargetSampleRate();
    std::shared_ptr<Sonvare::Audio::JuceAudioBuffer> buffer =
        Sonvare::Audio::JuceAudioBuffer::FromFormatReader(*reader, false);
    // A difference below 1e-6 Hz counts as equal and skips the resampling; a 44100 Hz file with a
    // 48000 Hz target is converted.
    if (std::fabs(fileRate - target) >= 1e-6) {
        buffer = buffer->Resample(fileRate, target);
    }
    std::lock_guard lock(mutex_);
    // The key is the name as given, not the path with slashes, so lookups must use the same
    // spelling. Loading a name again replaces its buffer.
    loaded_[name] = std::move(buffer);
}

void SndPlayer::PrepareSnd(const std::string& name) {
    if (!IsLoaded(name)) {
        LoadSound(name);
    }
}

float SndPlayer::Play(std::string_view name, VolumePreset preset, float volume) {
    return Start(name, preset, volume, std::nullopt);
}

void SndPlayer::PlayAt(std::string_view name, float volume, std::int64_t steadyNanos) {
    Start(name, VolumePreset::SndVolume, volume, steadyNanos);
}

float SndPlayer::Start(std::string_view name, VolumePreset preset, float volume, std::optional<std::int64_t> at) {
    try {
        std::shared_ptr<Sonvare::Audio::JuceAudioBuffer> buffer;
        {
            std::lock_guard lock(mutex_);
            if (const auto found = loaded_.find(name); found != loaded_.end()) {
                // The shared copy keeps the buffer alive through the call below even if
                // ClearAllLoaded empties the map meanwhile.
                buffer = found->second;
            }
        }
        if (!buffer) {
            const std::string owned(name);
            LoadSound(owned);
            std::lock_guard lock(mutex_);
            // at() throws if the map was cleared since the load, and the catch below then returns
            // 0.
            buffer = loaded_.at(owned);
        }
        return Start(*buffer, preset, volume, at);
    } catch (const std::exception& e) {
        // A missing or undecodable sound is logged and gives a length of 0, so the exception does
        // not reach the game code.
        Engine::Log::Error("无法播放：" + std::string(name));
        Engine::Log::Error(e.what());
        return 0.0f;
    }
}

float SndPlayer::Play(const Sonvare::Audio::JuceAudioBuffer& buffer, VolumePreset preset, float volume) {
    return Start(buffer, preset, volume, std::nullopt);
}

float SndPlayer::Start(const Sonvare::Audio::JuceAudioBuffer& buffer, VolumePreset preset, float volume,
                       std::optional<std::int64_t> at) {
    Sonvare::Audio::JuceSoundPlayer* player;
    // A volume of 0 or more takes the place of the preset: player 0 is set to the SndVolume
    // player's volume times it, so 0.5 with an SndVolume of 0.8 plays at 0.4. A negative volume
    // selects the preset's own player and leaves its volume alone.
    if (volume >= 0.0f) {
        player = players_[0].get();
        player->SetVolume(players_[static_cast<std::size_t>(VolumePreset::SndVolume)]->Volume() * volume);
    } else {
        player = players_.at(static_cast<std::size_t>(preset)).get();
    }
    if (at)
        player->PlayAt(buffer, *at);
    else
        player->Play(buffer);
    // The length in seconds: 24000 samples at 48000 Hz give 0.5. It holds for buffers at the
    // target rate, as LoadSound makes them, so a buffer passed in directly should have that rate
    // too.
    return static_cast<float>(static_cast<double>(buffer.SamplesLength()) / PlayerTargetSampleRate());
}

void SndPlayer::ClearAllLoaded() {
    std::map<std::string, std::shared_ptr<Sonvare::Audio::JuceAudioBuffer>, std::less<>> snapshot;
    {
        std::lock_guard lock(mutex_);
        // Swapped out under the lock and freed after it, so other threads do not wait while the
        // buffers are released.
        snapshot.swap(loaded_);
    }
    snapshot.clear();
}

} // namespace Audio
