// Audio::HitSoundLead: how long after a key press its hit sound reaches the speaker.
#pragma once

#include "src/Sonvare/Model/AudioIODeviceInfo.h"

#include <optional>

namespace Audio {

// A press is judged by the frame after it, and a sound started then can begin no sooner than the
// first block the device renders next, which it hears a latency later. A lead covering the three
// gives every hit sound the same delay after its press: configuredMilliseconds when above 0, else
// one frame + the device's output latency + one output block + 1 ms (a 256-frame block at 48 kHz
// with one block of latency when the device is not known). Seconds.
double HitSoundLeadSeconds(double configuredMilliseconds, double frameSeconds,
                           const std::optional<Sonvare::Model::AudioIODeviceInfo>& device);

} // namespace Audio
