// The chart model's time arithmetic, note kinds, counts and animation values.
#include "src/Corvik/Beatmaps/BeatmapExceptions.h"
#include "src/Corvik/Beatmaps/BeatmapModelExtension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Corvik::Beatmaps;
using Ext = BeatmapModelExtension;
using NoteData = BeatmapModel::NoteData;

namespace {

// Builds small charts in memory and checks the arithmetic that turns beats into seconds and back,
// the rules that sort notes into kinds, and the values parsed for animations. The helpers make a
// tempo list, a note or an animation, and the tests pass these to the static functions of
// BeatmapModelExtension or to the model's own counting methods. A tempo entry is a start in
// seconds, a BPM and a third number that does not enter the results here. A beat time is whole
// beats, numerator, denominator and an optional fourth cell that can hold a tempo index.
BeatmapModel WithTempos(std::initializer_list<BeatmapModel::BPMData> tempos) {
    BeatmapModel map;
    map.BPMList = tempos;
    return map;
}

// Each end of the note has two forms, a beat time or seconds, and a test passes nullopt for the
// beat time when the seconds are to count. The BPM index keeps its default, which acts as index 0
// in these tests; -1 must be set by hand to send the lookup to cell 3.
NoteData Note(std::int32_t type, std::optional<BeatTime> from, std::optional<BeatTime> to, float fromTime = 0,
              float toTime = 0, bool fake = false) {
    NoteData note;
    note.Type = type;
    note.From = from;
    note.To = to;
    note.FromTime = fromTime;
    note.ToTime = toTime;
    note.Fake = fake;
    return note;
}

// The result is start + (whole + numerator / denominator) * 60 / BPM. For {4, 1, 2} at 120 BPM
// that is 4.5 * 0.5 = 2.25 s. Comparison is exact, so changing the float steps to double breaks
// the 7 BPM case. The last case shows that cell 3 is ignored here: 1.5 beats give 0.75 s whatever
// the index says.
TEST(BeatmapModelTime, BeatToAbsoluteTimeIsSinglePrecision) {
    struct Case {
        BeatmapModel::BPMData bpm;
        BeatTime beat;
        float seconds;
    };
    const Case cases[] = {
        {{0, 120, 4}, {4, 1, 2}, 2.25f},
        {{10, 60, 4}, {0, 0, 1}, 10.0f},
        {{1.5f, 90, 3}, {2, 1, 3}, 3.05555558f},
        {{1, 240, 4}, {-2, 1, 4}, 0.5625f},
        // Double arithmetic narrowed at the end would give 11.5285711.
        {{0.1f, 7, 4}, {1, 1, 3}, 11.5285721f},
        {{0, 120, 4}, {1, 2, 4, 3}, 0.75f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ext::BeatToAbsoluteTime(c.bpm, c.beat), c.seconds)
            << c.beat[0] << " " << c.beat[1] << "/" << c.beat[2];
    }
    // A zero denominator is not refused at this level. It follows float division, 1/0 to infinity
    // and 0/0 to NaN, so code that needs a finite time has to reject it earlier, as FixBeats does.
    EXPECT_TRUE(std::isinf(Ext::BeatToAbsoluteTime({0, 120, 4}, {1, 1, 0})));
    EXPECT_TRUE(std::isnan(Ext::BeatToAbsoluteTime({0, 120, 4}, {0, 0, 0})));
    // Two cells leave no denominator to read, which raises the index exception and not a
    // BeatmapException.
    EXPECT_THROW(Ext::BeatToAbsoluteTime({0, 120, 4}, {1, 2}), IndexOutOfRangeException);
}

// The four functions must agree on the same pair of times, so each case runs through all of them.
// Each end is resolved by itself: one may be in beats while the other is in seconds.
TEST(BeatmapModelTime, NoteTimesTakeTheirTempoFromTheFieldOrCellThree) {
    const BeatmapModel map = WithTempos({{0, 120, 4}, {10, 60, 4}});
    struct Case {
        const char* name;
        NoteData note;
        float start;
        float end;
    };
    // With BPM at -1 each end takes the tempo its own cell 3 names. The start uses segment 1, 10 +
    // 1 * 1.0 = 11 s, and the end uses segment 0, 2.5 * 0.5 = 1.25 s. The end may thus come before
    // the start, and the functions do not reorder them.
    NoteData byCell = Note(0, BeatTime{1, 0, 1, 1}, BeatTime{2, 1, 2, 0});
    byCell.BPM = -1;
    // A BPM index that is not -1 applies to both ends, even when cell 3 names another segment:
    // beats 1 and 2 of segment 1 give 11 s and 12 s.
    NoteData byField = Note(0, BeatTime{1, 0, 1, 0}, BeatTime{2, 0, 1});
    byField.BPM = 1;
    const Case cases[] = {
        {"seconds", Note(0, std::nullopt, std::nullopt, 1.5f, 2.5f), 1.5f, 2.5f},
        {"cell 3 per beat time", byCell, 11.0f, 1.25f},
        {"the field wins over cell 3", byField, 11.0f, 12.0f},
        {"mixed forms", Note(0, BeatTime{1, 0, 1}, std::nullopt, 0, 7.0f), 0.5f, 7.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ext::StartTime(c.note, map), c.start) << c.name;
        EXPECT_EQ(Ext::EndTime(c.note, map), c.end) << c.name;
        EXPECT_EQ(Ext::TimestampRange(c.note, map), std::make_pair(c.start, c.end)) << c.name;
        EXPECT_EQ(Ext::ToRealTime(map, c.note), std::make_pair(c.start, c.end)) << c.name;
    }
}

// Three ways to miss the one-entry list: a field index of 1, a field of -1 with no cell 3 to fall
// back on, and a cell 3 that holds 3. None of them is clamped to a neighbouring segment.
TEST(BeatmapModelTime, TempoIndicesOutsideTheListAreRefused) {
    const BeatmapModel map = WithTempos({{0, 120, 4}});
    NoteData pastTheList = Note(0, BeatTime{0, 0, 1}, BeatTime{0, 0, 1});
    pastTheList.BPM = 1;
    NoteData noCellThree = Note(0, BeatTime{0, 0, 1}, BeatTime{0, 0, 1});
    noCellThree.BPM = -1;
    NoteData cellPastTheList = Note(0, BeatTime{0, 0, 1, 3}, BeatTime{0, 0, 1});
    cellPastTheList.BPM = -1;
    for (const NoteData& note : {pastTheList, noCellThree, cellPastTheList}) {
        EXPECT_THROW(Ext::StartTime(note, map), IndexOutOfRangeException);
    }
    EXPECT_THROW(Ext::GetBeatDuration(pastTheList, map), IndexOutOfRangeException);
}

// A segment owns the times after its start and up to and including the next start, so with starts
// 0, 10, 20 the time 10 still gives 0 and 10.5 gives 1. Times before the first start also give 0.
// So does an empty list, so the returned index must not be used on a list without entries.
TEST(BeatmapModelTime, DetermineBpmPicksTheLastSegmentStartingStrictlyBefore) {
    struct Case {
        std::vector<float> starts;
        float t;
        std::int32_t index;
    };
    const Case cases[] = {
        {{}, 5, 0},
        {{3}, -100, 0},
        {{3}, 3, 0},
        {{3}, 100, 0},
        {{0, 10, 20}, -1, 0},
        {{0, 10, 20}, 0, 0},
        {{0, 10, 20}, 10, 0},
        {{0, 10, 20}, 10.5f, 1},
        {{0, 10, 20}, 20, 1},
        {{0, 10, 20}, 20.001f, 2},
        {{0, 10, 20}, 25, 2},
        // The scan stops at the first start that is not below t, sorted or not.
        {{0, 20, 10}, 15, 0},
        {{5, 0, 10}, 3, 0},
    };
    for (const auto& c : cases) {
        BeatmapModel map;
        for (float start : c.starts) {
            map.BPMList.push_back({start, 120, 4});
        }
        EXPECT_EQ(Ext::DetermineBPM(map, c.t), c.index)
            << "t = " << c.t << " over " << c.starts.size() << " starts";
    }
}

TEST(BeatmapModelTime, ConvertByBpmRoundsHalfToEvenWithoutCarry) {
    const BeatmapModel map = WithTempos({{0, 120, 4}, {10, 60, 4}});
    struct Case {
        float t;
        std::int32_t beat;
        std::int32_t bpm;
        BeatTime expected;
    };
    const Case cases[] = {
        {1.3125f, 4, 0, {2, 2, 4}}, // rest 2.5
        {1.4375f, 4, 0, {2, 4, 4}}, // rest 3.5, no carry into the whole beats
        {1.0625f, 4, 0, {2, 0, 4}}, // rest 0.5
        {1.1875f, 4, 0, {2, 2, 4}}, // rest 1.5
        {1.375f, 4, 0, {2, 3, 4}},  {1.4f, 3, 0, {2, 2, 3}},
        {12.0f, 4, -1, {2, 0, 4}},  // segment 1 by DetermineBPM
        {12.0f, 4, 0, {24, 0, 4}},  // segment 0 as asked
        {10.0f, 2, -1, {20, 0, 2}}, // a segment start belongs to the one before
        {-0.25f, 4, 0, {-1, 2, 4}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ext::ConvertByBPM(map, c.t, c.beat, c.bpm), c.expected)
            << "t = " << c.t << ", beat " << c.beat;
    }
    // The denominator is checked for being positive and gives a BeatmapException, while a bad
    // tempo index gives the index exception. Only -1 asks for the segment to be looked up; -2 is
    // refused like an index past the end.
    EXPECT_THROW(Ext::ConvertByBPM(map, 1, 0, 0), BeatmapException);
    EXPECT_THROW(Ext::ConvertByBPM(map, 1, -4, 0), BeatmapException);
    EXPECT_THROW(Ext::ConvertByBPM(map, 1, 4, 2), IndexOutOfRangeException);
    EXPECT_THROW(Ext::ConvertByBPM(map, 1, 4, -2), IndexOutOfRangeException);
    // NaN and 1e30 s have no whole beat count that fits 32 bits, so they must be refused before
    // the conversion to an integer, which would be undefined in C++.
    EXPECT_THROW(Ext::ConvertByBPM(map, std::numeric_limits<float>::quiet_NaN(), 4, 0),
                 IndexOutOfRangeException);
    EXPECT_THROW(Ext::ConvertByBPM(map, 1e30f, 4, 0), IndexOutOfRangeException);
}

// The numerator ends in the range 0 to denominator - 1 and the whole beats take up the difference,
// rounding down. -9/4 is -2.25, which becomes -3 + 3/4. An equal numerator and denominator carry
// one beat, so {1, 4, 4} becomes {2, 0, 4}. The fraction is not reduced, and cell 3 passes through
// unchanged.
TEST(BeatmapModelTime, FixBeatsNormalisesTheFraction) {
    struct Case {
        BeatTime in;
        BeatTime out;
    };
    const Case cases[] = {
        {{2, -1, 4}, {1, 3, 4}},
        {{2, 9, 4}, {4, 1, 4}},
        {{0, -9, 4}, {-3, 3, 4}},
        {{1, 4, 4}, {2, 0, 4}},
        {{1, 3, 4}, {1, 3, 4}},
        {{5, -8, 4, 1}, {3, 0, 4, 1}},
        {{0, std::numeric_limits<std::int32_t>::min(), 1}, {std::numeric_limits<std::int32_t>::min(), 0, 1}},
        {{0, std::numeric_limits<std::int32_t>::max(), 2}, {1073741823, 1, 2}},
    };
    for (const auto& c : cases) {
        // FixBeats works in place, so it gets a copy and the case keeps its input for the failure
        // message.
        BeatTime beat = c.in;
        BeatmapModel::FixBeats(beat);
        EXPECT_EQ(beat, c.out) << c.in[0] << " " << c.in[1] << "/" << c.in[2];
    }
}

TEST(BeatmapModelTime, FixBeatsRefusesWhatItCannotNormalise) {
    BeatTime zero{1, 1, 0};
    EXPECT_THROW(BeatmapModel::FixBeats(zero), BeatmapException);
    BeatTime negative{1, 1, -4};
    EXPECT_THROW(BeatmapModel::FixBeats(negative), BeatmapException);
    // Carrying 1/1 into the largest 32-bit whole would overflow. The exception has to come before
    // anything is written, since the next check wants all three cells as they were.
    BeatTime overflowing{std::numeric_limits<std::int32_t>::max(), 1, 1};
    EXPECT_THROW(BeatmapModel::FixBeats(overflowing), BeatmapException);
    // The extra parentheses around the braced value keep the preprocessor from taking its commas
    // as macro argument separators.
    EXPECT_EQ(overflowing, (BeatTime{std::numeric_limits<std::int32_t>::max(), 1, 1}));
    BeatTime shortBeat{1, 2};
    EXPECT_THROW(BeatmapModel::FixBeats(shortBeat), IndexOutOfRangeException);
}

// A note counts as having no length when its ends lie less than a millisecond apart: 0.9 ms is
// still a tap, 1 ms is already a hold. An end before its start also makes a hold. Kinds need not
// cover every note, as a type 1 note with length is none of them, and a fracture is not a tap or
// drag even at zero length.
TEST(BeatmapModelNotes, KindsFollowTypeAndLength) {
    const BeatmapModel map = WithTempos({{0, 120, 4}});
    struct Case {
        const char* name;
        NoteData note;
        bool tapOrDrag, tap, hold, drag, fracture;
    };
    const Case cases[] = {
        {"tap at 2.25 s", Note(0, BeatTime{4, 1, 2}, BeatTime{4, 1, 2}), true, true, false, false, false},
        {"hold of 1 s", Note(0, std::nullopt, std::nullopt, 0, 1), false, false, true, false, false},
        {"hold of 1 ms", Note(0, std::nullopt, std::nullopt, 0, 0.001f), false, false, true, false, false},
        {"0.9 ms", Note(0, std::nullopt, std::nullopt, 4, 4.0009f), true, true, false, false, false},
        {"drag", Note(1, BeatTime{1, 0, 1}, std::nullopt, 0, 0.5f), true, false, false, true, false},
        {"drag of 0.5 s", Note(1, std::nullopt, std::nullopt, 0, 0.5f), false, false, false, false, false},
        {"fracture", Note(2, BeatTime{1, 0, 1}, BeatTime{1, 0, 1}), false, false, false, false, true},
        {"reversed hold", Note(0, std::nullopt, std::nullopt, 2, 1), false, false, true, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ext::IsTapOrDrag(c.note, map), c.tapOrDrag) << c.name;
        EXPECT_EQ(Ext::IsTap(c.note, map), c.tap) << c.name;
        EXPECT_EQ(Ext::IsHold(c.note, map), c.hold) << c.name;
        EXPECT_EQ(Ext::IsDrag(c.note, map), c.drag) << c.name;
        EXPECT_EQ(Ext::IsFracture(c.note, map), c.fracture) << c.name;
    }
}

TEST(BeatmapModelNotes, CountsLeaveOutFakesAndCountHoldsTwiceInTheCombo) {
    struct Counts {
        std::int32_t note, combo, tap, hold, drag, fracture;
        // The defaulted comparison lets one EXPECT_EQ check all six counts together.
        bool operator==(const Counts&) const = default;
    };
    struct Case {
        const char* name;
        std::vector<NoteData> notes;
        Counts counts;
    };
    const auto tap = Note(0, BeatTime{4, 1, 2}, BeatTime{4, 1, 2});
    const auto hold = Note(0, std::nullopt, std::nullopt, 0, 1);
    const auto drag = Note(1, std::nullopt, std::nullopt, 3, 3);
    // Half a second of length stops this from being a drag, yet it still adds one to the note
    // count and one to the combo. The counts by kind therefore need not add up to NoteCount.
    const auto longDrag = Note(1, std::nullopt, std::nullopt, 0, 0.5f);
    const auto fracture = Note(2, std::nullopt, std::nullopt, 1, 1);
    const auto fake = [](NoteData note) {
        note.Fake = true;
        return note;
    };
    // The mixed row traced: the fake hold is dropped, leaving 5 notes. Their combo is 1 + 2 + 1 +
    // 0 + 1 = 5, as the hold gives two and the fracture none.
    const Case cases[] = {
        {"empty", {}, {0, 0, 0, 0, 0, 0}},
        {"one tap", {tap}, {1, 1, 1, 0, 0, 0}},
        {"one hold", {hold}, {1, 2, 0, 1, 0, 0}},
        {"a fracture is no combo", {fracture}, {1, 0, 0, 0, 0, 1}},
        {"fakes count nowhere", {fake(tap), fake(hold), fake(drag), fake(fracture)}, {0, 0, 0, 0, 0, 0}},
        {"a long drag is neither drag nor tap", {longDrag}, {1, 1, 0, 0, 0, 0}},
        {"mixed", {tap, hold, drag, fracture, fake(hold), tap}, {5, 5, 2, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        // Every case needs a model of its own, because a model keeps each count once it has been
        // asked for.
        BeatmapModel map = WithTempos({{0, 120, 4}});
        map.NoteList = c.notes;
        // The values are matched to the members by position, so this order must follow the
        // declaration of Counts.
        const Counts counts{map.NoteCount(), map.ComboCount(), map.TapCount(),
                            map.HoldCount(), map.DragCount(),  map.FractureCount()};
        EXPECT_EQ(counts, c.counts) << c.name;
    }
}

// Each count is stored separately at its first request and later changes to NoteList do not
// refresh it. Code that edits notes must finish before it asks for a count. The note is given in
// seconds, so the empty tempo list does not matter.
TEST(BeatmapModelNotes, CountsAreFixedOnFirstRequest) {
    BeatmapModel map;
    map.NoteList = {Note(0, std::nullopt, std::nullopt, 0, 1)};
    EXPECT_EQ(map.HoldCount(), 1);
    map.NoteList.push_back(map.NoteList.front());
    EXPECT_EQ(map.HoldCount(), 1);
    EXPECT_EQ(map.NoteCount(), 2) << "a count not yet asked sees the list as it is now";
    // Copying takes the stored count along: the copy holds two holds in its list but still answers
    // 1.
    const BeatmapModel copy = map;
    EXPECT_EQ(copy.HoldCount(), 1);
}

// One beat lasts 60 / BPM seconds. The index comes from the note's field, then for -1 from cell 3
// of From, then from cell 3 of To. byFrom names segment 1 in From and 0 in To, and the 1.0 s
// result shows that From goes first.
TEST(BeatmapModelNotes, BeatDurationComesFromTheNotesTempo) {
    const BeatmapModel map = WithTempos({{0, 120, 4}, {10, 60, 4}});
    NoteData byField = Note(0, std::nullopt, std::nullopt);
    NoteData byFrom = Note(0, BeatTime{0, 0, 1, 1}, BeatTime{0, 0, 1, 0});
    byFrom.BPM = -1;
    NoteData byTo = Note(0, std::nullopt, BeatTime{0, 0, 1, 1});
    byTo.BPM = -1;
    NoteData none = Note(0, std::nullopt, std::nullopt);
    none.BPM = -1;
    EXPECT_EQ(Ext::GetBeatDuration(byField, map), 0.5f);
    EXPECT_EQ(Ext::GetBeatDuration(byFrom, map), 1.0f);
    EXPECT_EQ(Ext::GetBeatDuration(byTo, map), 1.0f);
    // With neither a field nor a cell to name a tempo the result is a fixed 0.46875 s. It does not
    // come from the list, whose entries would give 0.5 or 1.0.
    EXPECT_EQ(Ext::GetBeatDuration(none, map), 0.46875f);
}

// Setting one form clears the other, so a reader never has to choose between two values. Passing
// nullopt removes the beat time and stores the seconds; passing a beat time stores it and sets the
// seconds to 0, dropping the 7.0 given here.
TEST(BeatmapModelNotes, SetTimesKeepExactlyOneForm) {
    NoteData note = Note(0, BeatTime{1, 0, 1}, std::nullopt, 9, 9);
    Ext::SetFromTime(note, std::nullopt, 2.5f);
    EXPECT_FALSE(note.From.has_value());
    EXPECT_EQ(note.FromTime, 2.5f);
    Ext::SetToTime(note, BeatTime{3, 1, 4, 0}, 7.0f);
    EXPECT_EQ(note.To, (BeatTime{3, 1, 4, 0}));
    EXPECT_EQ(note.ToTime, 0.0f);
    // The beat time goes through the same size rule as CloneBeatBasedTime, so two cells are
    // refused when set and not later when the time is computed.
    EXPECT_THROW(Ext::SetFromTime(note, BeatTime{1, 2}, 0), BeatmapException);
}

TEST(BeatmapModelNotes, CloneBeatBasedTimeTakesThreeOrFourCells) {
    EXPECT_EQ(Ext::CloneBeatBasedTime(std::nullopt), std::nullopt);
    EXPECT_EQ(Ext::CloneBeatBasedTime(BeatTime{1, 2, 3}), (BeatTime{1, 2, 3}));
    EXPECT_EQ(Ext::CloneBeatBasedTime(BeatTime{1, 2, 3, 4}), (BeatTime{1, 2, 3, 4}));
    for (const BeatTime& beat : {BeatTime{}, BeatTime{1}, BeatTime{1, 2}}) {
        try {
            Ext::CloneBeatBasedTime(beat);
            // ADD_FAILURE records the failure without leaving the test, so the remaining sizes are
            // still tried.
            ADD_FAILURE() << beat.Size() << " cells were cloned";
        } catch (const BeatmapException& e) {
            EXPECT_STREQ(e.what(), "?");
        }
    }
    // Four cells is the capacity of the type itself, so a fifth fails in the constructor with a
    // standard exception, before any beatmap code sees it.
    EXPECT_THROW(BeatTime({1, 2, 3, 4, 5}), std::length_error);
}

TEST(BeatmapModelNotes, ABeatTimeFilledInPlaceHasTheCellsItWasGiven) {
    BeatTime beat{9, 9, 9, 9};
    // Shrinking to 0 changes only the size. The storage stays writable, so a reader can fill the
    // cells directly and set the size once it knows how many it got.
    beat.Resize(0);
    std::int32_t* cells = beat.Storage();
    cells[0] = 3;
    cells[1] = 1;
    cells[2] = 4;
    beat.Resize(3);
    EXPECT_EQ(beat, (BeatTime{3, 1, 4}));
    // Growing does not clear what it uncovers, so whoever calls Resize has to write every cell it
    // adds.
    beat.Resize(4);
    EXPECT_EQ(beat.At(3), 9) << "the cell beyond the old size keeps its value";
    EXPECT_THROW(beat.Resize(5), std::length_error);
    // A refused Resize leaves the old size in place.
    EXPECT_EQ(beat.Size(), 4u);
}

// The start is in beats and the end in seconds, so both time forms are resolved in one animation.
// The numbers 7 and colour channels 0.25 are markers: a test sees that SetRealTime left a field
// alone when it still holds them.
BeatmapModel::AnimationData Animation(AnimationKey key, std::string fv, std::string tv) {
    BeatmapModel::AnimationData animation;
    animation.Key = key;
    animation.FV = std::move(fv);
    animation.TV = std::move(tv);
    animation.FromBeat = BeatTime{1, 0, 1};
    animation.ToTime = 3;
    animation.FromValue = animation.ToValue = 7;
    animation.FromColor = animation.ToColor = Engine::Color(0.25f, 0.25f, 0.25f, 0.25f);
    return animation;
}

// The key decides which pair of results is written; for Color the numeric values keep their marker
// 7. Beat 1 at 120 BPM gives From = 0.5 s. Each digit of the short form is doubled, so #F80 reads
// as FF, 88, 00. Text that is no colour code, here 255, gives opaque black and no exception.
TEST(BeatmapModelAnimations, SetRealTimeParsesColoursForTheColourKeyOnly) {
    const BeatmapModel map = WithTempos({{0, 120, 4}});
    auto colour = Animation(AnimationKey::Color, "#F80", "255");
    Ext::SetRealTime(colour, map);
    EXPECT_EQ(colour.From, 0.5f);
    EXPECT_EQ(colour.To, 3.0f);
    EXPECT_EQ(colour.FromColor.r, 1.0f);
    EXPECT_FLOAT_EQ(colour.FromColor.g, 0x88 / 255.0f);
    EXPECT_EQ(colour.FromColor.b, 0.0f);
    EXPECT_EQ(colour.ToColor.r + colour.ToColor.g + colour.ToColor.b, 0.0f);
    EXPECT_EQ(colour.ToColor.a, 1.0f);
    EXPECT_EQ(colour.FromValue, 7.0f);
    EXPECT_EQ(colour.ToValue, 7.0f);
}

// Surrounding spaces, exponents, thousands separators and parentheses for a negative number are
// all accepted, so (3) is -3. Text that is not a number gives 0 without an exception, including a
// colour code under a key that is not Color.
TEST(BeatmapModelAnimations, SetRealTimeParsesNumbersOfAnyStyle) {
    const BeatmapModel map = WithTempos({{0, 120, 4}});
    struct Case {
        AnimationKey key;
        const char* text;
        float value;
    };
    const Case cases[] = {
        {AnimationKey::PositionX, "1.5", 1.5f},
        {AnimationKey::Rotation, " -2e1 ", -20.0f},
        {AnimationKey::Transparency, "1,000.5", 1000.5f},
        {AnimationKey::Speed, "(3)", -3.0f},
        {AnimationKey::SBLTX, "abc", 0.0f},
        {AnimationKey::VisibleArea, "", 0.0f},
        {AnimationKey::Size, "#fff", 0.0f},
    };
    for (const auto& c : cases) {
        auto animation = Animation(c.key, c.text, "2");
        Ext::SetRealTime(animation, map);
        EXPECT_EQ(animation.FromValue, c.value) << c.text;
        EXPECT_EQ(animation.ToValue, 2.0f) << c.text;
        // The marker shows that a numeric key never touches the colours.
        EXPECT_EQ(animation.FromColor.r, 0.25f) << c.text;
    }
}

// Cache and ExpressionCache start empty in the copy, while the chart's own data and the times and
// values already worked out by SetRealTime are carried over. A new field on the animation needs a
// decision on which of the two groups it belongs to.
TEST(BeatmapModelAnimations, CloneLeavesThePlaySceneScratchBehind) {
    auto animation = Animation(AnimationKey::Color, "#fff", "#000");
    animation.ToBeat = BeatTime{2, 1, 2, 0};
    animation.Cache = 5;
    animation.ExpressionCache = {1, 2, 3};
    animation.From = 4;
    animation.CustomEaseExpression = "x";
    const auto copy = Ext::Clone(animation);
    EXPECT_TRUE(copy.ExpressionCache.empty());
    EXPECT_EQ(copy.Cache, 0.0f);
    EXPECT_EQ(copy.FromBeat, animation.FromBeat);
    EXPECT_EQ(copy.ToBeat, animation.ToBeat);
    EXPECT_EQ(copy.From, 4.0f);
    EXPECT_EQ(copy.FromValue, 7.0f);
    EXPECT_EQ(copy.FromColor.a, 0.25f);
    EXPECT_EQ(copy.CustomEaseExpression, "x");
}

} // namespace
