// Telemetry::DeviceInfoCollector: gathers the device record. Everything but the audio part is read
// on the main thread (the engine's system and screen facts); the asynchronous collection builds the
// audio part on a pool thread.
#pragma once

#include "engine/tasks/Task.h"
#include "src/Common/Infrastructures/Singleton.h"
#include "src/Sonvare/Model/AudioIODeviceInfo.h"
#include "src/Telemetry/SystemInfoModel.h"

#include <optional>
#include <string>
#include <string_view>

namespace Telemetry {

class DeviceInfoCollector : public Common::Infrastructures::Singleton<DeviceInfoCollector> {
public:
    Engine::Task<SystemInfoModel> CollectSystemInfoAsync();
    // Product, device, culture, monitor, audio and graphics, on the calling (main) thread.
    SystemInfoModel CollectSystemInfo();

    ProductInfoModel CollectProductInfo();
    DeviceInfoModel CollectDeviceInfo();
    CultureInfoModel CollectCultureInfo();
    MonitorInfoModel CollectMonitorInfo();
    GraphicsInfoModel CollectGraphicsInfo();
    AudioInfoModel CollectAudioInfo();
    Engine::Task<AudioInfoModel> CollectAudioInfoAsync();

    // The audio part of a device description: copies, its display name ("Default Device" when it
    // has none) and the configured offset of the device (0 without a device).
    static AudioInfoModel CollectAudioInfoSerialization(const std::optional<Sonvare::Model::AudioIODeviceInfo>& info);
    // "Channel 1 Left" → "Channel Left" (three space-separated pieces after a "Channel " prefix in
    // any case); every other name unchanged.
    static std::string NormalizeAndroidChannelName(std::string_view name);
    // The process culture as a culture name from the locale variables ("fr_FR.UTF-8" → "fr-FR");
    // "" for the C/POSIX locale or none.
    static std::string CultureNameOfLocale(std::string_view locale);

private:
    std::string TryGetStoreRegion();
    std::string lastStoreRegion_ = "und";
};

} // namespace Telemetry
