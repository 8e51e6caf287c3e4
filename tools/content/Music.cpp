// The pack's songs: their plans and an additive synthesiser (drums, bass, pad, lead) rendering them.
#include "tools/content/Music.h"

#include "native/sonvare/core/AudioData.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace Tools::Content {

const std::vector<SongPlan>& PackSongs() {
    static const std::vector<SongPlan> songs = {
        // slug, title, bpm, beats per bar, bars, root, minor, seed, preview start, preview length,
        // the hue of its pictures' sky
        {"first_light", "First Light", 120, 4, 40, 57, false, 11, 32, 16, 0.05},
        {"paper_lanterns", "Paper Lanterns", 150, 4, 56, 55, true, 23, 25.6, 19.2, 0.3},
        {"quicksilver_rain", "Quicksilver Rain", 174, 4, 64, 52, true, 37, 33.1, 16.55, 0.55},
        {"tidewater_signal", "Tidewater Signal", 132, 4, 48, 60, false, 53, 29.09, 14.55, 0.8},
        {"tales_of_misery", "Tales of Misery", 140, 4, 36, 50, true, 67, 13.71, 13.71, 0.175},
        {"crimson_vesper", "Crimson Vesper", 105, 4, 27, 53, true, 79, 22.86, 13.71, 0.425},
        {"sundown", "Sundown", 120, 4, 52, 48, true, 79, 40, 16, 0.675},
        {"innocent_white", "Innocent White", 128, 4, 44, 62, false, 83, 30, 15, 0.925},
        {"sleep_murmur", "Sleep Murmur", 140, 4, 36, 57, true, 97, 20.57, 13.71, 0.175},
        {"echo_gate", "Echo Gate", 126, 4, 40, 55, true, 101, 30.48, 15.24, 0.425},
        // The first side story's boss: its script runs to beat 592 and closes there. Its pictures
        // are green, unlike the magenta of the song it starts disguised as.
        {"rei", "Rei", 200, 4, 150, 57, true, 101, 60, 15, 0.175},
        {"zidazodaveve", "Zidazodaveve", 174.17, 4, 119, 52, true, 97, 44.1, 16.5, 0.925},
        {"dedadudedi_davoruzi", "Dedadudedi Davoruzi", 177, 4, 120, 55, true, 101, 43.4, 16.3, 0.175},
        {"zuza_ro_vorizi", "Zuza ro Vorizi", 174, 4, 161, 50, true, 103, 44.1, 16.5, 0.425},
        {"razadid_udiverud", "Razadid Udiverud", 210, 4, 121, 57, false, 107, 45.7, 13.7, 0.675},
        {"neon_harbour", "Neon Harbour", 124, 4, 40, 55, false, 97, 23.23, 15.48, 0.925},
        {"candle_year", "Candle Year", 120, 4, 60, 57, false, 97, 40, 16, 0.175},
        {"glass_harbour", "Glass Harbour", 126, 4, 32, 59, true, 101, 15.24, 15.24, 0.425},
        {"prism_stream", "Prism Stream", 128, 4, 40, 60, false, 107, 30, 15, 0.675},
        // The dog route's song (Oiiai): its drag stream's notes 101 to 116 lie in bars 13 to 15
        // (26.5 s to 31 s), the slow-down follows; and the firework song (FireworkRain), as long
        // as its overlay's script (to 137.6 s).
        {"howl_parade", "Howl Parade", 120, 4, 30, 58, false, 113, 16, 12, 0.925},
        {"ember_bloom", "Ember Bloom", 128, 4, 74, 56, true, 127, 26.25, 15, 0.175},
        // The small anomalies' songs: the electrode-core song (its own result music), the frozen
        // song with the chart its second play reveals (SheerIceTorrent), and the algebra chart's
        // song, as long as its three hidden spans of the interface (to 261.6 s).
        {"copper_pulse", "Copper Pulse", 132, 4, 34, 55, false, 131, 21.82, 14.55, 0.425},
        {"frost_cascade", "Frost Cascade", 124, 4, 32, 61, true, 137, 23.23, 15.48, 0.675},
        {"prime_lattice", "Prime Lattice", 136, 4, 149, 53, true, 139, 56.47, 14.12, 0.925},
        // The main menu's rain-world side chart (ZodedIrazoz): its green motes rise from 5 s.
        {"verdant_drift", "Verdant Drift", 128, 4, 32, 57, true, 149, 15, 15, 0.175},
        // The RainCity boss route: the key song whose grade opens it, the grey city the Downpour
        // plays drain and brighten (its script runs to 76.5 s), the YuNv boss stage (rain at 120 s,
        // covers to 7 s before the end) and the DuvorudIzo stage after its video (to 132.5 s and on).
        {"lamplit_steps", "Lamplit Steps", 120, 4, 30, 58, false, 109, 20, 12, 0.425},
        {"ashen_boulevard", "Ashen Boulevard", 120, 4, 40, 53, true, 113, 30, 15, 0.675},
        {"cloud_maiden", "Cloud Maiden", 120, 4, 64, 55, true, 127, 40, 15, 0.925},
        {"duvorud_izo", "Duvorud Izo", 120, 4, 67, 50, true, 131, 44, 15, 0.175},
    };
    return songs;
}

