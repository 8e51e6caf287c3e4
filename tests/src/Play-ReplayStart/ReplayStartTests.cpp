// Stored replays turned into the replay device, and a recorded play started from the ranking
// screen's replay path re-judged to the counters it was recorded with.
#include "src/Play/ReplayStart/ReplayPlayBackLoader.h"
#include "src/Play/ReplayStart/ReplayStart.h"

#include "engine/platform/PlayerPrefs.h"
#include "src/PlatformControl/PlatformPathUtil.h"
#include "src/Play/PlayBackView.h"
#include "src/Play/PlaySession.h"
#include "src/Play/ResultHandOver.h"
#include "src/Ranking/AfterPlay/CollectReplay.h"
#include "src/Ranking/Replay/ReplayUtil.h"
#include "src/Ranking/Screens/RankingView.h"
#include "tests/engine/content/FramePump.h"
#include "tests/src/Judgements/ChartSupport.h"
#include "tests/src/SongList/LocalisationSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Judgements::InputReplayData;
using Judgements::PlayBackError;
using Play::ConvertedReplay;
using Play::ReplayPlayBackLoader;
using Ranking::RankingServices;
using Ranking::Replay::ReplayModel;
using Ranking::Replay::ReplayRecords;
using Ranking::Replay::ReplayUtil;
using Ranking::Replay::TraceEntry;

