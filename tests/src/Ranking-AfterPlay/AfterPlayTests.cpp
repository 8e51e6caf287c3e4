// A headless play of a built-in chart ends with its score record, best record, immersion and
// replay file; the best-record merge and the after-play task's failure paths.
#include "src/Ranking/AfterPlay/CollectReplay.h"
#include "src/Ranking/AfterPlay/ResultReport.h"
#include "src/Ranking/AfterPlay/ResultSummary.h"

#include "src/Charts/BeatmapLoader.h"
#include "src/Corvik/Beatmaps/CorvikBeatmap.h"
#include "src/Corvik/Compressing/CorvikCompressing.h"
#include "src/Judgements/HeadlessPlay.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/PlatformControl/PlatformPathUtil.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/PlayerFile/PlayerFileScoreManager.h"
#include "src/Ranking/Replay/Asar.h"
#include "src/Ranking/Replay/ReplayUtil.h"
#include "src/Storage/VexStore.h"
#include "src/Translation/LanguageManager.h"

#include "tests/src/Ranking/TestCatalogue.h"
#include "tools/replay/ReplayTool.h"
#include "tests/support/TestSupport.h"

#include "engine/platform/Files.h"
#include "engine/platform/PlayerPrefs.h"
#include <sys/stat.h>
#include "src/Integration/CirrovaRestClient.h"
#include "src/Rpc/SocketsHttpHandler.h"
#include "src/Util/Base64UrlUtils.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <mutex>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace Ranking;
using PlayerFile::PlayerFile;
using St = Util::GameRules::SummaryStatus;
using L = Util::GameRules::SummaryLevel;

// The id ties the pieces together: it is in the test catalogue, in the facts of each recorded play
// and in the lookups afterwards, while LoadContentChart supplies the notes.
constexpr const char* kChart = "364be32e-f685-4efb-80b5-64281c93939d"; // First Light, Drizzle

// Gives each test its own storage, cache, configuration, preferences and databases in a temporary
// folder, so a play finds no earlier record unless the test itself made one. The environment
// variables are set when the members are built, before SetUp runs.
class Records : public testing::Test {
protected:
    void SetUp() override {
        for (const char* d : {"data", "cache", "config", "private", "stores"}) fs::create_directories(folder.Path() / d);
        Engine::PlayerPrefs::SetPathForTesting(folder.Path() / "prefs.json");
        // Paths must be worked out anew from this test's environment variables, not kept from the
        // test before.
        PlatformControl::PlatformPathUtil::ResetForTesting();
        // The stores are pointed at the temporary folder before the player file is initialised,
        // because the save is kept in one of them.
        Storage::VexStore::SetFoldersForTesting({folder / "private", folder / "stores"});
        PlayerFile::ResetForTesting();
        PlayerFile::Initialize();
        RankingTests::InstallCatalogue({{kChart, "1"}, {"other", "5"}});
    }
    void TearDown() override {
        // The player file goes first, while the store that holds its save is still there.
        PlayerFile::ResetForTesting();
        Storage::VexStore::Dispose();
        PlatformControl::PlatformPathUtil::ResetForTesting();
        Engine::PlayerPrefs::SetPathForTesting({});
    }
    // Declared first because the variables below are built from it. Members are destroyed in
    // reverse order, so the folder also outlives the variables that point into it.
    TestSupport::TempFolder folder{"afterplay"};
    TestSupport::ScopedEnv dataHome{"XDG_DATA_HOME", folder / "data"};
    TestSupport::ScopedEnv cacheHome{"XDG_CACHE_HOME", folder / "cache"};
    TestSupport::ScopedEnv configHome{"XDG_CONFIG_HOME", folder / "config"};
};

Corvik::Beatmaps::BeatmapModel LoadContentChart() {
    std::ifstream in(std::string(ORVANE_TEST_CONTENT_DIR) + "/Songs/first_light/Drizzle.bytes", std::ios::binary);
    const std::vector<std::uint8_t> packed((std::istreambuf_iterator<char>(in)), {});
    const auto bytes = Corvik::Compressing::CorvikCompressing::Decompress(packed);
    auto context = Corvik::Beatmaps::CorvikBeatmap::LoadBeatmap(bytes, {}, nullptr);
    // The map is taken out of the context before Dispose and returned by value. The caller has to
    // keep it alive, as BeatmapLoader::Playing will hold only its address.
    auto chart = context->TakeMap();
    context->Dispose();
    return chart;
}

// Keys pressed at every note (held through holds), rotating over four keys.
std::vector<Judgements::ScriptedKey> KeysFor(const Judgements::PlayField& field) {
    const Engine::KeyCode keys[] = {Engine::KeyCode::D, Engine::KeyCode::F, Engine::KeyCode::J, Engine::KeyCode::K};
    std::vector<Judgements::ScriptedKey> out;
    int i = 0;
    for (const auto& note : field.Notes) {
        // Fake notes are skipped before the counter moves, so the rotation runs over the notes
        // that get a key.
        if (note->IsFake) continue;
        const auto key = keys[i++ % 4];
        const double from = note->From + 0.004;
        out.push_back({from, key, true});
        // The key stays down at least 30 ms. A tap with From and To at 2.000 is pressed at 2.004
        // and released at 2.034; a hold from 2.000 to 3.000 is released at 3.000.
        out.push_back({std::max<double>(note->To, from + 0.03), key, false});
    }
    // The release of a long hold can come after the presses of later notes, so the pairs as pushed
    // are not in time order. The stable sort keeps the push order for equal times.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.SongTime < b.SongTime; });
    return out;
}

// What a test needs after the play itself is gone: the report, and the counts of input traces and
// chart notes to compare with the stored replay.
struct PlayOutcome {
    std::shared_ptr<ResultReport> report;
    std::size_t traces = 0;
    std::int32_t notes = 0;
};

