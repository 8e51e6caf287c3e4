// Sonvare::Extensions::Decibels: conversions between decibels and linear gains.
#pragma once

namespace Sonvare::Extensions {

// Gain arithmetic of the KSO filter builders.
struct Decibels {
    // 10^(decibels / 20) above minusInfinityDb, else 0.
    static float DecibelsToGain(float decibels, float minusInfinityDb = -100.0f);
    // max(gain, the gain of lowerBoundDb); raises ArgumentOutOfRangeException naming "lowerBoundDb"
    // unless lowerBoundDb < 0.
    static float GainWithLowerBound(float gain, float lowerBoundDb);
};

} // namespace Sonvare::Extensions