namespace {

constexpr const char* kGuid = "3f2b8c1e-7a4d-4e9b-8c2f-1d6e5a4b3c2d";

// A replay whose trace went through the real writer; the hit-object record is an empty one.
ReplayModel ReplayOf(std::vector<TraceEntry> entries) {
    ReplayModel replay;
    replay.InputTraceData =
        ReplayUtil::Compress(ReplayRecords::WriteInputTrace(entries, Ranking::TraceClockFrequency));
    std::vector<std::uint8_t> hits = {'H', 'I', 'T', 'O', 'B', 'J', 0, 0, 1, 0, 0, 0};
    hits.resize(32, 0);
    replay.HitObjectsRecords = ReplayUtil::Compress(hits);
    return replay;
}

// Storage folders, the ranking screen's services, the result hand-over and the replay switch,
// all put back after each test.
class ReplayStart : public testing::Test {
protected:
    void SetUp() override {
        for (const char* d : {"data", "cache", "config"})
            fs::create_directories(folder.Path() / d);
        Engine::PlayerPrefs::SetPathForTesting(folder.Path() / "prefs.json");
        PlatformControl::PlatformPathUtil::ResetForTesting();
        Modifiers::ModifierManager::ClearModifiers();
        RankingServices::Current().ShowMessage = [this](const std::string&, const std::string& text) {
            messages.push_back(text);
        };
    }
    void TearDown() override {
        RankingServices::Current() = services;
        Play::ResultHandOver::Current() = results;
        RankingServices::PendingPlayBack().reset();
        RankingServices::PlayBackEnabled() = false;
        Play::PlayBackHandler::Instance().IsEnabled = false;
        Play::PlayBackHandler::Instance().TakeSimulatedDevice();
        Play::PlayBackHandler::Instance().PlayingRecord.reset();
        PlatformControl::PlatformPathUtil::ResetForTesting();
        Engine::PlayerPrefs::SetPathForTesting({});
    }
    // Stores the replay as the score's local replay file and links it.
    void Store(const ReplayModel& replay, Corvik::Storage::Model::ScoreModel& score) {
        const fs::path records =
            fs::path(PlatformControl::PlatformPathUtil::StoragePath()) / "data" / "records";
        fs::create_directories(records);
        const auto bytes = Ranking::Replay::ReplayFiles::Pack(replay);
        std::ofstream(records / kGuid, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        score.InputData = std::string(Ranking::Replay::ReplayFiles::LocalPrefix) + kGuid;
    }
    // The ranking screen's load, run to its end.
    bool Load(const Corvik::Storage::Model::ScoreModel& score) {
        auto task = RankingServices::Current().LoadPlayBack(score);
        EXPECT_TRUE(pump.RunUntil([&] { return task.IsCompleted(); }));
        return std::move(task).GetResult();
    }

    RankingServices services = RankingServices::Current();
    Play::ResultHandOver results = Play::ResultHandOver::Current();
    TestSupport::TempFolder folder{"replaystart"};
    TestSupport::ScopedEnv dataHome{"XDG_DATA_HOME", (folder.Path() / "data").string()};
    TestSupport::ScopedEnv cacheHome{"XDG_CACHE_HOME", (folder.Path() / "cache").string()};
    TestSupport::ScopedEnv configHome{"XDG_CONFIG_HOME", (folder.Path() / "config").string()};
    Engine::Testing::FramePump pump;
    std::vector<std::string> messages;
};

} // namespace

// Statuses 0 press, 1 held, 2 release; raw states in the high nibble; positions stored × 4.
TEST(ReplayConversion, TraceEntriesKeepTheirGroupsStatesAndPositions) {
    std::vector<TraceEntry> entries = {
        {1, 0, 100, 1.0f, 7, 10.25f, -20.5f}, {1, 1, 200, 1.1f, 7, 11.0f, -21.0f},
        {3, 2, 300, 1.2f, 7, 12.0f, -22.0f},  {0, 0, 150, 1.05f, 3, 0.0f, 0.0f},
        {2, 2, 250, 1.15f, 3, 0.0f, 0.0f},
    };
    const auto trace = ReplayUtil::ParseInputTraceRecord(ReplayOf(entries).InputTraceData);
    const auto out = ReplayPlayBackLoader::TraceEntries(trace);
    ASSERT_EQ(out.size(), 5u);
    // The writer orders by signature, then stopwatch.
    struct Row {
        std::int32_t Signature;
        std::uint8_t Raw, Status;
        float Time, X, Y;
    };
    const Row rows[] = {{3, 0, 0, 1.05f, 0, 0},
                        {3, 2, 2, 1.15f, 0, 0},
                        {7, 1, 0, 1.0f, 41, -82},
                        {7, 1, 1, 1.1f, 44, -84},
                        {7, 3, 2, 1.2f, 48, -88}};
    for (std::size_t i = 0; i < out.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out[i].Signature, rows[i].Signature);
        EXPECT_EQ(out[i].State, rows[i].Raw);
        EXPECT_EQ(out[i].VexState, rows[i].Status);
        EXPECT_FLOAT_EQ(out[i].RawTime, rows[i].Time);
        EXPECT_EQ(out[i].PositionX, rows[i].X);
        EXPECT_EQ(out[i].PositionY, rows[i].Y);
    }
}

TEST(ReplayConversion, TheModifierTextChoosesKeysOrDots) {
    const struct {
        const char* Modifiers;
        bool Keyboard;
    } cases[] = {
        {"", false},
        {"Mirror", false},
        {"TouchMode", false},
        {"Mirror,KeyboardMode", true},
        {"Mirror , keyboardmode", true},
        {"TouchMode,KeyboardMode", false},
        {"KEYBOARDMODE,TouchMode", true},
        {"NotKeyboardMode,TouchMode", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Modifiers);
        EXPECT_EQ(ReplayPlayBackLoader::IsKeyboardRecord(c.Modifiers), c.Keyboard);
    }
}

