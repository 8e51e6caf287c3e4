// Tools::Content sounds: the pack's sound effects (hit sounds, interface sounds, jingles), synthesised.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Sonvare::Native {
class AudioData;
}

namespace Tools::Content {

// One sound effect: its content path under "Snd/" (no extension) and its synthesis.
struct SoundEffect {
    std::string path;
    std::function<std::shared_ptr<Sonvare::Native::AudioData>()> render;
};

// Every sound effect of the pack, in a fixed order (stored as 16-bit WAV text assets, ".bytes").
std::vector<SoundEffect> PackSounds();

// Rain for looping: soft low-passed noise with scattered drops, steady from the first to the last
// sample (mono, 48 kHz).
std::shared_ptr<Sonvare::Native::AudioData> RainNoise(double seconds, std::uint32_t seed);

} // namespace Tools::Content
