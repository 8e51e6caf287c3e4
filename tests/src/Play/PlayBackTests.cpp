// Replays: the presses of a trace, and a recorded play re-judged to the same result.
#include "src/Judgements/PlayBack.h"

#include "PlaySupport.h"
#include "src/Play/PlaySession.h"
#include "tests/src/Judgements/ChartSupport.h"

#include <gtest/gtest.h>

#include <vector>

using GamePlay::InputStatus;
using Judgements::InputReplayData;
using Judgements::InputTraceData;
using Judgements::PlayBackError;
using Judgements::PlayBackJID;

namespace {

// Builds one trace entry. The conversion reads the press status from VexState; State is a fixed
// raw value that the tests can recognise in the records. Positions are given in stored units, four
// to a design unit.
InputTraceData Entry(std::int32_t signature, InputStatus status, float time, float x = 0) {
    InputTraceData e;
    e.Signature = signature;
    e.VexState = static_cast<std::uint8_t>(status);
    e.State = 3;
    e.RawTime = time;
    e.PositionX = x;
    return e;
}

constexpr auto First = InputStatus::FirstFrame;
constexpr auto Last = InputStatus::LastFrame;
constexpr auto Lasting = InputStatus::Lasting;

} // namespace

TEST(PlayBackConversion, PressesOfEachFingerBecomeRecordsSortedByTheirStart) {
    // Finger 1 pressed three times, its last press never released; finger 2 once, between: a
    // release held back at the end of the trace is not part of its press.
    const std::vector<InputTraceData> trace = {
        Entry(1, First, 0.0f, 40), Entry(1, Lasting, 0.1f, 80), Entry(1, Last, 0.2f),
        Entry(2, First, 0.25f),    Entry(1, First, 0.5f),        Entry(1, Last, 0.6f),
        Entry(2, Last, 0.7f),      Entry(1, First, 1.0f),        Entry(1, Lasting, 1.1f),
    };
    std::vector<InputReplayData> records;
    PlayBackError error;
    ASSERT_TRUE(PlayBackJID::ConvertInputRecords(trace, records, error));
    ASSERT_EQ(records.size(), 4u);
    struct Want {
        std::int32_t signature;
        std::vector<float> timings;
    };
    // Finger 2 keeps only 0.25 because its release at 0.7 has no later entry of that finger to
    // confirm it. Finger 1's release at 0.2 is confirmed by the press at 0.5 and so ends its
    // record.
    const std::vector<Want> want = {{1, {0.0f, 0.1f, 0.2f}}, {2, {0.25f}}, {1, {0.5f, 0.6f}}, {1, {1.0f, 1.1f}}};
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(records[i].Signature, want[i].signature) << i;
        EXPECT_EQ(records[i].Timings, want[i].timings) << i;
        // Index -1 lies before frame 0: a freshly converted record has not reached any of its
        // frames.
        EXPECT_EQ(records[i].FrameIndex, -1);
    }
    // Positions are design positions (a quarter of the stored ones); the raw state is kept.
    EXPECT_EQ(records[0].Frames[1].x, 20.0f);
    EXPECT_EQ(records[0].PlatformStates[0], 3);
    // Frames, Timings, Status and PlatformStates run in parallel, one element per trace entry of
    // the press, so index 1 is the move at 0.1 in each of them.
    EXPECT_EQ(records[0].Status, (std::vector<InputStatus>{First, Lasting, Last}));
    // A second release closes the press; the first is dropped.
    const std::vector<InputTraceData> twice = {Entry(5, First, 0.0f), Entry(5, Last, 0.1f), Entry(5, Last, 0.2f)};
    ASSERT_TRUE(PlayBackJID::ConvertInputRecords(twice, records, error));
    // The vector still held the four records of the first trace, so a size of 1 also shows that a
    // conversion replaces its output instead of adding to it.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Timings, (std::vector<float>{0.0f, 0.2f}));
}

