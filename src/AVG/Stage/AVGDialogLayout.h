// AVG::AVGDialogLayout: the dialogue box's own line breaking. Units are placed left to right with
// a gap after each; a line feed starts a new line; a unit that would pass the right edge starts a
// new line unless it is a space or punctuation, and a Latin word (letters and digits outside the
// "other letter" category, with its opening brackets) moves to the new line whole.
#pragma once

#include <string>
#include <vector>

namespace AVG {

struct AVGDialogLayout {
    struct Unit {
        std::string Char;
        float Width = 0;
        float Height = 0;
    };
    struct Position {
        float X = 0;
        float Y = 0;
    };
    struct Settings {
        float MinX = 0;
        float StartY = 0;
        float MaxX = 1000;
        float Spacing = 0;
        float LineSpacing = 0;
        // Font size × the unit's vertical scale: a space advances 0.3 of it.
        float FontSize = 40;
    };

    // A space, a line feed, or a unit that starts with punctuation.
    static bool IsBreakUnit(const std::string& unit);
    // One position per unit; y decreases line by line.
    static std::vector<Position> Layout(const std::vector<Unit>& units, const Settings& settings);
};

} // namespace AVG