// Plays the chart without a screen and then takes the recording steps one by one: grade, score
// record, best record, after-play task. The hooks are taken by value because a default
// CollectReplay may be filled in; the hooks a test sets are kept.
PlayOutcome PlayAndRecord(AfterPlayHooks hooks = {}) {
    auto chart = LoadContentChart();
    Modifiers::ModifierManager::ClearModifiers();
    // The cache is refreshed after the modifiers are cleared and before the play is built, so a
    // modifier left by an earlier test cannot reach this one.
    Modifiers::ModifierManager::SetCache();
    // Playing keeps the address of a local, so it has to be reset before this function returns.
    Charts::BeatmapLoader::Playing = &chart;
    Judgements::HeadlessPlay play(chart, {});
    play.RunToEnd(KeysFor(play.Field()));
    auto& result = play.Result();
    result.Status = Judgements::ResultStatus::Clear;

    PlayOutcome out;
    out.report = std::make_shared<ResultReport>();
    auto& report = *out.report;
    report.GradeInfo = ResultReporter::Judge();
    report.Score = result.Score();
    report.Accuracy = result.Accuracy();
    PlayFacts facts;
    facts.ChartID = kChart;
    // The chart hash of the record is made from these three bytes, not from the loaded chart,
    // which lets a test compare it with a fixed SHA-1.
    facts.ChartData = {1, 2, 3};
    facts.ModifiersCsv = "KeyboardMode";
    facts.Exact = result.Statistic.Exact;
    facts.Perfect = result.Statistic.Perfect;
    // GenerateScoreModel takes the report, so grade, score and accuracy are filled in before this
    // call.
    report.ScoreModel = std::make_shared<Corvik::Storage::Model::ScoreModel>(AfterPlayRecords::GenerateScoreModel(report, facts));
    AfterPlayRecords::UpdatePlayRecord(report, facts, report.Score, report.Accuracy);

    // This default refers to the local play. That holds because the task is finished when
    // RunAfterPlayTask returns, as the ready flag checked below shows, and the hook is not used
    // after it.
    if (!hooks.CollectReplay)
        hooks.CollectReplay = [&](const Corvik::Storage::Model::ScoreModel& s) { return CollectReplayFromGamePlay(play.Inputs(), s); };
    ResultScreenFlags flags;
    AfterPlayRecords::RunAfterPlayTask(out.report, flags, hooks);
    // Each test that goes through this function checks the release of the screen too, also when
    // its hooks throw.
    EXPECT_TRUE(flags.IsServerReady.load());
    out.traces = play.Inputs().Traces().size();
    out.notes = static_cast<std::int32_t>(chart.NoteList.size());
    Charts::BeatmapLoader::Playing = nullptr;
    return out;
}

