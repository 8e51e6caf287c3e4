// The cookbook coefficient formulas and their application to a KSO player.
#include "src/Sonvare/Extensions/KsoPlayerExtension.h"

#include "src/Sonvare/Audio/JuceKSOSourcePlayer.h"
#include "src/Sonvare/Extensions/ArgumentOutOfRangeException.h"
#include "src/Sonvare/Extensions/Decibels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Sonvare::Extensions {

namespace {

// The terms shared by both shelves.
struct Shelf {
    // A is the square root of the shelf's gain, beta the sine term that carries Q, p is A + 1 and
    // m is (A - 1) * cosw.
    double A, cosw, beta, p, m;
};

// Checks the arguments before any arithmetic, with each test negated so that NaN fails it as well.
Shelf ShelfTerms(double sampleRate, double cutOffFrequency, double Q, float gainFactor) {
    if (!(sampleRate > 0))
        throw ArgumentOutOfRangeException("sampleRate");
    // Half the sample rate itself is accepted: at 48000 the highest cut-off is 24000.
    if (!(cutOffFrequency > 0 && cutOffFrequency <= sampleRate * 0.5))
        throw ArgumentOutOfRangeException("cutOffFrequency");
    if (!(Q > 0))
        throw ArgumentOutOfRangeException("Q");
    // The floor of -300 dB lifts a zero or negative factor to about 1e-15, so the root stays real
    // and above 0 and the numerator does not collapse to zeros.
    const double A = std::sqrt(
        static_cast<double>(Decibels::GainWithLowerBound(gainFactor, KsoPlayerExtension::minimumDecibels)));
    // A cut-off under 2 Hz is computed as 2 Hz, but only after the check above has seen the
    // caller's value, so 0 still raises.
    const double omega = 2 * std::numbers::pi * std::max(cutOffFrequency, 2.0) / sampleRate;
    const double cosw = std::cos(omega);
    const double beta = std::sin(omega) * std::sqrt(A) / Q;
    return {A, cosw, beta, A + 1, (A - 1) * cosw};
}

// The biquad formulas run in double and are narrowed only here, since terms close to each other
// cancel and would lose digits in float.
template <std::size_t N> std::array<float, N> ToFloats(const std::array<double, N>& values) {
    std::array<float, N> result{};
    for (std::size_t i = 0; i < N; ++i)
        result[i] = static_cast<float>(values[i]);
    return result;
}

} // namespace

std::array<float, 6> KsoPlayerExtension::MakeLowPass(double sampleRate, double frequency, double Q) {
    // The inverse tangent term needs a frequency above 0, where the tangent is not 0. At a quarter
    // of the sample rate the tangent is 1, so n is 1.
    const double n = 1 / std::tan(std::numbers::pi * frequency / sampleRate);
    const double nSquared = n * n;
    const double c = 1 / (1 + n / Q + nSquared);
    // Everything is already scaled by c, so a0 is 1. With n = 1 and the default Q, c is about
    // 0.293 and the result is about 0.293, 0.586, 0.293, 1, 0, 0.172; both halves add up to 1.172,
    // which is a gain of 1 at 0 Hz.
    return ToFloats<6>({c, 2 * c, c, 1, 2 * c * (1 - nSquared), c * (1 - n / Q + nSquared)});
}

std::array<float, 4> KsoPlayerExtension::MakeFirstOrderLowPass(double sampleRate, double frequency) {
    // Here n is the tangent itself, not its inverse as in MakeLowPass.
    const float n = std::tan(static_cast<float>(std::numbers::pi * frequency / sampleRate));
    // a0 is n + 1 and stays undivided. At a quarter of the sample rate this gives about 1, 1, 2,
    // 0, a gain of (1 + 1) / (2 + 0) = 1 at 0 Hz.
    return {n, n, n + 1, n - 1};
}

std::array<float, 6> KsoPlayerExtension::MakeLowShelf(double sampleRate, double cutOffFrequency, double Q,
                                                      float gainFactor) {
    const Shelf s = ShelfTerms(sampleRate, cutOffFrequency, Q, gainFactor);
    // At 0 Hz the two halves have the ratio A * A, which is the gain factor. A factor of 1 gives A
    // = 1 and m = 0, so numerator and denominator are equal and the sound passes unchanged.
    return ToFloats<6>({s.A * (s.p - s.m + s.beta), 2 * s.A * ((s.A - 1) - (s.A + 1) * s.cosw),
                        s.A * (s.p - s.m - s.beta), s.p + s.m + s.beta, -2 * ((s.A - 1) + (s.A + 1) * s.cosw),
                        s.p + s.m - s.beta});
}

std::array<float, 6> KsoPlayerExtension::MakeHighShelf(double sampleRate, double cutOffFrequency, double Q,
                                                       float gainFactor) {
    const Shelf s = ShelfTerms(sampleRate, cutOffFrequency, Q, gainFactor);
    // The low shelf mirrored in frequency: cosw changes its sign throughout, and b1 and a1 are
    // negated as well.
    return ToFloats<6>({s.A * (s.p + s.m + s.beta), -2 * s.A * ((s.A - 1) + (s.A + 1) * s.cosw),
                        s.A * (s.p + s.m - s.beta), s.p - s.m + s.beta, 2 * ((s.A - 1) - (s.A + 1) * s.cosw),
                        s.p - s.m - s.beta});
}

void KsoPlayerExtension::SetLowPassFilter(Audio::JuceKSOSourcePlayer& player, double frequency, double Q,
                                          uint32_t durationInSamples) {
    const auto c = MakeLowPass(player.SampleRate(), frequency, Q);
    // The span points into the local array, so it is valid only during this call.
    player.ApplyIIRFilterState(std::span<const float>(c), durationInSamples);
}

void KsoPlayerExtension::SetMakeFirstOrderLowPass(Audio::JuceKSOSourcePlayer& player, double frequency,
                                                  uint32_t durationInSamples) {
    const auto c = MakeFirstOrderLowPass(player.SampleRate(), frequency);
    player.ApplyIIRFilterState(std::span<const float>(c), durationInSamples);
}

void KsoPlayerExtension::MakeLowShelf(Audio::JuceKSOSourcePlayer& player, double cutOffFrequency, double Q,
                                      float gainFactor, uint32_t durationInSamples) {
    // If the builder raises, the player has not been touched and keeps its current filter.
    const auto c = MakeLowShelf(player.SampleRate(), cutOffFrequency, Q, gainFactor);
    player.ApplyIIRFilterState(std::span<const float>(c), durationInSamples);
}

void KsoPlayerExtension::MakeHighShelf(Audio::JuceKSOSourcePlayer& player, double cutOffFrequency, double Q,
                                       float gainFactor, uint32_t durationInSamples) {
    const auto c = MakeHighShelf(player.SampleRate(), cutOffFrequency, Q, gainFactor);
    player.ApplyIIRFilterState(std::span<const float>(c), durationInSamples);
}

void KsoPlayerExtension::ClearIIRFilter(Audio::JuceKSOSourcePlayer& player, uint32_t durationInSamples) {
    // An empty optional, not an empty span, stands for no filter.
    player.ApplyIIRFilterState(std::nullopt, durationInSamples);
}

} // namespace Sonvare::Extensions
