// The eat game's chart text: what is refused and with which message, and how notes group into
// bites and levels (every bite in the level it was written in).
#include "src/Fool/FoolChartModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fool::BuildLevels;
using Fool::FoolChartException;
using Fool::FoolChartModel;

struct RefusedCase {
    const char* name;
    std::string text;
    std::string message; // the start of the error text
};

class RefusedChartTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedChartTest, SaysWhy) {
    const auto& c = GetParam();
    try {
        FoolChartModel::Parse(c.text);
        FAIL() << "accepted";
    } catch (const FoolChartException& e) {
        EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedChartTest,
    ::testing::Values(
        RefusedCase{"NotJson", "{\"note\": [", "The chart is not JSON: "},
        RefusedCase{"NotAnObject", "[1, 2]", "The chart has no \"note\" array"},
        RefusedCase{"NoNoteKey", "{\"notes\": []}", "The chart has no \"note\" array"},
        RefusedCase{"NoteNotArray", "{\"note\": {}}", "The chart has no \"note\" array"},
        RefusedCase{"EntryNotObject", "{\"note\": [{\"beat\": [0,0,1], \"column\": 0}, 3]}",
                    "Note entry 1 is not an object"},
        RefusedCase{"BeatMissing", "{\"note\": [{\"column\": 0}]}",
                    "Note entry 0 has no \"beat\" array of at least three integers"},
        RefusedCase{"BeatTooShort", "{\"note\": [{\"beat\": [1, 2], \"column\": 0}]}",
                    "Note entry 0 has no \"beat\" array of at least three integers"},
        RefusedCase{"BeatNotIntegers", "{\"note\": [{\"beat\": [1, 0.5, 2], \"column\": 0}]}",
                    "Note entry 0 has no \"beat\" array of at least three integers"},
        RefusedCase{"BeatTooLarge", "{\"note\": [{\"beat\": [4294967296, 0, 1], \"column\": 0}]}",
                    "Note entry 0 has no \"beat\" array of at least three integers"},
        RefusedCase{"ColumnMissing", "{\"note\": [{\"beat\": [0, 0, 1]}]}",
                    "Note entry 0 has no integer \"column\""},
        RefusedCase{"ColumnText", "{\"note\": [{\"beat\": [0, 0, 1], \"column\": \"1\"}]}",
                    "Note entry 0 has no integer \"column\""},
        RefusedCase{"ColumnNegative", "{\"note\": [{\"beat\": [0, 0, 1], \"column\": -1}]}",
                    "Note entry 0 has column -1; tracks are 0 to 3 and 4 ends a level"},
        RefusedCase{"ColumnFive", "{\"note\": [{\"beat\": [0, 0, 1], \"column\": 0}, {\"beat\": [1, 0, 1], \"column\": 5}]}",
                    "Note entry 1 has column 5; tracks are 0 to 3 and 4 ends a level"},
        RefusedCase{"Empty", "{\"note\": []}", "The chart has no note"},
        RefusedCase{"OnlySeparators", "{\"note\": [{\"beat\": [0, 0, 1], \"column\": 4}]}", "The chart has no note"}),
    [](const auto& info) { return std::string(info.param.name); });

// An entry: beat [a, b, c] on column k.
struct E {
    int a, b, c, column;
};

std::string ChartText(const std::vector<E>& entries) {
    std::string text = "{\"note\": [";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const E& e = entries[i];
        text += (i ? "," : "") + std::string("{\"beat\": [") + std::to_string(e.a) + "," + std::to_string(e.b) + "," +
                std::to_string(e.c) + "], \"column\": " + std::to_string(e.column) + "}";
    }
    return text + "]}";
}

// Levels as lists of bites, each bite the tracks of its notes.
using Shape = std::vector<std::vector<std::vector<int>>>;

Shape ShapeOf(const std::vector<Fool::FoolLevel>& levels) {
    Shape shape;
    for (const auto& level : levels) {
        auto& l = shape.emplace_back();
        for (const auto& bite : level.Beats) {
            auto& b = l.emplace_back();
            for (const auto& note : bite)
                b.push_back(note.TrackIndex);
        }
    }
    return shape;
}

struct GroupingCase {
    const char* name;
    std::vector<E> entries;
    Shape levels;
};

class ChartGroupingTest : public ::testing::TestWithParam<GroupingCase> {};

