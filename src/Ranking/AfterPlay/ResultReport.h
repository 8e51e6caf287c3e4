// Ranking::ResultReport and AfterPlayRecords: the outcome of one finished play, and the records it
// leaves (score record in the score database, best record in the save, immersion, replay file).
#pragma once

#include "src/Corvik/Storage/Model/ScoreModel.h"
#include "src/Integration/CirrovaModels.h"
#include "src/Ranking/Replay/ReplayFiles.h"
#include "src/Ranking/ResultReporter.h"

#include "engine/tasks/Task.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Ranking {

// One finished play, shared by the summary, the after-play task and the result screen.
struct ResultReport {
    Ranking::GradeInfo GradeInfo{{}, SummaryLevel::F};
    std::int64_t BoostedScore = 0;
    double BoostedAccuracy = 0;
    double DeltaReality = 0;
    bool RealityOverflow = false;
    bool ShowResultUI = true;
    std::int64_t Score = 0;
    double Accuracy = 0;
    std::optional<Replay::ReplayModel> RawInput;
    std::shared_ptr<Corvik::Storage::Model::ScoreModel> ScoreModel;
    bool RawInputError = false;
    // A restart reloads the whole play scene: no play of the chart had been recorded before.
    bool NeedFullRetry = false;
    // The sweet-dream mode's lines of the summary page (the character, its HP and droplet factor);
    // empty when the mode was off.
    std::vector<std::string> SweetDreamLines;
    // Warnings the summary leaves for the result screen (rendered title and content), oldest first.
    std::vector<std::pair<std::string, std::string>> Warnings;
};

// What the score record takes from the play (gathered by the play scene when the play ends).
struct PlayFacts {
    std::string ChartID;
    std::vector<std::uint8_t> ChartData; // the chart bytes as launched
    std::string ChartEnvJson;
    std::string ModifiersCsv;
    bool SongUnfinished = false;
    std::int32_t Exact = 0, Perfect = 0, Great = 0, Good = 0, Bad = 0, Miss = 0;
    std::int32_t FractureExact = 0, FractureMiss = 0;
    // The extra information with its JSON names (no character: nulls and 0).
    std::string ExtraInfoJson =
        R"({"character_id":null,"character_state":null,"character_droplet_boost":0,"character_extra_info":null})";
};

// The result screen's flags written by the after-play task. IsServerReady is the publication
// point: set with release order after everything else, read with acquire order.
struct ResultScreenFlags {
    std::atomic<bool> IsServerReady{false};
    std::atomic<bool> IsResultUIReady{false};
};

// What the after-play task asks of the game. Every wait is bounded; an empty member is skipped.
struct AfterPlayHooks {
    // Waits until the play lets results be collected; false when it did not within the bound.
    std::function<bool(std::chrono::milliseconds)> WaitCanCollectResultInfo;
    // Builds the replay of the play (on the main thread in the game).
    std::function<Replay::ReplayModel(const Corvik::Storage::Model::ScoreModel&)> CollectReplay;
    // Waits (from the task's thread) until the result screen's show animation has finished, at most
    // the bound; false when it did not. Empty: AfterPlayRecords::WaitForUIReadyFromWorker.
    std::function<bool(const std::shared_ptr<ResultScreenFlags>&, std::chrono::milliseconds)> WaitForUIReady;
    // Shows a one-button box with localisation keys and returns once it is closed or the bound passed.
    std::function<void(const std::string& titleKey, const std::string& contentKey)> ShowFailure;
    // Whether the player is signed in with the online service on; empty: the cloud client's
    // answer (Integration::Cirrova::IsEnableAndLogin).
    std::function<bool()> IsOnline;
    // Shows a Retry / Cancel box with localisation keys; true for Retry. Empty: Cancel.
    std::function<bool(const std::string& titleKey, const std::string& contentKey)> AskRetry;
    // The device information's score hash sent with an upload; empty: none sent.
    std::function<std::string()> DeviceInfoHash;
    // Run at the end of the task, after IsServerReady: refreshes the score-link button (the
    // game hands it to the main thread).
    std::function<void()> RefreshShareVisibility;
    std::chrono::milliseconds WaitBound{30000};
};