// A finger pressed twice and a key pressed once: one record per press, design positions, key
// names only for keyboard plays.
TEST(ReplayConversion, PressesBecomeRecordsWithDesignPositionsAndKeyNames) {
    const std::vector<TraceEntry> entries = {
        {0, 0, 1, 1.0f, 97, 4.0f, 8.0f},  {1, 1, 2, 1.1f, 97, 5.0f, 9.0f},  {2, 2, 3, 1.2f, 97, 6.0f, 10.0f},
        {0, 0, 4, 2.0f, 97, -4.0f, 0.0f}, {2, 2, 5, 2.1f, 97, -3.0f, 0.0f}, {0, 0, 6, 1.5f, 32, 0.0f, 0.0f},
        {2, 2, 7, 1.6f, 32, 0.0f, 0.0f},
    };
    const ReplayModel replay = ReplayOf(entries);
    for (const bool keyboard : {false, true}) {
        SCOPED_TRACE(keyboard);
        Corvik::Storage::Model::ScoreModel score;
        score.Modifiers = keyboard ? "KeyboardMode" : "TouchMode";
        ConvertedReplay out;
        PlayBackError error;
        ASSERT_TRUE(ReplayPlayBackLoader::Convert(replay, score, out, error));
        EXPECT_EQ(out.Keyboard, keyboard);
        ASSERT_EQ(out.Inputs.size(), 3u);
        const InputReplayData& first = out.Inputs[0];
        EXPECT_EQ(first.Signature, 97);
        EXPECT_EQ(first.FrameIndex, -1);
        ASSERT_EQ(first.Frames.size(), 3u);
        EXPECT_EQ(first.Frames[0].x, 4.0f);
        EXPECT_EQ(first.Frames[2].y, 10.0f);
        EXPECT_EQ(first.Timings, (std::vector<float>{1.0f, 1.1f, 1.2f}));
        EXPECT_EQ(first.PlatformStates, (std::vector<std::int32_t>{0, 1, 2}));
        EXPECT_EQ(first.Status.back(), GamePlay::InputStatus::LastFrame);
        // Sorted by first time: the other key's press comes between the two of the first.
        EXPECT_EQ(out.Inputs[1].Signature, 32);
        EXPECT_EQ(out.Inputs[2].Timings.front(), 2.0f);
        EXPECT_EQ(out.Inputs[0].SignatureName, keyboard ? "A" : "");
        EXPECT_EQ(out.Inputs[1].SignatureName, keyboard ? "Space" : "");
    }
    EXPECT_EQ(ReplayPlayBackLoader::KeySignatureName(Ranking::Replay::InputTraceMainVersion::Initial, 32),
              "Space");
    EXPECT_EQ(ReplayPlayBackLoader::KeySignatureName(
                  Ranking::Replay::InputTraceMainVersion::SignatureLengthChange, 5000),
              "5000");
}

// A trace the replay device cannot rebuild is refused through the ranking screen's load: the
// error box names the code, and no device is handed to the play.
TEST_F(ReplayStart, AMalformedTraceIsRefusedWithItsErrorCode) {
    const struct {
        const char* Name;
        std::vector<TraceEntry> Entries;
        const char* Code;
    } cases[] = {
        {"status above 2", {{0, 0, 1, 1.0f, 5, 0, 0}, {0, 3, 2, 1.1f, 5, 0, 0}}, "ERR_WRONG_INPUT_STATE(3)"},
        {"time going back",
         {{0, 0, 1, 2.0f, 5, 0, 0}, {0, 1, 2, 1.5f, 5, 0, 0}},
         "ERR_TIME_NOT_INCREMENTAL(1.5,2)"},
    };
    SongListTestSupport::UseEnglish();
    Play::InstallReplayStart();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        messages.clear();
        Corvik::Storage::Model::ScoreModel score;
        score.OnlineID = "score-7";
        score.Modifiers = "KeyboardMode";
        const ReplayModel replay = ReplayOf(c.Entries);
        ConvertedReplay out;
        PlayBackError error;
        EXPECT_FALSE(ReplayPlayBackLoader::Convert(replay, score, out, error));
        EXPECT_EQ(error.Code, c.Code);
        EXPECT_FALSE(error.BackToMenu);
        EXPECT_TRUE(out.Inputs.empty());

        Store(replay, score);
        EXPECT_FALSE(Load(score));
        EXPECT_EQ(Play::PlayBackHandler::Instance().TakeSimulatedDevice(), nullptr);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(c.Code), std::string::npos) << messages[0];
        EXPECT_EQ(messages[0],
                  std::string("This replay cannot be read (record score-7, error ") + c.Code + ").");
    }
}

