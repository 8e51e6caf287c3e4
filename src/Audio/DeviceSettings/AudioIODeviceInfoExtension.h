// Audio::DeviceSettings::AudioIODeviceInfoExtension: the name under which an output device is shown and
// stored.
#pragma once

#include "src/Sonvare/Model/AudioIODeviceInfo.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Audio::DeviceSettings {

struct AudioIODeviceInfoExtension {
    static constexpr const char* DefaultDeviceName = "Default Device";
    static constexpr const char* DefaultName = "Default Name";

    // The device types a temporary device manager lists (to name an Android device by its id);
    // tests replace it.
    using DeviceTypeLister = std::function<std::vector<Sonvare::Model::AudioIODeviceTypeInfo>()>;
    static void SetDeviceTypeLister(DeviceTypeLister lister);

    // "Default Device" without information; else the name by the device's back end (iOS channel
    // prefix, Android "id/name" forms, otherwise Name). Never throws: a failure is logged and
    // gives Name ("Default Device" when blank).
    static std::string GetDisplayName(const std::optional<Sonvare::Model::AudioIODeviceInfo>& info);
    static std::string GetDisplayName(const Sonvare::Model::AudioIODeviceInfo& info);
};

} // namespace Audio::DeviceSettings
