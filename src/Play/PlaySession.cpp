// The play loop, session adapter and HUD of one play.
#include "src/Play/PlaySession.h"

#include "engine/core/Log.h"
#include "src/Anomalies/AnomaliesManager.h"
#include "src/Charts/BeatmapLoader.h"
#include "src/Charts/BeatmapModelExtension.h"
#include "src/Corvik/Beatmaps/BeatmapModel.h"
#include "src/GamePlay/PlayFieldState.h"
#include "src/Judgements/PlayJudgements.h"
#include "src/Modifiers/ModifierManager.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

namespace Play {

namespace {

using Judgements::JudgeResult;
using Judgements::PlayJudgements;
using Judgements::ResultStatus;
using Modifiers::Modifier;
using Modifiers::ModifierManager;

// Indexed by the status worked out in Update: 0 while there is no Great, Good, Bad or Miss, 1 once
// a Great or Good has come, 2 after a Bad or Miss. The order must match that calculation.
constexpr std::string_view kPlayStatusName[] = {"ALL PERFECT", "FULL COMBO", "COMBO"};
constexpr std::string_view kAutoPlay = "AUTOPLAY";

// Relative comparison with a tiny floor, so that two zeros still compare equal under the strict
// less-than. Around 100 the tolerance is 1e-4: 100 and 100.00005 count as equal, 100 and 100.01 do
// not.
bool ApproximatelyEqual(float a, float b) {
    return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-30f);
}

std::string Lower(std::string text) {
    // The character goes through unsigned char because tolower is undefined for negative values,
    // which a plain char can hold for bytes outside ASCII.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

// Builds the play first, then hooks this session into it, then starts the HUD. The options are
// read from options_ in the body, because the parameter has been moved from by then.
PlaySession::PlaySession(Corvik::Beatmaps::BeatmapModel& chart, Options options,
                         std::unique_ptr<Judgements::IJudgeInputDevice> device)
    : chart_(chart), options_(std::move(options)) {
    Judgements::HeadlessPlay::Options playOptions{.FrameRate = options_.FrameRate};
    playOptions.LiveTime = options_.LiveTime;
    playOptions.LiveSong = options_.LiveSong;
    playOptions.ReadSettings = options_.ReadSettings;
    play_ = std::make_unique<Judgements::HeadlessPlay>(chart, playOptions, std::move(device));
    play_->OrdinaryUpdate = [this](float deltaTime) { Update(deltaTime); };
    // A static hook that captures this session, so it must not outlive it; the destructor clears
    // it.
    PlayJudgements::SoftRetry = [this] { SoftRetry(); };
    comboTip_ = ModifierManager::Cache(Modifier::AutoPlay) ? kAutoPlay : kPlayStatusName[2];
    StartHud();
    PlayState(Animator::Summary, "PlayEnterAni");
    instance_ = this;
}

void PlaySession::PlayState(Animator animator, std::string_view state) {
    if (options_.PlayState) {
        options_.PlayState(animator, state);
    }
}

// Undoes what the session put into static state, so that nothing keeps pointing at it and the next
// field does not begin hidden or fading. The play goes last, explicitly, while the other members
// still exist.
PlaySession::~PlaySession() {
    // Cleared only while it still points here: a session built later has already put itself in
    // this place and must stay.
    if (instance_ == this) {
        instance_ = nullptr;
    }
    PlayJudgements::SoftRetry = nullptr;
    GamePlay::PlayFieldState::FailAnimationDone = false;
    GamePlay::PlayFieldState::ChartFinished = false;
    play_.reset();
}

// Runs at construction and again at the end of Retry, after the field has been rebuilt, so the
// score counter starts from the current total combo.
void PlaySession::StartHud() {
    accuracy_.Start();
    combo_.Start();
    score_.Start(Result().TotalCombo());
}

// One step of the whole session. The pause state is settled before the play's frame, and
// AdapterUpdate follows it with the same frame's seconds, so fades, timers and HUD work on the
// results that frame left.
void PlaySession::Frame(std::span<const Judgements::ScriptedKey> keys) {
    // The countdown counts as paused too: ContinuePlay drops the pause flag at once, but the song
    // resumes only when the countdown ends.
    play_->Paused = pauseShown_ || CountdownActive();
    play_->Frame(keys);
    AdapterUpdate(play_->FrameSeconds());
}

void PlaySession::LiveFrame(float deltaTime, bool escape) {
    play_->LiveDeltaTime = deltaTime;
    // Escape holds for this one frame. Update reads it as its last step, and it is cleared below
    // so that a later call to Frame does not pause again.
    liveEscape_ = escape;
    Frame({});
    liveEscape_ = false;
}

// Tests the condition before each frame and once more after the last, so a limit of 0 runs no
// frame but still gives a true answer. The same keys are passed to every frame.
bool PlaySession::RunUntil(const std::function<bool()>& done, std::span<const Judgements::ScriptedKey> keys,
                           std::int32_t frameLimit) {
    for (std::int32_t i = 0; i < frameLimit; ++i) {
        if (done()) {
            return true;
        }
        Frame(keys);
    }
    return done();
}

bool PlaySession::IsFailed() const {
    // The sweet-dream mode's characters decide while it runs.
    const float hp = JudgeResult::Instance().HP();
    if (Judgements::ISweetDreamMode* mode = JudgeResult::SweetDream)
        return mode->IsCharacterFailed(hp);
    return hp <= 0.0f;
}

void PlaySession::Update(float deltaTime) {
    // Set by Pause when the player leaves before the song has begun; from then on no result,
    // failure or progress is worked out.
    if (terminated_) {
        return;
    }
    JudgeResult& result = Result();
    // The sweet-dream mode's frame: its buffs and characters.
    if (Judgements::ISweetDreamMode* mode = JudgeResult::SweetDream)
        mode->Frame(deltaTime, play_->Song().IsPlaying(), Audio::AudioTimeUpdater::Time(), play_->Song().Length());
    // 1. The combo title.
    if (!ModifierManager::Cache(Modifier::AutoPlay)) {
        const auto& s = result.Statistic;
        // Picks the index into kPlayStatusName. With Great 2 and no Bad or Miss it is 1, FULL
        // COMBO; a single Bad makes it 2, whatever the other counts are.
        const std::int32_t status = s.Miss > 0 || s.Bad > 0 ? 2 : (s.Great + s.Good > 0 ? 1 : 0);
        if (status != playStatusCache_) {
            playStatusCache_ = status;
            comboTip_ = kPlayStatusName[status];
        }
    }
    // 3. The fail animation's progress.
    if (result.Status == ResultStatus::Failed) {
        // Runs from the frame after the failure, since step 5 sets the status later in this
        // method. It takes 3.5 seconds to reach 1: after 1.75 seconds the progress is 0.5.
        deadClock_ += deltaTime;
        deadAniPro_ = std::min(deadClock_ / 3.5f, 1.0f);
    } else {
        deadAniPro_ = 0;
    }
    // The field reads these in its pass: it hides once the fail animation is over and fades out
    // after the chart finished.
    GamePlay::PlayFieldState::FailAnimationDone = deadAniPro_ >= 1.0f;
    // True from StartResultUI until AdapterUpdate takes the field down, a little over one second
    // later.
    GamePlay::PlayFieldState::ChartFinished = chartFinished_;
    // The notes fade by the time since the chart finished, which the paused song no longer
    // tells: the frames' time does.
    GamePlay::PlayFieldState::ChartFinishedTime = Audio::AudioTimeUpdater::Time() - chartFinishedElapsed_;
    // 4. The progress bar.
    const float t = Audio::AudioTimeUpdater::Time();
    // The bar fills twice: once over the lead-in, where the time is negative, and again over the
    // song. With a lead-in of 3 seconds, time -1.5 gives 0.5; at 30 seconds of a 120-second song
    // it is 0.25.
    if (t < 0.0f) {
        progress_ = t / Charts::BeatmapModelExtension::PrepareDuration(chart_) + 1.0f;
    } else {
        // Until the time first reaches 0, AutoPause does nothing, so losing the focus during the
        // lead-in does not reach Pause, which would leave the scene.
        canAutoPause_ = true;
        const float length = play_->Song().Length();
        // A song without a length shows a full bar instead of dividing by zero.
        progress_ = length > 0.0f ? t / length : 1.0f;
    }
    if (ProgressValueHandler) {
        progress_ = ProgressValueHandler(progress_);
    }
    if (!ComboTipText.empty()) {
        comboTip_ = ComboTipText;
    }
    // 5. Failure.
    if (IsFailed() && result.Status != ResultStatus::Failed) {
        // The status check around this lets a failure end the play once, though HP may stay at 0
        // for many frames. The clock restarts here so that a second failure after a retry animates
        // from the beginning.
        deadClock_ = 0;
        EndWith(ResultStatus::Failed);
    }
    if (JudgeResult::LegacyHPDropRate > 0.0f) {
        hpShown_ = true;
    }
    if (!ApproximatelyEqual(result.HP(), lastHP_)) {
        lastHP_ = result.HP();
        hpFill_ = lastHP_ / 100.0f;
        // Rounded up so that a small remainder does not read as 0: HP 0.2 shows 1 and 72.4 shows
        // 73. The upper clamp keeps the number within three digits.
        auto hp = static_cast<std::int32_t>(std::ceil(std::clamp(lastHP_, 0.0f, 999.0f)));
        hpTextLength_ = hp >= 100 ? 3 : (hp >= 10 ? 2 : 1);
        // Writes the digits from the right. For 73 the length is 2: the 3 goes to index 1, then
        // the 7 to index 0.
        for (std::size_t i = hpTextLength_; i-- > 0; hp /= 10) {
            hpText_[i] = static_cast<char>('0' + hp % 10);
        }
        hpRed_ = lastHP_ <= 30.0f;
    }
    // 7. The end of the play.
    // A play is either recorded or retried: once a retry is under way (a Perfectionism rule broken
    // by the last note, or the retry control) the play never ends with a result.
    if (result.Status == ResultStatus::None && !pauseShown_ && !retrying_) {
        // Finished when no object is active and the start index has passed the last one. With 500
        // objects, start and end both at 500 end the play, while 498 and 500 leave two still
        // active.
        const auto start = PlayJudgements::ActiveStart();
        bool finished = start == PlayJudgements::ActiveEnd() &&
                        static_cast<std::size_t>(start) >= PlayJudgements::Objects().size();
        const auto& s = result.Statistic;
        // The Perfectionism modifiers only withhold the clear, each stricter than the one before;
        // III refuses even a Perfect.
        if (ModifierManager::Cache(Modifier::PerfectionismI)) {
            finished = finished && s.Miss == 0 && s.Bad == 0;
        }
        if (ModifierManager::Cache(Modifier::PerfectionismII)) {
            finished = finished && s.Miss == 0 && s.Bad == 0 && s.Great + s.Good == 0;
        }
        if (ModifierManager::Cache(Modifier::PerfectionismIII)) {
            finished = finished && s.Miss == 0 && s.Bad == 0 && s.Great + s.Good == 0 && s.Perfect == 0;
        }
        if (finished) {
            EndWith(ResultStatus::Clear);
        }
    }
    // 8. Escape.
    if (play_->EscapeReleased() || liveEscape_) {
        Pause();
    }
}

void PlaySession::EndWith(ResultStatus status) {
    JudgeResult& result = Result();
    // The status and the time of death are written before the summary handler is called, so it
    // sees the finished result.
    result.Status = status;
    if (status == ResultStatus::Failed) {
        result.DeadTime = std::chrono::system_clock::now();
        result.SongUnfinished = true;
    }
    ++summaries_;
    bool showResultUI = true;
    if (const auto& summary = ResultHandOver::Current().Summary) {
        // A replay hands over no records, so watching one does not export its judgements and
        // inputs again.
        const bool replay = play_->Inputs().Device().Policy() == Judgements::JudgePolicy::PlayBack;
        const PlayEnd end{result,
                          chart_,
                          options_.Pack,
                          play_->Field().Notes,
                          play_->Inputs().Traces(),
                          play_->Inputs().Device().DeviceType(),
                          replay,
                          replay ? nullptr : TakeRecords()};
        showResultUI = summary(end);
    }
    if (status == ResultStatus::Clear) {
        // When the handler has taken over the result display, the result can be collected at once.
        // Otherwise StartResultUI allows it after the summary animation.
        canCollectResultInfo_ = !showResultUI;
    }
    // With false from the handler, ShowSummary is skipped, so the summary stage, the fail sound
    // and the firework do not start here.
    if (showResultUI) {
        PlayState(Animator::Summary, status == ResultStatus::Failed ? "FailSummary" : "SummaryStage2");
        ShowSummary(status == ResultStatus::Failed);
    }
}

// Gathers the judgement export and the input trace of the play. If the export throws, the error is
// logged and null is returned, so the play still ends, just without records.
std::shared_ptr<const PlayRecords> PlaySession::TakeRecords() {
    auto records = std::make_shared<PlayRecords>();
    try {
        records->HitObjects = GamePlay::HitObject::ExportHitObjectsRecords();
    } catch (const std::exception& e) {
        Engine::Log::Error("the notes' judgement record cannot be exported: {}", e.what());
        return nullptr;
    }
    const auto& traces = play_->Inputs().Traces();
    records->InputTrace.assign(traces.begin(), traces.end());
    return records;
}

// Enters the summary stage, which AdapterUpdate carries on: it waits for the song to stop if asked
// to, counts the animation time and then calls StartResultUI.
void PlaySession::ShowSummary(bool failed) {
    stage_ = SummaryStage::Summary;
    summaryElapsed_ = 0;
    PlaySummarySnd();
    // The summary holds while the song plays on (not after a failure).
    waitForBGM_ = !failed;
}

void PlaySession::PlaySummarySnd() {
    if (Result().Status == ResultStatus::Failed) {
        if (options_.PlaySound) {
            options_.PlaySound("Fail");
        }
        FadeSong(0.0f, FailFadeSeconds, false);
        return;
    }
    fireworkLeft_ = FireworkSeconds;
}

// Has three outcomes: ignored, leaving the scene when the song has not begun, or holding the song
// and showing the pause panel. Escape, the pause button and AutoPause all come through here.
void PlaySession::Pause() {
    if (IsFailed() || pauseShown_ || options_.ForbiddenPause) {
        return;
    }
    auto& player = play_->Song();
    const JudgeResult& result = Result();
    // Still in the lead-in, there is nothing to pause, so the request ends the play and goes back.
    if (!player.IsPlaying() && result.Status == ResultStatus::None && !Audio::AudioTimeUpdater::Started) {
        terminated_ = true;
        Engine::Log::Info("提前结束游戏。");
        if (const auto& back = ResultHandOver::Current().Back) {
            back();
        }
        return;
    }
    if (result.Status != ResultStatus::None || !Audio::AudioTimeUpdater::Started || CountdownActive()) {
        return;
    }
    player.Pause();
    pauseShown_ = true;
    // Remembered before the flag is cleared below; the end of the countdown restores it, so an
    // interface that was hidden before the pause stays hidden after it.
    lstPlayUIVisibility_ = PlayUIVisibility;
    if (PlayUIVisibility) {
        PlayState(Animator::Summary, "HidePlayUI");
    } else {
        // The interface is already hidden (an anomaly's): the pause panel still comes up.
        PlayState(Animator::PauseScreen, "ShowPausePanel");
    }
    PlayUIVisibility = false;
}

// Changes the visibility and tells the owner. Pause, Retry and the countdown's end write the flag
// directly and do not call the owner's hook.
void PlaySession::SetPlayUIShown(bool visible) {
    PlayUIVisibility = visible;
    if (options_.PlayUIShown) {
        options_.PlayUIShown(visible);
    }
}

void PlaySession::AutoPause(std::string_view cause) {
    if (!canAutoPause_ || options_.ForbiddenPause || Result().Status != ResultStatus::None) {
        return;
    }
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char when[32] = {};
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
    // Written before Pause makes its own checks, so the line can also appear when the play is
    // already paused.
    Engine::Log::Info("Auto pause ({}) at {}", cause, when);
    Pause();
}

void PlaySession::OnFocusLost() { AutoPause("the window lost focus"); }

void PlaySession::OnApplicationPause(bool paused) {
    if (paused) {
        AutoPause("the application was paused");
    }
}

void PlaySession::ClickPause() {
    if (pauseButton_.ClickPause()) {
        Pause();
    }
}

void PlaySession::ContinuePlay() {
    if (CountdownActive() || !pauseShown_) {
        return;
    }
    // Zero starts the countdown and -1 means none runs. The song stays paused until AdapterUpdate
    // has counted CountdownSeconds.
    countdown_ = 0;
    pauseShown_ = false;
    PlayState(Animator::PauseScreen, "HidePausePanel");
}

// Starts the black-screen retry, with startAt as the fraction of the animation already past. For
// an animation of 1.2 seconds and a start of 0.25, 0.9 seconds remain before AdapterUpdate calls
// Retry.
void PlaySession::NormalRetry(float startAt) {
    if (retrying_) {
        return;
    }
    retrying_ = true;
    retryStartedAt_ = std::clamp(startAt, 0.0f, 1.0f);
    retryLeft_ = options_.RetryAnimationSeconds * (1.0f - retryStartedAt_);
    PlayState(Animator::Retry, "BlackScreenShow");
}

void PlaySession::SoftRetry() {
    if (retrying_) {
        return;
    }
    // Also stops step 7 of Update from recording a clear while the animation runs, and makes a
    // second retry request do nothing.
    retrying_ = true;
    retryStartedAt_ = 0.0f;
    retryLeft_ = options_.RetryAnimationSeconds;
    PlayState(Animator::Retry, "SoftRetryAni");
    FadeSong(0.0f, SoftRetryFadeSeconds, false);
}

// Replaces any fade under way and starts from the current volume, so there is no jump. With no
// duration, the target volume is applied immediately through a step of 0 seconds.
void PlaySession::FadeSong(float to, float seconds, bool quadIn) {
    fade_ = {play_->Song().Volume(), to, seconds, 0.0f, quadIn, true};
    if (seconds <= 0.0f) {
        StepFade(0.0f);
    }
}

void PlaySession::StepFade(float deltaTime) {
    if (!fade_.Active) {
        return;
    }
    fade_.Elapsed += deltaTime;
    float p = fade_.Seconds > 0.0f ? std::min(fade_.Elapsed / fade_.Seconds, 1.0f) : 1.0f;
    if (p >= 1.0f) {
        fade_.Active = false;
    }
    // Squaring makes the rise start slowly: halfway through a fade from 0 to 0.8 the volume is 0.2
    // instead of 0.4.
    if (fade_.QuadIn) {
        p = p * p;
    }
    play_->Song().SetVolume(fade_.From + (fade_.To - fade_.From) * p);
}

// Rebuilds the field and puts the session back to its starting state. The song stops first, and
// the owner's hooks enclose the rebuild so that it can prepare for the new notes and then work on
// them.
void PlaySession::Retry() {
    play_->Song().Pause();
    if (options_.ResultMusic != nullptr) {
        options_.ResultMusic->Pause();
    }
    PlayUIVisibility = true;
    if (options_.FieldRebuilding) {
        options_.FieldRebuilding();
    }
    play_->Rebuild();
    if (options_.FieldRebuilt) {
        options_.FieldRebuilt();
    }
    if (Judgements::ISweetDreamMode* mode = JudgeResult::SweetDream)
        mode->ResetAll();
    retrying_ = false;
    retryLeft_ = -1;
    ++retries_;
    // Must be asked before the flag is cleared: a retry from the pause panel needs the panel
    // closed.
    if (pauseShown_) {
        PlayState(Animator::PauseScreen, "HidePausePanelFast");
    }
    pauseShown_ = false;
    countdown_ = -1;
    stage_ = SummaryStage::None;
    waitForBGM_ = false;
    resultPending_ = false;
    resultScreenShown_ = false;
    chartFinished_ = false;
    canCollectResultInfo_ = false;
    fireworkLeft_ = 0;
    // Matches no status, so the next Update sets the combo title anew.
    playStatusCache_ = -1;
    deadAniPro_ = 0;
    GamePlay::PlayFieldState::FailAnimationDone = false;
    GamePlay::PlayFieldState::ChartFinished = false;
    // The lead-in is shortened when both sides agree: policy "DoubleClick" with DontSkipChart
    // true, or another policy with it false. The policy's letter case does not matter.
    if ((Lower(options_.TimeSavingRetryPolicy) == "doubleclick") == options_.DontSkipChart) {
        TimeSavingStart();
    }
    // Brings the song back to its preset volume, since a soft retry or a failure has faded it
    // towards 0.
    FadeSong(play_->Song().PresetVolume(), RetryFadeInSeconds, true);
    StartHud();
    PlayState(Animator::Summary, "PlayEnterAni");
}

// Starts shortly before the first real note, a whole number of beats ahead and at most about 3
// seconds. At 90 BPM a beat is 0.667 seconds, so 4 beats fit: a first note at 10 starts the play
// at 7.33.
void PlaySession::TimeSavingStart() {
    if (chart_.BPMList.empty()) {
        return;
    }
    float first = std::numeric_limits<float>::infinity();
    for (const auto& note : play_->Field().Notes) {
        if (!note->IsFake) {
            first = std::min(first, note->From);
        }
    }
    // Still infinite when the field has no notes or only fake ones; the start is then left as the
    // rebuild made it.
    if (!std::isfinite(first)) {
        return;
    }
    const float beat = 60.0f / chart_.BPMList[0].BPM;
    const float k = std::floor(3.0f / beat);
    const float start = first - beat * k;
    auto& player = play_->Song();
    auto& clock = play_->Clock();
    player.SetTime(std::max(start, 0.0f));
    const auto now = clock.TimeSource().RealTimeNanoseconds();
    // A first note close to the beginning needs a lead-in before the song. With a start of -2 the
    // song waits at 0, the lead-in lasts 2 seconds, and scripted input gets its origin 2e9
    // nanoseconds from now, when the chart reaches 0.
    if (start < 0.0f) {
        Audio::AudioTimeUpdater::Started = false;
        Audio::AudioTimeUpdater::PrepareDuration = -start;
        Audio::AudioTimeUpdater::StartTime = clock.TimeSource().EngineTime();
        Audio::AudioTimeUpdater::SetTime(start);
        if (auto* scripted = play_->Scripted()) {
            scripted->SetOrigin(now + static_cast<std::int64_t>(std::llround(static_cast<double>(-start) * 1e9)));
        }
    } else {
        Audio::AudioTimeUpdater::Started = true;
        player.Play(true);
        Audio::AudioTimeUpdater::StartTime = clock.TimeSource().EngineTime();
        clock.ForceUpdate();
    }
}

void PlaySession::StartResultUI() {
    chartFinished_ = true;
    canCollectResultInfo_ = true;
    chartFinishedTime_ = Audio::AudioTimeUpdater::Time();
    chartFinishedElapsed_ = 0;
    // The result screen comes the frame after.
    resultPending_ = true;
}

// Advances what runs on frame time instead of song time: fades, retry, countdown, firework,
// summary and HUD. It therefore goes on while the song is paused.
void PlaySession::AdapterUpdate(float deltaTime) {
    StepFade(deltaTime);
    if (retryLeft_ >= 0.0f) {
        retryLeft_ -= deltaTime;
        if (retryLeft_ < 0.0f) {
            Retry();
            // Retry has just reset the state the rest of this method works on, so the remaining
            // steps wait for the next frame.
            return;
        }
    }
    if (countdown_ >= 0.0f) {
        countdown_ += deltaTime;
        if (countdown_ >= options_.CountdownSeconds) {
            // The countdown's end: the song plays on, the play UI comes back when it was shown.
            play_->Song().Play(true);
            countdown_ = -1;
            PlayUIVisibility = lstPlayUIVisibility_;
            if (lstPlayUIVisibility_) {
                PlayState(Animator::Summary, "ShowPlayUI");
            }
        }
    }
    if (fireworkLeft_ > 0.0f) {
        fireworkLeft_ = std::max(0.0f, fireworkLeft_ - deltaTime);
    }
    // This check stands before the summary step that sets the flag, which is what delays the
    // result screen by one frame. It is cleared first, so the screen is shown once.
    if (resultPending_) {
        resultPending_ = false;
        resultScreenShown_ = true;
        if (const auto& show = ResultHandOver::Current().ShowResultScreen) {
            show();
        }
        if (Result().Status == ResultStatus::Clear) {
            // The chart's anomaly may mute the result music or bring its own.
            Anomalies::SummaryBGMOverrideState music = Anomalies::SummaryBGMOverrideState::DontOverride;
            if (auto* anomalies = Anomalies::AnomaliesManager::Instance()) {
                Anomalies::SongResource clip;
                float position = 0;
                music = anomalies->TryOverrideSummaryBGM(clip, position);
                if (music == Anomalies::SummaryBGMOverrideState::Override) {
                    if (!clip) {
                        Engine::Log::Error("the anomaly overrides the result music without a clip; the default plays");
                        music = Anomalies::SummaryBGMOverrideState::DontOverride;
                    } else if (!options_.PlayOverrideMusic) {
                        Engine::Log::Error("the anomaly's own result music cannot be played here; the default plays");
                        music = Anomalies::SummaryBGMOverrideState::DontOverride;
                    } else {
                        // A position that is negative or not finite becomes 0; 12.5 is passed on
                        // as it is.
                        options_.PlayOverrideMusic(std::move(clip), std::isfinite(position) ? std::max(0.0f, position) : 0.0f);
                    }
                }
            }
            // Reached with DontOverride also when an override could not be played, so the default
            // music steps in. Any other state leaves it silent.
            if (music == Anomalies::SummaryBGMOverrideState::DontOverride && options_.ResultMusic != nullptr) {
                options_.ResultMusic->SetTime(ResultMusicStart);
                options_.ResultMusic->Play(true);
            }
        }
        play_->Song().Pause();
    }
    if (waitForBGM_ && !play_->Song().IsPlaying()) {
        waitForBGM_ = false;
    }
    // Follows the check for the song's end, so the animation time starts counting in the very
    // frame the song stops.
    if (stage_ == SummaryStage::Summary && !waitForBGM_) {
        summaryElapsed_ += deltaTime;
        if (summaryElapsed_ >= options_.SummaryAnimationSeconds) {
            stage_ = SummaryStage::Finished;
            StartResultUI();
        }
    }
    if (chartFinished_) {
        chartFinishedElapsed_ += deltaTime;
        if (chartFinishedElapsed_ > 1.0f) {
            // The notes' one-second fade is over: the field goes.
            chartFinished_ = false;
            GamePlay::PlayFieldState::ChartFinished = false;
            // The owner's hook runs while the field still exists, before ResetGameplay takes it
            // away.
            if (play_->HasField()) {
                if (options_.FieldTearingDown) {
                    options_.FieldTearingDown();
                }
                play_->ResetGameplay();
            }
        }
    }
    const JudgeResult& result = Result();
    accuracy_.Update(result.Accuracy());
    combo_.Update(deltaTime, result.Combo());
    score_.Update(deltaTime, result.Score());
}

} // namespace Play
