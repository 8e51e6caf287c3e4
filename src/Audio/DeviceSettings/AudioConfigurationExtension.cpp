// Per-device offsets: lookup with creation, clamped reads, unclamped stores, the last-seen device.
#include "src/Audio/DeviceSettings/AudioConfigurationExtension.h"

#include "src/Audio/DeviceSettings/AudioIODeviceInfoExtension.h"
#include "src/Common/Util/WhiteSpace.h"
#include "src/Configurations/ConfigurationDaemon.h"

#include <algorithm>
#include <cctype>

namespace Audio::DeviceSettings {

namespace {

// Keeps one offset per output device in the audio settings, found by a linear search for the exact
// type and display name. The overloads taking a DeviceInfo first turn it into that pair, and the
// "current" ones use LastDeviceType and LastDeviceName, which UpdateLastDevice sets; while these
// are blank, reads give 0 and writes are dropped. Reads can change the settings: the first read of
// a device appends its entry and schedules a save. PlayDelay combines the device offset with the
// chart's song offset.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// The comparison with "auto" is exact, unlike the two checks below: "Auto" passes as an ordinary
// key here.
bool AudioConfigurationExtension::IsUnaddressable(std::string_view text) {
    return Common::Util::IsEmptyOrWhiteSpace(text) || text == "auto";
}

bool AudioConfigurationExtension::IsAutoDetectedDeviceType(const AudioSettingModel& audio) {
    return EqualsIgnoreCase(audio.ActivatedDevice.DeviceType, "auto");
}

bool AudioConfigurationExtension::IsAutoDetectedDeviceName(const AudioSettingModel& audio) {
    return EqualsIgnoreCase(audio.ActivatedDevice.DeviceName, "auto");
}

// The pointer leads into the DeviceSettings vector, so it holds only until entries are next
// appended or removed.
AudioConfigurationExtension::DeviceEntry*
AudioConfigurationExtension::GetDeviceConfiguration(AudioSettingModel& audio, std::string_view deviceType,
                                                    std::string_view deviceName) {
    for (auto& entry : audio.DeviceSettings) {
        if (entry.DeviceName == deviceName && entry.DeviceType == deviceType) {
            return &entry;
        }
    }
    return nullptr;
}

// Looks without creating, unlike GetDeviceOffset. It has to run before the first offset read of a
// new device, since that read adds the entry and makes the device known.
bool AudioConfigurationExtension::IsUnknownDevice(const AudioSettingModel& audio, const DeviceInfo& info) {
    const std::string name = AudioIODeviceInfoExtension::GetDisplayName(info);
    return std::none_of(audio.DeviceSettings.begin(), audio.DeviceSettings.end(),
                        [&](const DeviceEntry& entry) {
                            return entry.DeviceType == info.TypeName && entry.DeviceName == name;
                        });
}

double AudioConfigurationExtension::GetDeviceOffset(AudioSettingModel& audio, std::string_view deviceType,
                                                    std::string_view deviceName) {
    if (IsUnaddressable(deviceType) || IsUnaddressable(deviceName)) {
        return 0;
    }
    DeviceEntry* entry = GetDeviceConfiguration(audio, deviceType, deviceName);
    if (entry == nullptr) {
        DeviceEntry created;
        created.DeviceType = std::string(deviceType);
        created.DeviceName = std::string(deviceName);
        audio.DeviceSettings.push_back(std::move(created));
        // Taken after push_back, because appending may move the entries.
        entry = &audio.DeviceSettings.back();
        Configurations::VexCfg::ScheduleSave();
    }
    // Only the returned value is bounded: a stored 1200 reads as 800 and stays 1200 in the
    // settings.
    return std::clamp(entry->Offset, -800.0, 800.0);
}

double AudioConfigurationExtension::GetDeviceOffset(AudioSettingModel& audio, const DeviceInfo& info) {
    // The temporary display name lives until the call returns, and the callee copies it into a new
    // entry, so a view of it is enough.
    return GetDeviceOffset(audio, info.TypeName, AudioIODeviceInfoExtension::GetDisplayName(info));
}

double AudioConfigurationExtension::GetCurrentDeviceOffset(AudioSettingModel& audio) {
    return GetDeviceOffset(audio, LastDeviceType, LastDeviceName);
}

void AudioConfigurationExtension::SetDeviceOffset(AudioSettingModel& audio, std::string_view deviceType,
                                                  std::string_view deviceName, double value) {
    if (IsUnaddressable(deviceType) || IsUnaddressable(deviceName)) {
        return;
    }
    DeviceEntry* entry = GetDeviceConfiguration(audio, deviceType, deviceName);
    if (entry == nullptr) {
        DeviceEntry created;
        created.DeviceType = std::string(deviceType);
        created.DeviceName = std::string(deviceName);
        audio.DeviceSettings.push_back(std::move(created));
        entry = &audio.DeviceSettings.back();
    }
    entry->Offset = value;
    // Reached for found and new entries alike, so the branch above needs no save of its own.
    Configurations::VexCfg::ScheduleSave();
}

void AudioConfigurationExtension::SetDeviceOffset(AudioSettingModel& audio, const DeviceInfo& info,
                                                  double value) {
    SetDeviceOffset(audio, info.TypeName, AudioIODeviceInfoExtension::GetDisplayName(info), value);
}

void AudioConfigurationExtension::SetCurrentDeviceOffset(AudioSettingModel& audio, double value) {
    SetDeviceOffset(audio, LastDeviceType, LastDeviceName, value);
}

bool AudioConfigurationExtension::IsLastDeviceType(const DeviceInfo& info) {
    return info.TypeName == LastDeviceType;
}

bool AudioConfigurationExtension::IsLastDeviceName(const DeviceInfo& info) {
    return AudioIODeviceInfoExtension::GetDisplayName(info) == LastDeviceName;
}

// Both halves must come from the same device, since together they form the key of the "current"
// lookups.
void AudioConfigurationExtension::UpdateLastDevice(const DeviceInfo& info) {
    LastDeviceType = info.TypeName;
    LastDeviceName = AudioIODeviceInfoExtension::GetDisplayName(info);
}

float PlayDelay(double deviceOffsetMilliseconds, double chartSongOffsetSeconds) {
    // With 120 ms and a song offset of 0.5 s the result is 0.12 - 0.5 = -0.38 s.
    float delay = static_cast<float>(deviceOffsetMilliseconds / 1000.0);
    return delay - static_cast<float>(chartSongOffsetSeconds);
}

// Goes through GetDeviceOffset, so it too can append an entry for the current device and schedule
// a save.
float CurrentPlayDelay(double chartSongOffsetSeconds) {
    return PlayDelay(
        AudioConfigurationExtension::GetCurrentDeviceOffset(Configurations::VexCfg::Config().AudioSetting),
        chartSongOffsetSeconds);
}

} // namespace Audio::DeviceSettings
