// Audio::DeviceSettings::AudioDeviceChange: what the game does when the output device changes.
#pragma once

#include "engine/core/Event.h"
#include "src/Sonvare/Model/AudioIODeviceInfo.h"

#include <functional>
#include <optional>

namespace Sonvare::Service {
class PlayerManager;
}

namespace Audio::DeviceSettings {

// Reacts to libSonvare's device-change callback (a native thread): while the configured device is
// "auto", polls the new device, then on the main thread gives an unknown device an entry with
// offset 0 and tells the player with a message box (during a play only a flag for the result
// screen is raised), remembers the device, refreshes an open offset page and saves the save file.
struct AudioDeviceChange {
    // The seams to the layers above and to the audio engine; unset members do nothing.
    struct Hooks {
        // The current device; default: the player manager's device manager.
        std::function<std::optional<Sonvare::Model::AudioIODeviceInfo>()> CurrentDevice;
        // Runs work on the main thread; default: General::MainThreadDispatcher::Dispatch.
        std::function<void(std::function<void()>)> Dispatch;
        // A play is running (its loop exists and its result is not decided yet).
        std::function<bool()> IsPlayRunning;
        // During a play: the result screen reports the change afterwards.
        std::function<void()> FlagChangedDuringPlay;
        // The box on an unknown device; default: MessageBox::Show with the localised texts.
        std::function<void()> ShowUnknownDeviceBox;
        // Refreshes the offset calibration element when it is open.
        std::function<void()> RefreshOffsetElement;
        // Saves the player's save file.
        std::function<void()> SavePlayerFile;
    };

    static void SetHooks(Hooks hooks);
    static Hooks& GetHooks();

    // The native-thread handler (errors are logged, the change is dropped).
    static void OnAudioDeviceChanged();
    // The main-thread part, with the new device.
    static void OnChangedOnMainThread(const Sonvare::Model::AudioIODeviceInfo& info);
    // Subscribes OnAudioDeviceChanged to the manager's change listener; returns the subscription.
    static Engine::SubscriptionId Register(Sonvare::Service::PlayerManager& manager);
};

} // namespace Audio::DeviceSettings