TEST_P(ChartGroupingTest, BuildsTheLevelsAsWritten) {
    const auto& c = GetParam();
    EXPECT_EQ(ShapeOf(BuildLevels(FoolChartModel::Parse(ChartText(c.entries)))), c.levels);
}

constexpr int Sep = 4;

INSTANTIATE_TEST_SUITE_P(
    Charts, ChartGroupingTest,
    ::testing::Values(
        // A, B, separator, C, D: the bite open at the separator stays in the first level and the
        // last bite is played.
        GroupingCase{"BiteOpenAtSeparatorAndLastBite",
                     {{0, 0, 1, 0}, {1, 0, 1, 1}, {2, 0, 1, Sep}, {3, 0, 1, 2}, {4, 0, 1, 3}},
                     {{{0}, {1}}, {{2}, {3}}}},
        GroupingCase{"OneNote", {{0, 0, 1, 2}}, {{{2}}}},
        GroupingCase{"EqualTimesShareABite", {{1, 1, 2, 0}, {1, 2, 4, 3}, {2, 0, 1, 1}}, {{{0, 3}, {1}}}},
        // c of 0 or below: the time is just a.
        GroupingCase{"NoDenominator", {{1, 5, 0, 0}, {1, 7, -3, 1}, {1, 1, 2, 2}}, {{{0, 1}, {2}}}},
        GroupingCase{"SeparatorsAtStartAndInARow",
                     {{0, 0, 1, Sep}, {0, 0, 1, Sep}, {1, 0, 1, 0}, {2, 0, 1, Sep}, {2, 0, 1, Sep}, {3, 0, 1, 1}},
                     {{{0}}, {{1}}}},
        GroupingCase{"SeparatorAtTheEnd", {{0, 0, 1, 0}, {0, 0, 1, 1}, {1, 0, 1, Sep}}, {{{0, 1}}}},
        // A note after a separator at the time of the bite before it starts a bite of its own.
        GroupingCase{"SameTimeAcrossASeparator", {{1, 0, 1, 0}, {1, 0, 1, Sep}, {1, 0, 1, 1}}, {{{0}}, {{1}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChartGrouping, BiteOrdinalsRunThroughTheWholeChart) {
    const auto levels = BuildLevels(FoolChartModel::Parse(
        ChartText({{0, 0, 1, 0}, {0, 0, 1, 1}, {1, 0, 1, 2}, {1, 0, 1, Sep}, {2, 0, 1, 3}, {3, 0, 1, 0}})));
    ASSERT_EQ(levels.size(), 2u);
    std::vector<float> ordinals;
    for (const auto& level : levels)
        for (const auto& bite : level.Beats)
            for (const auto& note : bite)
                ordinals.push_back(note.BeatIndex);
    EXPECT_EQ(ordinals, (std::vector<float>{0, 0, 1, 2, 3}));
}

TEST(ChartGrouping, TimesCloserThanTheBoundFormOneBite) {
    EXPECT_TRUE(Fool::SameBiteTime(1000.0f, 1000.0f + 0.0005f));
    EXPECT_FALSE(Fool::SameBiteTime(1000.0f, 1000.0f + 0.002f));
    EXPECT_TRUE(Fool::SameBiteTime(0.0f, 0.0f));
    EXPECT_FALSE(Fool::SameBiteTime(0.0f, 1e-30f));
}

struct PlaceCase {
    float beatIndex, scroll;
    bool finished;
    float y;
    bool visible;
};

TEST(FoolNotePlacement, FollowsTheScrollUpToTheFarthestPlace) {
    const std::vector<PlaceCase> cases{
        {0, 0, false, 1.0f, true},    // the current bite at the anchor
        {2, 0, false, 5.0f, true},    // two bites on
        {3.5f, 0, false, 8.0f, true}, // the farthest visible place
        {4, 0, false, 9.0f, false},   // beyond it
        {3, 1, false, 5.0f, true},    // the scroll moves everything back
        {0, 0, true, 0.0f, false},    // eaten notes are never shown
    };
    for (const auto& c : cases) {
        Fool::FoolNote note;
        note.BeatIndex = c.beatIndex;
        note.Finished = c.finished;
        EXPECT_EQ(note.TryUpdate(c.scroll, 2.0f, 1.0f), c.visible) << c.beatIndex << " at " << c.scroll;
        EXPECT_FLOAT_EQ(note.y, c.y) << c.beatIndex << " at " << c.scroll;
    }
}

} // namespace
