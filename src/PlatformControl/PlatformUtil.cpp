// The platform flags and the device class.
#include "src/PlatformControl/PlatformUtil.h"

#include "engine/platform/Platform.h"

#include <cmath>

namespace PlatformControl {

bool PlatformUtil::IsMobile() { return Engine::Platform::IsMobile(); }

bool PlatformUtil::IsPadScreen(std::int32_t width, std::int32_t height, float dpi) {
    // The sum is formed in 32-bit integers (wrapping like the device's own arithmetic would).
    const auto sum = static_cast<std::int32_t>(static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(width) +
                                               static_cast<std::uint32_t>(height) * static_cast<std::uint32_t>(height));
    const float diagonal = std::sqrt(static_cast<float>(sum)) / dpi;
    return diagonal >= 7.0f;
}

bool PlatformUtil::IsPadDevice() {
    return IsPadScreen(Engine::Platform::ScreenWidth(), Engine::Platform::ScreenHeight(), Engine::Platform::Dpi());
}

DeviceType PlatformUtil::CurrentDeviceType() {
    if (IsPC()) {
        return DeviceType::PC;
    }
    return IsPadDevice() ? DeviceType::Pad : DeviceType::Phone;
}

} // namespace PlatformControl
