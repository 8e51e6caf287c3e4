// Sonvare::Service::VolumePresetSetting: where one volume preset reads its settings value.
#pragma once

#include <functional>
#include <utility>

namespace Sonvare::Service {

// The provider of one preset's volume (the configured music, hit-sound or interface volume).
class VolumePresetSetting {
public:
    explicit VolumePresetSetting(std::function<float()> provider) : provider_(std::move(provider)) {}
    float ReadSetting() const { return provider_(); }

private:
    std::function<float()> provider_;
};

} // namespace Sonvare::Service
