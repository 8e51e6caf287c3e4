// Audio::DeviceSettings::AudioDeviceDescriber: what config.toml's comment on the activated device
// lists, kept as texts so the thread that writes the file never asks the audio engine.
#pragma once

#include "src/Configurations/LocalizedComment.h"
#include "src/Sonvare/Model/AudioIODeviceInfo.h"

#include <optional>
#include <vector>

namespace Audio::DeviceSettings {

struct AudioDeviceDescriber {
    // The device types with their device names as indented JSON ("[]" for none): one object per
    // type with "device_names" and "type_name".
    static std::string DeviceTypesJson(const std::vector<Sonvare::Model::AudioIODeviceTypeInfo>& types);

    // Replaces the whole description (main thread: the audio start-up).
    static void Update(const std::vector<Sonvare::Model::AudioIODeviceTypeInfo>& types,
                       const std::optional<Sonvare::Model::AudioIODeviceInfo>& current);
    // Replaces the current device only (main thread: a handled device change).
    static void UpdateCurrent(const Sonvare::Model::AudioIODeviceInfo& current);
    // The description as it stands; any thread.
    static Configurations::AudioDeviceDescription Describe();
    // Makes Describe the source of config.toml's device comment.
    static void Install();
};

} // namespace Audio::DeviceSettings
