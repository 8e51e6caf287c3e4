/*
 * Fills the parts of a SystemInfoModel from the engine, the build's version data, the locale
 * variables, the graphics back end and the current audio device. Each part has its own collector
 * that returns a fresh value, and the two system-wide methods put the parts together. They differ
 * in threading: one runs straight through on the caller's thread, the other changes threads before
 * it reads the audio device. Missing facts mostly become empty strings or defaults, so a record
 * can be built on a machine without a graphics or audio device.
 */
#include "src/Telemetry/DeviceInfoCollector.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SystemInfo.h"
#include "engine/tasks/FrameAwaitables.h"
#include "src/Audio/DeviceSettings/AudioConfigurationExtension.h"
#include "src/Audio/DeviceSettings/AudioIODeviceInfoExtension.h"
#include "src/Charts/GameSettings.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Corvik/Locale/Corvang.h"
#include "src/Corvik/Vulkan/VulkanUtil.h"
#include "src/Rpc/HTTP.h"
#include "src/Rpc/Region/RegionLocale.h"
#include "src/Sonvare/Audio/JuceDeviceManager.h"
#include "src/Sonvare/Service/PlayerManager.h"
#include "src/Util/ApplicationVersion.h"

#include <fmt/format.h>

#include <cstdlib>

namespace Telemetry {

namespace {

// An unset variable and an empty one both come back as "", which the fallback chain in
// CollectCultureInfo counts on. The text is copied because a later change of the environment may
// invalidate the pointer from getenv.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::string DeviceInfoCollector::CultureNameOfLocale(std::string_view locale) {
    // "language[_territory][.codeset][@modifier]"
    const auto end = locale.find_first_of(".@");
    // Without a codeset or modifier, end is npos and substr keeps the whole name.
    // "ca_ES.UTF-8@valencia" is cut at the first '.', giving "ca_ES" and finally "ca-ES".
    std::string name(locale.substr(0, end));
    // Tested after the cut, so "C.UTF-8" counts as the C locale too.
    if (name.empty() || name == "C" || name == "POSIX")
        return {};
    for (char& c : name)
        if (c == '_')
            c = '-';
    return name;
}

ProductInfoModel DeviceInfoCollector::CollectProductInfo() {
    const auto& version = Util::ApplicationVersion::VersionInfo();
    ProductInfoModel product;
    product.FullTag = version.FullTag;
    product.ShortTag = version.ShortTag;
    product.Version = version.Version;
    product.BundleVersion = version.BundleVersion;
    product.AndroidBundleVersionCode = version.AndroidBundleVersionCode;
    product.AppleBuildNumber = version.AppleBuildNumber;
    product.BuildSymbols = version.BuildSymbols;
    // A fixed name, not a query; it also enters the score hash as "product.platform".
    product.Platform = "LinuxPlayer";
    product.Region = Region::LocaleManager::GetRegion();
    product.HttpClientBackendType = Rpc::HTTP::ClientType();
    return product;
}

DeviceInfoModel DeviceInfoCollector::CollectDeviceInfo() {
    DeviceInfoModel device;
    device.OperatingSystem = Engine::SystemInfo::OperatingSystem();
    device.Model = Engine::SystemInfo::DeviceModel();
    device.ProcessorType = Engine::SystemInfo::ProcessorType();
    // Passed on without conversion: the model counts in MiB, and ToInfoText divides by 1024 for
    // its GB figure.
    device.SystemMemorySize = Engine::SystemInfo::SystemMemorySize();
    return device;
}

// The empty result makes ToInfoText leave out its "Store" item.
std::string DeviceInfoCollector::TryGetStoreRegion() {
    // Only a mobile store has a region.
    return "";
}

CultureInfoModel DeviceInfoCollector::CollectCultureInfo() {
    CultureInfoModel culture;
    // The POSIX order of precedence for messages: LC_ALL, then LC_MESSAGES, then LANG. With LC_ALL
    // empty, LC_MESSAGES "de_DE.UTF-8" and LANG "en_US.UTF-8", the culture is "de-DE". LC_ALL set
    // to "C" is not empty, so it ends the search and the culture is "".
    std::string locale = Env("LC_ALL");
    if (locale.empty())
        locale = Env("LC_MESSAGES");
    if (locale.empty())
        locale = Env("LANG");
    culture.EngineCulture = CultureNameOfLocale(locale);
    // These two are recorded raw, codeset included, whichever variable decided the culture above.
    // CFLocale and Windows are not set here and stay empty.
    culture.LanguageEnv = Env("LANGUAGE");
    culture.LangEnv = Env("LANG");
    culture.Store = TryGetStoreRegion();
    culture.Android = Corvik::Locale::Corvang::GetLocale();
    return culture;
}

MonitorInfoModel DeviceInfoCollector::CollectMonitorInfo() {
    MonitorInfoModel monitor;
    // Width and height joined by an "x", for example "1920x1080". This text is the only monitor
    // value in the score hash.
    monitor.MaxStageSize = fmt::format("{}x{}", Charts::GameSettings::OriginScreenWidth,
                                       Charts::GameSettings::OriginScreenHeight);
    monitor.RefreshRateRatio = Engine::Platform::RefreshRate();
    return monitor;
}

GraphicsInfoModel DeviceInfoCollector::CollectGraphicsInfo() {
    GraphicsInfoModel graphics;
    // Without a version the field stays empty, and ToInfoText then drops its VulkanVersion line.
    if (const auto version = Corvik::Vulkan::VulkanUtil::GetVersion())
        graphics.VulkanVersion = Corvik::Vulkan::VulkanUtil::ToText(*version);
    const Engine::GraphicsDeviceInfo device = Engine::SystemInfo::GraphicsDevice();
    graphics.DeviceName = device.Name;
    // The window driver renders with OpenGL core profile on the main thread; the headless back end
    // has no graphics device.
    graphics.DeviceType = device.Version.empty() ? "Null" : "OpenGLCore";
    graphics.DeviceVendor = device.Vendor;
    graphics.DeviceVersion = device.Version;
    // Both are constants rather than readings, and they go into the JSON and the score hash like
    // the other graphics values.
    graphics.MemorySize = 0;
    graphics.MultiThreaded = false;
    return graphics;
}

std::string DeviceInfoCollector::NormalizeAndroidChannelName(std::string_view name) {
    constexpr std::string_view prefix = "channel ";
    // Guards the name[i] accesses in the loop below.
    if (name.size() < prefix.size())
        return std::string(name);
    // The prefix is lower case, so only the name needs folding. The cast matters because
    // std::tolower is undefined for negative values, which bytes of non-ASCII names can be where
    // char is signed.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != prefix[i])
            return std::string(name);
    // Split on " " into at most three pieces: the third keeps the rest.
    const auto first = name.find(' ');
    // The prefix check has put the first space at index 7. "CHANNEL 2 Front Left" has its second
    // at 9 and becomes "CHANNEL Front Left"; "Channel 1" has no second space and is returned
    // unchanged.
    const auto second = name.find(' ', first + 1);
    if (second == std::string_view::npos)
        return std::string(name);
    return std::string(name.substr(0, first)) + " " + std::string(name.substr(second + 1));
}

AudioInfoModel DeviceInfoCollector::CollectAudioInfoSerialization(
    const std::optional<Sonvare::Model::AudioIODeviceInfo>& info) {
    std::optional<std::string> displayName;
    if (info) {
        // A failure here costs only the display name and the offset: it is logged, and the
        // device's other values are still copied below.
        try {
            displayName = Audio::DeviceSettings::AudioIODeviceInfoExtension::GetDisplayName(info);
        } catch (const std::exception& e) {
            Engine::Log::Error("The audio device's display name cannot be read: {}", e.what());
        }
    }
    AudioInfoModel audio;
    if (info) {
        audio.ActiveInputChannels = info->ActiveInputChannels;
        audio.ActiveOutputChannels = info->ActiveOutputChannels;
        audio.AvailableBufferSizes = info->AvailableBufferSizes;
        audio.AvailableSampleRates = info->AvailableSampleRates;
        audio.CurrentBitDepth = info->CurrentBitDepth;
        audio.CurrentBufferSizeSamples = info->CurrentBufferSizeSamples;
        audio.CurrentSampleRate = info->CurrentSampleRate;
        audio.DefaultBufferSize = info->DefaultBufferSize;
        audio.DefaultInputChannels = info->DefaultInputChannels;
        audio.DefaultOutputChannels = info->DefaultOutputChannels;
        audio.InputChannelNames = info->InputChannelNames;
        audio.InputLatencyInSamples = info->InputLatencyInSamples;
        audio.IsOpen = info->IsOpen;
        audio.IsPlaying = info->IsPlaying;
        audio.Name = info->Name;
        audio.OutputChannelNames = info->OutputChannelNames;
        audio.OutputLatencyInSamples = info->OutputLatencyInSamples;
        audio.TypeName = info->TypeName;
    }
    // The offset is stored per device type and display name, so both are needed for the lookup.
    // Otherwise Offset keeps its default of 0.
    if (info && displayName)
        audio.Offset = Audio::DeviceSettings::AudioConfigurationExtension::GetDeviceOffsetByDeviceTypeAndDisplayName(
            Configurations::VexCfg::Config().AudioSetting, info->TypeName, *displayName);
    // The field therefore always holds a value in records built here, even without a device or
    // after a failed name lookup.
    audio.AudioIODeviceDisplayName = displayName ? *displayName : std::string("Default Device");
    return audio;
}

// Reads the device on whichever thread calls it: the caller's in CollectSystemInfo, a pool thread
// in CollectSystemInfoAsync.
AudioInfoModel DeviceInfoCollector::CollectAudioInfo() {
    return CollectAudioInfoSerialization(Sonvare::Service::PlayerManager::Instance().DeviceMgr().GetCurrentAudioDeviceInfo());
}

// Contains no co_await, so it does not change threads itself; the caller has to be on the wanted
// thread beforehand.
Engine::Task<AudioInfoModel> DeviceInfoCollector::CollectAudioInfoAsync() {
    co_return CollectAudioInfo();
}

SystemInfoModel DeviceInfoCollector::CollectSystemInfo() {
    SystemInfoModel record;
    record.Product = CollectProductInfo();
    record.Device = CollectDeviceInfo();
    record.Culture = CollectCultureInfo();
    record.Monitor = CollectMonitorInfo();
    record.Audio = CollectAudioInfo();
    record.Graphics = CollectGraphicsInfo();
    return record;
}

Engine::Task<SystemInfoModel> DeviceInfoCollector::CollectSystemInfoAsync() {
    // The collectors up to the graphics part need the main thread, and the caller may be on any
    // thread, so this switch has to come first.
    co_await Engine::SwitchToMainThread();
    SystemInfoModel record;
    record.Product = CollectProductInfo();
    record.Device = CollectDeviceInfo();
    record.Culture = CollectCultureInfo();
    record.Monitor = CollectMonitorInfo();
    record.Graphics = CollectGraphicsInfo();
    // A collector that reads engine state must stay above this line. Nothing switches back
    // afterwards, so the coroutine finishes off the main thread.
    co_await Engine::SwitchToThreadPool();
    record.Audio = co_await CollectAudioInfoAsync();
    co_return record;
}

} // namespace Telemetry
