// Quenta::AudioManager and its parts: one background-music player (BGM), one background-sound
// player (BGS) and one-shot sound effects (Snd) on the hidden persistent "[Audio Manager]" object,
// clips addressed by enumeration values from clip tables in the built-in resources, one-second
// cross-fades, and volumes kept in the stored preferences.
//
// A clip table is a JSON file "<name>.audio.json" under the folder given to Setup:
//   {"Enum": "<full name of an enumeration registered with AudioResourceTypes>",
//    "Items": [{"Name": "Title", "Identifier": 0, "Clip": "Audio/title.wav"}, ...]}
// where Clip is the built-in resource path of a WAV, FLAC, Ogg or MP3 file.
#pragma once

#include "engine/core/Component.h"
#include "src/Quenta/Infra/EnumIdentifier.h"
#include "src/Tweska/Core/VexInstantAnimator.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace Sonvare::Audio {
class JuceAudioFormatReader;
class JuceAudioSourcePlayer;
class JuceSoundPlayer;
} // namespace Sonvare::Audio
namespace Sonvare::Service {
class PlayerManager;
}

namespace Quenta::Audio {

enum class AudioPlayerType { BGMPlayer = 0, BGSPlayer = 1, SndPlayer = 2 };

// Encoded audio (WAV, FLAC, Ogg Vorbis or Opus, MP3) and its length.
class AudioClip {
public:
    // Throws Sonvare's error for bytes it cannot read.
    static std::shared_ptr<const AudioClip> FromBytes(std::string name, std::span<const std::uint8_t> bytes);
    ~AudioClip();
    const std::string& Name() const { return name_; }
    std::span<const std::uint8_t> Bytes() const { return bytes_; }
    float Length() const;
    const Sonvare::Audio::JuceAudioFormatReader& Reader() const { return *reader_; }

private:
    AudioClip() = default;
    std::string name_;
    std::vector<std::uint8_t> bytes_;
    std::unique_ptr<Sonvare::Audio::JuceAudioFormatReader> reader_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

// What the module plays through: a streaming player for the clip it holds, and one-shot voices.
class AudioSource {
public:
    AudioSource(Sonvare::Service::PlayerManager& manager, bool loop);
    ~AudioSource();
    const ClipPtr& Clip() const { return clip_; }
    // Loads the clip (none unloads); playback stops until Play.
    void SetClip(ClipPtr clip);
    void Play();
    bool IsPlaying() const;
    float Time() const;
    void SetTime(float seconds);
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    bool Loop() const { return loop_; }
    // Plays the clip once over whatever sounds.
    void PlayOneShot(const AudioClip& clip);

private:
    Sonvare::Service::PlayerManager& manager_;
    bool loop_;
    float volume_ = 1.0f;
    ClipPtr clip_;
    std::unique_ptr<Sonvare::Audio::JuceAudioSourcePlayer> stream_;
    std::unique_ptr<Sonvare::Audio::JuceSoundPlayer> shots_;
};

// A clip table: its clips by enumeration value.
class AudioResources {
public:
    virtual ~AudioResources() = default;
    // Adds each item's clip under its wrapped identifier; a key already present is reported as
    // duplicated and the first entry stays.
    virtual void SetupDictionary(std::unordered_map<EnumIdentifier, ClipPtr>& dictionary) const = 0;
    // The clip of the first item whose identifier has the value rawID, or none.
    virtual ClipPtr GetClip(int rawID) const = 0;
};

template <typename T> class AudioResourcesOf : public AudioResources {
public:
    struct AudioItem {
        std::string Name;
        T Identifier{};
        ClipPtr Clip;
        T lstIdentifier{};
    };
    std::vector<AudioItem> Items;

    // When the table is loaded: an item, without clip, for every listed member no item has.
    void OnEnable(std::span<const T> members) {
        for (T member : members) {
            bool present = false;
            for (const auto& item : Items)
                present = present || item.Identifier == member;
            if (!present)
                Items.push_back({EnumIdentifier::Wrap(member).ToString(), member, nullptr, member});
        }
    }
    void SetupDictionary(std::unordered_map<EnumIdentifier, ClipPtr>& dictionary) const override {
        for (const auto& item : Items)
            AddOnce(dictionary, EnumIdentifier::Wrap(item.Identifier), item.Clip);
    }
    ClipPtr GetClip(int rawID) const override {
        for (const auto& item : Items)
            if (static_cast<int>(item.Identifier) == rawID)
                return item.Clip;
        return nullptr;
    }

protected:
    static void AddOnce(std::unordered_map<EnumIdentifier, ClipPtr>& dictionary, EnumIdentifier key,
                        ClipPtr clip);
};

void ReportDuplicatedAudio(const EnumIdentifier& key);

template <typename T>
void AudioResourcesOf<T>::AddOnce(std::unordered_map<EnumIdentifier, ClipPtr>& dictionary, EnumIdentifier key,
                                  ClipPtr clip) {
    if (!dictionary.emplace(key, std::move(clip)).second)
        ReportDuplicatedAudio(key);
}

// The enumerations clip tables may name, by their registered full name.
struct AudioResourceTypes {
    using Factory = std::function<std::shared_ptr<AudioResources>(
        const std::vector<std::pair<std::string, int>>& ids, const std::vector<ClipPtr>& clips,
        const std::vector<std::string>& names)>;
    static void Register(const std::string& enumFullName, Factory factory);
    template <typename T> static void Register() {
        Register(EnumNames::FullName(typeid(T)), [](const auto& ids, const auto& clips, const auto& names) {
            auto table = std::make_shared<AudioResourcesOf<T>>();
            for (std::size_t i = 0; i < ids.size(); ++i)
                table->Items.push_back(
                    {names[i], static_cast<T>(ids[i].second), clips[i], static_cast<T>(ids[i].second)});
            return table;
        });
    }
    static const Factory* Find(const std::string& enumFullName);
};

// The hidden object's component: the three players.
class AudioPlayer : public Engine::Behaviour {
public:
    struct PlayerData {
        std::unique_ptr<AudioSource> Source;
        ClipPtr TargetClip;
        float Volume = 1.0f;
        std::string VolumeKey;
    };
    static constexpr float TransitionSeconds = 1.0f;

