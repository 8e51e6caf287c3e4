// Device information written as JSON with its arrays on single lines.
#include "src/Audio/DeviceSettings/AudioIODeviceInfoJsonConverter.h"

#include <nlohmann/json.hpp>

namespace Audio::DeviceSettings {

// Turns device information into JSON in two steps: ToJson copies the fields into an ordered
// object, and Write lays that object out as text. The object keeps insertion order, so the order
// of the assignments here is the order of the keys in the output.
nlohmann::ordered_json AudioIODeviceInfoJsonConverter::ToJson(const Sonvare::Model::AudioIODeviceInfo& info) {
    nlohmann::ordered_json json;
    json["active_input_channels"] = info.ActiveInputChannels;
    json["active_output_channels"] = info.ActiveOutputChannels;
    json["available_buffer_sizes"] = info.AvailableBufferSizes;
    json["available_sample_rates"] = info.AvailableSampleRates;
    json["current_bit_depth"] = info.CurrentBitDepth;
    json["current_buffer_size_samples"] = info.CurrentBufferSizeSamples;
    json["current_sample_rate"] = info.CurrentSampleRate;
    json["default_buffer_size"] = info.DefaultBufferSize;
    json["default_input_channels"] = info.DefaultInputChannels;
    json["default_output_channels"] = info.DefaultOutputChannels;
    json["input_channel_names"] = info.InputChannelNames;
    json["input_latency_in_samples"] = info.InputLatencyInSamples;
    json["is_open"] = info.IsOpen;
    json["is_playing"] = info.IsPlaying;
    json["name"] = info.Name;
    json["output_channel_names"] = info.OutputChannelNames;
    json["output_latency_in_samples"] = info.OutputLatencyInSamples;
    json["type_name"] = info.TypeName;
    return json;
}

std::string
AudioIODeviceInfoJsonConverter::Write(const std::optional<Sonvare::Model::AudioIODeviceInfo>& info,
                                      bool indented) {
    if (!info) {
        return "null";
    }
    const auto json = ToJson(*info);
    if (!indented) {
        return json.dump();
    }
    // A plain dump(2) would put each array element on its own line, so the outer object is laid
    // out by hand and just its values are dumped.
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : json.items()) {
        out += first ? "\n  " : ",\n  ";
        first = false;
        // Dumping the key as JSON gives it its quotes and escapes. Buffer sizes 128 and 256 come
        // out as [128,256] on one line.
        out += nlohmann::ordered_json(key).dump() + ": " + (value.is_array() ? value.dump() : value.dump(2));
    }
    out += "\n}";
    return out;
}

} // namespace Audio::DeviceSettings