const SongPlan& PackSongPlan(std::string_view slug) {
    for (const auto& song : PackSongs())
        if (song.slug == slug)
            return song;
    throw std::runtime_error("The pack has no song \"" + std::string(slug) + "\"");
}

const SongPlan& NeonHarbourNight() {
    // The same beat grid as the day recording, so that one chart fits both.
    static const SongPlan night{"neon_harbour", "Neon Harbour", 124, 4, 40, 50, true, 101, 23.23, 15.48};
    return night;
}

const SongPlan& TidewaterSignalAnomaly() {
    // 81 bars (147.3 s): the story chart's last notes fall between the glitch sound's start at
    // 143.13 s and the carry-over 3 s into it, so the play has ended, and its numbers are kept,
    // when the next song takes over.
    static const SongPlan anomaly{"tidewater_signal", "Tidewater Signal", 132, 4, 81, 60, true, 59, 29.09, 14.55};
    return anomaly;
}

const SongPlan& ResultLoop() {
    static const SongPlan loop{"result_loop", "Afterglow", 100, 4, 16, 62, false, 71, 0, 0};
    return loop;
}

const SongPlan& TitleTheme() {
    static const SongPlan theme{"title_theme", "First Rain", 88, 4, 16, 57, true, 89, 0, 0};
    return theme;
}

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Rate = SongSampleRate;

double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Band-limited correction of a sawtooth's step (polyBLEP).
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Stereo mix buffer with helpers that add one voice at a time.
struct Mix {
    std::vector<float> left, right;
    explicit Mix(std::size_t frames) : left(frames, 0.f), right(frames, 0.f) {}
    std::size_t Frames() const { return left.size(); }
    void Add(std::size_t i, double v, double pan) {
        if (i >= left.size())
            return;
        left[i] += static_cast<float>(v * std::sqrt(1.0 - pan) * 0.8);
        right[i] += static_cast<float>(v * std::sqrt(1.0 + pan) * 0.8);
    }
};

std::size_t At(double seconds) { return static_cast<std::size_t>(std::llround(seconds * Rate)); }

void Kick(Mix& mix, double t, double gain) {
    const std::size_t start = At(t);
    double phase = 0;
    for (std::size_t n = 0; n < At(0.35); ++n) {
        const double s = n / Rate;
        const double hz = 45.0 + 95.0 * std::exp(-s * 28.0);
        phase += hz / Rate;
        const double env = std::exp(-s * 9.0) * std::min(1.0, s * 2000.0);
        const double click = std::exp(-s * 400.0) * 0.3;
        mix.Add(start + n, gain * (std::sin(2 * Pi * phase) * env + click * env), 0.0);
    }
}

void Snare(Mix& mix, double t, double gain, Random& noise) {
    const std::size_t start = At(t);
    double prev = 0, hp = 0;
    for (std::size_t n = 0; n < At(0.25); ++n) {
        const double s = n / Rate;
        const double white = noise.Unit() * 2 - 1;
        hp = 0.85 * (hp + white - prev);
        prev = white;
        const double tone = std::sin(2 * Pi * 185.0 * s) * std::exp(-s * 30.0);
        mix.Add(start + n, gain * (hp * std::exp(-s * 18.0) * 0.8 + tone * 0.6), -0.1);
    }
}

