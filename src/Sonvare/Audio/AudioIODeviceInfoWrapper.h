// Sonvare::Audio::AudioIODeviceInfoWrapper and AudioIODeviceTypeInfoListWrapper: native device snapshots.
#pragma once

#include "src/Common/Native/DisposableNativeObject.h"
#include "src/Sonvare/Model/AudioIODeviceInfo.h"

#include <optional>
#include <vector>

namespace Sonvare::Audio {

// A snapshot of one output device, independent of the manager that took it.
class AudioIODeviceInfoWrapper : public Common::Native::DisposableNativeObject {
public:
    explicit AudioIODeviceInfoWrapper(void* handle);
    ~AudioIODeviceInfoWrapper() override;
    // The description; nothing (after logging why) when its JSON cannot be read. A failing native
    // call raises "AudioIODeviceInfoWrapper Error".
    std::optional<Model::AudioIODeviceInfo> Value() const;
};

// A snapshot of the device types and their devices.
class AudioIODeviceTypeInfoListWrapper : public Common::Native::DisposableNativeObject {
public:
    explicit AudioIODeviceTypeInfoListWrapper(void* handle);
    ~AudioIODeviceTypeInfoListWrapper() override;
    // The list; nothing (after logging why) when its JSON cannot be read. A failing native call
    // raises "AudioIODeviceTypeInfoListWrapper Error".
    std::optional<std::vector<Model::AudioIODeviceTypeInfo>> Value() const;
};

} // namespace Sonvare::Audio