struct AfterPlayRecords {
    // The score record of the play (ID left for the database).
    static Corvik::Storage::Model::ScoreModel GenerateScoreModel(const ResultReport& report, const PlayFacts& facts);
    // Adds the score record to the score database (when the report has one), then updates the
    // chart's best record and saves.
    static void UpdatePlayRecord(ResultReport& report, const PlayFacts& facts, std::int64_t score, double accuracy);
    static void UpdateSaveDateAndSave(ResultReport& report, const std::string& chartID, std::int64_t score,
                                      double accuracy, bool songUnfinished);
    // The immersion step, kept exactly as the stored progress was always advanced:
    // (1 − (1 − max(a − 0.7, 0.3))⁴) × 0.3, which is ≈ 0.22797 for every accuracy in 0..1.
    static double ImmersionStep(double accuracy);
    // Advances the story progress of the chart's song; returns the new progress (or none without a tag).
    static std::optional<double> IncreaseImmersion(const std::string& chartID, double accuracy);
    // Latest end minus earliest start of the real notes; 0 for a chart without real notes.
    struct NoteSpan {
        float From = 0, To = 0;
    };
    static double ChartLength(const std::vector<NoteSpan>& realNotes);

    // Packs the report's replay, moves it to the records folder under a new GUID and links it from
    // the score record (written over its database row). The warnings of skipped steps are logged.
    // The file is written as "<GUID>.unlinked" and takes its name once the row links it, so a kill
    // in between leaves a file MendLeftovers finds.
    static void SaveReplay(ResultReport& report);
    static constexpr const char* UnlinkedSuffix = ".unlinked";
    // What MendLeftovers did.
    struct Leftovers {
        int Linked = 0;  // replays linked from their score record (or already linked) and renamed
        int Removed = 0; // replays without their record, unreadable ones and upload packs
    };
    // At start, before any play: each "<GUID>.unlinked" replay of the records folder whose score
    // record (the metadata's id and chart) links nothing or this file is linked and takes its
    // name; any other is removed, as are the upload packs left in the cache. Errors are logged.
    static Leftovers MendLeftovers();
    // Writes the online id into the stored replay's metadata; a failure propagates.
    static void UpdateLocalReplayFile(ResultReport& report, const std::string& onlineID);
    // The upload request of a score record with its replay file's bytes.
    static Integration::UploadScoreRequest BuildUploadRequest(const Corvik::Storage::Model::ScoreModel& score,
                                                              const std::vector<std::uint8_t>& replayFile,
                                                              std::string deviceInfoHash);
    // Uploads the score with its stored replay through the cloud client (5 s bound); none when
    // signed out or offline, without a score record, or for an unrecordable play. Failures propagate.
    static std::optional<Integration::UploadScoreResponse> UploadScore(ResultReport& report, const AfterPlayHooks& hooks);
    // The online id into the stored replay and the score record's row (nothing without a response).
    static void UpdateLocalResultRecord(ResultReport& report, const std::optional<Integration::UploadScoreResponse>& response);
    static void UpdateLocalScoreRecord(ResultReport& report, const Integration::UploadScoreResponse& response);
    // The after-play task body (thread pool): replay, upload (skipped offline; a failure asks for
    // Retry or Cancel), local records with the online id.
    // IsServerReady is set at the end whatever happens.
    static void RunAfterPlayTask(std::shared_ptr<ResultReport> report, std::shared_ptr<ResultScreenFlags> flags,
                                 AfterPlayHooks hooks);
    // The same on flags the caller keeps alive past the task (and past any wait it leaves behind).
    static void RunAfterPlayTask(std::shared_ptr<ResultReport> report, ResultScreenFlags& flags, AfterPlayHooks hooks);
    // Completes once the flags' IsResultUIReady is set (at once when it is), checked once per
    // frame on the main thread, where it resumes its caller; false when the bound passed first.
    static Engine::Task<bool> WaitForUIReady(std::shared_ptr<ResultScreenFlags> flags, std::chrono::milliseconds bound);
    // The after-play task's wait for the result screen before a message box: on a worker it
    // blocks on WaitForUIReady (bounded, also when the frame loop has stopped); on the main thread
    // (which must not block) it only reads the flag.
    static bool WaitForUIReadyFromWorker(const std::shared_ptr<ResultScreenFlags>& flags, std::chrono::milliseconds bound);
    // What refreshes the result screen's score-link button (set by that button; main thread).
    // The summary's after-play task hands it to the main thread when its hooks name none.
    static std::function<void()>& ShareVisibilityRefresher();
    // Starts RunAfterPlayTask on the engine's thread pool without waiting.
    static void StartAfterPlayTask(std::shared_ptr<ResultReport> report, std::shared_ptr<ResultScreenFlags> flags,
                                   AfterPlayHooks hooks);
};

} // namespace Ranking
