// Ranking::ResultSummary: grading, recording and the start of the after-play task.
#include "src/Ranking/AfterPlay/ResultSummary.h"

#include "src/General/MainThreadDispatcher.h"

#include "src/Judgements/JudgeResult.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/PlayerFile/PlayerFileScoreManager.h"
#include "src/Translation/LanguageManager.h"
#include "src/Ranking/Reality.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>

namespace Ranking {

namespace {
// The pointer is replaced as a whole for each play. Reach it only through std::atomic_load and
// std::atomic_store, because a plain read could race with Summary's store.
std::shared_ptr<ResultScreenFlags>& Flags() {
    static std::shared_ptr<ResultScreenFlags> flags = std::make_shared<ResultScreenFlags>();
    return flags;
}

// Summary calls this before and after recording. Both values are rounded first, so the difference
// matches the rating as shown; without a save it is 0.
double RoundedReality() {
    const auto save = PlayerFile::PlayerFile::Instance();
    return save ? RealityCalculator::Round2(RealityCalculator::Reality(*save)) : 0.0;
}
} // namespace

// The returned copy shares ownership, so a screen still holding it keeps its flags after a later
// play installs new ones.
std::shared_ptr<ResultScreenFlags> ResultSummary::ScreenFlags() { return std::atomic_load(&Flags()); }

SweetDreamResult& SweetDreamResult::Current() {
    static SweetDreamResult hooks;
    return hooks;
}

std::shared_ptr<ResultReport> ResultSummary::Summary(const PlayFacts& playFacts, AfterPlayHooks hooks) {
    const auto& sweetDream = SweetDreamResult::Current();
    const bool sweetDreamOn = sweetDream.Enabled && sweetDream.Enabled();
    // The caller's facts are const; the copy takes the sweet-dream extra information before
    // GenerateScoreModel reads it.
    PlayFacts facts = playFacts;
    if (sweetDreamOn && sweetDream.ExtraInfoJson)
        facts.ExtraInfoJson = sweetDream.ExtraInfoJson();
    auto& result = Judgements::JudgeResult::Instance();
    auto report = std::make_shared<ResultReport>();
    result.CountEarlyLate();
    report->GradeInfo = ResultReporter::Judge();
    report->Score = result.Score();
    report->Accuracy = static_cast<double>(result.Accuracy());
    const bool recordable = Modifiers::ModifierManager::CanRecord(Judgements::JudgeResult::ReplayPlaying);
    if (recordable)
        report->ScoreModel =
            std::make_shared<Corvik::Storage::Model::ScoreModel>(AfterPlayRecords::GenerateScoreModel(*report, facts));

    // No play of the chart recorded before this one: a restart reloads the whole play scene.
    {
        // This lookup has to precede UpdatePlayRecord, which updates the chart's best record;
        // afterwards the play could find its own entry. A record without FirstTry counts as no
        // earlier play.
        const auto scores = PlayerFile::PlayerFileScoreManager::Instance();
        const auto record = scores ? scores->GetRecord(facts.ChartID) : nullptr;
        report->NeedFullRetry = !record || std::find(record->AchievedStatus.begin(), record->AchievedStatus.end(),
                                                     SummaryStatus::FirstTry) == record->AchievedStatus.end();
    }

    const double before = RoundedReality();
    // Each play gets its own flags, so a task left over from the previous play cannot release this
    // play's screen. They are stored before the task starts, so ScreenFlags already returns the
    // object that task will set.
    auto flags = std::make_shared<ResultScreenFlags>();
    std::atomic_store(&Flags(), flags);
    if (recordable) {
        // The score record goes into the database here, ahead of the task, which links the replay
        // to that row and uploads it.
        AfterPlayRecords::UpdatePlayRecord(*report, facts, report->Score, report->Accuracy);
        AfterPlayRecords::IncreaseImmersion(facts.ChartID, report->Accuracy);
        if (!hooks.RefreshShareVisibility)
            hooks.RefreshShareVisibility = [] {
                // The refresher is looked up when the main thread runs the inner lambda, not when
                // it is queued, so a button that has set or cleared it meanwhile is respected.
                General::MainThreadDispatcher::Dispatch([] {
                    if (const auto& refresh = AfterPlayRecords::ShareVisibilityRefresher()) refresh();
                });
            };
        AfterPlayRecords::StartAfterPlayTask(report, flags, std::move(hooks));
    } else {
        // Every play that is not recorded says so (Dance and a replay's playback too); only the
        // plays whose results may not be shown lose their score as well.
        if (!Modifiers::ModifierManager::CanDisplayResult()) report->Score = 0;
        report->Warnings.emplace_back(Translation::Lang::Get("NotRecorded.Title"),
                                      Translation::Lang::Get("NotRecorded.Content"));
        Engine::Log::Warning(Judgements::JudgeResult::ReplayPlaying
                                 ? "NotRecorded: a replay's playback is not recorded."
                                 : "NotRecorded: the modifiers keep this play from being recorded.");
        // No after-play task runs on this path, so both flags are set here. IsServerReady comes
        // last with release order: a reader that acquires it also sees the score, the warnings and
        // the other flag.
        flags->IsResultUIReady.store(true);
        flags->IsServerReady.store(true, std::memory_order_release);
    }
    const double after = RoundedReality();
    report->RealityOverflow = false;
    if (sweetDreamOn && sweetDream.BroadcastResult)
        sweetDream.BroadcastResult(*report);
    // Only a rise is reported: 12.34 before and 12.36 after gives about 0.02, while an equal or
    // lower rating leaves the default 0.
    if (after > before) report->DeltaReality = after - before;
    report->ShowResultUI = true; // no anomaly provider takes the flow over here
    return report;
}

} // namespace Ranking