// A play recorded through the after-play path (its records packed into a replay file by the
// real writer) started through the ranking screen's replay load: the device the play scene
// takes re-judges it to the same counters, score and note records; the switch is off after.
TEST_F(ReplayStart, ARecordedPlayStartedFromTheRankingScreenReplaysToTheSameCounters) {
    PlayTest::ChartBuilder builder;
    builder.Taps(4, 2.0f, 0.5f).Hold(4.5f, 6.0f).Hold(6.5f, 8.0f).Tap(8.5f);
    auto chart = builder.Build();
    using Engine::KeyCode;
    // Taps early, late and on time; the first hold held through, the second let go 0.6 s early;
    // the last tap never hit.
    const std::vector<Judgements::ScriptedKey> keys = {
        {1.95, KeyCode::A, true}, {2.05, KeyCode::A, false}, {2.56, KeyCode::S, true},
        {2.6, KeyCode::S, false}, {3.0, KeyCode::D, true},   {3.1, KeyCode::D, false},
        {3.42, KeyCode::F, true}, {3.5, KeyCode::F, false},  {4.5, KeyCode::J, true},
        {6.0, KeyCode::J, false}, {6.5, KeyCode::K, true},   {7.4, KeyCode::K, false},
    };
    struct Ended {
        Judgements::JudgeResultStatistic Statistic;
        std::int64_t Score = 0;
        bool Replay = false;
    };
    std::vector<Ended> ended;
    std::shared_ptr<const Play::PlayRecords> records;
    auto& handOver = Play::ResultHandOver::Current();
    handOver.Summary = [&](const Play::PlayEnd& end) {
        ended.push_back({end.Result.Statistic, end.Result.Score(), end.Replay});
        if (end.Records)
            records = end.Records;
        return true;
    };
    Play::InstallReplayStart();

    std::vector<Judgements::NoteJudgeRecord> played;
    {
        Play::PlaySession session(chart, {});
        ASSERT_TRUE(session.RunUntil(
            [&] { return session.Result().Status != Judgements::ResultStatus::None; }, keys));
        played = Judgements::RecordNoteJudges(session.Core().Field().Notes);
    }
    ASSERT_EQ(ended.size(), 1u);
    ASSERT_NE(records, nullptr);
    const auto first = ended[0].Statistic;
    EXPECT_GT(first.Miss, 0);
    EXPECT_LT(first.Miss, 7);

    Corvik::Storage::Model::ScoreModel score;
    score.ID = 1;
    score.OnlineID = "online-1";
    score.Username = "replayer";
    score.Modifiers = Modifiers::ModifierManager::GetCurrentCSV(Modifiers::ModifierDeviceKind::Keyboard);
    Store(Ranking::CollectReplay(records->InputTrace, records->HitObjects, score), score);

    // The ranking screen's replay start: load, then switch playback on.
    ASSERT_TRUE(Load(score));
    EXPECT_TRUE(messages.empty());
    RankingServices::Current().SetPlayBackEnabled(true);
    auto& handler = Play::PlayBackHandler::Instance();
    EXPECT_TRUE(handler.IsEnabled);
    EXPECT_TRUE(RankingServices::PlayBackEnabled());
    ASSERT_NE(handler.PlayingRecord, nullptr);
    EXPECT_EQ(handler.PlayingRecord->Username, "replayer");

    // What the play scene does when it opens.
    auto device = handler.IsEnabled ? handler.TakeSimulatedDevice() : nullptr;
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->HintKind(), Judgements::InputHint::KeyboardKey);
    ASSERT_EQ(device->Inputs().size(), 6u);
    EXPECT_EQ(device->Inputs()[0].SignatureName, "A");
    EXPECT_EQ(device->Inputs()[5].SignatureName, "K");
    std::vector<Judgements::NoteJudgeRecord> replayed;
    {
        Play::PlaySession session(chart, {}, std::move(device));
        ASSERT_TRUE(
            session.RunUntil([&] { return session.Result().Status != Judgements::ResultStatus::None; }));
        replayed = Judgements::RecordNoteJudges(session.Core().Field().Notes);
    }
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_TRUE(ended[1].Replay);
    const auto& again = ended[1].Statistic;
    EXPECT_EQ(ended[1].Score, ended[0].Score);
    EXPECT_EQ(again.Exact, first.Exact);
    EXPECT_EQ(again.Perfect, first.Perfect);
    EXPECT_EQ(again.Great, first.Great);
    EXPECT_EQ(again.Good, first.Good);
    EXPECT_EQ(again.Bad, first.Bad);
    EXPECT_EQ(again.Miss, first.Miss);
    // Every note's judgement, holds with their end serial and leave time, as recorded.
    ASSERT_EQ(replayed.size(), played.size());
    for (std::size_t i = 0; i < played.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(replayed[i].StatisticLevel, played[i].StatisticLevel);
        EXPECT_EQ(replayed[i].SerialStart, played[i].SerialStart);
        EXPECT_FLOAT_EQ(replayed[i].Bias, played[i].Bias);
        EXPECT_EQ(replayed[i].IsHold, played[i].IsHold);
    }
    // The file's note records are the played ones.
    const auto notes = ReplayPlayBackLoader::NoteRecords(
        ReplayUtil::ParseHitObjectsRecord(RankingServices::PendingPlayBack()->Replay.HitObjectsRecords));
    ASSERT_EQ(notes.size(), played.size());
    for (std::size_t i = 0; i < played.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(notes[i].Index, played[i].Index);
        EXPECT_EQ(notes[i].StatisticLevel, played[i].StatisticLevel);
        EXPECT_EQ(notes[i].SerialStart, played[i].SerialStart);
        EXPECT_EQ(notes[i].IsHold, played[i].IsHold);
        EXPECT_EQ(notes[i].SerialEnd, played[i].SerialEnd);
        EXPECT_FLOAT_EQ(notes[i].LeaveTime, played[i].LeaveTime);
    }
    EXPECT_GE(played[5].LeaveTime, 0.0f); // the hold let go early
    EXPECT_EQ(played[4].LeaveTime, -1.0f);
    // The play ended: the replay switch is off for the next play.
    EXPECT_FALSE(handler.IsEnabled);
    EXPECT_FALSE(RankingServices::PlayBackEnabled());
}

TEST_F(ReplayStart, LeavingAReplayedPlaySwitchesPlaybackOff) {
    bool left = false;
    Play::ResultHandOver::Current().Back = [&] { left = true; };
    Play::InstallReplayStart();
    RankingServices::Current().SetPlayBackEnabled(true);
    ASSERT_TRUE(Play::PlayBackHandler::Instance().IsEnabled);
    Play::ResultHandOver::Current().Back();
    EXPECT_TRUE(left);
    EXPECT_FALSE(Play::PlayBackHandler::Instance().IsEnabled);
    EXPECT_FALSE(RankingServices::PlayBackEnabled());
}

// A score whose replay file is gone: the load answers false and the play gets no device.
TEST_F(ReplayStart, AMissingReplayFileLoadsNothing) {
    Play::InstallReplayStart();
    Corvik::Storage::Model::ScoreModel score;
    score.InputData = std::string(Ranking::Replay::ReplayFiles::LocalPrefix) + kGuid;
    EXPECT_FALSE(Load(score));
    EXPECT_EQ(Play::PlayBackHandler::Instance().TakeSimulatedDevice(), nullptr);
    EXPECT_EQ(Play::PlayBackHandler::Instance().PlayingRecord, nullptr);
}