TEST_F(Records, HeadlessPlayLeavesScoreRecordSaveAndReplayFile) {
    const auto played = PlayAndRecord();
    const auto& report = *played.report;
    ASSERT_GT(report.Score, 0);
    // The fixture's save is new, so this is the first play of the chart and the status is added at
    // the back of the list.
    EXPECT_EQ(report.GradeInfo.first.back(), St::FirstTry);

    // The score record in data.db, linked to its replay.
    auto rows = Storage::VexStore::DataStore().GetScoresByChartIDOrderByScoreDesc(kChart, 0, 10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Score, report.Score);
    EXPECT_EQ(rows[0].ChartHash, "7037807198c22a7d2b0807371d763779a84fdfcf"); // SHA-1 of 01 02 03
    ASSERT_TRUE(rows[0].InputData.starts_with("orvanedocument://data/records/"));
    const std::string name = rows[0].InputData.substr(std::string("orvanedocument://data/records/").size());
    // The link's prefix stands for the records folder below the storage path; what follows it is
    // the bare file name, a GUID without an extension.
    const fs::path file = fs::path(PlatformControl::PlatformPathUtil::StoragePath()) / "data" / "records" / name;
    ASSERT_TRUE(fs::exists(file));
    EXPECT_TRUE(Replay::ReplayFiles::IsGuid(name));
    // The suffix marks a replay that no record links yet. Once the task has ended the file must
    // carry its plain name only.
    EXPECT_FALSE(fs::exists(file.string() + AfterPlayRecords::UnlinkedSuffix));

    // The replay file reads back: both records and the metadata.
    const auto replay = Replay::ReplayFiles::LoadReplayFile(rows[0], false);
    const auto trace = Replay::ReplayUtil::ParseInputTraceRecord(replay.InputTraceData);
    // The count noted from the live input recorder has to survive packing and parsing.
    EXPECT_EQ(static_cast<std::size_t>(trace.RecordsCount), played.traces);
    EXPECT_GT(trace.RecordsCount, 0);
    const auto hits = Replay::ReplayUtil::ParseHitObjectsRecord(replay.HitObjectsRecords);
    EXPECT_EQ(hits.NoteCount, played.notes);
    EXPECT_EQ(replay.ParseMeta().Score, report.Score);
    // The metadata: the record's members in its own order.
    {
        // ordered_json keeps members in the order they are written in the file. The plain json
        // type sorts its keys, and the comparison below would then say nothing about the stored
        // order.
        const auto meta = nlohmann::ordered_json::parse(replay.Meta.begin(), replay.Meta.end());
        std::vector<std::string> keys;
        for (const auto& item : meta.items()) keys.push_back(item.key());
        const std::vector<std::string> order = {
            "id", "username", "user_id", "chart_id", "chart_hash", "chart_env", "game_version", "modifiers", "grade",
            "score", "score_accuracy", "score_exact_count", "score_perfect_count", "score_great_count",
            "score_good_count", "score_bad_count", "score_miss_count", "score_fracture_exact_count",
            "score_fracture_miss_count", "played_at", "created_at", "updated_at", "input_data", "extra_info",
            "online_id"};
        EXPECT_EQ(keys, order);
        EXPECT_EQ(replay.ParseMeta().PlayedAt, report.ScoreModel->PlayedAt);
        // The times as ISO 8601 with their offset, a fraction when there is one.
        Corvik::Storage::Model::ScoreModel timed;
        // 480 minutes become +08:00, and a fraction of 500000 is written as .5 without trailing
        // zeros. The expected text runs on into created_at, so it also proves that nothing follows
        // the offset.
        timed.PlayedAt = Common::Util::DateTimeOffset::Make(2024, 3, 1, 8, 5, 9, 500000, std::chrono::minutes(480));
        Replay::ReplayModel written;
        written.SetMeta(timed);
        const std::string text(written.Meta.begin(), written.Meta.end());
        EXPECT_NE(text.find(R"("played_at":"2024-03-01T08:05:09.5+08:00","created_at":")"), std::string::npos) << text;
    }

    // The best record in the save, stored.
    const auto best = ::PlayerFile::PlayerFileScoreManager::Instance()->GetV3RecordRaw(kChart);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->BestScore, report.Score);
    EXPECT_EQ(best->BestLevel, report.GradeInfo.second);
    EXPECT_EQ(best->AchievedStatus.back(), St::FirstTry);
    // GetV3RecordRaw reads the loaded save; finding the chart id in the stored text shows that the
    // save was written out as well.
    EXPECT_NE(Storage::VexStore::SaveStore().GetString("PlayerFileV2", "").find(kChart), std::string::npos);

    // The replay tool reads the file and re-judges it exactly as stored.
    std::ostringstream out, err;
    // The tool answers 0 for success, 1 for a replay that does not verify and 2 for a call without
    // its file. All three occur in this test.
    EXPECT_EQ(ReplayTool::Main({"info", file.string()}, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("chart: " + std::string(kChart)), std::string::npos) << out.str();
    // The captured output is emptied between runs, so a text search sees only the run just made.
    out.str("");
    const std::string chartFile = std::string(ORVANE_TEST_CONTENT_DIR) + "/Songs/first_light/Drizzle.bytes";
    EXPECT_EQ(ReplayTool::Main({"verify", file.string(), "--chart", chartFile}, out, err), 0) << out.str() << err.str();
    // A replay whose stored outcome was changed no longer verifies.
    auto tampered = replay;
    // ParseMeta gives a separate model, so the change counts only after SetMeta writes it back.
    // The inputs stay as they were: judging them again yields the old exact count, one less than
    // the stored one.
    auto meta = tampered.ParseMeta();
    meta.ScoreExactCount += 1;
    tampered.SetMeta(meta);
    const fs::path tamperedFile = folder.Path() / "tampered.asar";
    // Both packed buffers are temporaries that live until the end of this whole statement, so the
    // pointer is valid during the write. The size comes from a second packing and relies on both
    // having the same length.
    std::ofstream(tamperedFile, std::ios::binary).write(reinterpret_cast<const char*>(Replay::ReplayFiles::Pack(tampered).data()),
                                                        static_cast<std::streamsize>(Replay::ReplayFiles::Pack(tampered).size()));
    out.str("");
    EXPECT_EQ(ReplayTool::Main({"verify", tamperedFile.string(), "--chart", chartFile}, out, err), 1);
    EXPECT_NE(out.str().find("exact: stored"), std::string::npos) << out.str();
    EXPECT_EQ(ReplayTool::Main({"info"}, out, err), 2);

    // A second play is no first try.
    const auto again = PlayAndRecord();
    EXPECT_NE(again.report->GradeInfo.first.back(), St::FirstTry);
    EXPECT_EQ(Storage::VexStore::DataStore().GetScoresByChartIDOrderByScoreDesc(kChart, 0, 10).size(), 2u);
}

TEST_F(Records, VerifyReJudgesAKeyboardPlayAtTheFramesThatTookItsInputs) {
    // A play as the game runs it: keys stamped between frames, frames at 50 Hz 8 ms out of phase
    // with the replay tool's own step. Long
    // holds are let go so that the frame finding them let go lies just over 0.3 s before their
    // end: missed, though frames a few milliseconds later would have completed them.
    auto chart = LoadContentChart();
    Modifiers::ModifierManager::ClearModifiers();
    Modifiers::ModifierManager::SetCache();
    Charts::BeatmapLoader::Playing = &chart;
    // In nanoseconds, like the frame length and the origin below: frames fall at 8 ms, 28 ms, 48
    // ms and so on.
    constexpr std::int64_t kPhase = 8'000'000;
    Judgements::HeadlessPlay play(chart, {50.0f, kPhase});
    // 20 ms is the frame length at the 50 Hz given to the play above; the two must be changed
    // together, or frameAfter computes instants at which no frame runs.
    const std::int64_t frameNs = 20'000'000;
    const std::int64_t origin = play.Player().Origin();
    // Song time is turned into an instant by adding the origin, rounded up to the frame grid and
    // turned back. With origin 0, song time 1.000 gives (1000 - 8) / 20 = 49.6, rounded up to 50,
    // so the frame is at 8 + 50 × 20 = 1008 ms, or 1.008.
    const auto frameAfter = [&](double songTime) { // the first frame at or after songTime
        const double k = std::ceil((songTime * 1e9 + static_cast<double>(origin) - kPhase) / static_cast<double>(frameNs));
        return (kPhase + static_cast<std::int64_t>(k) * frameNs - origin) * 1e-9;
    };
    const Engine::KeyCode keys[] = {Engine::KeyCode::D, Engine::KeyCode::F, Engine::KeyCode::J, Engine::KeyCode::K};
    std::vector<Judgements::ScriptedKey> script;
    std::vector<double> presses;
    // All presses are collected before any release is chosen, since letting a hold go depends on
    // presses of later notes too. Each lies 0.2 ms before the frame that takes it: for a frame at
    // 1.008 the key is stamped 1.0078.
    for (const auto& note : play.Field().Notes)
        if (!note->IsFake && note->Type != GamePlay::HitType::Fracture) presses.push_back(frameAfter(note->From) - 0.0002);
    // Another key pressed before the hold's end takes the hold up again (any key holds a hold).
    const auto alone = [&](double from, double to) {
        return std::none_of(presses.begin(), presses.end(), [&](double p) { return p > from && p <= to + 0.1; });
    };
    int i = 0, letGo = 0;
    for (const auto& note : play.Field().Notes) {
        if (note->IsFake || note->Type == GamePlay::HitType::Fracture) continue;
        // The counter moves only for notes that get a key, just as in KeysFor.
        const auto key = keys[i++ % 4];
        const double press = frameAfter(note->From) - 0.0002;
        // A press at 1.0078 is taken by the frame at 1.008, and its release at 1.0278 by the frame
        // at 1.028.
        double release = press + 0.02; // taken by the next frame
        // The length of 0.7 s also keeps the hold's own press out of the window that alone
        // searches: it comes less than 20 ms after From, hence more than 0.68 s before To, while
        // the window starts 0.45 s before To.
        if (note->Type == GamePlay::HitType::Hold && note->To - note->From > 0.7 && alone(note->To - 0.45, note->To)) {
            // The frame after the one that takes the release finds the hold let go; three frames
            // later (0.06 s > 0.05) it is missed, when that frame is still 0.3 s before the end.
            const double step = static_cast<double>(frameNs) * 1e-9;
            // Take To = 10.0 and origin 0. The first frame at or after 9.639 is 9.648, so leave is
            // 9.628. Three frames later, at 9.688, the hold is missed with 0.312 s to go; one
            // frame more would be 0.292 s before the end. In general that third frame lies between
            // 0.301 and 0.321 s before the end.
            const double leave = frameAfter(note->To - 0.3 - 0.001 - 3 * step) - step;
            // In the same example the release is at 9.603, 5 ms before the frame at 9.608 that
            // takes it, and the frame at 9.628 is then the first to find the hold let go.
            release = leave - step - 0.005;
            ++letGo;
        } else if (note->Type == GamePlay::HitType::Hold) {
            release = note->To + 0.02;
        }
        script.push_back({press, key, true});
        script.push_back({release, key, false});
    }
    // If the chart had no hold that is long enough and alone, the rest of the test would pass
    // without trying the case it is for.
    ASSERT_GT(letGo, 0);
    std::stable_sort(script.begin(), script.end(), [](const auto& a, const auto& b) { return a.SongTime < b.SongTime; });
    // The song's length bounds the loop, so an object that is never judged cannot keep the test
    // running for ever.
    const std::int64_t limit = play.InstantOf(play.Song().Length());
    while (static_cast<std::size_t>(Judgements::PlayJudgements::ActiveStart()) < Judgements::PlayJudgements::Objects().size() &&
           play.Time().RealTimeNanoseconds() < limit) {
        play.Frame(script);
    }
    const auto& result = play.Result();
    // Shows that the early releases really had their effect; without a miss, agreement with the
    // tool would prove little about the timing of frames.
    ASSERT_GT(result.Statistic.Miss, 0) << "the holds let go just early enough are missed";

    // The score record is filled by hand from the live result, with every judgement count, because
    // verify sets the stored outcome against the one it judges from the inputs.
    Corvik::Storage::Model::ScoreModel score;
    score.ChartID = kChart;
    score.Score = static_cast<std::int32_t>(result.Score());
    score.ScoreExactCount = result.Statistic.Exact;
    score.ScorePerfectCount = result.Statistic.Perfect;
    score.ScoreGreatCount = result.Statistic.Great;
    score.ScoreGoodCount = result.Statistic.Good;
    score.ScoreBadCount = result.Statistic.Bad;
    score.ScoreMissCount = result.Statistic.Miss;
    score.ScoreFractureExactCount = result.Statistic.FractureExact;
    score.ScoreFractureMissCount = result.Statistic.FractureMiss;
    const auto replay = CollectReplayFromGamePlay(play.Inputs(), score);
    const fs::path file = folder.Path() / "keyboard.asar";
    // Stored straight to a file of the test's choice; no database row or link is involved, as the
    // tool takes the path.
    Replay::ReplayFiles::StoreReplay(replay, file);
    Charts::BeatmapLoader::Playing = nullptr;

    std::ostringstream out, err;
    const std::string chartFile = std::string(ORVANE_TEST_CONTENT_DIR) + "/Songs/first_light/Drizzle.bytes";
    // The tool is told nothing of the 50 Hz frames or their phase on its command line, so a match
    // means that the replay file itself carries enough to judge each input at the right frame.
    EXPECT_EQ(ReplayTool::Main({"verify", file.string(), "--chart", chartFile}, out, err), 0) << out.str() << err.str();
}

TEST_F(Records, FailingReplayIsShownAndReleasesTheScreen) {
    std::vector<std::string> shown;
    AfterPlayHooks hooks;
    // The return type has to be spelled out: a lambda that only throws would otherwise be deduced
    // to return void and would not fit the hook.
    hooks.CollectReplay = [](const Corvik::Storage::Model::ScoreModel&) -> Replay::ReplayModel {
        throw std::runtime_error("export failed");
    };
    hooks.ShowFailure = [&](const std::string& title, const std::string& content) { shown.push_back(title + "/" + content); };
    const auto played = PlayAndRecord(hooks);
    EXPECT_TRUE(played.report->RawInputError);
    // Exactly one box, whose title and content arrive as translation keys, not as translated text.
    EXPECT_EQ(shown, std::vector<std::string>{"nouns.general.info/web.upload.result.failed"});
    // Without a replay the score record is still made, but it links nothing.
    EXPECT_TRUE(played.report->ScoreModel->InputData.empty());
}

// Each box first waits for the result screen; whatever the failure, and even when the wait or the
// box itself fails, the task ends with the screen's buttons released.
TEST_F(Records, EveryFailurePathWaitsForTheScreenAndReleasesIt) {
    struct Case {
        const char* name;
        bool screenReady;  // what the wait answers
        bool boxThrows;    // the failure box itself fails
        bool waitThrows;   // the wait fails
    };
    const Case cases[] = {
        {"ready screen", true, false, false},
        {"screen never ready: the bound passes, the box shows anyway", false, false, false},
        {"the box fails", true, true, false},
        {"the wait fails", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> order;
        AfterPlayHooks hooks;
        // The short bound differs from any wait a player would notice, and the hook below checks
        // that it is handed on unchanged.
        hooks.WaitBound = std::chrono::milliseconds(5);
        hooks.CollectReplay = [](const Corvik::Storage::Model::ScoreModel&) -> Replay::ReplayModel {
            throw std::runtime_error("export failed");
        };
        hooks.WaitForUIReady = [&](const std::shared_ptr<ResultScreenFlags>& flags, std::chrono::milliseconds bound) {
            EXPECT_EQ(bound, std::chrono::milliseconds(5));
            EXPECT_FALSE(flags->IsServerReady.load()) << "released only at the end";
            order.push_back("wait");
            if (c.waitThrows) throw std::runtime_error("no frame loop");
            // The answer false stands for a bound that ran out; it must not keep the box from
            // being shown.
            return c.screenReady;
        };
        hooks.ShowFailure = [&](const std::string&, const std::string&) {
            order.push_back("box");
            if (c.boxThrows) throw std::runtime_error("no message box");
        };
        PlayAndRecord(hooks); // checks IsServerReady
        // The same order holds in all four cases: a wait that throws is still followed by the box,
        // and a box that throws is not tried again.
        EXPECT_EQ(order, (std::vector<std::string>{"wait", "box"}));
    }
}

TEST_F(Records, ReplayIsKeptWhenTheCacheLiesOnAnotherFileSystem) {
    // A cache on tmpfs (common) and the data folder on disk: nothing may be renamed across them.
    std::string pattern = "/dev/shm/orvane-cache-XXXXXX";
    struct stat shm {}, data {};
    // Equal device numbers mean one file system, on which a rename would succeed and the case
    // would not arise. mkdtemp comes last, so a folder is made only when the test will run, and it
    // writes the real name into pattern.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(folder.Path().c_str(), &data) != 0 || shm.st_dev == data.st_dev ||
        ::mkdtemp(pattern.data()) == nullptr)
        GTEST_SKIP() << "no second file system for the cache";
    // Removes the extra cache folder on every way out of the test, failed assertions included. The
    // error_code overload keeps the destructor from throwing.
    struct Remove {
        fs::path path;
        ~Remove() { std::error_code ignored; fs::remove_all(path, ignored); }
    } cache{pattern};
    TestSupport::ScopedEnv otherCache{"XDG_CACHE_HOME", pattern};
    // The fixture has already settled the paths, so they are reset again for the new cache
    // variable to count.
    PlatformControl::PlatformPathUtil::ResetForTesting();

    const auto played = PlayAndRecord();
    auto& report = *played.report;
    const auto path = Replay::ReplayFiles::GetReplayFilePath(*report.ScoreModel);
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(Replay::ReplayFiles::LoadReplayFile(*report.ScoreModel, false).ParseMeta().Score, report.Score);

    // The online id is written by renaming the new file over the stored one: the stored replay
    // is still there while the new one is being written beside it.
    bool storedWhileWriting = false;
    // The hook is called for atomic writes in general, hence the check of the target. It looks at
    // the moment when the new content is in its temporary file but has not yet replaced the stored
    // one.
    Engine::SetAtomicWriteHookForTesting([&](const fs::path& target, Engine::AtomicWriteStage stage) {
        if (stage == Engine::AtomicWriteStage::TemporaryFileWritten && target == fs::path(path))
            storedWhileWriting = fs::exists(path);
    });
    AfterPlayRecords::UpdateLocalReplayFile(report, "online-9");
    // The hook refers to locals of this test and must be gone before they are.
    Engine::SetAtomicWriteHookForTesting(nullptr);
    EXPECT_TRUE(storedWhileWriting);
    EXPECT_EQ(Replay::ReplayFiles::LoadReplayFile(*report.ScoreModel, false).ParseMeta().OnlineID, "online-9");
    std::size_t entries = 0;
    // The folder was empty before the one play of this test, so the stored replay is the only
    // entry allowed.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(fs::path(path).parent_path())) ++entries;
    EXPECT_EQ(entries, 1u) << "no temporary file is left behind";
}

TEST_F(Records, FailedReplayRewriteIsReported) {
    ResultReport report;
    report.ScoreModel = std::make_shared<Corvik::Storage::Model::ScoreModel>();
    // The link is well formed, prefix and GUID, so the failure comes from the absent file and not
    // from a link that cannot be read.
    report.ScoreModel->InputData = "orvanedocument://data/records/0b5c2a3e-6f4d-4c1a-9e8b-7d6f5a4b3c2d";
    EXPECT_ANY_THROW(AfterPlayRecords::UpdateLocalReplayFile(report, "online-1")); // no such file
}

// What a kill in the after-play task leaves in the records folder, and what the next start makes
// of it: a replay whose record links nothing yet or already links it keeps it; any other goes.
TEST_F(Records, StartLinksOrRemovesTheReplaysAKillLeftUnlinked) {
    auto& store = Storage::VexStore::DataStore();
    const fs::path records = PlatformControl::PlatformPathUtil::DataRecordsPath();
    // No play is run here, so the records folder has to be made by hand.
    fs::create_directories(records);
    const std::string prefix = Replay::ReplayFiles::LocalPrefix;
    struct Case {
        const char* what;
        const char* name;
        const char* rowLink;  // the row's link before the start ("" none; "self" this file)
        bool rowExists;       // the metadata's id names a row of the same chart
        bool readable;
        bool kept;            // renamed to its own name and linked from the row
    };
    const Case cases[] = {
        {"killed before the row was linked", "1b6c1f2e-0c8a-4d6b-9a51-5f0d3c2b1a01", "", true, true, true},
        {"killed after the row was linked", "1b6c1f2e-0c8a-4d6b-9a51-5f0d3c2b1a02", "self", true, true, true},
        {"the row links another replay", "1b6c1f2e-0c8a-4d6b-9a51-5f0d3c2b1a03",
         "orvanedocument://data/records/1b6c1f2e-0c8a-4d6b-9a51-5f0d3c2b1aff", true, true, false},
        {"no row of that id", "1b6c1f2e-0c8a-4d6b-9a51-5f0d3c2b1a04", "", false, true, false},
        {"not a replay", "1b6c1f2e-0c8a-4d6b-9a51-5f0d3c2b1a05", "", true, false, false},
    };
    // Row ids by position, matching the cases, for the checks after the clean-up.
    std::vector<std::int64_t> ids;
    for (const auto& c : cases) {
        Corvik::Storage::Model::ScoreModel row;
        row.ChartID = kChart;
        row.Score = 900000;
        // "self" becomes the full link to this case's own file; other texts are stored as they
        // stand.
        row.InputData = std::string(c.rowLink) == "self" ? prefix + c.name : c.rowLink;
        store.AddScore(row);
        // AddScore has filled in the row's id by now. The metadata is copied from the row only
        // after that, since its id is what leads from the file back to the row.
        ids.push_back(row.ID);
        Corvik::Storage::Model::ScoreModel meta = row;
        // An id 1000 higher belongs to none of the five rows made here.
        if (!c.rowExists) meta.ID = row.ID + 1000;
        Replay::ReplayModel replay;
        replay.InputTraceData = {1, 2, 3};
        replay.HitObjectsRecords = {4, 5};
        replay.SetMeta(meta);
        const fs::path unlinked = records / (std::string(c.name) + AfterPlayRecords::UnlinkedSuffix);
        if (c.readable) {
            // The replay lies under its suffixed name, as a task stopped before the last rename
            // would leave it.
            Replay::ReplayFiles::StoreReplay(replay, unlinked);
        } else {
            std::ofstream(unlinked) << "torn";
        }
    }
    // A linked replay and a file of another kind stay as they are; upload packs of the cache go.
    const fs::path linked = records / "1b6c1f2e-0c8a-4d6b-9a51-5f0d3c2b1a10";
    // The content is no valid replay on purpose: a file without the suffix must be left alone
    // whatever it holds.
    std::ofstream(linked) << "linked";
    // It has the suffix, but the name before it is no GUID, so the clean-up must not take it for a
    // replay.
    std::ofstream(records / "notes.txt.unlinked") << "not ours";
    const fs::path packs = fs::path(PlatformControl::PlatformPathUtil::TemporaryCachePath()) / "Orvane" / "scores-pack";
    fs::create_directories(packs);
    std::ofstream(packs / "1b6c1f2e-0c8a-4d6b-9a51-5f0d3c2b1a20.asar") << "pack";

    const auto done = AfterPlayRecords::MendLeftovers();
    // Linked counts the first two cases, including the row that already had its link. Removed is
    // the other three suffixed files plus the one upload pack, 3 + 1 = 4.
    EXPECT_EQ(done.Linked, 2);
    EXPECT_EQ(done.Removed, 4);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(fs::exists(records / (std::string(c.name) + AfterPlayRecords::UnlinkedSuffix)));
        EXPECT_EQ(fs::exists(records / c.name), c.kept);
        const auto row = store.GetScoreByID(ids[i]);
        if (c.kept) {
            EXPECT_EQ(row.InputData, prefix + c.name);
            // The file under its final name must be a readable replay whose metadata names the
            // very row that links it.
            EXPECT_EQ(Replay::ReplayFiles::LoadReplayFile(row, false).ParseMeta().ID, ids[i]);
        } else {
            // Removing the file leaves the row's link as it was, whether empty or pointing at
            // another replay.
            EXPECT_EQ(row.InputData, std::string(c.rowLink)); // rows are never dropped
        }
    }
    EXPECT_TRUE(fs::exists(linked));
    EXPECT_TRUE(fs::exists(records / "notes.txt.unlinked"));
    EXPECT_TRUE(fs::is_empty(packs));
    // A second start finds nothing left.
    const auto again = AfterPlayRecords::MendLeftovers();
    EXPECT_EQ(again.Linked + again.Removed, 0);
}

