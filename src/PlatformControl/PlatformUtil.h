// PlatformControl::PlatformUtil: the platform flags and the device class (desktop, phone or pad).
#pragma once

#include <cstdint>

namespace PlatformControl {

// The kind of device the game runs on; defaults of note size and layouts follow it.
enum class DeviceType : std::int32_t { PC = 0, Phone = 1, Pad = 2 };

// Flags of the running platform, fixed for this build: a desktop Linux build.
class PlatformUtil {
public:
    static constexpr bool IsAndroid = false;
    static constexpr bool IsIOS = false;
    static constexpr bool Windows = false;
    static constexpr bool Linux = true;
    static constexpr bool MacOS = false;
    static constexpr bool IsEditor = false;
    // Whether the engine reports a mobile platform; IsPC is its negation.
    static bool IsMobile();
    static bool IsPC() { return !IsMobile(); }

    // Whether the current screen's diagonal (from the engine's pixel size and density) is at
    // least 7 inches. Computed at each read.
    static bool IsPadDevice();
    // The rule behind IsPadDevice: sqrt(float(w·w + h·h)) / dpi >= 7 (32-bit integer sum, 32-bit
    // float root and quotient). A density of 0 counts as a pad; a zero-sized screen at density 0
    // (not a number) does not.
    static bool IsPadScreen(std::int32_t width, std::int32_t height, float dpi);
    // PC on a desktop; otherwise Pad or Phone by IsPadDevice. Computed at each call.
    static DeviceType CurrentDeviceType();
};

} // namespace PlatformControl
