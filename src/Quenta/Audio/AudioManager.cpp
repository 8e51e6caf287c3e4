// The framework audio module: clips, the player stand-ins, clip tables, the three players with
// their cross-fades and remembered volumes, scene presets and the static manager.
#include "src/Quenta/Audio/AudioManager.h"

#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "src/Quenta/Infra/DebugLog.h"
#include "src/Sonvare/Audio/JuceAudioFormatReader.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Sonvare/Audio/JuceSoundPlayer.h"
#include "src/Sonvare/Service/PlayerManager.h"
#include "src/Tweska/Core/RuntimeAnimationPart.h"
#include "src/Tweska/Core/VexAnimation.h"

#include <nlohmann/json.hpp>

namespace Quenta::Audio {

namespace {

using Sonvare::Model::VolumePreset;

// Loads clip tables from a resource path into one identifier-to-clip map and plays the clips
// through three sources. Factories have to be registered before Setup, because LoadTable finds
// them by enumeration name; Setup then creates a persistent object whose Awake makes the sources
// and restores their stored volumes. Track changes run from SetAudioById or AudioPreset into
// SwitchClip, which switches at once or chains fade-out, switch and fade-in. Sound effects take a
// separate route through PlayOneShot. Manager state, factories and the chosen PlayerManager live
// in function-local statics.
const char* TypeName(AudioPlayerType type) {
    switch (type) {
    case AudioPlayerType::BGMPlayer:
        return "BGMPlayer";
    case AudioPlayerType::BGSPlayer:
        return "BGSPlayer";
    default:
        return "SndPlayer";
    }
}

// One animator that hands the quadratic-out eased progress to apply over duration seconds.
Tweska::Core::VexInstantAnimator EaseOut(std::function<void(float)> apply, float duration) {
    using namespace Tweska::Core;
    VexInstantAnimator animator;
    // The part has no target and animates no value; it serves only to deliver Progress to the
    // callback.
    auto part = std::make_shared<RuntimeAnimationPart<NoValue, NoValue>>(
        TargetRef<NoValue>(), animator,
        VexAnimation::DurationPart<NoValue>(duration, 0, Tweska::Utils::EaseFunction::Quad,
                                            Tweska::Utils::EaseType::Out),
        [apply = std::move(apply)](const VexHandleFunctionArgs<NoValue, NoValue>& args) {
            apply(args.Progress);
        });
    return animator.AppendGroup({std::move(part)});
}

// Returned by reference so that UsePlayerManager can assign it. While it is null,
// GenerateAudioSource uses the shared PlayerManager. The pointer is not owned, and sources keep a
// reference to the manager, so it must outlive them.
Sonvare::Service::PlayerManager*& ChosenManager() {
    static Sonvare::Service::PlayerManager* manager = nullptr;
    return manager;
}

struct ManagerState {
    std::unordered_map<EnumIdentifier, ClipPtr> resources;
    bool enabled = false;
    Engine::Ref<AudioPlayer> player;
};

ManagerState& State() {
    static ManagerState state;
    return state;
}

// Created on first use, so a registration made during static initialization works whatever the
// order of the source files.
std::map<std::string, AudioResourceTypes::Factory>& Factories() {
    static std::map<std::string, AudioResourceTypes::Factory> factories;
    return factories;
}

constexpr std::string_view TableSuffix = ".audio.json";

// Reads a JSON object with "Enum" and an "Items" array. A missing Enum, Items or Identifier
// throws, while a missing Name becomes an empty string.
std::shared_ptr<AudioResources> LoadTable(const std::string& path) {
    const auto asset = Engine::Resources::LoadOrThrow<Engine::BinaryAsset>(path);
    const auto bytes = asset->Bytes();
    const auto json = nlohmann::json::parse(bytes.begin(), bytes.end());
    const std::string enumName = json.at("Enum").get<std::string>();
    const auto* factory = AudioResourceTypes::Find(enumName);
    if (!factory)
        throw std::runtime_error("Clip table '" + path + "' names the unregistered enumeration '" + enumName +
                                 "'.");
    // The three vectors run in parallel: position i in each describes item i.
    std::vector<std::pair<std::string, int>> ids;
    std::vector<ClipPtr> clips;
    std::vector<std::string> names;
    for (const auto& item : json.at("Items")) {
        const std::string name = item.value("Name", "");
        ids.emplace_back(name, item.at("Identifier").get<int>());
        names.push_back(name);
        // An item without a string Clip keeps its place with a null clip, which holds the vectors
        // in step.
        ClipPtr clip;
        if (item.contains("Clip") && item["Clip"].is_string()) {
            const std::string clipPath = item["Clip"].get<std::string>();
            const auto clipAsset = Engine::Resources::LoadOrThrow<Engine::BinaryAsset>(clipPath);
            clip = AudioClip::FromBytes(clipPath, clipAsset->Bytes());
        }
        clips.push_back(std::move(clip));
    }
    return (*factory)(ids, clips, names);
}

} // namespace

void ReportDuplicatedAudio(const EnumIdentifier& key) {
    DebugLog::LogError("Specific audio resources '" + key.ToString() + "' is duplicated.");
}

// ---- clips and sources ----

std::shared_ptr<const AudioClip> AudioClip::FromBytes(std::string name, std::span<const std::uint8_t> bytes) {
    std::shared_ptr<AudioClip> clip(new AudioClip);
    clip->name_ = std::move(name);
    // The bytes are copied before the reader is made from them, so the clip does not depend on the
    // caller's buffer.
    clip->bytes_.assign(bytes.begin(), bytes.end());
    clip->reader_ = Sonvare::Audio::JuceAudioFormatReader::FromBytes(clip->bytes_);
    return clip;
}

AudioClip::~AudioClip() = default;

float AudioClip::Length() const {
    return reader_->Length();
}

AudioSource::AudioSource(Sonvare::Service::PlayerManager& manager, bool loop)
    : manager_(manager), loop_(loop) {
    stream_ = manager_.CreateJuceAudioSourcePlayer(VolumePreset::Unmanaged, 1.0f);
    stream_->SetVolume(volume_);
}

AudioSource::~AudioSource() = default;

void AudioSource::SetClip(ClipPtr clip) {
    clip_ = std::move(clip);
    stream_->Stop();
    if (clip_) {
        stream_->LoadFile(clip_->Bytes());
        // The loop setting is applied again after each file load.
        stream_->SetLoop(loop_);
    } else {
        // A null clip replaces the previous audio with an empty buffer.
        stream_->LoadAudioBuffer(nullptr, 48000);
    }
}

// Does nothing without a clip, as does SetTime, so SwitchClip can run the same sequence for a null
// clip and end in silence.
void AudioSource::Play() {
    if (clip_)
        stream_->Play(true);
}

bool AudioSource::IsPlaying() const {
    return clip_ && stream_->IsPlaying();
}
float AudioSource::Time() const {
    return clip_ ? stream_->Time() : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (clip_)
        stream_->SetTime(seconds);
}

// volume_ is remembered because the one-shot player may not exist yet; PlayOneShot gives it this
// value on creation.
void AudioSource::SetVolume(float volume) {
    volume_ = volume;
    stream_->SetVolume(volume);
    if (shots_)
        shots_->SetVolume(volume);
}

void AudioSource::PlayOneShot(const AudioClip& clip) {
    // The one-shot player is made on the first shot, so sources that only play tracks do without
    // one.
    if (!shots_) {
        shots_ = manager_.CreateJuceSoundPlayer(1.0f);
        shots_->SetVolumePreset(VolumePreset::Unmanaged);
        shots_->SetVolume(volume_);
    }
    shots_->Play(clip.Reader());
}

// ---- clip tables ----

void AudioResourceTypes::Register(const std::string& enumFullName, Factory factory) {
    // Registering a name again replaces its earlier factory.
    Factories()[enumFullName] = std::move(factory);
}

// The pointer refers to a map node, so later registrations of other names do not invalidate it.
const AudioResourceTypes::Factory* AudioResourceTypes::Find(const std::string& enumFullName) {
    const auto found = Factories().find(enumFullName);
    return found == Factories().end() ? nullptr : &found->second;
}

// ---- the players ----

void AudioPlayer::UsePlayerManager(Sonvare::Service::PlayerManager* manager) {
    // Affects sources generated from now on; existing ones keep the manager they were built with.
    ChosenManager() = manager;
}

std::unique_ptr<AudioSource> AudioPlayer::GenerateAudioSource(bool loop) {
    auto* manager = ChosenManager() ? ChosenManager() : &Sonvare::Service::PlayerManager::Instance();
    return std::make_unique<AudioSource>(*manager, loop);
}

void AudioPlayer::Awake() {
    Engine::GameObject::DontDestroyOnLoad(GetGameObject());
    // Entry i gives the loop flag and default volume for the AudioPlayerType of value i. A new
    // type needs an entry here and a larger loop bound.
    constexpr std::array<std::pair<bool, float>, 3> table = {{{true, 0.5f}, {true, 0.5f}, {false, 1.0f}}};
    for (int i = 0; i < 3; ++i) {
        auto& data = players[i];
        data.Source = GenerateAudioSource(table[i].first);
        // The type name is part of the preference key, so renaming it in TypeName would lose the
        // volumes players have stored.
        data.VolumeKey =
            std::string(AudioManager::VolumeKeyPrefix) + TypeName(static_cast<AudioPlayerType>(i));
        data.Volume = Engine::PlayerPrefs::GetFloat(data.VolumeKey, table[i].second);
        data.Source->SetVolume(data.Volume);
    }
}

// The fade callbacks hold pointers into this component, so they must be stopped before it goes
// away.
void AudioPlayer::OnDestroy() {
    for (auto& fade : fades_)
        if (fade)
            fade->Stop();
}

void AudioPlayer::SwitchClip(AudioPlayerType type, ClipPtr clip, bool transition, float startPosition) {
    const int index = static_cast<int>(type);
    PlayerData& data = players[index];
    // Stored before any fade begins. The switch reads TargetClip when it runs, so a request made
    // during a fade-out decides what plays next.
    data.TargetClip = clip;
    AudioSource& source = *data.Source;
    // The clip has to be set first, because Play and SetTime ignore a source without one.
    const auto switchNow = [&data, startPosition] {
        data.Source->SetClip(data.TargetClip);
        data.Source->Play();
        data.Source->SetTime(startPosition);
    };
    if (!transition) {
        switchNow();
        return;
    }
    // Two fades on one source would overwrite each other's volume.
    if (fades_[index])
        fades_[index]->Stop();
    // The fade-in starts from 0 in the frame the switch happens.
    const auto fadeIn = [this, index, &data] {
        // Volume is read at each step, so a change made during the fade-in is followed. With
        // Volume 0.5 and eased progress 0.75 the source gets 0.375.
        fades_[index] =
            EaseOut([&data](float p) { data.Source->SetVolume(data.Volume * p); }, TransitionSeconds);
        fades_[index]->PlayImmediately({}, true);
    };
    // With no clip there is nothing to fade out, so the new one starts at once.
    if (!source.Clip()) {
        switchNow();
        fadeIn();
        return;
    }
    // Holds the volume at the fade's first step, which may be below the set volume if a fade-in
    // was interrupted. Starting from 0.2, eased progress 0.75 gives 0.05, so there is no jump up
    // to full volume first.
    auto from = std::make_shared<std::optional<float>>();
    fades_[index] = EaseOut(
        [&data, from](float p) {
            if (!from->has_value())
                *from = data.Source->Volume();
            data.Source->SetVolume(**from * (1.0f - p));
        },
        TransitionSeconds);
    // At the end of the fade-out the source takes the newest target clip.
    fades_[index]->PlayImmediately(
        [switchNow, fadeIn] {
            switchNow();
            fadeIn();
        },
        true);
}

void AudioPlayer::PlaySnd(const AudioClip& clip) {
    Player(AudioPlayerType::SndPlayer).Source->PlayOneShot(clip);
}

float AudioPlayer::GetVolume(AudioPlayerType type) const {
    return players[static_cast<int>(type)].Volume;
}

// During a fade the next step overrides the volume set on the source here, but data.Volume keeps
// the new value and the following fade-in rises to it.
void AudioPlayer::SetVolume(AudioPlayerType type, float volume) {
    auto& data = Player(type);
    data.Volume = volume;
    data.Source->SetVolume(volume);
    Engine::PlayerPrefs::SetFloat(data.VolumeKey, volume);
}

// Setup has to come first, otherwise this throws.
void AudioPreset::Start() {
    auto* player = AudioManager::Player();
    if (!player)
        throw std::runtime_error("The audio manager is not setup yet.");
    const std::pair<const PresetData*, AudioPlayerType> tracks[] = {{&BGM, AudioPlayerType::BGMPlayer},
                                                                    {&BGS, AudioPlayerType::BGSPlayer}};
    // A track whose behaviour is not Replace, or which has no Resources, leaves the current one
    // playing.
    for (const auto& [preset, type] : tracks)
        if (preset->Behaviour == AudioBehaviour::Replace && preset->Resources)
            player->SwitchClip(type, preset->Resources->GetClip(preset->ID), true, preset->StartTime);
}

// ---- the manager ----

const std::unordered_map<EnumIdentifier, ClipPtr>& AudioManager::ResourcesList() {
    return State().resources;
}
bool AudioManager::Enabled() {
    return State().enabled;
}
AudioPlayer* AudioManager::Player() {
    return State().player.Get();
}

void AudioManager::Setup(const std::string& resPath) {
    auto& s = State();
    // A second call is ignored, even with another path, until Reset.
    if (s.enabled)
        return;
    // All tables are merged into one map. Files without the suffix are skipped.
    for (const auto& path : Engine::Resources::List(resPath))
        if (path.size() > TableSuffix.size() && path.ends_with(TableSuffix))
            LoadTable(path)->SetupDictionary(s.resources);
    auto* object = Engine::GameObject::Create("[Audio Manager]");
    s.player = object->AddComponent<AudioPlayer>();
    // Set last, so a table that throws leaves the manager disabled.
    s.enabled = true;
}

void AudioManager::SetAudioById(AudioPlayerType type, const EnumIdentifier& key, bool transition,
                                float startPosition) {
    auto& s = State();
    if (!s.enabled) {
        DebugLog::LogError("The audio manager is not setup yet.");
        return;
    }
    const auto found = s.resources.find(key);
    if (found == s.resources.end()) {
        DebugLog::LogError("Specific audio resources '" + key.ToString() + "' is not included in the setup.");
        return;
    }
    // A known key with a null clip is passed on and silences the player, whereas PlaySndById
    // reports it as an error.
    s.player->SwitchClip(type, found->second, transition, startPosition);
}

// Stopping is a switch to a null clip: with a transition the track fades out first, without one
// the source is emptied at once.
void AudioManager::StopBGM(bool transition) {
    State().player->SwitchClip(AudioPlayerType::BGMPlayer, nullptr, transition, 0);
}
void AudioManager::StopBGS(bool transition) {
    State().player->SwitchClip(AudioPlayerType::BGSPlayer, nullptr, transition, 0);
}

// Returns the clip's length so the caller can time what follows, or 0 when nothing was played.
float AudioManager::PlaySndById(const EnumIdentifier& key) {
    auto& s = State();
    if (!s.enabled) {
        DebugLog::LogError("The audio manager is not setup yet.");
        return 0;
    }
    const auto found = s.resources.find(key);
    if (found == s.resources.end() || !found->second) {
        DebugLog::LogError("Specific audio resources '" + key.ToString() + "' is not included in the setup.");
        return 0;
    }
    s.player->PlaySnd(*found->second);
    return found->second->Length();
}

float AudioManager::GetVolume(AudioPlayerType type) {
    return Enabled() && Player() ? Player()->GetVolume(type) : 0.0f;
}

// A volume set before Setup is dropped and does not reach the preferences.
void AudioManager::SetVolume(AudioPlayerType type, float volume) {
    if (Enabled() && Player())
        Player()->SetVolume(type, volume);
}

// Destroys the player object, then clears clips and the enabled flag so that Setup can run again.
// Registered factories and the chosen PlayerManager are kept.
void AudioManager::Reset() {
    auto& s = State();
    if (auto* player = s.player.Get())
        Engine::Object::DestroyImmediate(player->GetGameObject());
    s = ManagerState();
}

} // namespace Quenta::Audio
