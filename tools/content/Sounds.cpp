// Synthesis of the pack's sound effects: short clicks and chimes made of decaying partials and noise.
#include "tools/content/Sounds.h"

#include "tools/content/Music.h"

#include "native/sonvare/core/AudioData.h"

#include <cmath>
#include <numbers>
#include <string>

namespace Tools::Content {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Rate = 48000;

// A partial: frequency, gain, decay rate (1/s), start delay (s).
struct Partial {
    double hz, gain, decay, delay = 0;
};

std::shared_ptr<Sonvare::Native::AudioData> Render(double seconds, std::vector<Partial> partials, double noise = 0,
                                                   double noiseDecay = 60, std::uint32_t seed = 1) {
    const auto frames = static_cast<int64_t>(std::llround(seconds * Rate));
    auto audio = Sonvare::Native::AudioData::Create(1, frames, Rate);
    float* out = audio->Channel(0);
    Random rnd(seed);
    double prev = 0, hp = 0;
    for (int64_t n = 0; n < frames; ++n) {
        const double t = n / Rate;
        double v = 0;
        for (const auto& p : partials) {
            if (t < p.delay)
                continue;
            const double s = t - p.delay;
            v += p.gain * std::sin(2 * Pi * p.hz * s) * std::exp(-s * p.decay) * std::min(1.0, s * 3000.0);
        }
        if (noise > 0) {
            const double white = rnd.Unit() * 2 - 1;
            hp = 0.7 * (hp + white - prev);
            prev = white;
            v += noise * hp * std::exp(-t * noiseDecay);
        }
        const double tail = std::min(1.0, (frames - n) / (Rate * 0.005));
        out[n] = static_cast<float>(std::tanh(v) * tail * 0.9);
    }
    return audio;
}

// A rising or falling arpeggio of bell tones.
std::shared_ptr<Sonvare::Native::AudioData> Jingle(std::vector<double> notes, double step, double length) {
    std::vector<Partial> ps;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double hz = 440.0 * std::pow(2.0, (notes[i] - 69) / 12.0);
        ps.push_back({hz, 0.35, 3.5, i * step});
        ps.push_back({hz * 2.01, 0.12, 6, i * step});
        ps.push_back({hz * 3.0, 0.05, 9, i * step});
    }
    return Render(length, ps);
}

// A crowd's cheer: band-passed noise that swells in and dies away, with a handful of voices
// holding vowels at slightly different pitches; k picks the length, the pitch and the voices.
std::shared_ptr<Sonvare::Native::AudioData> Cheer(int k) {
    const double seconds = 0.9 + 0.25 * k;
    const auto frames = static_cast<int64_t>(std::llround(seconds * Rate));
    auto audio = Sonvare::Native::AudioData::Create(1, frames, Rate);
    float* out = audio->Channel(0);
    Random rnd(static_cast<std::uint32_t>(40 + k));
    struct Voice {
        double hz, gain, vibrato;
    };
    std::vector<Voice> voices;
    for (int v = 0; v < 7; ++v)
        voices.push_back({(180 + 140 * rnd.Unit()) * (1 + 0.08 * k), 0.05 + 0.04 * rnd.Unit(), 4 + 3 * rnd.Unit()});
    double low = 0, band = 0;
    for (int64_t n = 0; n < frames; ++n) {
        const double t = n / Rate;
        const double white = rnd.Unit() * 2 - 1;
        // A two-pole band around the voices' formants (about 300 Hz to 3 kHz).
        low += 0.35 * (white - low);
        band += 0.04 * (low - band);
        const double noise = low - band;
        double v = 0.55 * noise;
        for (const auto& voice : voices)
            v += voice.gain * std::sin(2 * Pi * voice.hz * t + 0.6 * std::sin(2 * Pi * voice.vibrato * t));
        const double swell = std::min(1.0, t / 0.18) * std::exp(-std::max(0.0, t - 0.25) * 2.2);
        const double tail = std::min(1.0, (frames - n) / (Rate * 0.02));
        out[n] = static_cast<float>(std::tanh(v * swell * 1.4) * tail * 0.8);
    }
    return audio;
}

} // namespace

// No fade at either end, so that the loop point cannot be heard.
std::shared_ptr<Sonvare::Native::AudioData> RainNoise(double seconds, std::uint32_t seed) {
    const auto frames = static_cast<int64_t>(std::llround(seconds * Rate));
    auto audio = Sonvare::Native::AudioData::Create(1, frames, Rate);
    float* out = audio->Channel(0);
    Random rnd(seed);
    double low = 0, drop = 0, dropHz = 0, dropAge = 1;
    for (int64_t n = 0; n < frames; ++n) {
        const double white = rnd.Unit() * 2 - 1;
        low += 0.08 * (white - low);
        if (rnd.Unit() < 18.0 / Rate) {
            dropHz = 1800 + rnd.Unit() * 2400;
            dropAge = 0;
            drop = 0.12 + rnd.Unit() * 0.1;
        }
        double v = 0.5 * low;
        if (dropAge < 0.05) {
            v += drop * std::sin(2 * Pi * dropHz * dropAge) * std::exp(-dropAge * 90);
            dropAge += 1 / Rate;
        }
        out[n] = static_cast<float>(std::tanh(v) * 0.8);
    }
    return audio;
}

