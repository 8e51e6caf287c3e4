/*
 * Writes the device record in two forms: an ordered JSON object for the service and a readable
 * page of text. ToJsonText only serialises what ToJson builds, while ToInfoText goes through the
 * fields on its own with the small helpers at the top. The two forms differ on purpose-relevant
 * points: the text shows the HTTP backend and the store region, which the JSON omits, and it
 * rounds memory to GB. A new field therefore has to be added to each form separately. Neither
 * changes the record.
 */
#include "src/Telemetry/SystemInfoModel.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cmath>

namespace Telemetry {

namespace {

// Only a test for blank text: a string of nothing but whitespace becomes empty, and any other is
// returned whole, with its outer spaces.
std::string Blankless(const std::string& s) {
    return s.find_first_not_of(" \t\r\n\f\v") == std::string::npos ? std::string() : s;
}

// Capitalised words for the text page; the JSON writes native booleans and the score hash uses
// lower case.
std::string Bool(bool b) { return b ? "True" : "False"; }

// Integers are written without grouping; doubles in their shortest form.
template <typename T> std::string Join(const std::vector<T>& values) {
    // Each value is formatted on its own before joining, so one template serves numbers and
    // strings: 256 and 512 give "256, 512". An empty list gives "".
    std::vector<std::string> parts;
    for (const T& v : values)
        parts.push_back(fmt::format("{}", v));
    return fmt::format("{}", fmt::join(parts, ", "));
}

// The line break comes first, so an item can follow a heading directly and the finished text has
// no trailing newline.
void Line(std::string& out, const char* label, const std::string& value) {
    out += "\n    - ";
    out += label;
    out += value;
}

} // namespace

nlohmann::ordered_json SystemInfoModel::ToJson() const {
    using J = nlohmann::ordered_json;
    // ordered_json keeps insertion order, where plain nlohmann::json would sort the keys. The
    // order of the assignments below is thus the order on the wire.
    J product = J::object();
    product["full_tag"] = Product.FullTag;
    product["short_tag"] = Product.ShortTag;
    product["version"] = Product.Version;
    product["bundle_version"] = Product.BundleVersion;
    product["android_bundle_version_code"] = Product.AndroidBundleVersionCode;
    product["apple_build_number"] = Product.AppleBuildNumber;
    product["build_symbols"] = Product.BuildSymbols;
    product["platform"] = Product.Platform;
    product["region"] = Product.Region;

    J device = J::object();
    device["operating_system"] = Device.OperatingSystem;
    device["model"] = Device.Model;
    device["processor"] = Device.ProcessorType;
    // Sent as the exact MiB count, unlike the rounded GB figure in ToInfoText.
    device["system_memory_size"] = Device.SystemMemorySize;

    J culture = J::object();
    // The key is a shared constant because the score hash uses the same name; the other keys are
    // spelled out in both places and must be kept equal by hand if they are to match.
    culture[EngineCultureKey] = Culture.EngineCulture;
    // Empty locale fields are still sent as "", whereas the text page leaves them out.
    culture["cflocale"] = Culture.CFLocale;
    culture["windows"] = Culture.Windows;
    culture["android"] = Culture.Android;
    culture["language_env"] = Culture.LanguageEnv;
    culture["lang_env"] = Culture.LangEnv;

    J graphics = J::object();
    graphics["device_name"] = Graphics.DeviceName;
    graphics["device_type"] = Graphics.DeviceType;
    graphics["device_vendor"] = Graphics.DeviceVendor;
    graphics["device_version"] = Graphics.DeviceVersion;
    graphics["memory_size"] = Graphics.MemorySize;
    graphics["multi_threaded"] = Graphics.MultiThreaded;
    graphics["vulkan_version"] = Graphics.VulkanVersion;

    J monitor = J::object();
    monitor["max_stage_size"] = Monitor.MaxStageSize;
    monitor["refresh_rate_ratio"] = Monitor.RefreshRateRatio;

    J audio = J::object();
    audio["active_input_channels"] = Audio.ActiveInputChannels;
    audio["active_output_channels"] = Audio.ActiveOutputChannels;
    // Vectors become JSON arrays, and an empty one is written as [] rather than dropped.
    audio["available_buffer_sizes"] = Audio.AvailableBufferSizes;
    audio["available_sample_rates"] = Audio.AvailableSampleRates;
    audio["current_bit_depth"] = Audio.CurrentBitDepth;
    audio["current_buffer_size_samples"] = Audio.CurrentBufferSizeSamples;
    audio["current_sample_rate"] = Audio.CurrentSampleRate;
    audio["default_buffer_size"] = Audio.DefaultBufferSize;
    audio["default_input_channels"] = Audio.DefaultInputChannels;
    audio["default_output_channels"] = Audio.DefaultOutputChannels;
    audio["input_channel_names"] = Audio.InputChannelNames;
    audio["input_latency_in_samples"] = Audio.InputLatencyInSamples;
    audio["is_open"] = Audio.IsOpen;
    audio["is_playing"] = Audio.IsPlaying;
    audio["name"] = Audio.Name;
    audio["output_channel_names"] = Audio.OutputChannelNames;
    audio["output_latency_in_samples"] = Audio.OutputLatencyInSamples;
    audio["type_name"] = Audio.TypeName;
    // A missing name is sent as null, so the key is present either way. Both branches are wrapped
    // in J because the conditional operator needs a common type.
    audio["audio_iodevice_display_name"] =
        Audio.AudioIODeviceDisplayName ? J(*Audio.AudioIODeviceDisplayName) : J(nullptr);
    audio["offset"] = Audio.Offset;

    // The parts are moved because they are locals with no further use, which saves a deep copy of
    // each.
    J record = J::object();
    record["product"] = std::move(product);
    record["device"] = std::move(device);
    record["culture"] = std::move(culture);
    record["graphics"] = std::move(graphics);
    record["monitor"] = std::move(monitor);
    record["audio"] = std::move(audio);
    return record;
}

// Strings in the record must be valid UTF-8, since dump() in its default mode throws on anything
// else. A NaN or infinite double is written as null.
std::string SystemInfoModel::ToJsonText() const {
    // nlohmann writes the shortest text that reads back, with ".0" for whole doubles.
    return ToJson().dump();
}

std::string SystemInfoModel::ToInfoText() const {
    std::string out = " Orvane: ";
    Line(out, "Version: ", Product.FullTag);
    Line(out, "BundleVersion: ", Product.BundleVersion);
    // Joined with ", " for reading; the score hash joins the same list with a bare ",".
    Line(out, "BuildSymbols: ", Join(Product.BuildSymbols));
    Line(out, "Platform: ", Product.Platform);
    Line(out, "Region: ", Product.Region);
    Line(out, "HttpClientType: ",
         Configurations::EnumName(Product.HttpClientBackendType));

    // In the RAM line of this section, 2560 MiB is 2.5 and prints "2GB", while 15872 MiB is 15.5
    // and prints "16GB". std::nearbyint does this in the default rounding mode.
    out += "\n Device: ";
    Line(out, "OperatingSystem: ", Device.OperatingSystem);
    Line(out, "Model: ", Device.Model);
    Line(out, "CPU: ", Device.ProcessorType);
    // Halves go to the even neighbour.
    Line(out, "RAM: ", fmt::format("{}GB", static_cast<long long>(std::nearbyint(Device.SystemMemorySize / 1024.0))));

    // Unlike the other sections, this one is a single line of name:value items.
    out += "\nCulture: ";
    std::vector<std::string> items;
    // Pointers avoid copying the strings, and the order of the table is the order shown.
    const std::pair<const char*, const std::string*> culture[] = {
        {"EngineCulture", &Culture.EngineCulture}, {"CFLocale", &Culture.CFLocale}, {"Windows", &Culture.Windows},
        {"Android", &Culture.Android}, {"LanguageEnv", &Culture.LanguageEnv}, {"LangEnv", &Culture.LangEnv},
        {"Store", &Culture.Store}};
    // Blank values are skipped, so EngineCulture "fr-FR" and LangEnv "fr_FR.UTF-8" alone give
    // "EngineCulture:fr-FR, LangEnv:fr_FR.UTF-8". If all are blank, only the heading remains.
    for (const auto& [name, value] : culture)
        if (!Blankless(*value).empty())
            items.push_back(std::string(name) + ":" + *value);
    out += fmt::format("{}", fmt::join(items, ", "));

    out += "\nMonitor: ";
    Line(out, "MaxStageSize: ", Monitor.MaxStageSize);
    Line(out, "RefreshRateRatio: ", fmt::format("{}", Monitor.RefreshRateRatio));

    out += "\n    GPU: ";
    Line(out, "DeviceName: ", Graphics.DeviceName);
    Line(out, "DeviceType: ", Graphics.DeviceType);
    Line(out, "DeviceVendor: ", Graphics.DeviceVendor);
    Line(out, "DeviceVersion: ", Graphics.DeviceVersion);
    Line(out, "MemorySize: ", fmt::format("{}", Graphics.MemorySize));
    Line(out, "MultiThreaded: ", Bool(Graphics.MultiThreaded));
    // The one optional line of this section; the others are printed even when their value is
    // empty.
    if (!Blankless(Graphics.VulkanVersion).empty())
        Line(out, "VulkanVersion: ", Graphics.VulkanVersion);

    out += "\n  Audio: ";
    // The quotes tell a device that is really called null from a missing name, which prints as a
    // bare null.
    Line(out, "DisplayName: ", Audio.AudioIODeviceDisplayName ? "\"" + *Audio.AudioIODeviceDisplayName + "\"" : "null");
    Line(out, "TypeName: ", Audio.TypeName);
    Line(out, "Name: ", Audio.Name);
    Line(out, "ActiveInputChannels: ", Audio.ActiveInputChannels);
    Line(out, "DefaultInputChannels: ", Audio.DefaultInputChannels);
    Line(out, "InputChannelNames: ", Join(Audio.InputChannelNames));
    Line(out, "ActiveOutputChannels: ", Audio.ActiveOutputChannels);
    Line(out, "DefaultOutputChannels: ", Audio.DefaultOutputChannels);
    Line(out, "OutputChannelNames: ", Join(Audio.OutputChannelNames));
    // An empty list still prints its label, with nothing after it.
    Line(out, "AvailableBufferSizes: ", Join(Audio.AvailableBufferSizes));
    Line(out, "CurrentBufferSizeSamples: ", fmt::format("{}", Audio.CurrentBufferSizeSamples));
    Line(out, "DefaultBufferSize: ", fmt::format("{}", Audio.DefaultBufferSize));
    Line(out, "AvailableSampleRates: ", Join(Audio.AvailableSampleRates));
    Line(out, "CurrentSampleRate: ", fmt::format("{}", Audio.CurrentSampleRate));
    Line(out, "CurrentBitDepth: ", fmt::format("{}", Audio.CurrentBitDepth));
    Line(out, "InputLatencyInSamples: ", fmt::format("{}", Audio.InputLatencyInSamples));
    Line(out, "OutputLatencyInSamples: ", fmt::format("{}", Audio.OutputLatencyInSamples));
    Line(out, "IsOpen: ", Bool(Audio.IsOpen));
    Line(out, "IsPlaying: ", Bool(Audio.IsPlaying));
    return out;
}

} // namespace Telemetry
