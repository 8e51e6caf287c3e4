// Decibel and gain conversions.
#include "src/Sonvare/Extensions/Decibels.h"

#include "src/Sonvare/Extensions/ArgumentOutOfRangeException.h"

#include <algorithm>
#include <cmath>

namespace Sonvare::Extensions {

// Turns decibels into linear gain and uses that to hold a gain at or above a floor given in
// decibels.
float Decibels::DecibelsToGain(float decibels, float minusInfinityDb) {
    return decibels > minusInfinityDb ? std::pow(10.0f, decibels * 0.05f) : 0.0f;
}

float Decibels::GainWithLowerBound(float gain, float lowerBoundDb) {
    // Written as a negation so that NaN is refused too.
    if (!(lowerBoundDb < 0))
        throw ArgumentOutOfRangeException("lowerBoundDb");
    // The cut-off sits 1 dB under the bound, because the bound itself would convert to 0: a bound
    // of -20 gives max(gain, 0.1).
    return std::max(gain, DecibelsToGain(lowerBoundDb, lowerBoundDb - 1));
}

} // namespace Sonvare::Extensions
