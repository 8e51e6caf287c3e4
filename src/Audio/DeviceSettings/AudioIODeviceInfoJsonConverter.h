// Audio::DeviceSettings::AudioIODeviceInfoJsonConverter: device information as readable JSON (write only).
#pragma once

#include "src/Sonvare/Model/AudioIODeviceInfo.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace Audio::DeviceSettings {

struct AudioIODeviceInfoJsonConverter {
    // The device's snake_case keys in their fixed order.
    static nlohmann::ordered_json ToJson(const Sonvare::Model::AudioIODeviceInfo& info);
    // "null" without information; else the object, indented by two spaces when indented, with
    // every array kept compact on one line.
    static std::string Write(const std::optional<Sonvare::Model::AudioIODeviceInfo>& info,
                             bool indented = true);
};

} // namespace Audio::DeviceSettings
