// Telemetry::SystemInfoModel: the device record — the build that runs, the machine, its locale
// settings, the graphics device, the display and the current audio output — in the wire form of
// the service's device-information call, and as the text of the settings' information page.
#pragma once

#include "src/Configurations/ConfigurationModel.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Telemetry {

// The key of the process culture in the record and in the device hash.
inline constexpr const char* EngineCultureKey = "engine";

struct ProductInfoModel {
    std::string FullTag, ShortTag, Version, BundleVersion, AndroidBundleVersionCode, AppleBuildNumber;
    std::vector<std::string> BuildSymbols;
    std::string Platform;
    std::string Region;
    // Not sent.
    Configurations::HttpClientBackendType HttpClientBackendType = Configurations::HttpClientBackendType::Auto;
};

struct DeviceInfoModel {
    std::string OperatingSystem, Model, ProcessorType;
    std::int64_t SystemMemorySize = 0; // MiB
};

struct CultureInfoModel {
    std::string EngineCulture, CFLocale, Windows, Android, LanguageEnv, LangEnv;
    // Not sent.
    std::string Store;
};

struct GraphicsInfoModel {
    std::string DeviceName, DeviceType, DeviceVendor, DeviceVersion;
    std::int32_t MemorySize = 0; // MiB
    bool MultiThreaded = false;
    std::string VulkanVersion;
};

struct MonitorInfoModel {
    std::string MaxStageSize;
    double RefreshRateRatio = 0;
};

struct AudioInfoModel {
    std::string ActiveInputChannels, ActiveOutputChannels;
    std::vector<std::int32_t> AvailableBufferSizes;
    std::vector<double> AvailableSampleRates;
    std::int32_t CurrentBitDepth = 0, CurrentBufferSizeSamples = 0;
    double CurrentSampleRate = 0;
    std::int32_t DefaultBufferSize = 0;
    std::string DefaultInputChannels, DefaultOutputChannels;
    std::vector<std::string> InputChannelNames;
    std::int32_t InputLatencyInSamples = 0;
    bool IsOpen = false, IsPlaying = false;
    std::string Name;
    std::vector<std::string> OutputChannelNames;
    std::int32_t OutputLatencyInSamples = 0;
    std::string TypeName;
    // None when the device has no display name (the text shows "null").
    std::optional<std::string> AudioIODeviceDisplayName;
    double Offset = 0; // ms
};

struct SystemInfoModel {
    ProductInfoModel Product;
    DeviceInfoModel Device;
    CultureInfoModel Culture;
    GraphicsInfoModel Graphics;
    MonitorInfoModel Monitor;
    AudioInfoModel Audio;

    // The wire object: the six parts in order, each part's members in declaration order; the
    // backend and the store region are left out.
    nlohmann::ordered_json ToJson() const;
    // Compact JSON text of ToJson (doubles always with a fractional part).
    std::string ToJsonText() const;
    // The text of the information page: six headed sections (" Orvane: ", " Device: ", "Culture: ",
    // "Monitor: ", "    GPU: ", "  Audio: ").
    std::string ToInfoText() const;
};

} // namespace Telemetry
