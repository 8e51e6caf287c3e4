// Ranking::AfterPlayRecords: storing a recordable play and the after-play task.
#include "src/Ranking/AfterPlay/ResultReport.h"

#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/Corvik/Exceptions/CorvikException.h"
#include "src/Integration/Cirrova.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/PlatformControl/PlatformPathUtil.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/PlayerFile/PlayerFileScoreManager.h"
#include "src/Storage/VexStore.h"
#include "src/Util/ApplicationVersion.h"
#include "src/Util/Guid.h"
#include "src/Util/Base64UrlUtils.h"
#include "src/Util/Hashing.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/tasks/FrameAwaitables.h"
#include "engine/tasks/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <future>
#include <nlohmann/json.hpp>
#include <limits>

namespace Ranking {

namespace fs = std::filesystem;
using Corvik::Storage::Model::ScoreModel;
using Engine::Log;

namespace {

// Stores a finished play and runs the work that follows it on a worker. GenerateScoreModel and
// UpdatePlayRecord create the score row and update the save file; RunAfterPlayTask then saves the
// replay, uploads the score and writes the returned online id into the replay and the row. The
// shared report carries the score model and the raw input from step to step, so the model must be
// set before the task starts. The screen flags link the worker with the result screen: boxes wait
// for IsResultUIReady, and IsServerReady is set when the task ends.
bool Holds(const std::vector<SummaryStatus>& list, SummaryStatus s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// Sets IsServerReady when the task ends, by any path, then runs after.
struct ServerReadyRelease {
    // Both references must outlive the guard; in RunAfterPlayTask they point at the shared flags
    // and the hooks parameter, which are destroyed after it.
    ResultScreenFlags& flags;
    const std::function<void()>& after;
    ~ServerReadyRelease() {
        // The flag is set before the callback runs, so a refresh that reads it already sees the
        // finished state.
        flags.IsServerReady.store(true, std::memory_order_release);
        // An exception leaving a destructor would end the program, so a failing refresh is only
        // logged.
        try {
            if (after) after();
        } catch (const std::exception& e) {
            Log::Error("refreshing the result screen failed: {}", e.what());
        }
    }
};

// Standard Base64 with padding.
std::string StandardBase64(const std::vector<std::uint8_t>& bytes) {
    // The URL-safe alphabet differs in two characters, which are swapped back before the length is
    // filled up to a multiple of four. A single byte encodes to two characters and so gets "==".
    std::string text = Util::Base64UrlUtils::Encode(std::span<const std::uint8_t>(bytes));
    for (char& c : text) c = c == '-' ? '+' : c == '_' ? '/' : c;
    while (text.size() % 4 != 0) text += '=';
    return text;
}

// Blocks the calling worker until the task ends; its failure is rethrown.
template <typename T> T AwaitOnWorker(Engine::Task<T> task) {
    // The promise lives in this stack frame and the bridge holds only a pointer to it. That works
    // because get() does not return before the bridge has set a value or an exception. The calling
    // thread must not be one the task needs in order to finish, or the wait would never end.
    std::promise<T> promise;
    auto future = promise.get_future();
    auto bridge = [](Engine::Task<T> t, std::promise<T>* p) -> Engine::Task<> {
        try {
            p->set_value(co_await std::move(t));
        } catch (...) {
            p->set_exception(std::current_exception());
        }
    };
    bridge(std::move(task), &promise).Forget();
    return future.get();
}

} // namespace

ScoreModel AfterPlayRecords::GenerateScoreModel(const ResultReport& report, const PlayFacts& facts) {
    ScoreModel s;
    s.PlayedAt = Common::Util::DateTimeOffset::Now();
    s.ChartID = facts.ChartID;
    s.ChartHash = Util::Sha1Utils::ComputeSHA1(std::span<const std::uint8_t>(facts.ChartData));
    s.ChartEnv = facts.ChartEnvJson;
    s.GameVersion = Util::ApplicationVersion::Version();
    // Without a loaded player file the name and user id keep their default values and the score is
    // still recorded.
    if (const auto save = PlayerFile::PlayerFile::Instance()) {
        s.Username = save->Nickname;
        s.UserID = save->UserID;
    }
    // An unfinished song is graded TerminatedFailure whatever grade the report holds.
    s.Modifiers = facts.ModifiersCsv;
    s.Grade = facts.SongUnfinished ? std::string(Util::GameRules::ToString(SummaryLevel::TerminatedFailure))
                                   : std::string(Util::GameRules::ToString(report.GradeInfo.second));
    // Checked before the narrowing cast, which would otherwise store a different number:
    // 2147483647 passes and 2147483648 throws.
    if (report.Score < std::numeric_limits<std::int32_t>::min() || report.Score > std::numeric_limits<std::int32_t>::max())
        throw std::overflow_error("score out of the 32-bit range");
    s.Score = static_cast<std::int32_t>(report.Score);
    s.ScoreAccuracy = report.Accuracy;
    s.ScoreExactCount = facts.Exact;
    s.ScorePerfectCount = facts.Perfect;
    s.ScoreGreatCount = facts.Great;
    s.ScoreGoodCount = facts.Good;
    s.ScoreBadCount = facts.Bad;
    s.ScoreMissCount = facts.Miss;
    s.ScoreFractureExactCount = facts.FractureExact;
    s.ScoreFractureMissCount = facts.FractureMiss;
    s.ExtraInfo = facts.ExtraInfoJson;
    return s;
}

void AfterPlayRecords::UpdatePlayRecord(ResultReport& report, const PlayFacts& facts, std::int64_t score,
                                        double accuracy) {
    // The row is added first, so an exception from the store leaves the save file untouched.
    // SaveReplay and the later online id update look for this row by its id.
    if (report.ScoreModel) Storage::VexStore::DataStore().AddScore(*report.ScoreModel);
    UpdateSaveDateAndSave(report, facts.ChartID, score, accuracy, facts.SongUnfinished);
}

// Works with two views of the chart's history: the raw V3 record, which is changed and saved, and
// the merged record, which decides what counts as new to the player. Throws std::logic_error when
// no score manager is loaded.
void AfterPlayRecords::UpdateSaveDateAndSave(ResultReport& report, const std::string& chartID, std::int64_t score,
                                             double accuracy, bool songUnfinished) {
    const auto manager = PlayerFile::PlayerFileScoreManager::Instance();
    if (!manager) throw std::logic_error("the save file is not loaded");
    auto record = manager->GetV3RecordRaw(chartID);
    std::int64_t rememberedScore = 0;
    double rememberedAccuracy = 0;
    if (record) {
        rememberedScore = record->BestScore;
        rememberedAccuracy = record->BestAccuracy;
    } else {
        // A chart without a raw record gets a fresh one, and the remembered bests stay at zero, so
        // a score above zero becomes the first best.
        record = std::make_shared<Model::SongRecord>();
        record->BeatmapID = chartID;
    }
    const auto merged = manager->GetRecord(chartID);
    // This refers into merged or into record, so it has to be read before the loop below appends
    // to the record's own list.
    const auto& seen = merged ? merged->AchievedStatus : record->AchievedStatus;
    auto& statuses = report.GradeInfo.first;
    if (!Holds(seen, SummaryStatus::FirstTry)) statuses.push_back(SummaryStatus::FirstTry);

    // A lower enum value is the better level, so the stored level is replaced only by a smaller
    // one.
    if (static_cast<std::int32_t>(report.GradeInfo.second) < static_cast<std::int32_t>(record->BestLevel))
        record->BestLevel = report.GradeInfo.second;
    if (score > rememberedScore) record->BestScore = score;
    // An unfinished song can raise the best score but not the best accuracy.
    if (accuracy > rememberedAccuracy && !songUnfinished) record->BestAccuracy = accuracy;

    // The gain shown to the player is measured against the merged best. With a raw best of 900000,
    // a merged best of 950000 and a play of 940000, the raw record rises to 940000 but no boosted
    // score is reported.
    const std::int64_t previousScore = merged ? merged->BestScore : rememberedScore;
    const double previousAccuracy = merged ? merged->BestAccuracy : rememberedAccuracy;
    if (score > previousScore) report.BoostedScore = score - previousScore;
    if (accuracy > previousAccuracy) report.BoostedAccuracy = accuracy - previousAccuracy;

    // The report's statuses, including a FirstTry added above, are merged in without repeating
    // those the record already has.
    for (auto s : statuses)
        if (!Holds(record->AchievedStatus, s)) record->AchievedStatus.push_back(s);
    manager->TryAddV3Record(record);
    PlayerFile::PlayerFile::Save();
}

// The inner maximum is at least 0.3, so accuracies up to 1.0 share one step: inner is 0.7, its
// fourth power 0.2401, and (1 - 0.2401) * 0.3 gives about 0.228. Above 1.0 inner shrinks and the
// step grows.
double AfterPlayRecords::ImmersionStep(double a) {
    const double inner = 1.0 - std::max(a - 0.7, 0.3);
    return (1.0 - inner * inner * inner * inner) * 0.3;
}

std::optional<double> AfterPlayRecords::IncreaseImmersion(const std::string& chartID, double accuracy) {
    // A chart without a story tag has no progress to push, which the caller sees as an empty
    // result instead of zero.
    const std::string tag = General::Catalogue::BeatmapUtils::GetStoryProgressTag(chartID);
    if (tag.empty()) return std::nullopt;
    return PlayerFile::PlayerFile::PushImmerseProgress(tag, ImmersionStep(accuracy));
}

// Measures from the earliest start to the latest end, so the notes may come in any order. Notes
// spanning 1.0 to 1.5 and 0.5 to 4.0 give 3.5; an empty list gives 0.
double AfterPlayRecords::ChartLength(const std::vector<NoteSpan>& realNotes) {
    if (realNotes.empty()) return 0;
    float from = realNotes.front().From, to = realNotes.front().To;
    for (const auto& n : realNotes) {
        from = std::min(from, n.From);
        to = std::max(to, n.To);
    }
    return static_cast<double>(to) - static_cast<double>(from);
}

// Saves in three steps so that an interruption can be repaired: pack under a name with the
// unlinked suffix, write the link into the score row, then rename to the final name. A file still
// carrying the suffix marks a save that did not finish, and MendLeftovers picks it up.
void AfterPlayRecords::SaveReplay(ResultReport& report) {
    if (report.RawInputError || !report.RawInput) {
        Log::Warning("Failed to create raw input data, skip saving.");
        return;
    }
    // Packed straight into the records folder: a cache folder may lie on another file system,
    // where a rename cannot bring the file over.
    const std::string name = Util::Guid::NewGuid();
    const fs::path records = PlatformControl::PlatformPathUtil::DataRecordsPath();
    fs::create_directories(records);
    const fs::path unlinked = records / (name + UnlinkedSuffix);
    Replay::ReplayFiles::StoreReplay(*report.RawInput, unlinked);
    if (!report.ScoreModel) {
        // The summary sets the record before the task starts; nothing to link otherwise.
        Log::Error("invalid state. Score model is null after {} attempts to wait for it! skip update.", 0);
        std::error_code ignored;
        fs::remove(unlinked, ignored);
        return;
    }
    // The link names the final file, which does not exist until the rename below. If the process
    // ends in between, MendLeftovers finds the row already linked and only has to rename.
    report.ScoreModel->InputData = std::string(Replay::ReplayFiles::LocalPrefix) + name;
    Storage::VexStore::DataStore().UpdateScoreById(*report.ScoreModel);
    fs::rename(unlinked, records / name);
}

// Cleans up after interrupted runs: removes packed files left in the cache folder, then finishes
// or removes unlinked replays in the records folder. The result counts both outcomes.
AfterPlayRecords::Leftovers AfterPlayRecords::MendLeftovers() {
    Leftovers done;
    std::error_code error;
    const fs::path packs = fs::path(PlatformControl::PlatformPathUtil::TemporaryCachePath()) / "Orvane" / "scores-pack";
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, so a missing cache folder is no failure.
    for (const auto& entry : fs::directory_iterator(packs, error)) {
        std::error_code ignored;
        if (entry.is_regular_file(ignored) && entry.path().extension() == ".asar" && fs::remove(entry.path(), ignored))
            ++done.Removed;
    }
    const fs::path records = PlatformControl::PlatformPathUtil::DataRecordsPath();
    const std::string_view suffix = UnlinkedSuffix;
    for (const auto& entry : fs::directory_iterator(records, error)) {
        const std::string file = entry.path().filename().string();
        std::error_code ignored;
        if (!file.ends_with(suffix) || !entry.is_regular_file(ignored))
            continue;
        const std::string name = file.substr(0, file.size() - suffix.size());
        // Only names that SaveReplay could have produced are handled; other files with the same
        // suffix are left alone.
        if (!Replay::ReplayFiles::IsGuid(name))
            continue;
        const std::string link = std::string(Replay::ReplayFiles::LocalPrefix) + name;
        bool keep = false;
        try {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
            // The replay's own metadata tells which score it belongs to, since the file name is a
            // new id unrelated to the row.
            const ScoreModel meta = Replay::ReplayFiles::UnpackReplay(bytes).ParseMeta();
            auto& store = Storage::VexStore::DataStore();
            std::optional<ScoreModel> row;
            // A missing row is an expected outcome and leaves row empty; other store errors go to
            // the outer handler, which logs them.
            try {
                row = store.GetScoreByID(meta.ID);
            } catch (const Corvik::Exceptions::EntityNotFoundException&) {
            }
            // The row must be for the same chart and must not point at another replay. An empty
            // link means the save stopped before the row was updated; a matching link means it
            // stopped before the rename.
            if (row && row->ChartID == meta.ChartID && (row->InputData.empty() || row->InputData == link)) {
                if (row->InputData.empty()) {
                    row->InputData = link;
                    store.UpdateScoreById(*row);
                }
                fs::rename(entry.path(), records / name);
                keep = true;
                ++done.Linked;
                Log::Info("the replay {} of score {} is linked after an interrupted save", name, meta.ID);
            }
        } catch (const std::exception& e) {
            Log::Warning("the unlinked replay {} cannot be read: {}", name, e.what());
        }
        // Reached with keep unset when the row is missing, does not match, or an exception was
        // logged above. A file that remove cannot delete is not counted.
        if (!keep && fs::remove(entry.path(), ignored)) {
            ++done.Removed;
            Log::Info("the unlinked replay {} has no score record and is removed", name);
        }
    }
    return done;
}

// Loads the stored replay, puts the online id into its metadata and stores it under the same path.
// Load and store failures are left to the caller, which shows the failure box.
void AfterPlayRecords::UpdateLocalReplayFile(ResultReport& report, const std::string& onlineID) {
    if (!report.ScoreModel) {
        Log::Warning("Score model is null, skip saving");
        return;
    }
    const std::string path = Replay::ReplayFiles::GetReplayFilePath(*report.ScoreModel);
    auto replay = Replay::ReplayFiles::LoadReplayFile(*report.ScoreModel, false);
    auto meta = replay.ParseMeta();
    meta.OnlineID = onlineID;
    replay.SetMeta(meta);
    // Renamed over the stored replay, which stays whole until the new one is in place.
    Replay::ReplayFiles::StoreReplay(replay, path);
}

// Copies the stored score row into the request, so the upload carries the same values as the local
// record, with the replay file embedded as text.
Integration::UploadScoreRequest AfterPlayRecords::BuildUploadRequest(const ScoreModel& s,
                                                                     const std::vector<std::uint8_t>& replayFile,
                                                                     std::string deviceInfoHash) {
    Integration::UploadScoreRequest r;
    r.ChartId = s.ChartID;
    r.ChartHash = s.ChartHash;
    r.ChartEnv = s.ChartEnv;
    r.GameVersion = s.GameVersion;
    std::size_t start = 0;
    // "a,,b" gives "a", an empty entry and "b"; an empty string gives one empty entry, because the
    // push comes before the test for the end.
    while (true) { // empty entries kept
        const auto comma = s.Modifiers.find(',', start);
        r.Modifiers.push_back(s.Modifiers.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    r.Grade = s.Grade;
    r.Score = s.Score;
    r.ScoreAccuracy = s.ScoreAccuracy;
    r.ScoreExactCount = s.ScoreExactCount;
    r.ScorePerfectCount = s.ScorePerfectCount;
    r.ScoreGreatCount = s.ScoreGreatCount;
    r.ScoreGoodCount = s.ScoreGoodCount;
    r.ScoreBadCount = s.ScoreBadCount;
    r.ScoreMissCount = s.ScoreMissCount;
    r.ScoreFractureExactCount = s.ScoreFractureExactCount;
    r.ScoreFractureMissCount = s.ScoreFractureMissCount;
    r.PlayedAt = nlohmann::json(s).at("played_at").get<std::string>(); // the record's own time form
    r.ExtraInfo = s.ExtraInfo;
    r.Replay = StandardBase64(replayFile);
    r.DeviceInfoHash = std::move(deviceInfoHash);
    return r;
}

// Returns nothing when there is no reason to upload, and throws when an attempt failed. The caller
// relies on the difference: an empty result ends its loop, an exception leads to the retry
// question.
std::optional<Integration::UploadScoreResponse> AfterPlayRecords::UploadScore(ResultReport& report,
                                                                              const AfterPlayHooks& hooks) {
    const bool online = hooks.IsOnline ? hooks.IsOnline() : Integration::Cirrova::IsEnableAndLogin();
    if (!online) {
        Log::Info("Not logged in or offline mode, skip upload.");
        return std::nullopt;
    }
    if (!report.ScoreModel) {
        Log::Warning("Score model is null, skip upload.");
        return std::nullopt;
    }
    if (!Modifiers::ModifierManager::CanRecord(false)) {
        Log::Info("Modifiers prevent score upload.");
        return std::nullopt;
    }
    std::vector<std::uint8_t> replay;
    try {
        // Reads the file that SaveReplay renamed into place, so the replay must have been stored
        // and linked before this.
        replay = Replay::ReplayFiles::ReadReplayFile(*report.ScoreModel, false);
    } catch (const std::exception& e) {
        Log::Error("Reading the replay for the upload failed: {}", e.what());
        throw;
    }
    auto request = BuildUploadRequest(*report.ScoreModel, replay, hooks.DeviceInfoHash ? hooks.DeviceInfoHash() : "");
    // Made anew for each attempt, so a retry starts with its full time limit. It stays alive until
    // the blocking wait below is over.
    Engine::CancellationTokenSource timeout;
    timeout.CancelAfter(5000);
    try {
        return AwaitOnWorker(Integration::Cirrova::Client().UploadScore(timeout.Token(), std::move(request)));
    } catch (const std::exception& e) {
        Log::Error("The score upload failed: {}", e.what());
        throw;
    }
}

void AfterPlayRecords::UpdateLocalScoreRecord(ResultReport& report, const Integration::UploadScoreResponse& response) {
    if (!report.ScoreModel) {
        Log::Warning("Score model is null, skip saving");
        return;
    }
    report.ScoreModel->OnlineID = response.Id;
    // A store failure is only logged: the upload has succeeded by now, and the score row remains
    // without its online id.
    try {
        Storage::VexStore::DataStore().UpdateScoreById(*report.ScoreModel);
    } catch (const std::exception& e) {
        Log::Warning("The score record keeps no online id: {}", e.what());
    }
}

void AfterPlayRecords::UpdateLocalResultRecord(ResultReport& report,
                                               const std::optional<Integration::UploadScoreResponse>& response) {
    if (!report.ScoreModel) {
        Log::Warning("Score model is null, skip saving");
        return;
    }
    if (!response) {
        Log::Warning("Upload response is null, skip saving.");
        return;
    }
    // The replay comes first; if it cannot be rewritten, the exception skips the score row, and
    // the caller reports the failure.
    UpdateLocalReplayFile(report, response->Id);
    UpdateLocalScoreRecord(report, *response);
}

void AfterPlayRecords::RunAfterPlayTask(std::shared_ptr<ResultReport> report, ResultScreenFlags& flags,
                                        AfterPlayHooks hooks) {
    // This shared pointer owns nothing and only points at the caller's flags, so the flags must
    // stay alive for the whole call and for any screen wait started in it.
    RunAfterPlayTask(std::move(report), std::shared_ptr<ResultScreenFlags>(std::shared_ptr<ResultScreenFlags>{}, &flags),
                     std::move(hooks));
}

void AfterPlayRecords::RunAfterPlayTask(std::shared_ptr<ResultReport> report, std::shared_ptr<ResultScreenFlags> sharedFlags,
                                        AfterPlayHooks hooks) {
    ResultScreenFlags& flags = *sharedFlags;
    // Declared before the steps below, so each return and each exception passes through it and the
    // screen is released.
    ServerReadyRelease release{flags, hooks.RefreshShareVisibility};
    // Every box waits (bounded) for the result screen's show animation.
    // A failing wait or box is logged and never ends the task early.
    auto waitScreen = [&] {
        // Swallows the failure on purpose: a box shown too early is better than a step that ends
        // because the wait threw.
        try {
            const bool ready = hooks.WaitForUIReady ? hooks.WaitForUIReady(sharedFlags, hooks.WaitBound)
                                                    : WaitForUIReadyFromWorker(sharedFlags, hooks.WaitBound);
            if (!ready) Log::Warning("the result screen was not ready in time; showing the box anyway.");
        } catch (const std::exception& e) {
            Log::Error("waiting for the result screen failed: {}", e.what());
        }
    };
    // Without a ShowFailure hook it returns before waiting, so a run without boxes is not held up.
    auto fail = [&](const std::string& titleKey) {
        if (!hooks.ShowFailure) return;
        waitScreen();
        try {
            hooks.ShowFailure(titleKey, "web.upload.result.failed");
        } catch (const std::exception& e) {
            Log::Error("the failure box could not be shown: {}", e.what());
        }
    };
    // A box that cannot be shown counts as a refusal, which keeps the upload loop from repeating
    // without the player's answer. The caller checks that the hook is set.
    auto askRetry = [&] {
        waitScreen();
        try {
            return hooks.AskRetry("general.error", "web.upload.result.failed");
        } catch (const std::exception& e) {
            Log::Error("the retry box could not be shown: {}", e.what());
            return false;
        }
    };
    try {
        if (hooks.WaitCanCollectResultInfo && !hooks.WaitCanCollectResultInfo(hooks.WaitBound))
            Log::Warning("the play did not let results be collected in time; collecting anyway.");
        // Replay: collect and store.
        try {
            if (!report->ScoreModel) throw std::runtime_error("Score model is null");
            if (!hooks.CollectReplay) throw std::runtime_error("no replay source");
            try {
                report->RawInput = hooks.CollectReplay(*report->ScoreModel);
            } catch (...) {
                // Records on the shared report that the input could not be collected, then lets
                // the outer handler log it and show the box.
                report->RawInputError = true;
                throw;
            }
            SaveReplay(*report);
        } catch (const std::exception& e) {
            Log::Error("saving the replay failed: {}", e.what());
            // The task stops here because the upload reads the stored replay file, which does not
            // exist after this failure.
            fail("nouns.general.info");
            return;
        }
        // Upload, again as long as the player asks for a retry.
        std::optional<Integration::UploadScoreResponse> response;
        while (true) {
            try {
                response = UploadScore(*report, hooks);
                // Also reached when the upload was skipped; response is then empty and nothing is
                // asked.
                break;
            } catch (const std::exception&) {
                // Without a hook, or when the player declines, response stays empty and the local
                // update below only logs a warning.
                if (!hooks.AskRetry || !askRetry()) break;
            }
        }
        // The droplet summary of a sweet-dream play runs from the result screen once it has this
        // upload's answer; other plays have none.
        if (response && !Modifiers::ModifierManager::Cache(Modifiers::Modifier::SweetDream))
            Log::Info("Not enabled mod, skip droplet summary.");
        try {
            UpdateLocalResultRecord(*report, response);
        } catch (const std::exception& e) {
            Log::Error("storing the online id failed: {}", e.what());
            fail("nouns.general.info");
            return;
        }
    } catch (const std::exception& e) {
        // Whatever else fails still ends with the screen's buttons released.
        Log::Error("the after-play task failed: {}", e.what());
        fail("nouns.general.info");
    }
}

// Polls the flag once the frame loop resumes it and gives up at the deadline. The final load tells
// the two endings apart: true when the screen is ready, false when only the time ran out.
Engine::Task<bool> AfterPlayRecords::WaitForUIReady(std::shared_ptr<ResultScreenFlags> flags,
                                                   std::chrono::milliseconds bound) {
    if (flags->IsResultUIReady.load(std::memory_order_acquire)) co_return true;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    ResultScreenFlags* f = flags.get(); // the frame's parameter keeps it alive
    auto wait = Engine::WaitUntil([f, deadline] {
        return f->IsResultUIReady.load(std::memory_order_acquire) || std::chrono::steady_clock::now() >= deadline;
    });
    co_await wait;
    co_return f->IsResultUIReady.load(std::memory_order_acquire);
}

bool AfterPlayRecords::WaitForUIReadyFromWorker(const std::shared_ptr<ResultScreenFlags>& flags,
                                                std::chrono::milliseconds bound) {
    // On the main thread it answers at once, since blocking there would stop the frames that the
    // wait depends on.
    if (flags->IsResultUIReady.load(std::memory_order_acquire) || Engine::IsMainThread())
        return flags->IsResultUIReady.load(std::memory_order_acquire);
    // Shared with the bridge, unlike the promise in AwaitOnWorker, because this function may give
    // up and return while the bridge still has to set its result.
    auto done = std::make_shared<std::promise<bool>>();
    auto future = done->get_future();
    auto bridge = [](Engine::Task<bool> t, std::shared_ptr<std::promise<bool>> p) -> Engine::Task<> {
        try {
            p->set_value(co_await std::move(t));
        } catch (...) {
            // An exception in the wait counts as not ready, so the worker gets an answer instead
            // of an error.
            p->set_value(false);
        }
    };
    // The coroutine is given half a second beyond its own bound to report back: with a bound of
    // 2000 ms the worker stops waiting after 2500 ms and reads the flag itself.
    bridge(WaitForUIReady(flags, bound), done).Forget();
    // The frame loop may have stopped (the game quits): the worker does not wait past the bound.
    if (future.wait_for(bound + std::chrono::milliseconds(500)) != std::future_status::ready)
        return flags->IsResultUIReady.load(std::memory_order_acquire);
    return future.get();
}

// Returned by reference so that one place can set the callback and another can call it. It starts
// empty, so test it before calling.
std::function<void()>& AfterPlayRecords::ShareVisibilityRefresher() {
    static std::function<void()> refresher;
    return refresher;
}

void AfterPlayRecords::StartAfterPlayTask(std::shared_ptr<ResultReport> report, std::shared_ptr<ResultScreenFlags> flags,
                                          AfterPlayHooks hooks) {
    // The lambda owns the report, the flags and the hooks, so the task can go on after the caller
    // has let go of them. What the hooks capture must stay valid just as long, and they run on the
    // worker thread.
    Engine::ThreadPool::Instance().Post([report = std::move(report), flags = std::move(flags), hooks = std::move(hooks)] {
        RunAfterPlayTask(report, flags, hooks);
    });
}

} // namespace Ranking
