// Audio::DeviceSettings::AudioConfigurationExtension: per-device offsets in the audio section.
#pragma once

#include "src/Configurations/ConfigurationModel.h"
#include "src/Sonvare/Model/AudioIODeviceInfo.h"

#include <string>
#include <string_view>

namespace Audio::DeviceSettings {

// Finds, creates and clamps the per-device entries of AudioSettingModel::DeviceSettings. Entries
// are keyed by the exact pair (type, display name). A device whose type or name is blank or
// exactly "auto" has offset 0 and is never stored. Every change schedules the delayed save of
// config.toml (VexCfg::ScheduleSave). Main thread.
struct AudioConfigurationExtension {
    using AudioSettingModel = Configurations::AudioSettingModel;
    using DeviceEntry = Configurations::AudioSettingDeviceSettingModel;
    using DeviceInfo = Sonvare::Model::AudioIODeviceInfo;

    // The type and display name of the output device seen last; empty until start-up sets them.
    static inline std::string LastDeviceType;
    static inline std::string LastDeviceName;

    // ActivatedDevice's type (name) is "auto" in any letter case.
    static bool IsAutoDetectedDeviceType(const AudioSettingModel& audio);
    static bool IsAutoDetectedDeviceName(const AudioSettingModel& audio);
    // The first entry with exactly this name and type, or null.
    static DeviceEntry* GetDeviceConfiguration(AudioSettingModel& audio, std::string_view deviceType,
                                               std::string_view deviceName);
    // No entry for (info.TypeName, display name of info).
    static bool IsUnknownDevice(const AudioSettingModel& audio, const DeviceInfo& info);

    // The entry's offset in milliseconds clamped to -800..800 (the stored value stays as it is);
    // a missing entry is appended with offset 0 and a save is scheduled.
    static double GetDeviceOffset(AudioSettingModel& audio, std::string_view deviceType,
                                  std::string_view deviceName);
    static double GetDeviceOffset(AudioSettingModel& audio, const DeviceInfo& info);
    static double GetCurrentDeviceOffset(AudioSettingModel& audio);
    static double GetDeviceOffsetByDeviceTypeAndDisplayName(AudioSettingModel& audio,
                                                            std::string_view deviceType,
                                                            std::string_view displayName) {
        return GetDeviceOffset(audio, deviceType, displayName);
    }
    // Stores value unclamped (creating the entry) and schedules a save.
    static void SetDeviceOffset(AudioSettingModel& audio, std::string_view deviceType,
                                std::string_view deviceName, double value);
    static void SetDeviceOffset(AudioSettingModel& audio, const DeviceInfo& info, double value);
    static void SetCurrentDeviceOffset(AudioSettingModel& audio, double value);

    static bool IsLastDeviceType(const DeviceInfo& info);
    static bool IsLastDeviceName(const DeviceInfo& info);
    static void UpdateLastDevice(const DeviceInfo& info);

    // Blank, white space or exactly "auto": no offset is kept for it.
    static bool IsUnaddressable(std::string_view text);
};

// The play's BeatmapLoader::Delay in seconds: the device offset in milliseconds / 1000 minus the
// chart's song offset in seconds. The play-scene loader calls it with
// GetCurrentDeviceOffset(VexCfg::Config().AudioSetting) and the chart's SongOffset.
float PlayDelay(double deviceOffsetMilliseconds, double chartSongOffsetSeconds);
// PlayDelay with the current device's stored offset from the live configuration.
float CurrentPlayDelay(double chartSongOffsetSeconds);

} // namespace Audio::DeviceSettings
