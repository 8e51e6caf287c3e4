// The dialogue box's line breaking.
#include "src/AVG/Stage/AVGDialogLayout.h"

#include "src/Format/Utf8.h"

#include <algorithm>
#include <unicode/uchar.h>

namespace AVG {

namespace {

// Classifies text units by their first code point and places them line by line. Layout keeps a pen
// position and the indices of a word in progress, and when a unit overflows it opens a line and
// places those indices again, overwriting their earlier positions. Units are handled strictly in
// order, since each decision depends on the positions already stored.
std::uint32_t FirstCodePoint(const std::string& text) {
    std::size_t i = 0;
    return text.empty() ? 0 : Format::Utf8::NextCodePoint(text, i);
}

bool IsPunctuation(std::uint32_t cp) {
    return u_ispunct(static_cast<UChar32>(cp));
}

bool OpensWord(std::uint32_t cp) {
    const auto type = u_charType(static_cast<UChar32>(cp));
    return type == U_START_PUNCTUATION || type == U_INITIAL_PUNCTUATION;
}

// Ideographs and kana belong to the "other letter" category, so they join no word and a line may
// break before each of them.
bool JoinsWord(std::uint32_t cp) {
    const auto c = static_cast<UChar32>(cp);
    return (u_isalpha(c) || u_isdigit(c)) && u_charType(c) != U_OTHER_LETTER;
}

} // namespace

bool AVGDialogLayout::IsBreakUnit(const std::string& unit) {
    return unit == " " || unit == "\n" || (!unit.empty() && IsPunctuation(FirstCodePoint(unit)));
}

std::vector<AVGDialogLayout::Position> AVGDialogLayout::Layout(const std::vector<Unit>& units, const Settings& s) {
    std::vector<Position> positions(units.size());
    std::vector<bool> breaks(units.size());
    float x = s.MinX, y = s.StartY, maxHeight = 0;
    std::vector<std::size_t> pending;

    auto advance = [&](std::size_t i) {
        const std::string& c = units[i].Char;
        if (c == " ")
            return s.FontSize * 0.3f;
        // The negative gap cancels the one added by put, so a line feed takes no width.
        if (c == "\n" || c == "\r")
            return -s.Spacing;
        return units[i].Width;
    };
    auto newLine = [&] {
        // Needs the height of the line being left, so it must run before the reset below.
        y -= maxHeight + s.LineSpacing;
        maxHeight = 0;
        x = s.MinX;
    };
    auto put = [&](std::size_t i) {
        positions[i] = {x, y};
        x += advance(i) + s.Spacing;
    };

    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::string& c = units[i].Char;
        breaks[i] = IsBreakUnit(c);
        const std::uint32_t first = FirstCodePoint(c);
        bool joined = false;
        if (breaks[i]) {
            if (OpensWord(first)) {
                pending.push_back(i);
                joined = true;
            } else {
                pending.clear();
            }
        } else if (JoinsWord(first)) {
            pending.push_back(i);
            joined = true;
        }

        const float step = advance(i);
        // Counted before a possible break, so a line feed on an otherwise empty line still gives
        // that line its height.
        maxHeight = std::max(maxHeight, units[i].Height);
        // The gap after the unit counts as well: with MaxX 1000, Spacing 2 and a width of 40, a
        // unit fits at x 958 but not at 959. Break units may hang over the edge.
        const bool overflow = x + step + s.Spacing > s.MaxX && !breaks[i];
        if (c != "\n" && !overflow) {
            put(i);
            continue;
        }
        // A word that already starts its line is broken where it overflows instead of moving on
        // for ever; any other pending word moves to the new line whole.
        const bool startsLine = !pending.empty() && pending.front() != i &&
                                positions[pending.front()].X == s.MinX && positions[pending.front()].Y == y;
        // Changes y, so startsLine has to be worked out before this call.
        newLine();
        if (!pending.empty() && pending.front() != i && !startsLine) {
            bool broke = false;
            // With MaxX 100, no gap and letters 30 wide, "a bc" at font size 40 puts b at 42. c
            // would end at 102, so b moves to 0 on the new line and c follows at 30.
            for (const std::size_t j : pending) {
                // The first test keeps a unit wider than the whole line at the line start instead
                // of opening line after line for it.
                if (x > s.MinX && x + advance(j) + s.Spacing > s.MaxX) {
                    newLine();
                    broke = true;
                }
                maxHeight = std::max(maxHeight, units[j].Height);
                put(j);
            }
            // A joined unit is already the last entry of pending and was placed by the loop.
            if (!joined)
                put(i);
            // The word now spans several lines; keeping its indices would let a later overflow
            // pull the earlier lines along.
            if (broke)
                pending.clear();
        } else {
            put(i);
            if (startsLine) {
                pending.clear();
                // The rest of the broken word starts afresh with this unit, which now stands at
                // the line start.
                if (joined)
                    pending.push_back(i);
            }
        }
    }
    return positions;
}

} // namespace AVG
