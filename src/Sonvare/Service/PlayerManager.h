// Sonvare::Service::PlayerManager: the process-wide audio service: device, player registry, volumes.
#pragma once

#include "engine/core/Event.h"
#include "src/Common/Infrastructures/Singleton.h"
#include "src/Sonvare/Audio/IJuceAudioPlayer.h"
#include "src/Sonvare/Model/AudioTag.h"
#include "src/Sonvare/Service/VolumePresetSetting.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

namespace Engine {
class TextAsset;
}

namespace Sonvare::Audio {
class JuceAudioSourcePlayer;
class JuceDeviceManager;
class JuceKSOSourcePlayer;
class JuceSoundPlayer;
} // namespace Sonvare::Audio

namespace Sonvare::Service {

// Owns the long-lived output device manager, keeps every live player registered as one of its audio
// callbacks with the settings volume of its preset, creates every kind of player and forwards device
// changes to its listeners. The process's one instance is Instance(); tests make their own.
//
// The registry is meant for the main thread, but takes a short lock of its own so that a player made
// on a worker thread cannot corrupt it; no player is ever called with that lock held.
class PlayerManager : public Common::Infrastructures::Singleton<PlayerManager> {
public:
    // Draws a unique id, enters it in PlayerManagerHolder and makes the device manager with the
    // change callback. Raises when libSonvare cannot be loaded.
    PlayerManager();
    // Disposes, and removes the id from PlayerManagerHolder.
    ~PlayerManager();
    PlayerManager(const PlayerManager&) = delete;
    PlayerManager& operator=(const PlayerManager&) = delete;

    // ---- registry and volumes ----
    // Adds the player's handle to the device's callbacks, then gives it its preset's volume; a
    // player registered already is left as it is.
    void Register(Audio::IJuceAudioPlayer& handler);
    // Removes the player and its device callback; an unknown player is left alone.
    void Unregister(Audio::IJuceAudioPlayer& handler);
    // Sets the player's Volume to its preset's volume unless the preset is Unmanaged.
    void UpdateVolume(Audio::IJuceAudioPlayer& handler);
    // The cached volume of a preset (asking its provider on a miss); raises KeyNotFoundException for
    // Unmanaged or a preset without provider.
    float GetVolume(Model::VolumePreset preset);
    // Re-reads a cached preset's provider, then updates every registered player of that preset.
    void ApplySettingChanges(Model::VolumePreset preset);
    // Replaces a preset's provider; the cached value stays until ApplySettingChanges.
    void SetPresetProvider(Model::VolumePreset preset, std::function<float()> provider);
    // The registered players now, in registration order.
    std::vector<Audio::IJuceAudioPlayer*> GetAllHandlers() const;
    // Empties the registry (no native call; the players stay alive).
    void ClearAllHandlers();
    // A number that names one registration of a player (0 when it is not registered), so that
    // holders of a player pointer can tell a live registration from a later player at the same address.
    uint64_t RegistrationOf(const Audio::IJuceAudioPlayer* handler) const;

    // ---- players and device managers ----
    std::unique_ptr<Audio::JuceAudioSourcePlayer>
    CreateJuceAudioSourcePlayer(float initialAudioSourcePlayerGain);
    std::unique_ptr<Audio::JuceAudioSourcePlayer>
    CreateJuceAudioSourcePlayer(Model::VolumePreset volumePreset, float initialAudioSourcePlayerGain);
    std::unique_ptr<Audio::JuceKSOSourcePlayer>
    CreateJuceKSOSourcePlayerFromBytes(std::span<const uint8_t> data, float initialAudioSourcePlayerGain);
    std::unique_ptr<Audio::JuceKSOSourcePlayer>
    CreateJuceKSOSourcePlayerFromTextAsset(const Engine::TextAsset& data, float initialAudioSourcePlayerGain);
    std::unique_ptr<Audio::JuceSoundPlayer> CreateJuceSoundPlayer(float initialAudioSourcePlayerGain);
    // A device manager; with registerCallback its device changes reach this manager's listeners.
    std::unique_ptr<Audio::JuceDeviceManager> MakeDeviceMgr(bool registerCallback = false);
    void Initialize();

    // ---- device changes ----
    using ChangeListenerCallbackDelegate = std::function<void()>;
    // Subscribes a handler, called on a native thread; safe against concurrent subscription.
    Engine::SubscriptionId AddOnChangeListenerCallback(ChangeListenerCallbackDelegate handler);
    void RemoveOnChangeListenerCallback(Engine::SubscriptionId id);
    // Calls every handler; a handler's exception is logged and the others still run.
    void FireOnChangeListenerCallback();

    int64_t Id() const { return id_; }
    Audio::JuceDeviceManager& DeviceMgr() const { return *deviceMgr_; }
    // Empties the registry and disposes the device manager.
    void Dispose();

private:
    struct Listener {
        Engine::SubscriptionId id;
        ChangeListenerCallbackDelegate handler;
    };
    using ListenerList = std::vector<Listener>;

    mutable std::mutex registryMutex_;
    std::vector<Audio::IJuceAudioPlayer*> handlers_;
    std::unordered_map<const Audio::IJuceAudioPlayer*, uint64_t> registrations_;
    uint64_t nextRegistration_ = 1;
    std::atomic<std::shared_ptr<const ListenerList>> onChangeListenerCallback_;
    std::atomic<Engine::SubscriptionId> nextListener_{1};
    std::mutex volumesMutex_;
    std::map<Model::VolumePreset, VolumePresetSetting> presets_;
    std::map<Model::VolumePreset, float> volumes_;
    int64_t id_ = 0;
    std::unique_ptr<Audio::JuceDeviceManager> deviceMgr_;
};

// The live player managers by id, so that the native device-change callback, which carries only an
// id, can find its manager. Never destroyed, so that late native callbacks find a valid map.
class PlayerManagerHolder {
public:
    static PlayerManager* Find(int64_t id);
    static bool Contains(int64_t id);
    // False when the id is taken.
    static bool TryAdd(int64_t id, PlayerManager* manager);
    static void Remove(int64_t id);
};

} // namespace Sonvare::Service
