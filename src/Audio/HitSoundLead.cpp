// The lead of the hit sounds after their presses.
#include "src/Audio/HitSoundLead.h"

namespace Audio {

// Returns a configured lead converted to seconds, or adds one up from the frame time and the
// device's timing when none is set.
double HitSoundLeadSeconds(double configuredMilliseconds, double frameSeconds,
                           const std::optional<Sonvare::Model::AudioIODeviceInfo>& device) {
    if (configuredMilliseconds > 0)
        return configuredMilliseconds / 1000.0;
    double block = 256.0 / 48000.0;
    double latency = block;
    if (device && device->CurrentSampleRate > 0 && device->CurrentBufferSizeSamples > 0) {
        block = device->CurrentBufferSizeSamples / device->CurrentSampleRate;
        latency = device->OutputLatencyInSamples / device->CurrentSampleRate;
    }
    // At 60 frames a second with no device known this is 16.67 + 5.33 + 5.33 + 1 = 28.33 ms.
    return (frameSeconds > 0 ? frameSeconds : 1.0 / 60.0) + latency + block + 0.001;
}

} // namespace Audio