    // The player manager whose players stand in for the engine's audio sources: the process's
    // one unless set before the object wakes.
    static void UsePlayerManager(Sonvare::Service::PlayerManager* manager);

    void SwitchClip(AudioPlayerType type, ClipPtr clip, bool transition, float startPosition);
    void PlaySnd(const AudioClip& clip);
    float GetVolume(AudioPlayerType type) const;
    void SetVolume(AudioPlayerType type, float volume);
    std::unique_ptr<AudioSource> GenerateAudioSource(bool loop);
    PlayerData& Player(AudioPlayerType type) { return players[static_cast<int>(type)]; }

    std::array<PlayerData, 3> players;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::array<std::optional<Tweska::Core::VexInstantAnimator>, 3> fades_;
};

// A scene's music: replaces (or keeps) the BGM and BGS once before its first frame.
class AudioPreset : public Engine::Behaviour {
public:
    enum class AudioBehaviour { Replace = 0, Keep = 1 };
    struct PresetData {
        std::shared_ptr<const AudioResources> Resources;
        AudioBehaviour Behaviour = AudioBehaviour::Replace;
        int ID = 0;
        float StartTime = 0.0f;
    };
    PresetData BGM;
    PresetData BGS;

protected:
    void Start() override;
};

class AudioManager {
public:
    static constexpr const char* VolumeKeyPrefix = "Vexutools.Audio.Volume.";

    static const std::unordered_map<EnumIdentifier, ClipPtr>& ResourcesList();
    static bool Enabled();
    static AudioPlayer* Player();

    // Once per run: loads every clip table under the built-in folder resPath and creates the
    // "[Audio Manager]" object.
    static void Setup(const std::string& resPath);

    template <typename T> static void SetBGM(T audio, bool transition = true, float startPosition = 0) {
        SetAudio(AudioPlayerType::BGMPlayer, audio, transition, startPosition);
    }
    template <typename T> static void SetBGS(T audio, bool transition = true, float startPosition = 0) {
        SetAudio(AudioPlayerType::BGSPlayer, audio, transition, startPosition);
    }
    template <typename T>
    static void SetAudio(AudioPlayerType type, T audio, bool transition, float startPosition) {
        SetAudioById(type, EnumIdentifier::Wrap(audio), transition, startPosition);
    }
    static void StopBGM(bool transition = true);
    static void StopBGS(bool transition = true);
    // The clip's length in seconds, 0 when nothing was played.
    template <typename T> static float PlaySnd(T audio) { return PlaySndById(EnumIdentifier::Wrap(audio)); }
    static float GetVolume(AudioPlayerType type);
    static void SetVolume(AudioPlayerType type, float volume);

    static void SetAudioById(AudioPlayerType type, const EnumIdentifier& key, bool transition,
                             float startPosition);
    static float PlaySndById(const EnumIdentifier& key);

    // Back to the state before Setup, destroying the object (tests).
    static void Reset();
};

} // namespace Quenta::Audio
