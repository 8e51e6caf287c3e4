// The player manager: construction with its unique id, the registry, volumes, creation and events.
#include "src/Sonvare/Service/PlayerManager.h"

#include "engine/content/Assets.h"
#include "engine/core/Log.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Sonvare/Audio/JuceDeviceManager.h"
#include "src/Sonvare/Audio/JuceKSOSourcePlayer.h"
#include "src/Sonvare/Audio/JuceSoundPlayer.h"
#include "src/Sonvare/Bridge/JuceDeviceManagerBridge.h"
#include "src/Sonvare/Util/KeyNotFoundException.h"

#include <algorithm>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

namespace Sonvare::Service {

using Model::VolumePreset;

namespace {

// Runs the audio service: a player enters the registry and the device's callback list, then takes
// the settings volume of its preset. A process-wide table maps random ids to managers, so that a
// native callback can carry an id instead of a pointer. The table, the registry and the volume
// maps each have their own mutex, while listeners live in an immutable list that is swapped
// atomically. An id enters the table before its device manager is made and leaves it after that
// device manager is disposed.
struct HolderTable {
    std::mutex mutex;
    std::unordered_map<int64_t, PlayerManager*> managers;
};

HolderTable& Holder() {
    static HolderTable* table = new HolderTable();
    return *table;
}

// The native handle of a player, through the disposed-checked NativePtr where the player has it.
const Common::Native::INativePtrHolder& AsHolder(Audio::IJuceAudioPlayer& handler) {
    if (auto* holder = dynamic_cast<const Common::Native::INativePtrHolder*>(&handler))
        return *holder;
    throw std::invalid_argument("a player without a native handle");
}

} // namespace

PlayerManager* PlayerManagerHolder::Find(int64_t id) {
    auto& holder = Holder();
    std::lock_guard lock(holder.mutex);
    const auto it = holder.managers.find(id);
    return it != holder.managers.end() ? it->second : nullptr;
}

bool PlayerManagerHolder::Contains(int64_t id) {
    return Find(id) != nullptr;
}

bool PlayerManagerHolder::TryAdd(int64_t id, PlayerManager* manager) {
    auto& holder = Holder();
    std::lock_guard lock(holder.mutex);
    // emplace leaves an existing entry untouched and reports false, which makes the constructor
    // draw another id.
    return holder.managers.emplace(id, manager).second;
}

void PlayerManagerHolder::Remove(int64_t id) {
    auto& holder = Holder();
    std::lock_guard lock(holder.mutex);
    holder.managers.erase(id);
}

// The listener list starts empty but not null, because adding, removing and firing all dereference
// it unchecked. The constants are the volumes used until SetPresetProvider replaces them;
// Unmanaged gets no provider, so GetVolume raises for it.
PlayerManager::PlayerManager() : onChangeListenerCallback_(std::make_shared<const ListenerList>()) {
    presets_.emplace(VolumePreset::BGMVolume, VolumePresetSetting([] { return 0.75f; }));
    presets_.emplace(VolumePreset::SndVolume, VolumePresetSetting([] { return 0.5f; }));
    presets_.emplace(VolumePreset::UIVolume, VolumePresetSetting([] { return 0.5f; }));
    std::mt19937_64 random(std::random_device{}());
    do {
        id_ = static_cast<int64_t>(random());
    } while (!PlayerManagerHolder::TryAdd(id_, this));
    try {
        // Needs id_ to be final and in the table already, since MakeDeviceMgr hands it to the
        // native callback as its context.
        deviceMgr_ = MakeDeviceMgr(true);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the entry must be taken out
        // here or the table would keep a dangling pointer.
        PlayerManagerHolder::Remove(id_);
        throw;
    }
}

PlayerManager::~PlayerManager() {
    // Destructors are noexcept, so an exception leaving Dispose would end the process; it is
    // logged, and the id is still removed below.
    try {
        Dispose();
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
    }
    // The device manager is gone, so no native callback can look this manager up any more.
    PlayerManagerHolder::Remove(id_);
}

void PlayerManager::Dispose() {
    // With the registry emptied first, a player that calls Unregister later finds no registration
    // and returns before touching the disposed device manager.
    ClearAllHandlers();
    if (deviceMgr_)
        deviceMgr_->Dispose();
}

void PlayerManager::Register(Audio::IJuceAudioPlayer& handler) {
    {
        std::lock_guard lock(registryMutex_);
        if (registrations_.contains(&handler))
            return;
        // Comes before the two inserts, so a throw here leaves no registration behind. The lock is
        // held across the check and the call, so two threads registering one player add a single
        // callback.
        deviceMgr_->AddAudioCallback(AsHolder(handler));
        handlers_.push_back(&handler);
        registrations_.emplace(&handler, nextRegistration_++);
    }
    UpdateVolume(handler);
}

void PlayerManager::Unregister(Audio::IJuceAudioPlayer& handler) {
    {
        std::lock_guard lock(registryMutex_);
        if (!registrations_.erase(&handler))
            return;
        // Closes the gap without reordering the remaining players, which keeps GetAllHandlers in
        // registration order.
        handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), &handler), handlers_.end());
    }
    if (!deviceMgr_->IsDisposed())
        deviceMgr_->RemoveAudioCallback(handler.GetNativePtr());
}