void Hat(Mix& mix, double t, double gain, double length, Random& noise) {
    const std::size_t start = At(t);
    double prev = 0, hp = 0;
    for (std::size_t n = 0; n < At(length); ++n) {
        const double s = n / Rate;
        const double white = noise.Unit() * 2 - 1;
        hp = 0.6 * (hp + white - prev);
        prev = white;
        mix.Add(start + n, gain * hp * std::exp(-s * 4.0 / length), 0.3);
    }
}

void Crash(Mix& mix, double t, double length, Random& noise) {
    Hat(mix, t, 0.35, length, noise);
}

// A plucked sawtooth through a one-pole low-pass whose cut-off falls with the envelope.
void Pluck(Mix& mix, double t, double length, double midi, double gain, double pan, double bright) {
    const std::size_t start = At(t);
    const double hz = NoteHz(midi);
    const double dt = hz / Rate;
    double phase = 0, lp = 0;
    const std::size_t frames = At(length);
    for (std::size_t n = 0; n < frames; ++n) {
        const double s = n / Rate;
        double saw = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        phase += dt;
        if (phase >= 1.0)
            phase -= 1.0;
        const double env = std::exp(-s * 6.0 / length) * std::min(1.0, s * 400.0);
        const double release = std::min(1.0, (frames - n) / (Rate * 0.01));
        const double cutoff = 200.0 + bright * env;
        const double a = 1.0 - std::exp(-2 * Pi * cutoff / Rate);
        lp += a * (saw - lp);
        mix.Add(start + n, gain * lp * env * release, pan);
    }
}

