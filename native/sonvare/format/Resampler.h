// Sonvare::Native::Resample: offline sample-rate conversion of decoded audio through libsoxr.
#pragma once

#include "native/sonvare/core/AudioData.h"

#include <memory>

namespace Sonvare::Native {

// A new AudioData with the samples of source converted from fromRate to toRate with libsoxr's high
// quality (band-limited, linear phase); the length is round(frames × toRate / fromRate) and the
// result's rate is toRate. Equal rates copy. Raises SONVARE_E_INVALID_ARGUMENT for rates that are not
// positive and finite.
std::shared_ptr<AudioData> Resample(const AudioData& source, double fromRate, double toRate,
                                    bool lockMemory = false);

} // namespace Sonvare::Native
