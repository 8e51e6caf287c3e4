// Sonvare::Native::DeviceDescription and its handles: what one output device is, as JSON.
#pragma once

#include "native/sonvare/core/Boundary.h"

#include <string>
#include <vector>

namespace Sonvare::Native {

// A snapshot of one output device, independent of the manager that took it.
struct DeviceDescription {
    std::string typeName;
    std::string name;
    // Channel sets as comma-separated channel indices ("0,1"; "" for none).
    std::string activeInputChannels;
    std::string activeOutputChannels;
    std::string defaultInputChannels;
    std::string defaultOutputChannels;
    std::vector<std::string> inputChannelNames;
    std::vector<std::string> outputChannelNames;
    std::vector<int> availableBufferSizes;
    std::vector<double> availableSampleRates;
    int currentBitDepth = 0;
    int currentBufferSizeSamples = 0;
    double currentSampleRate = 0;
    int defaultBufferSize = 0;
    int inputLatencyInSamples = 0;
    int outputLatencyInSamples = 0;
    bool isOpen = false;
    bool isPlaying = false;

    // The JSON object with the snake_case keys of the device information record.
    std::string ToJson() const;
};

// One device type and the names of its output devices.
struct DeviceTypeDescription {
    std::string typeName;
    std::vector<std::string> deviceNames;
};

// The JSON array of device types.
std::string ToJson(const std::vector<DeviceTypeDescription>& types);

class DeviceInfoObject : public Object {
public:
    static constexpr Kind ObjectKind = Kind::DeviceInfo;
    explicit DeviceInfoObject(DeviceDescription description)
        : Object(ObjectKind), description_(std::move(description)) {}
    const DeviceDescription& Description() const { return description_; }

private:
    DeviceDescription description_;
};

class DeviceTypeInfoListObject : public Object {
public:
    static constexpr Kind ObjectKind = Kind::DeviceTypeInfoList;
    explicit DeviceTypeInfoListObject(std::vector<DeviceTypeDescription> types)
        : Object(ObjectKind), types_(std::move(types)) {}
    const std::vector<DeviceTypeDescription>& Types() const { return types_; }

private:
    std::vector<DeviceTypeDescription> types_;
};

} // namespace Sonvare::Native