// A soft square lead with a little vibrato.
void Lead(Mix& mix, double t, double length, double midi, double gain) {
    const std::size_t start = At(t);
    const double hz = NoteHz(midi);
    double phase = 0, lp = 0;
    const std::size_t frames = At(length);
    for (std::size_t n = 0; n < frames; ++n) {
        const double s = n / Rate;
        const double vib = 1.0 + 0.004 * std::sin(2 * Pi * 5.5 * s) * std::min(1.0, s * 4.0);
        const double dt = hz * vib / Rate;
        double sq = (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
        phase += dt;
        if (phase >= 1.0)
            phase -= 1.0;
        lp += 0.18 * (sq - lp);
        const double env = std::min(1.0, s * 150.0) * (0.7 + 0.3 * std::exp(-s * 8.0));
        const double release = std::min(1.0, (frames - n) / (Rate * 0.02));
        mix.Add(start + n, gain * lp * env * release, 0.15);
    }
}

// A slow chord of three detuned sawtooths per note.
void Pad(Mix& mix, double t, double length, const std::vector<int>& notes, double gain) {
    const std::size_t start = At(t);
    const std::size_t frames = At(length);
    for (int note : notes) {
        for (int d = -1; d <= 1; ++d) {
            const double hz = NoteHz(note + d * 0.08);
            const double dt = hz / Rate;
            double phase = 0.31 * (d + 1), lp = 0;
            for (std::size_t n = 0; n < frames; ++n) {
                const double s = n / Rate;
                const double saw = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
                phase += dt;
                if (phase >= 1.0)
                    phase -= 1.0;
                lp += 0.05 * (saw - lp);
                const double env = std::min(1.0, s / 0.4) * std::min(1.0, (frames - n) / (Rate * 0.3));
                mix.Add(start + n, gain * lp * env, d * 0.4);
            }
        }
    }
}

// Scale degrees (semitones above the root) of the major and the natural minor scale.
constexpr int MajorScale[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int MinorScale[7] = {0, 2, 3, 5, 7, 8, 10};

} // namespace

std::shared_ptr<Sonvare::Native::AudioData> RenderSong(const SongPlan& song) {
    const std::size_t frames = At(song.Length());
    Mix mix(frames);
    Random noise(song.seed * 7919u + 1);
    Random melody(song.seed);

    const int* scale = song.minor ? MinorScale : MajorScale;
    // Chord roots as scale degrees, one chord per bar: I-vi-IV-V or i-VI-III-VII.
    const int progression[4] = {0, song.minor ? 5 : 5, song.minor ? 2 : 3, song.minor ? 6 : 4};
    const auto degree = [&](int d) { return song.rootNote + 12 * (d / 7) + scale[d % 7]; };

    // A two-bar lead motif of eighth notes (scale degrees; -1 rests), varied per phrase.
    const int eighths = song.beatsPerBar * 2;
    std::vector<int> motif(static_cast<std::size_t>(eighths * 2));
    for (auto& step : motif)
        step = melody.Below(5) == 0 ? -1 : melody.Below(8);

    const double beat = 60.0 / song.bpm;
    for (int bar = 0; bar < song.bars; ++bar) {
        const double barStart = song.BeatTime(bar * song.beatsPerBar);
        const int phrase = bar / 8;
        const int phrases = (song.bars + 7) / 8;
        const bool intro = phrase == 0;
        const bool breakdown = phrases > 3 && phrase == phrases / 2;
        const bool last = bar == song.bars - 1;
        const int chordDegree = progression[bar % 4];
        const std::vector<int> chord = {degree(chordDegree) - 12, degree(chordDegree + 2) - 12,
                                        degree(chordDegree + 4) - 12};

        if (last) {
            Kick(mix, barStart, 0.9);
            Crash(mix, barStart, song.BeatTime(song.beatsPerBar) - 0.05, noise);
            Pad(mix, barStart, beat * song.beatsPerBar, chord, 0.05);
            continue;
        }
        Pad(mix, barStart, beat * song.beatsPerBar, chord, breakdown ? 0.07 : 0.045);
        for (int b = 0; b < song.beatsPerBar; ++b) {
            const double t = barStart + b * beat;
            if (!breakdown)
                Kick(mix, t, 0.85);
            if (!intro && !breakdown && (b % 2 == 1))
                Snare(mix, t, 0.45, noise);
            if (!intro)
                Hat(mix, t + beat / 2, breakdown ? 0.08 : 0.14, 0.05, noise);
            if (!breakdown) {
                // Bass on every eighth: the chord root, an octave jump on the off-beat.
                Pluck(mix, t, beat * 0.45, chord[0] - 12, 0.32, 0.0, 900);
                Pluck(mix, t + beat / 2, beat * 0.4, chord[0] - (b % 2 ? 0 : 12), 0.22, 0.0, 700);
            }
        }
        if (!intro) {
            for (int e = 0; e < eighths; ++e) {
                const int step = motif[static_cast<std::size_t>((bar % 2) * eighths + e)];
                if (step < 0)
                    continue;
                // On the beat the lead takes a tone of the bar's chord; between beats it moves freely.
                const int shift = (phrase % 2) ? 2 : 0;
                const int tone = e % 2 == 0 ? chordDegree + 2 * (step % 3) : step + shift;
                Lead(mix, barStart + e * beat / 2, beat * 0.45, degree(7 + tone), 0.09);
            }
        }
        // An arpeggio over the chord on sixteenths in the breakdown.
        if (breakdown) {
            for (int s = 0; s < song.beatsPerBar * 4; ++s)
                Pluck(mix, barStart + s * beat / 4, beat * 0.3, chord[s % 3] + 12 + 12 * ((s / 3) % 2), 0.08,
                      (s % 2) ? 0.5 : -0.5, 3000);
        }
    }

    auto audio = Sonvare::Native::AudioData::Create(2, static_cast<int64_t>(frames), Rate);
    float* l = audio->Channel(0);
    float* r = audio->Channel(1);
    const std::size_t fade = At(0.05);
    for (std::size_t i = 0; i < frames; ++i) {
        double g = 1.0;
        if (i + fade > frames)
            g = static_cast<double>(frames - i) / fade;
        if (i < At(0.002))
            g = static_cast<double>(i) / At(0.002);
        l[i] = static_cast<float>(std::tanh(mix.left[i] * 0.9) * 0.85 * g);
        r[i] = static_cast<float>(std::tanh(mix.right[i] * 0.9) * 0.85 * g);
    }
    return audio;
}

} // namespace Tools::Content
