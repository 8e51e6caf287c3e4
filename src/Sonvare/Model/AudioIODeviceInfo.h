// Sonvare::Model::AudioIODeviceInfo and AudioIODeviceTypeInfo: output devices as libSonvare describes them.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Sonvare::Model {

// One output device (snake_case JSON keys as in the comments); a missing key keeps the default.
struct AudioIODeviceInfo {
    std::string ActiveInputChannels;             // "active_input_channels"
    std::string ActiveOutputChannels;            // "active_output_channels"
    std::vector<int32_t> AvailableBufferSizes;   // "available_buffer_sizes"
    std::vector<double> AvailableSampleRates;    // "available_sample_rates"
    int32_t CurrentBitDepth = 0;                 // "current_bit_depth"
    int32_t CurrentBufferSizeSamples = 0;        // "current_buffer_size_samples"
    double CurrentSampleRate = 0;                // "current_sample_rate"
    int32_t DefaultBufferSize = 0;               // "default_buffer_size"
    std::string DefaultInputChannels;            // "default_input_channels"
    std::string DefaultOutputChannels;           // "default_output_channels"
    std::vector<std::string> InputChannelNames;  // "input_channel_names"
    int32_t InputLatencyInSamples = 0;           // "input_latency_in_samples"
    bool IsOpen = false;                         // "is_open"
    bool IsPlaying = false;                      // "is_playing"
    std::string Name;                            // "name"
    std::vector<std::string> OutputChannelNames; // "output_channel_names"
    int32_t OutputLatencyInSamples = 0;          // "output_latency_in_samples"
    std::string TypeName;                        // "type_name"

    // Reads the JSON object; raises for anything but an object and for values of the wrong type.
    static AudioIODeviceInfo FromJson(const nlohmann::json& json);
    bool operator==(const AudioIODeviceInfo&) const = default;
};

// One device type and its device names.
struct AudioIODeviceTypeInfo {
    std::vector<std::string> DeviceNames; // "device_names"
    std::string TypeName;                 // "type_name"

    static AudioIODeviceTypeInfo FromJson(const nlohmann::json& json);
    bool operator==(const AudioIODeviceTypeInfo&) const = default;
};

} // namespace Sonvare::Model