TEST(PlayBackConversion, DefectiveTracesFailWithTheirCodes) {
    struct Case {
        const char* name;
        std::vector<InputTraceData> trace;
        const char* code;
    };
    InputTraceData bad = Entry(1, First, 0.0f);
    // Set by hand, as the helper takes only an InputStatus. State is 3 in valid traces too, so it
    // is this field that the conversion rejects.
    bad.VexState = 3;
    // The time code names the offending time first and then the one before it: 0.4 after 0.5.
    const std::vector<Case> cases = {
        {"a status above 2", {bad}, "ERR_WRONG_INPUT_STATE(3)"},
        {"times going back", {Entry(1, First, 0.5f), Entry(1, Lasting, 0.4f)}, "ERR_TIME_NOT_INCREMENTAL(0.4,0.5)"},
        // A release, then the finger moves, then presses again: stepping back from the press
        // would land on the move again and again.
        {"a move between a release and the next press",
         {Entry(1, First, 0.0f), Entry(1, Last, 0.1f), Entry(1, Lasting, 0.2f), Entry(1, First, 0.3f),
          Entry(1, Last, 0.4f)},
         "ERR_WRONG_INPUT_STATE(1)"},
    };
    for (const auto& c : cases) {
        // Starts with three records so that the check for an empty vector proves that a failure
        // clears earlier content.
        std::vector<InputReplayData> records(3);
        PlayBackError error;
        EXPECT_FALSE(PlayBackJID::ConvertInputRecords(c.trace, records, error)) << c.name;
        EXPECT_TRUE(records.empty()) << c.name;
        EXPECT_EQ(error.Code, c.code) << c.name;
        EXPECT_FALSE(error.BackToMenu) << c.name;
    }
}

TEST(PlayBack, ARecordedPlayIsRejudgedToTheSameCountersAndLevels) {
    // Lives to the end of the test, so the recording and the replay run under the same modifiers.
    PlayTest::ModifierScope none({});
    auto chart = PlayTest::ContentChart();
    using Ext = Corvik::Beatmaps::BeatmapModelExtension;
    // Every third note late by 80 ms (Good), every seventh left out, the rest on time.
    std::vector<Judgements::ScriptedKey> keys;
    for (std::size_t i = 0; i < chart.NoteList.size(); ++i) {
        if (i % 7 == 3 || Ext::IsFracture(chart.NoteList[i], chart)) {
            continue;
        }
        // KeysFor starts again at the first key of its row on each call, so with one note per call
        // every press here is on A.
        const auto one = PlayTest::KeysFor(chart, {i}, i % 3 == 0 ? 0.08 : 0.0);
        keys.insert(keys.end(), one.begin(), one.end());
    }
    // Each call sorted only its own note's keys. A press 80 ms late or the release of a hold can
    // fall after the next note's press, so the joined list needs its own sort.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.SongTime < b.SongTime; });

    std::vector<Judgements::NoteJudgeRecord> notes;
    std::vector<InputTraceData> trace;
    std::vector<GamePlay::JudgeLevel> levels;
    auto& handOver = Play::ResultHandOver::Current();
    // The judge records, the trace and the levels are copied out here because the replay needs
    // them after the first session has gone out of scope.
    handOver.Summary = [&](const Play::PlayEnd& end) {
        notes = Judgements::RecordNoteJudges(end.Notes);
        trace.assign(end.InputTrace.begin(), end.InputTrace.end());
        for (const auto& n : end.Notes) {
            levels.push_back(n->JudgeLevel);
        }
        return true;
    };
    Judgements::JudgeResultStatistic recorded;
    std::int64_t recordedScore = 0;
    {
        Play::PlaySession play(chart, {});
        ASSERT_TRUE(play.RunUntil([&] { return play.Result().Status != Judgements::ResultStatus::None; }, keys));
        recorded = play.Result().Statistic;
        recordedScore = play.Result().Score();
    }
    // Without a miss and a late hit in the recording, equal counters would prove little about how
    // the replay judges.
    ASSERT_GT(recorded.Miss, 0);
    ASSERT_GT(recorded.Good + recorded.Great, 0);

    std::vector<InputReplayData> records;
    PlayBackError error;
    ASSERT_TRUE(PlayBackJID::ConvertInputRecords(trace, records, error));
    // Counted now, as the next line moves the records into the device.
    const std::size_t presses = records.size();
    auto device = std::make_unique<PlayBackJID>(std::move(records), notes, true);
    std::vector<std::string> errors;
    device->ReportError = [&](const PlayBackError& e) { errors.push_back(e.Code); };
    std::size_t hintsFinished = 0;
    device->OnInputFinished = [&](const InputReplayData&) { ++hintsFinished; };
    // The session takes ownership of the device below, so this plain pointer is used only inside
    // the session's block.
    PlayBackJID* replay = device.get();
    std::vector<GamePlay::JudgeLevel> replayed;
    // Replaces the recording callback; otherwise the replay would append its levels to the
    // recorded ones and overwrite the notes and the trace.
    handOver.Summary = [&](const Play::PlayEnd& end) {
        for (const auto& n : end.Notes) {
            replayed.push_back(n->JudgeLevel);
        }
        EXPECT_TRUE(end.Replay);
        return true;
    };
    {
        Play::PlaySession play(chart, {}, std::move(device));
        // No key script is passed this time: the presses come from the device's records alone.
        ASSERT_TRUE(play.RunUntil([&] { return play.Result().Status != Judgements::ResultStatus::None; }));
        const auto& s = play.Result().Statistic;
        EXPECT_EQ(s.Exact, recorded.Exact);
        EXPECT_EQ(s.Perfect, recorded.Perfect);
        EXPECT_EQ(s.Great, recorded.Great);
        EXPECT_EQ(s.Good, recorded.Good);
        EXPECT_EQ(s.Bad, recorded.Bad);
        EXPECT_EQ(s.Miss, recorded.Miss);
        EXPECT_EQ(play.Result().Score(), recordedScore);
        EXPECT_EQ(replay->HintKind(), Judgements::InputHint::KeyboardKey);
        EXPECT_EQ(replay->Inputs().size(), presses);
    }
    // The callback refers to locals of this test, while the hand-over object is shared by the
    // sessions and was there before them. Clearing it keeps a later play from calling into
    // variables that are gone.
    handOver = {};
    // Compared note by note, since equal totals could hide two notes that swapped their levels.
    EXPECT_EQ(replayed, levels);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(hintsFinished, presses);
}