void PlayerManager::UpdateVolume(Audio::IJuceAudioPlayer& handler) {
    const VolumePreset preset = handler.VolumePreset();
    if (preset != VolumePreset::Unmanaged)
        handler.SetVolume(GetVolume(preset));
}

float PlayerManager::GetVolume(VolumePreset preset) {
    // Optional because VolumePresetSetting has no default constructor. Holding a copy keeps the
    // provider callable after the lock is dropped, even if SetPresetProvider replaces the entry
    // meanwhile.
    std::optional<VolumePresetSetting> provider;
    {
        std::lock_guard lock(volumesMutex_);
        if (const auto cached = volumes_.find(preset); cached != volumes_.end())
            return cached->second;
        const auto it = presets_.find(preset);
        if (it == presets_.end())
            throw Util::KeyNotFoundException("no volume provider for the preset " +
                                             std::string(Model::ToString(preset)));
        provider = it->second;
    }
    // The provider reads the configuration; it runs outside the lock.
    const float volume = provider->ReadSetting();
    std::lock_guard lock(volumesMutex_);
    // Two threads can miss at the same time. If the first stores 0.5 and the second has read 0.6,
    // try_emplace keeps 0.5 and both return it, so callers agree on one value until
    // ApplySettingChanges.
    return volumes_.try_emplace(preset, volume).first->second;
}

void PlayerManager::ApplySettingChanges(VolumePreset preset) {
    std::optional<VolumePresetSetting> provider;
    {
        std::lock_guard lock(volumesMutex_);
        const auto it = presets_.find(preset);
        // A preset that is not cached needs no refresh: the first matching player below makes
        // GetVolume ask the provider, and later ones use the cached result.
        if (volumes_.contains(preset) && it != presets_.end())
            provider = it->second;
    }
    if (provider) {
        const float volume = provider->ReadSetting();
        std::lock_guard lock(volumesMutex_);
        // Overwrites, unlike the try_emplace in GetVolume. With 0.75 cached and a provider now
        // giving 0.4, the cache becomes 0.4 and the loop below sets 0.4 on each registered player
        // of the preset.
        volumes_[preset] = volume;
    }
    // Walks a copy of the registry, so the registry lock is free while the players are being
    // called.
    for (Audio::IJuceAudioPlayer* handler : GetAllHandlers())
        if (handler->VolumePreset() == preset)
            UpdateVolume(*handler);
}

void PlayerManager::SetPresetProvider(VolumePreset preset, std::function<float()> provider) {
    std::lock_guard lock(volumesMutex_);
    presets_.insert_or_assign(preset, VolumePresetSetting(std::move(provider)));
}

std::vector<Audio::IJuceAudioPlayer*> PlayerManager::GetAllHandlers() const {
    std::lock_guard lock(registryMutex_);
    return handlers_;
}

// Both containers must hold the same players, so they are cleared together. nextRegistration_
// keeps counting, so a number handed out earlier is not given to a later registration.
void PlayerManager::ClearAllHandlers() {
    std::lock_guard lock(registryMutex_);
    handlers_.clear();
    registrations_.clear();
}

uint64_t PlayerManager::RegistrationOf(const Audio::IJuceAudioPlayer* handler) const {
    std::lock_guard lock(registryMutex_);
    const auto it = registrations_.find(handler);
    return it != registrations_.end() ? it->second : 0;
}

