// JSON reading and writing of device descriptions.
#include "src/Sonvare/Model/AudioIODeviceInfo.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Sonvare::Model {

namespace {

// Assigns json[key] to field when the key is there.
template <typename T> void Read(const nlohmann::json& json, const char* key, T& field) {
    // A key that is there with a null or otherwise unfitting value is still converted, so it
    // raises instead of keeping the default.
    if (const auto it = json.find(key); it != json.end())
        it->get_to(field);
}

} // namespace

// Starts from the default values and looks each key up by name, so the order of keys does not
// matter and unknown keys are ignored.
AudioIODeviceInfo AudioIODeviceInfo::FromJson(const nlohmann::json& json) {
    // Needed because find on an array or a string just reports no match, which would pass as a
    // device with nothing but defaults.
    if (!json.is_object())
        throw std::runtime_error("device information is not a JSON object");
    AudioIODeviceInfo info;
    // The active and default channel sets are read as single strings, unlike the channel names,
    // which are arrays of strings.
    Read(json, "active_input_channels", info.ActiveInputChannels);
    Read(json, "active_output_channels", info.ActiveOutputChannels);
    Read(json, "available_buffer_sizes", info.AvailableBufferSizes);
    Read(json, "available_sample_rates", info.AvailableSampleRates);
    Read(json, "current_bit_depth", info.CurrentBitDepth);
    Read(json, "current_buffer_size_samples", info.CurrentBufferSizeSamples);
    // Whole JSON numbers are accepted for the double fields too: 48000 reads as 48000.0.
    Read(json, "current_sample_rate", info.CurrentSampleRate);
    Read(json, "default_buffer_size", info.DefaultBufferSize);
    Read(json, "default_input_channels", info.DefaultInputChannels);
    Read(json, "default_output_channels", info.DefaultOutputChannels);
    Read(json, "input_channel_names", info.InputChannelNames);
    Read(json, "input_latency_in_samples", info.InputLatencyInSamples);
    // The two flags take only JSON true or false; a 0 or 1 raises.
    Read(json, "is_open", info.IsOpen);
    Read(json, "is_playing", info.IsPlaying);
    Read(json, "name", info.Name);
    Read(json, "output_channel_names", info.OutputChannelNames);
    Read(json, "output_latency_in_samples", info.OutputLatencyInSamples);
    Read(json, "type_name", info.TypeName);
    return info;
}

// Follows the same rules as the device reader: an object with only "type_name" gives an empty list
// of device names.
AudioIODeviceTypeInfo AudioIODeviceTypeInfo::FromJson(const nlohmann::json& json) {
    if (!json.is_object())
        throw std::runtime_error("device type information is not a JSON object");
    AudioIODeviceTypeInfo info;
    Read(json, "device_names", info.DeviceNames);
    Read(json, "type_name", info.TypeName);
    return info;
}

} // namespace Sonvare::Model
