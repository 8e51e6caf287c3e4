// JSON forms of device snapshots.
#include "native/sonvare/device/DeviceInfo.h"

#include <nlohmann/json.hpp>

namespace Sonvare::Native {

namespace {

// Device names come from the system and may hold invalid UTF-8; the JSON text replaces such bytes.
std::string Dump(const nlohmann::ordered_json& json) {
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

std::string DeviceDescription::ToJson() const {
    nlohmann::ordered_json json;
    json["active_input_channels"] = activeInputChannels;
    json["active_output_channels"] = activeOutputChannels;
    json["available_buffer_sizes"] = availableBufferSizes;
    json["available_sample_rates"] = availableSampleRates;
    json["current_bit_depth"] = currentBitDepth;
    json["current_buffer_size_samples"] = currentBufferSizeSamples;
    json["current_sample_rate"] = currentSampleRate;
    json["default_buffer_size"] = defaultBufferSize;
    json["default_input_channels"] = defaultInputChannels;
    json["default_output_channels"] = defaultOutputChannels;
    json["input_channel_names"] = inputChannelNames;
    json["input_latency_in_samples"] = inputLatencyInSamples;
    json["is_open"] = isOpen;
    json["is_playing"] = isPlaying;
    json["name"] = name;
    json["output_channel_names"] = outputChannelNames;
    json["output_latency_in_samples"] = outputLatencyInSamples;
    json["type_name"] = typeName;
    return Dump(json);
}

std::string ToJson(const std::vector<DeviceTypeDescription>& types) {
    nlohmann::ordered_json json = nlohmann::ordered_json::array();
    for (const auto& type : types) {
        nlohmann::ordered_json entry;
        entry["device_names"] = type.deviceNames;
        entry["type_name"] = type.typeName;
        json.push_back(std::move(entry));
    }
    return Dump(json);
}

} // namespace Sonvare::Native