std::unique_ptr<Audio::JuceAudioSourcePlayer>
PlayerManager::CreateJuceAudioSourcePlayer(float initialAudioSourcePlayerGain) {
    return Audio::JuceAudioSourcePlayer::Create(*this, initialAudioSourcePlayerGain);
}

std::unique_ptr<Audio::JuceAudioSourcePlayer>
PlayerManager::CreateJuceAudioSourcePlayer(VolumePreset volumePreset, float initialAudioSourcePlayerGain) {
    auto player = CreateJuceAudioSourcePlayer(initialAudioSourcePlayerGain);
    // Set once Create has returned, so creation itself runs without knowing this preset.
    player->SetVolumePreset(volumePreset);
    return player;
}

std::unique_ptr<Audio::JuceKSOSourcePlayer>
PlayerManager::CreateJuceKSOSourcePlayerFromBytes(std::span<const uint8_t> data,
                                                  float initialAudioSourcePlayerGain) {
    return Audio::JuceKSOSourcePlayer::CreateFromBytes(*this, data, initialAudioSourcePlayerGain);
}

std::unique_ptr<Audio::JuceKSOSourcePlayer>
PlayerManager::CreateJuceKSOSourcePlayerFromTextAsset(const Engine::TextAsset& data,
                                                      float initialAudioSourcePlayerGain) {
    return CreateJuceKSOSourcePlayerFromBytes(data.Bytes(), initialAudioSourcePlayerGain);
}

std::unique_ptr<Audio::JuceSoundPlayer>
PlayerManager::CreateJuceSoundPlayer(float initialAudioSourcePlayerGain) {
    return Audio::JuceSoundPlayer::Create(*this, initialAudioSourcePlayerGain);
}

std::unique_ptr<Audio::JuceDeviceManager> PlayerManager::MakeDeviceMgr(bool registerCallback) {
    auto manager = Audio::JuceDeviceManager::Create();
    // The context is the id's value cast to a pointer, not an address: it must be cast back and
    // looked up in the table, never dereferenced.
    if (registerCallback)
        manager->SetChangeListenerCallback(&Bridge::JuceDeviceManagerBridge::ChangeListenerCallback,
                                           reinterpret_cast<void*>(static_cast<std::intptr_t>(id_)));
    return manager;
}

void PlayerManager::Initialize() {
    deviceMgr_->Initialize();
}

Engine::SubscriptionId PlayerManager::AddOnChangeListenerCallback(ChangeListenerCallbackDelegate handler) {
    // Drawn once, outside the loop, so a retry keeps the same id.
    const Engine::SubscriptionId id = nextListener_.fetch_add(1);
    auto current = onChangeListenerCallback_.load();
    for (;;) {
        auto next = std::make_shared<ListenerList>(*current);
        // The handler is copied rather than moved, because a failed exchange builds the list again
        // and needs it once more.
        next->push_back(Listener{id, handler});
        // On failure current is reloaded with the list another thread published, so the next round
        // adds to that one and no subscription is lost. A weak exchange may also fail spuriously,
        // which only costs another round.
        if (onChangeListenerCallback_.compare_exchange_weak(current, std::move(next)))
            return id;
    }
}

void PlayerManager::RemoveOnChangeListenerCallback(Engine::SubscriptionId id) {
    auto current = onChangeListenerCallback_.load();
    for (;;) {
        auto next = std::make_shared<ListenerList>(*current);
        // An unknown id erases nothing, and an equal copy is published.
        std::erase_if(*next, [id](const Listener& listener) { return listener.id == id; });
        if (onChangeListenerCallback_.compare_exchange_weak(current, std::move(next)))
            return;
    }
}

void PlayerManager::FireOnChangeListenerCallback() {
    // Iterates over a snapshot, so handlers may subscribe or unsubscribe while running. Such
    // changes count from the next firing; a listener removed during this one can still be called.
    const auto listeners = onChangeListenerCallback_.load();
    for (const Listener& listener : *listeners) {
        try {
            listener.handler();
        } catch (const std::exception& e) {
            Engine::Log::Exception(e);
        } catch (...) {
            Engine::Log::Exception(std::current_exception());
        }
    }
}

} // namespace Sonvare::Service