// The steps build on one another through the same save, so their order matters. Each states the
// record left behind as well as the gain that the report shows.
TEST_F(Records, BestRecordMerge) {
    auto save = PlayerFile::Instance();
    // A second-version record only: boosts compare with it, the new record starts from 0.
    save->SongRecordsV2->push_back(RankingTests::Record("other", 900000, L::S, {St::Complete}, 0.95));
    // The record added to the second-version list is handed back as the current save before any
    // merge reads it.
    PlayerFile::SetInstance(*save);
    const struct {
        const char* name;
        L grade;
        std::int64_t score;
        double accuracy;
        bool unfinished;
        std::int64_t bestScore;
        double bestAccuracy;
        L bestLevel;
        std::int64_t boostedScore;
        double boostedAccuracy;
        bool firstTry;
    } steps[] = {
        {"first play below the old best", L::A, 800000, 0.97, false, 800000, 0.97, L::A, 0, 0.97 - 0.95, true},
        {"beats both", L::SS, 960000, 0.98, false, 960000, 0.98, L::SS, 960000 - 900000, 0.98 - 0.97, false},
        {"unfinished: score yes, accuracy never", L::F, 970000, 0.99, true, 970000, 0.98, L::SS, 10000, 0.99 - 0.98, false},
    };
    for (const auto& s : steps) {
        // A new report for each step, so that gains and the first-try status cannot carry over
        // from the step before.
        ResultReport report;
        report.GradeInfo = {{St::Complete}, s.grade};
        AfterPlayRecords::UpdateSaveDateAndSave(report, "other", s.score, s.accuracy, s.unfinished);
        const auto r = ::PlayerFile::PlayerFileScoreManager::Instance()->GetV3RecordRaw("other");
        EXPECT_EQ(r->BestScore, s.bestScore) << s.name;
        EXPECT_DOUBLE_EQ(r->BestAccuracy, s.bestAccuracy) << s.name;
        EXPECT_EQ(r->BestLevel, s.bestLevel) << s.name;
        EXPECT_EQ(report.BoostedScore, s.boostedScore) << s.name;
        // Differences of decimal fractions such as 0.97 - 0.95 are not exact in binary, hence the
        // tolerance.
        EXPECT_NEAR(report.BoostedAccuracy, s.boostedAccuracy, 1e-12) << s.name;
        EXPECT_EQ(report.GradeInfo.first.back() == St::FirstTry, s.firstTry) << s.name;
    }
}

