// The ranking screen's replay start: load, convert, hand over, and switch off at the play's end.
#include "src/Play/ReplayStart/ReplayStart.h"

#include "engine/core/Log.h"
#include "src/Play/PlayBackView.h"
#include "src/Play/ReplayStart/ReplayPlayBackLoader.h"
#include "src/Play/ResultHandOver.h"
#include "src/Ranking/Screens/RankingView.h"
#include "src/Translation/LanguageManager.h"

#include <memory>
#include <utility>

namespace Play {

namespace {

using Corvik::Storage::Model::ScoreModel;
using Ranking::RankingServices;

using ReadReplay = std::function<Engine::Task<bool>(const ScoreModel&)>;

// Wraps callbacks of the ranking screen and the result side, so that a chosen replay reaches
// PlayBackHandler and playback ends with the play. Loading is a coroutine: the earlier loader
// reads the file, the pending replay is converted, and a device built from the result is handed
// over with its score. Playback is marked by two flags, one in PlayBackHandler and one in
// RankingServices, which are cleared together here.
void SwitchPlayBackOff() {
    PlayBackHandler::Instance().IsEnabled = false;
    RankingServices::PlayBackEnabled() = false;
}

// Parameters by value: the frame keeps them while the file is read.
Engine::Task<bool> LoadAndConvert(ReadReplay read, ScoreModel score) {
    // An empty loader counts as a failed read. OnMainThread brings the coroutine back to the main
    // thread before the shared services and the message box are used.
    if (!read || !co_await read(score).OnMainThread())
        co_return false;
    auto& pending = RankingServices::PendingPlayBack();
    if (!pending)
        co_return false;
    ConvertedReplay converted;
    Judgements::PlayBackError error;
    if (!ReplayPlayBackLoader::Convert(pending->Replay, score, converted, error)) {
        Engine::Log::Error("The replay of score {} cannot be played back: {}", score.ID, error.Code);
        ReportPlayBackError(score, error);
        co_return false;
    }
    auto device = std::make_unique<Judgements::PlayBackJID>(std::move(converted.Inputs),
                                                            std::move(converted.Notes), converted.Keyboard);
    // The score is captured by value because the device can report an error long after this
    // coroutine's frame is gone.
    device->ReportError = [score](const Judgements::PlayBackError& e) {
        Engine::Log::Error("Replay of score {} stopped: {}", score.ID, e.Code);
        ReportPlayBackError(score, e);
    };
    PlayBackHandler::Instance().LoadPlayBack(std::make_shared<const ScoreModel>(score), std::move(device));
    co_return true;
}

} // namespace

void ReportPlayBackError(const ScoreModel& score, const Judgements::PlayBackError& error) {
    const auto& show = RankingServices::Current().ShowMessage;
    if (!show)
        return;
    show(Translation::Lang::Get("nouns.general.info"),
         Translation::Lang::Get("playback.corruption.tip", "scoreId", score.OnlineID, "errorCode",
                                error.Code));
}

void InstallReplayStart() {
    auto& services = RankingServices::Current();
    // The init-capture copies the earlier loader before the assignment replaces it; looking it up
    // at call time would make the lambda call itself.
    services.LoadPlayBack = [read = services.LoadPlayBack](const ScoreModel& score) {
        return LoadAndConvert(read, score);
    };
    services.SetPlayBackEnabled = [previous = services.SetPlayBackEnabled](bool on) {
        if (previous)
            previous(on);
        PlayBackHandler::Instance().IsEnabled = on;
    };
    auto& results = ResultHandOver::Current();
    results.Summary = [inner = results.Summary](const PlayEnd& end) {
        // The inner summary runs first, so it still finds the playback flags on; without one the
        // result counts as shown.
        const bool shown = inner ? inner(end) : true;
        if (end.Replay)
            SwitchPlayBackOff();
        return shown;
    };
    results.Back = [inner = results.Back] {
        // Unlike Summary, leaving clears the flags whether or not a replay was running.
        SwitchPlayBackOff();
        if (inner)
            inner();
    };
}

} // namespace Play
