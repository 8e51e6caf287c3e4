// Sonvare::Native::OutputDevice: one open output device that drives a mixer's render passes.
#pragma once

#include "native/sonvare/core/Boundary.h"
#include "native/sonvare/device/DeviceInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Sonvare::Native {

// Buffer sizes in frames: the default where a device takes it, and the range a caller may ask for.
inline constexpr int DefaultBufferFrames = 256;
inline constexpr int MinBufferFrames = 16;
inline constexpr int MaxBufferFrames = 16384;
// The sizes the device description offers.
const std::vector<int>& OfferedBufferSizes();

// The type and device names of our own device that renders into memory.
inline constexpr const char* NullTypeName = "Null";
inline constexpr const char* NullPacedName = "Null Output";
inline constexpr const char* NullManualName = "Null Output (Manual Clock)";
inline constexpr double NullSampleRate = 48000;

// An output device of one type. Constructing one opens and starts it (raising SONVARE_E_DEVICE when
// that fails); destroying it stops it, after which its mixer is rendered by nobody. A mixer has at
// most one device at a time.
class OutputDevice {
public:
    virtual ~OutputDevice() = default;
    virtual DeviceDescription Describe() const = 0;
    // True once the system took the device away (unplugged, its server gone).
    virtual bool IsLost() const { return false; }
    virtual bool IsSdl() const { return false; }
    // The manual-clock Null device renders on the caller's thread here; the others refuse.
    virtual void RenderManual(uint32_t frames, float* out) {
        (void)frames;
        (void)out;
        Fail(SONVARE_E_WRONG_STATE, "the current device is not the manual-clock Null device");
    }

protected:
    OutputDevice() = default;
};

} // namespace Sonvare::Native
