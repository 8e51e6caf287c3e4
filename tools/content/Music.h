// Tools::Content music: the songs of the content pack, their beat grids and the synthesiser that plays them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Sonvare::Native {
class AudioData;
}

namespace Tools::Content {

// One song of the pack: tempo, form and sound; the beat grid and the audio both come from it.
struct SongPlan {
    std::string slug;       // folder name under "Songs/" ("first_light")
    std::string title;      // shown title
    double bpm = 120;       // one tempo for the whole song
    int beatsPerBar = 4;
    int bars = 32;          // the song is exactly bars × beatsPerBar beats long
    int rootNote = 57;      // MIDI note of the key's root
    bool minor = false;     // scale of the chord progression and lead
    std::uint32_t seed = 1; // picks the lead melody and the drum variations
    double previewStart = 0;  // seconds
    double previewLength = 0; // seconds, 0 for the whole song
    // The hue of its pictures' sky (0..1 around the colour wheel); every song of the pack sets one.
    double artHue = -1;

    // Seconds of beat k (k may be fractional): the first beat is at 0.
    double BeatTime(double beat) const { return beat * 60.0 / bpm; }
    int Beats() const { return bars * beatsPerBar; }
    // The length of the song in seconds: the end of its last bar.
    double Length() const { return BeatTime(Beats()); }
};

// The sample rate every song is rendered at (and Opus keeps).
constexpr int SongSampleRate = 48000;

// The songs of the pack, in a fixed order, the result-screen loop and the title music.
const std::vector<SongPlan>& PackSongs();
// One song of the pack by its slug; throws when the pack has none of that slug.
const SongPlan& PackSongPlan(std::string_view slug);
const SongPlan& ResultLoop();
const SongPlan& TitleTheme();
// The night recording of "Neon Harbour": its audio chooses it by local time of day.
const SongPlan& NeonHarbourNight();
// The anomaly recording of "Tidewater Signal": the same beat grid, darker and long enough for its
// story play to be carried into the next song.
const SongPlan& TidewaterSignalAnomaly();

// Renders a song as stereo float samples at SongSampleRate, exactly Length() long (rounded to the
// nearest sample). Deterministic: the same plan gives the same samples.
std::shared_ptr<Sonvare::Native::AudioData> RenderSong(const SongPlan& song);

// A small deterministic random source (xorshift), shared by every generator of the pack.
class Random {
public:
    explicit Random(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // A number in [0, 1).
    double Unit() { return (Next() >> 8) / 16777216.0; }
    // A whole number in [0, n).
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint32_t state_;
};

} // namespace Tools::Content
