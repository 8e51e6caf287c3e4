// Device-change handling: polling on the native thread, the rest on the main thread.
#include "src/Audio/DeviceSettings/AudioDeviceChange.h"

#include "engine/core/Log.h"
#include "src/Audio/DeviceSettings/AudioConfigurationExtension.h"
#include "src/Audio/DeviceSettings/AudioDeviceDescriber.h"
#include "src/Audio/DeviceSettings/AudioIODeviceInfoExtension.h"
#include "src/Audio/DeviceSettings/AudioIODeviceInfoJsonConverter.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/General/MainThreadDispatcher.h"
#include "src/Sonvare/Audio/JuceDeviceManager.h"
#include "src/Sonvare/Service/PlayerManager.h"
#include "src/Translation/LanguageManager.h"
#include "src/UI/MessageBox.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace Audio::DeviceSettings {

namespace {

using Configurations::VexCfg;
using Info = Sonvare::Model::AudioIODeviceInfo;

} // namespace

// Carries a device change from the native callback to the main thread. OnAudioDeviceChanged reads
// the current device, with short waits, and hands a copy to OnChangedOnMainThread, which updates
// the settings, the remembered device and the description. Both consult the process-wide hooks,
// where an unset member means either a built-in default or a skipped step. A standard exception
// before the hand-over is logged and ends the handling, so no main-thread work follows.
AudioDeviceChange::Hooks& AudioDeviceChange::GetHooks() {
    static Hooks hooks;
    return hooks;
}

// Replaces the whole set: a member left empty in the argument loses its earlier function.
void AudioDeviceChange::SetHooks(Hooks hooks) {
    GetHooks() = std::move(hooks);
}

void AudioDeviceChange::OnAudioDeviceChanged() {
    Hooks& hooks = GetHooks();
    // With a device configured by name the change is ignored before the audio engine is asked
    // anything.
    if (!AudioConfigurationExtension::IsAutoDetectedDeviceName(VexCfg::Config().AudioSetting)) {
        return;
    }
    try {
        std::optional<Info> info;
        for (int attempt = 0; attempt < 5; ++attempt) {
            info = hooks.CurrentDevice
                       ? hooks.CurrentDevice()
                       : Sonvare::Service::PlayerManager::Instance().DeviceMgr().GetCurrentAudioDeviceInfo();
            if (!info) {
                throw std::runtime_error("Failed to get current audio device info");
            }
            // While the remembered device is still reported, the switch may not have shown up yet,
            // so the thread waits 8 ms before the next reading, at most 5 x 8 = 40 ms in all. The
            // reading of the last pass is the one handed on.
            if (AudioConfigurationExtension::IsLastDeviceType(*info) &&
                AudioConfigurationExtension::IsLastDeviceName(*info)) {
                Engine::Log::Info("attempt to change output device, {0}", attempt);
                std::this_thread::sleep_for(std::chrono::milliseconds(8));
            }
        }
        Engine::Log::Info("OnSuccessfullyChanged: " + AudioIODeviceInfoJsonConverter::Write(*info, false));
        // Captured by value, as info is local to this call and the work may run after it has
        // returned.
        auto work = [device = *info] { OnChangedOnMainThread(device); };
        if (hooks.Dispatch) {
            hooks.Dispatch(work);
        } else {
            General::MainThreadDispatcher::Dispatch(work);
        }
    } catch (const std::exception& e) {
        Engine::Log::Error(e.what());
        Engine::Log::Exception(e);
    }
}

void AudioDeviceChange::OnChangedOnMainThread(const Info& info) {
    Hooks& hooks = GetHooks();
    auto& audio = VexCfg::Config().AudioSetting;
    const bool playing = hooks.IsPlayRunning && hooks.IsPlayRunning();
    // The setting is tested again because it can change between the callback and this call.
    if (AudioConfigurationExtension::IsAutoDetectedDeviceName(audio) &&
        AudioConfigurationExtension::IsUnknownDevice(audio, info)) {
        if (!playing) {
            // Adds the entry, so the device is no longer unknown at its next change and the box
            // does not come back. During a play no entry is added here.
            AudioConfigurationExtension::SetDeviceOffset(audio, info, 0);
            if (hooks.ShowUnknownDeviceBox) {
                hooks.ShowUnknownDeviceBox();
            } else {
                UI::MessageBox::Show(Translation::Lang::Get("audio.device.changed.title"),
                                     Translation::Lang::Get("audio.device.changed.content"));
            }
        } else if (hooks.FlagChangedDuringPlay) {
            hooks.FlagChangedDuringPlay();
        }
    }
    // Comes before the refresh below, so that an offset page reading the current device's offset
    // gets the new device.
    AudioConfigurationExtension::UpdateLastDevice(info);
    AudioDeviceDescriber::UpdateCurrent(info);
    if (hooks.RefreshOffsetElement) {
        hooks.RefreshOffsetElement();
    }
    if (hooks.SavePlayerFile) {
        hooks.SavePlayerFile();
    }
}

Engine::SubscriptionId AudioDeviceChange::Register(Sonvare::Service::PlayerManager& manager) {
    return manager.AddOnChangeListenerCallback([] { OnAudioDeviceChanged(); });
}

} // namespace Audio::DeviceSettings