TEST(PlayBack, RecordsThatDoNotFitTheChartReportTheirErrors) {
    PlayTest::ModifierScope none({});
    // Three taps have the indices 0 to 2, which makes 9 invalid and leaves two notes unrecorded
    // when only note 0 has a record.
    auto chart = PlayTest::ChartBuilder().Taps(3, 1.0f, 0.5f).Build();
    struct Case {
        const char* name;
        std::vector<Judgements::NoteJudgeRecord> notes;
        std::vector<std::string> codes;
    };
    // In the first case notes 1 and 2 have no record either, yet the invalid index is the only
    // error expected.
    const std::vector<Case> cases = {
        {"a note the chart lacks", {{0, 0, 35, 0}, {9, 0, 35, 1}}, {"ERR_INVALID_NOTE_INDEX(9)"}},
        {"notes without a record", {{0, 0, 35, 0}}, {"ERR_JUDGE_INFO_LOST(2)"}},
    };
    for (const auto& c : cases) {
        auto device = std::make_unique<PlayBackJID>(std::vector<InputReplayData>{}, c.notes, false);
        std::vector<std::string> codes;
        // Has to be set before the play is built: the codes are checked straight after
        // construction, without a frame being run. Unlike the conversion errors, these ask to go
        // back to the menu.
        device->ReportError = [&](const PlayBackError& e) {
            codes.push_back(e.Code);
            EXPECT_TRUE(e.BackToMenu);
        };
        EXPECT_EQ(device->HintKind(), Judgements::InputHint::TouchDot);
        Judgements::HeadlessPlay play(chart, {}, std::move(device));
        EXPECT_EQ(codes, c.codes) << c.name;
    }
}