std::vector<SoundEffect> PackSounds() {
    std::vector<SoundEffect> s;
    // Hit sounds: a tap click with a pitched body; drags are lighter, the hard drag brighter.
    s.push_back({"Snd/hit+drag", [] { return Render(0.18, {{1568, 0.5, 40}, {784, 0.45, 30}}, 0.6, 90, 3); }});
    s.push_back({"Snd/drag", [] { return Render(0.12, {{2093, 0.35, 55}}, 0.25, 120, 5); }});
    s.push_back({"Snd/hit_another+drag_hard",
                 [] { return Render(0.2, {{1175, 0.55, 32}, {2350, 0.2, 45}}, 0.7, 80, 7); }});
    s.push_back({"Snd/drag_hard", [] { return Render(0.14, {{2637, 0.4, 45}}, 0.45, 100, 9); }});
    s.push_back({"Snd/old_hit+drag_hard", [] { return Render(0.2, {{880, 0.6, 28}, {1760, 0.2, 40}}, 0.5, 70, 11); }});
    s.push_back({"Snd/Sfx_Hit_ReRa_Type1", [] { return Render(0.22, {{1319, 0.5, 25}, {659, 0.4, 22}}, 0.3, 60, 13); }});
    s.push_back({"Snd/Sfx_Hit_ReRa_Type2", [] { return Render(0.22, {{1047, 0.5, 25}, {523, 0.45, 20}}, 0.35, 60, 15); }});
    // Interface buttons.
    s.push_back({"Snd/UI_Buttons_Pack2/Button_2_Pack2", [] { return Render(0.15, {{1200, 0.5, 35}, {1800, 0.2, 50}}); }});
    s.push_back({"Snd/UI_Buttons_Pack2/Button_17_Pack2", [] { return Render(0.12, {{900, 0.5, 45}}, 0.2, 150, 17); }});
    s.push_back({"Snd/UI_Buttons_Pack2/Button_18_Pack2", [] { return Render(0.12, {{700, 0.5, 45}}, 0.2, 150, 19); }});
    s.push_back({"Snd/UI_Buttons_Pack2/Button_28_Pack2",
                 [] { return Render(0.3, {{1046, 0.4, 14}, {1568, 0.3, 14, 0.06}}); }});
    // Jingles.
    s.push_back({"Snd/Fail", [] { return Jingle({67, 63, 60, 55}, 0.16, 1.4); }});
    s.push_back({"Snd/score", [] { return Jingle({72, 76, 79, 84}, 0.07, 1.0); }});
    s.push_back({"Snd/rainworld_start",
                 [] { return Render(2.5, {{110, 0.4, 1.2}, {164.8, 0.3, 1.0, 0.2}, {220, 0.25, 0.9, 0.4}}, 0.2, 1.5, 21); }});
    s.push_back({"Snd/RainAmbience", [] { return RainNoise(6.0, 29); }});
    s.push_back({"Snd/song_revealed", [] { return Jingle({60, 64, 67, 72, 76}, 0.09, 1.5); }});
    s.push_back({"Snd/character_unlocked", [] { return Jingle({65, 69, 72, 77}, 0.1, 1.4); }});
    s.push_back({"Snd/bell", [] { return Jingle({84}, 0, 2.0); }});
    s.push_back({"Snd/sweet_dream_opening", [] { return Jingle({60, 64, 67, 71, 74}, 0.22, 2.6); }});
    s.push_back({"Snd/fool_oh", [] { return Render(0.6, {{330, 0.4, 4}, {247, 0.3, 4, 0.15}}); }});
    s.push_back({"Snd/etfx_explosion_soul", [] { return Render(1.4, {{60, 0.6, 3}, {90, 0.3, 4}}, 0.9, 3, 23); }});
    s.push_back({"Snd/eat", [] { return Render(0.25, {{520, 0.4, 25}, {780, 0.2, 30, 0.08}}, 0.3, 40, 25); }});
    s.push_back({"Snd/delicious", [] { return Jingle({72, 79, 84}, 0.09, 0.9); }});
    s.push_back({"Snd/Animal Dog Bark 08", [] { return Render(0.35, {{420, 0.5, 9}, {630, 0.3, 12}, {840, 0.2, 14}}, 0.5, 12, 27); }});
    // The story's sounds: two knocks on a wooden door; the first tram's two-tone chime.
    s.push_back({"Snd/door", [] {
                     return Render(0.9, {{110, 0.6, 18}, {220, 0.3, 26}, {110, 0.6, 18, 0.32}, {220, 0.3, 26, 0.32}}, 0.6,
                                   30, 31);
                 }});
    s.push_back({"Snd/chime", [] { return Jingle({76, 72}, 0.45, 2.2); }});
    // The live stream's crowd: three cheers, each a swell of voice-band noise with a few held vowels.
    for (int k = 1; k <= 3; ++k)
        s.push_back({"Snd/cheer0" + std::to_string(k), [k] { return Cheer(k); }});
    // The seven piano notes of a C major scale.
    for (int k = 1; k <= 7; ++k) {
        static constexpr double notes[7] = {60, 62, 64, 65, 67, 69, 71};
        s.push_back({"Snd/Piano/piano" + std::to_string(k), [k] { return Jingle({notes[k - 1]}, 0, 1.6); }});
    }
    return s;
}

} // namespace Tools::Content