// Three kinds of play go through the whole summary in turn. The two that are not recorded come
// first, so the database is still empty when the recordable one starts.
TEST_F(Records, SummaryRecordsOnlyRecordablePlays) {
    auto chart = LoadContentChart();
    Charts::BeatmapLoader::Playing = &chart;
    PlayFacts facts;
    facts.ChartID = kChart;
    {
        // AutoPlay: graded R, not recorded, shown score 0, the screen released at once.
        Modifiers::ModifierManager::ClearModifiers();
        Modifiers::ModifierManager::Set(Modifiers::Modifier::AutoPlay, true);
        // Set changes the modifier and SetCache makes it current for the play built next, so the
        // two belong together in this order.
        Modifiers::ModifierManager::SetCache();
        Judgements::HeadlessPlay play(chart, {});
        play.RunToEnd({});
        play.Result().Status = Judgements::ResultStatus::Clear;
        const auto report = ResultSummary::Summary(facts, {});
        EXPECT_EQ(report->GradeInfo.second, L::R);
        EXPECT_EQ(report->GradeInfo.first, std::vector<St>{St::AutoplayAwesome});
        EXPECT_EQ(report->Score, 0);
        // No score record is made for such a play; the null pointer is how the report shows it.
        EXPECT_EQ(report->ScoreModel, nullptr);
        ASSERT_EQ(report->Warnings.size(), 1u) << "the not-recorded warning for the result screen";
        EXPECT_EQ(report->Warnings[0].first, Translation::Lang::Get("NotRecorded.Title"));
        // There is no after-play task to wait for, so the flag must be up as soon as Summary
        // returns.
        EXPECT_TRUE(ResultSummary::ScreenFlags()->IsServerReady.load());
        EXPECT_TRUE(Storage::VexStore::DataStore().GetScoresByChartIDOrderByScoreDesc(kChart, 0, 10).empty());
    }
    {
        // Dance and a replay's playback: not recorded, the score shown, and the warning says so.
        struct Case {
            const char* name;
            bool dance, replay;
        };
        for (const Case c : {Case{"Dance", true, false}, Case{"replay playback", false, true}}) {
            Modifiers::ModifierManager::ClearModifiers();
            Modifiers::ModifierManager::Set(Modifiers::Modifier::Dance, c.dance);
            Modifiers::ModifierManager::SetCache();
            Judgements::HeadlessPlay play(chart, {});
            play.RunToEnd(KeysFor(play.Field()));
            play.Result().Status = Judgements::ResultStatus::Clear;
            // The flag is static and is raised only around Summary: the play itself runs normally,
            // and the recordable case below must not inherit it.
            Judgements::JudgeResult::ReplayPlaying = c.replay;
            const auto report = ResultSummary::Summary(facts, {});
            Judgements::JudgeResult::ReplayPlaying = false;
            // Unlike AutoPlay, these plays keep their score on the result screen.
            EXPECT_GT(report->Score, 0) << c.name;
            EXPECT_EQ(report->ScoreModel, nullptr) << c.name;
            ASSERT_EQ(report->Warnings.size(), 1u) << c.name;
            EXPECT_EQ(report->Warnings[0].first, Translation::Lang::Get("NotRecorded.Title")) << c.name;
            EXPECT_EQ(report->Warnings[0].second, Translation::Lang::Get("NotRecorded.Content")) << c.name;
            EXPECT_TRUE(Storage::VexStore::DataStore().GetScoresByChartIDOrderByScoreDesc(kChart, 0, 10).empty());
        }
    }
    {
        // A recordable play: stored, rated, and the after-play task releases the screen.
        Modifiers::ModifierManager::ClearModifiers();
        Modifiers::ModifierManager::SetCache();
        Judgements::HeadlessPlay play(chart, {});
        play.RunToEnd(KeysFor(play.Field()));
        play.Result().Status = Judgements::ResultStatus::Clear;
        AfterPlayHooks hooks;
        // The replay is collected beforehand and the hook returns a copy of it. The task may still
        // be running when Summary has returned, so the hook uses neither the play nor its inputs.
        auto replay = CollectReplayFromGamePlay(play.Inputs(), {});
        hooks.CollectReplay = [replay](const Corvik::Storage::Model::ScoreModel&) { return replay; };
        const auto report = ResultSummary::Summary(facts, hooks);
        ASSERT_NE(report->ScoreModel, nullptr);
        EXPECT_GT(report->DeltaReality, 0.0);
        // Fetched after Summary, and again after the second one, so that the flags waited on are
        // those of the latest play.
        const auto flags = ResultSummary::ScreenFlags();
        // Polls for at most 500 × 10 ms = 5 s. The acquire load makes what the task wrote before
        // it raised the flag visible to the checks below.
        for (int i = 0; i < 500 && !flags->IsServerReady.load(std::memory_order_acquire); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(flags->IsServerReady.load(std::memory_order_acquire));
        EXPECT_EQ(Storage::VexStore::DataStore().GetScoresByChartIDOrderByScoreDesc(kChart, 0, 10).size(), 1u);
        EXPECT_TRUE(report->NeedFullRetry) << "no play of the chart recorded before: a restart reloads the scene";

        // The next play of the chart restarts in place.
        const auto again = ResultSummary::Summary(facts, hooks);
        EXPECT_FALSE(again->NeedFullRetry);
        const auto flagsAgain = ResultSummary::ScreenFlags();
        for (int i = 0; i < 500 && !flagsAgain->IsServerReady.load(std::memory_order_acquire); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The second task must have ended too, before the chart and the fixture's stores are torn
        // down under it.
        ASSERT_TRUE(flagsAgain->IsServerReady.load(std::memory_order_acquire));
    }
    // Modifiers and the playing chart are global state and outlive this test unless they are
    // reset.
    Modifiers::ModifierManager::ClearModifiers();
    Charts::BeatmapLoader::Playing = nullptr;
}

// With 0.7 to the fourth power = 0.2401, the expected step is 0.3 × 0.7599 = 0.22797 for each of
// the five accuracies tried.
TEST(AfterPlayValues, ImmersionStepIsConstantAndChartLengthGuarded) {
    // Kept as stored progress always advanced: the same step for every accuracy.
    for (double a : {0.0, 0.5, 0.7, 0.95, 1.0}) EXPECT_NEAR(AfterPlayRecords::ImmersionStep(a), 0.3 * (1 - 0.7 * 0.7 * 0.7 * 0.7), 1e-12) << a;
    // A chart without notes has length 0 instead of a lowest start and highest end taken from
    // nothing.
    EXPECT_EQ(AfterPlayRecords::ChartLength({}), 0.0);
    // The length runs from the earliest start to the latest end, whichever notes they belong to:
    // 3.0 - 0.5 = 2.5, although the list is not sorted.
    EXPECT_DOUBLE_EQ(AfterPlayRecords::ChartLength({{1.0f, 1.0f}, {0.5f, 3.0f}, {2.0f, 2.5f}}), 2.5);
}

// The score endpoint of a local service: records each upload's JSON body and answers with the
// next status of a script (200 with an online id once the script runs out).
class ScoreService {
public:
    // Starts the server on a thread of its own, waits until it accepts requests, and only then
    // makes it the client's endpoint. A test therefore builds the service before it plays.
    explicit ScoreService(std::vector<int> statuses = {}) : statuses_(std::move(statuses)) {
        // Each connection closes after one request, so a retry comes in on a new one.
        server_.set_keep_alive_max_count(1);
        server_.Post("/v1/game/score", [this](const httplib::Request& q, httplib::Response& r) {
            // Requests are handled on the server's threads while the test reads the lists, so both
            // sides take the mutex.
            std::lock_guard lock(mutex_);
            bodies_.push_back(nlohmann::json::parse(q.body));
            auths_.push_back(q.get_header_value("Authorization"));
            // The body is already in the list, so its size is the number of this request, counted
            // from 1. With the script {503} the first request takes entry 0 and gets 503; the
            // second finds 2 > 1 and gets 200.
            const int status = bodies_.size() <= statuses_.size() ? statuses_[bodies_.size() - 1] : 200;
            r.status = status;
            r.set_content(status == 200 ? R"({"code":"OK","message":"","data":{"id":"score-77"}})" : R"({"code":"Busy","message":"try later"})",
                          "application/json");
        });
        // Binding comes before the thread starts, so the free port chosen by the system is known
        // when the client's address is put together.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        auto rest = std::make_shared<Rpc::RestClient>(
            std::make_shared<Rpc::SocketsHttpHandler>(),
            Rpc::RestClientOptions{"http://127.0.0.1:" + std::to_string(port_), "tests", {}});
        Integration::Cirrova::SetClient(std::make_unique<Integration::RestCirrovaClient>(rest, "tok"), true);
        // GetResult waits for the initialisation to finish, so the client is ready when the
        // constructor returns.
        Integration::Cirrova::Init().GetResult();
    }
    // The client is taken away first, so nothing new is sent to a server that is going down.
    // stop() lets the listening call return; without it the join would wait for ever.
    ~ScoreService() {
        Integration::Cirrova::ResetForTesting();
        server_.stop();
        thread_.join();
    }
    // Returns a copy made under the lock, so the caller can read it while further requests arrive.
    std::vector<nlohmann::json> Bodies() {
        std::lock_guard lock(mutex_);
        return bodies_;
    }
    std::vector<std::string> Auths() {
        std::lock_guard lock(mutex_);
        return auths_;
    }

private:
    httplib::Server server_;
    std::mutex mutex_;
    std::vector<int> statuses_;
    std::vector<nlohmann::json> bodies_;
    // Filled together with the bodies: entry n belongs to the same request in both lists.
    std::vector<std::string> auths_;
    int port_ = 0;
    std::thread thread_;
};

TEST_F(Records, SignedInPlayIsUploadedWithItsReplayAndKeepsTheOnlineId) {
    ScoreService service;
    bool refreshed = false;
    AfterPlayHooks hooks;
    hooks.DeviceInfoHash = [] { return std::string("device-hash"); };
    hooks.RefreshShareVisibility = [&] { refreshed = true; };
    // PlayAndRecord returns after the task has ended, so the upload and the rewriting of the
    // replay are complete for the checks below.
    const auto played = PlayAndRecord(hooks);
    const auto& score = *played.report->ScoreModel;

    const auto bodies = service.Bodies();
    // Stops the test here if nothing was uploaded, since the first entry is read next.
    ASSERT_EQ(bodies.size(), 1u);
    const auto& body = bodies[0];
    EXPECT_EQ(service.Auths()[0], "Bearer tok");
    EXPECT_EQ(body["chart_id"], kChart);
    EXPECT_EQ(body["score"], score.Score);
    EXPECT_EQ(body["grade"], score.Grade);
    // The comma-separated modifiers of the play facts travel as a JSON array.
    EXPECT_EQ(body["modifiers"], nlohmann::json::array({"KeyboardMode"}));
    EXPECT_EQ(body["device_info_hash"], "device-hash");
    EXPECT_EQ(body["score_exact_count"], score.ScoreExactCount);
    const std::string replay = body["replay"];
    EXPECT_EQ(replay.size() % 4, 0u) << "standard padded Base64";
    // The characters - and _ occur only in the URL alphabet of Base64, so their absence together
    // with the padding marks the standard form.
    EXPECT_EQ(replay.find_first_of("-_"), std::string::npos);
    const auto path = Replay::ReplayFiles::GetReplayFilePath(score);
    // The uploaded bytes are the replay as stored before the online id was written into it.
    const auto sent = Util::Base64UrlUtils::DecodeBytes(replay);
    const auto sentReplay = Replay::ReplayFiles::UnpackReplay(std::vector<std::uint8_t>(sent.begin(), sent.end()));
    // The server hands out the id in its answer, so the uploaded replay cannot contain it yet.
    EXPECT_EQ(sentReplay.ParseMeta().OnlineID, "");

    // The online id in the record, its database row and the stored replay.
    EXPECT_EQ(score.OnlineID, "score-77");
    EXPECT_EQ(Storage::VexStore::DataStore().GetScoreByID(score.ID).OnlineID, "score-77");
    // Read from the disk and unpacked here, so that the check covers the file itself and not the
    // record in memory.
    const auto stored = TestSupport::ReadFile(path);
    EXPECT_EQ(Replay::ReplayFiles::UnpackReplay(std::vector<std::uint8_t>(stored.begin(), stored.end())).ParseMeta().OnlineID,
              "score-77");
    EXPECT_TRUE(refreshed);
}

TEST_F(Records, FailedUploadIsRetriedOrGivenUp) {
    {
        // One 503, then 200 for every later request, so a single retry succeeds.
        ScoreService service({503});
        int asked = 0;
        AfterPlayHooks hooks;
        hooks.AskRetry = [&](const std::string& title, const std::string& content) {
            EXPECT_EQ(title, "general.error");
            EXPECT_EQ(content, "web.upload.result.failed");
            // Agrees to the first question only; a second failure would end the attempts.
            return ++asked == 1;
        };
        const auto played = PlayAndRecord(hooks);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(service.Bodies().size(), 2u) << "Retry sends again";
        EXPECT_EQ(played.report->ScoreModel->OnlineID, "score-77");
    }
    {
        // The service ends with its block, so the one from the first half has withdrawn its client
        // before this one installs its own. Three failures are scripted, but only two are used.
        ScoreService service({500, 500, 500});
        int asked = 0;
        AfterPlayHooks hooks;
        // The first failure gives 1 < 2, so the upload is sent again; the second gives 2 < 2,
        // which is false, and the upload is given up after two requests.
        hooks.AskRetry = [&](const std::string&, const std::string&) { return ++asked < 2; };
        const auto played = PlayAndRecord(hooks); // the task still releases the screen
        EXPECT_EQ(service.Bodies().size(), 2u);
        EXPECT_EQ(played.report->ScoreModel->OnlineID, "");
        EXPECT_FALSE(played.report->ScoreModel->InputData.empty()) << "the play stays stored with its replay";
    }
}

} // namespace
