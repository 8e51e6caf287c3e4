// Sonvare::Extensions::KsoPlayerExtension: IIR filter coefficients for the KSO player's output.
#pragma once

#include <array>
#include <cstdint>

namespace Sonvare::Audio {
class JuceKSOSourcePlayer;
}

namespace Sonvare::Extensions {

// Builders of biquad (b0 b1 b2 a0 a1 a2, not divided by a0) and first-order (b0 b1 a0 a1)
// coefficients in the Audio EQ Cookbook forms, and setters that apply them to a KSO player at its
// sample rate, cross-faded over durationInSamples (the length of the change).
struct KsoPlayerExtension {
    static constexpr float InverseRootTwo = 0.70710677f;
    static constexpr float minimumDecibels = -300.0f;
    static constexpr uint32_t DefaultDurationInSamples = 12000;

    static void SetLowPassFilter(Audio::JuceKSOSourcePlayer& player, double frequency,
                                 double Q = InverseRootTwo,
                                 uint32_t durationInSamples = DefaultDurationInSamples);
    static void SetMakeFirstOrderLowPass(Audio::JuceKSOSourcePlayer& player, double frequency,
                                         uint32_t durationInSamples = DefaultDurationInSamples);
    static void MakeLowShelf(Audio::JuceKSOSourcePlayer& player, double cutOffFrequency, double Q,
                             float gainFactor, uint32_t durationInSamples = DefaultDurationInSamples);
    static void MakeHighShelf(Audio::JuceKSOSourcePlayer& player, double cutOffFrequency, double Q,
                              float gainFactor, uint32_t durationInSamples = DefaultDurationInSamples);
    // Back to no filter.
    static void ClearIIRFilter(Audio::JuceKSOSourcePlayer& player,
                               uint32_t durationInSamples = DefaultDurationInSamples);

    // The builders. The low-passes check nothing; the shelves raise ArgumentOutOfRangeException
    // naming "sampleRate" (not above 0), "cutOffFrequency" (outside 0 < f ≤ sampleRate / 2) or "Q"
    // (not above 0), in that order.
    static std::array<float, 6> MakeLowPass(double sampleRate, double frequency, double Q = InverseRootTwo);
    static std::array<float, 4> MakeFirstOrderLowPass(double sampleRate, double frequency);
    static std::array<float, 6> MakeLowShelf(double sampleRate, double cutOffFrequency, double Q,
                                             float gainFactor);
    static std::array<float, 6> MakeHighShelf(double sampleRate, double cutOffFrequency, double Q,
                                              float gainFactor);
};

} // namespace Sonvare::Extensions
