// The dialogue box's line breaking and the character stage's slot formula.
#include "src/AVG/Stage/AVGCharacterLayout.h"
#include "src/AVG/Stage/AVGDialogLayout.h"
#include "src/Format/Utf8.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace AVG;

namespace {

// Every code point of text as a unit of the given width and height 30.
std::vector<AVGDialogLayout::Unit> Units(std::string_view text, float width) {
    std::vector<AVGDialogLayout::Unit> units;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        // The call moves i past one code point, which is why the loop has no increment of its own.
        // The bytes from start to i are then one unit, three of them for a character such as 雨.
        Format::Utf8::NextCodePoint(text, i);
        units.push_back({std::string(text.substr(start, i - start)), width, 30});
    }
    return units;
}

// Positions as "x,y" joined by spaces.
std::string Placed(std::string_view text, float width, float maxX) {
    AVGDialogLayout::Settings settings;
    settings.MaxX = maxX;
    settings.FontSize = 40; // a space advances 12
    settings.LineSpacing = 10;
    std::string out;
    // Each unit yields a position, even a space or a line feed, so the pairs match the text one to
    // one. The coordinates are cut to whole numbers. A new line lies 30 + 10 = 40 lower, and y
    // falls as lines go down.
    for (const auto& p : AVGDialogLayout::Layout(Units(text, width), settings))
        out += (out.empty() ? "" : " ") + std::to_string(static_cast<int>(p.X)) + "," + std::to_string(static_cast<int>(p.Y));
    return out;
}

// A unit overflows when its right edge passes maxX. In "aaa bbb" the last b would span 62 to 72
// with a limit of 65, so the whole word moves down. In "aa (bb" the last b would end at 62, past
// 60, and the bracket moves too. The closing mark 。 would end at 60, past 45, yet stays on its
// line.
TEST(DialogLayout, BreaksLinesByItsRules) {
    struct Case {
        const char* name;
        const char* text;
        float width, maxX;
        const char* expected;
    };
    for (const Case& c : {
             Case{"fits", "ab c", 10, 100, "0,0 10,0 20,0 32,0"},
             {"latin_word_moves_whole", "aaa bbb", 10, 65, "0,0 10,0 20,0 30,0 0,-40 10,-40 20,-40"},
             {"ideographs_break_anywhere", "雨雨雨雨", 20, 50, "0,0 20,0 0,-40 20,-40"},
             {"closing_punctuation_stays_past_the_edge", "雨雨。", 20, 45, "0,0 20,0 40,0"},
             {"line_feed_starts_a_line_and_takes_no_width", "a\nb", 10, 100, "0,0 0,-40 0,-40"},
             {"opening_bracket_moves_with_its_word", "aa (bb", 10, 60, "0,0 10,0 20,0 0,-40 10,-40 20,-40"},
             {"word_longer_than_a_line_breaks_where_it_overflows", "abcdefgh", 10, 35, "0,0 10,0 20,0 0,-40 10,-40 20,-40 0,-80 10,-80"},
         }) {
        EXPECT_EQ(Placed(c.text, c.width, c.maxX), c.expected) << c.name;
    }
}

TEST(DialogLayout, BreakUnitsAreSpacesLineFeedsAndPunctuation) {
    for (const char* unit : {" ", "\n", ".", ",", "。", "「", "(", "!", "…"})
        EXPECT_TRUE(AVGDialogLayout::IsBreakUnit(unit)) << unit;
    // The empty unit is included because it has no character to classify, and it must not count as
    // a break.
    for (const char* unit : {"a", "雨", "7", "あ", ""})
        EXPECT_FALSE(AVGDialogLayout::IsBreakUnit(unit)) << unit;
}

TEST(CharacterLayout, TablesNameTheStagePictures) {
    EXPECT_EQ(AVGCharacterLayout::GetCharaAssetID("jm2"), "npc1");
    EXPECT_EQ(AVGCharacterLayout::GetCharaAssetID("lwy"), "lwy");
    EXPECT_FLOAT_EQ(AVGCharacterLayout::AssetScale("npc1"), 1.4f);
    EXPECT_FLOAT_EQ(AVGCharacterLayout::AssetScale("rbt"), 1.4f);
    EXPECT_FLOAT_EQ(AVGCharacterLayout::AssetScale("ss"), 1.1f);
    EXPECT_FLOAT_EQ(*AVGCharacterLayout::CharaWidth("ss2"), 526.5f);
    EXPECT_FLOAT_EQ(*AVGCharacterLayout::CharaPivotX("lwy"), 0.51370966f);
    // An unknown name gives an empty optional, so a width has to be checked before it is
    // dereferenced unless the name is known to be in the table.
    EXPECT_FALSE(AVGCharacterLayout::CharaWidth("nobody"));
}

// The body centres of the slots: picture left edge + pivot × picture width × scale.
std::vector<float> Centres(const std::vector<AVGCharacterLayout::Slot>& slots) {
    const auto targets = AVGCharacterLayout::Targets(slots);
    std::vector<float> centres;
    for (std::size_t i = 0; i < slots.size(); ++i)
        centres.push_back(targets[i] +
                          *AVGCharacterLayout::CharaPivotX(slots[i].Asset) * *slots[i].PictureWidth * slots[i].ScaleX);
    return centres;
}

TEST(CharacterLayout, BodiesStandCentredInSlotsOfARowAtMost1640Wide) {
    // Two fit: slots of their own widths, centred on 0.
    const auto two = Centres({{"lwy", 1240, 1.1f}, {"ss", 1200, 1.1f}});
    // The table widths scaled by 1.1 are 617.1 and 577.5, together 1194.6 and so within 1640. The
    // row runs from -597.3, with the bodies centred at -288.75 and 308.55.
    const float lwy = 561 * 1.1f, ss = 525 * 1.1f, left = -(lwy + ss) / 2;
    EXPECT_NEAR(two[0], left + lwy / 2, 1e-3);
    EXPECT_NEAR(two[1], left + lwy + ss / 2, 1e-3);
    // Four do not: the row shrinks to 1640 and the slots with it.
    const auto four = Centres({{"lwy", 1240, 1.1f}, {"lwy", 1240, 1.1f}, {"lwy", 1240, 1.1f}, {"lwy", 1240, 1.1f}});
    // Four slots of 617.1 would need 2468.4, so each gets 410 instead. The centres are then -615,
    // -205, 205 and 615.
    const float slot = 1640.0f / 4;
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(four[i], -820 + slot * (i + 0.5f), 1e-2) << i;
}

// The pivot offset needs the picture's width, so without it the target is simply the slot's left
// edge: a single slot of 577.5 centred on 0 starts at -288.75. The finite check catches a NaN from
// a missing width.
TEST(CharacterLayout, APictureNotYetLoadedIsPlacedWithoutItsWidth) {
    const auto targets = AVGCharacterLayout::Targets({{"ss", std::nullopt, 1.1f}});
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_TRUE(std::isfinite(targets[0]));
    EXPECT_NEAR(targets[0], -525 * 1.1f / 2, 1e-3);
}

} // namespace
