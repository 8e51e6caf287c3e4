// Fool::FoolChartModel: the eat game's chart file — a JSON list of note entries, each with a beat
// [a, b, c] (the time a + b / c, only used to group notes into bites) and a column (0 to 3 a track,
// 4 the end of a level) — and the levels of bites built from it.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Fool {

// A chart text that cannot be played; the message says which entry and why.
class FoolChartException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FoolChartModel {
    struct Note {
        std::vector<int> beat; // at least three integers
        int column = 0;        // 0..3 a track, 4 a level separator
    };
    std::vector<Note> note;

    static constexpr int SeparatorColumn = 4;

    // Reads a chart text. Throws FoolChartException for text that is not JSON, a missing "note"
    // array, an entry that is not an object, a "beat" that is not an array of at least three
    // integers, a "column" that is not an integer from 0 to 4, and a chart without any note.
    static FoolChartModel Parse(std::string_view json);

    // The entry's time: a + b / c, or just a when c is 0 or negative.
    static float BeatTime(const Note& note);
};

// One note of the game.
struct FoolNote {
    static constexpr float MAXY = 8; // the farthest visible position along a track

    int TrackIndex = 0;
    // Ordinal of the note's bite in the whole chart (all notes of a bite share it).
    float BeatIndex = 0;
    bool Finished = false; // eaten
    float y = 0;           // position along the track

    // Positions the note for a scroll position (in bites); true while it is visible. A finished
    // note is never visible.
    bool TryUpdate(float beat, float spacing, float baseY);
};

using FoolBite = std::vector<FoolNote>;

struct FoolLevel {
    std::vector<FoolBite> Beats;
    int BeatIndex = 0; // the current bite
};

// The two times are the same bite: they differ by less than the larger of 1e-6 × the larger
// magnitude and 8 × the smallest positive float.
bool SameBiteTime(float a, float b);

// Groups the chart into levels of bites: notes whose times are approximately equal and follow one
// another form one bite; a separator ends the open bite and the level. Every bite stays in the
// level it was written in, the last one included; separators that would leave a level without a
// bite add none.
std::vector<FoolLevel> BuildLevels(const FoolChartModel& chart);

} // namespace Fool
