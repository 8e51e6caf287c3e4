// Play::PlaySession: one play of a chart with its loop (pause, failure, end), session adapter (retries, summary, result music) and HUD.
#pragma once

#include "src/Judgements/HeadlessPlay.h"
#include "src/Play/HudCounters.h"
#include "src/Play/ResultHandOver.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Play {

// The play of one chart, frame by frame on the headless play's clock (the window's scene runs
// the same session on the engine's frames). Each frame: the scripted keys, the play loop's
// update (combo title, fail progress, progress bar, failure, end of play, Escape), the late step
// (clock, input, judgement, field), then the adapter (summary, result, field release) and the
// HUD counters.
//
// The scene's animations are timed here: a retry's black screen lasts RetryAnimationSeconds
// before the field is rebuilt, the countdown CountdownSeconds before the song resumes, the
// summary SummaryAnimationSeconds (held while the song still plays) before the result screen.
class PlaySession {
public:
    enum class SummaryStage { None, Summary, Finished };
    // The scene's animators the session plays named states on.
    enum class Animator { Summary, Retry, PauseScreen };

    struct Options {
        float FrameRate = 60.0f;
        // The gameplay setting TimeSavingRetryPolicy ("doubleclick" or another value).
        std::string TimeSavingRetryPolicy = "none";
        // The player tapped twice while the chart was launching.
        bool DontSkipChart = false;
        bool ForbiddenPause = false;
        float RetryAnimationSeconds = 0.5f;
        float CountdownSeconds = 3.0f;
        float SummaryAnimationSeconds = 2.0f;
        // Plays a sound by name with the UI preset ("Fail").
        std::function<void(std::string_view)> PlaySound;
        // Plays a state on one of the scene's animators: "PlayEnterAni" (the field is built),
        // "HidePlayUI" / "ShowPlayUI" (pause and the countdown's end, when the play UI was shown),
        // "FailSummary" / "SummaryStage2" (the summary of a failed / cleared play) on Summary;
        // "BlackScreenShow" / "SoftRetryAni" (normal / soft retry) on Retry; "HidePausePanel"
        // (resume), "HidePausePanelFast" (a retry from the pause screen) and "ShowPausePanel" (a
        // pause while the play UI is hidden) on PauseScreen.
        std::function<void(Animator, std::string_view state)> PlayState;
        // An anomaly hid or showed the play interface (no pause panel): the HUD follows.
        std::function<void(bool visible)> PlayUIShown;
        // A retry is about to rebuild the field (the old notes still exist).
        std::function<void()> FieldRebuilding;
        // A retry has rebuilt the field: the old notes and lines are gone (views and effects
        // that point at them must let go).
        std::function<void()> FieldRebuilt;
        // The field is about to be torn down one second after the chart finished (views and
        // effects that point at its notes and lines must let go).
        std::function<void()> FieldTearingDown;
        // The result music, loaded with the default summary clip; none: no result music.
        Audio::ISongPlayer* ResultMusic = nullptr;
        // Plays a chart anomaly's own result music instead (raw song bytes as the song players load
        // them) from position seconds; none: the default result music plays.
        std::function<void(std::shared_ptr<const std::vector<std::uint8_t>> clip, float position)> PlayOverrideMusic;
        // The pack of the launch handed to the results (may be null).
        std::shared_ptr<const Charts::BeatmapResPack> Pack;
        // A live play on the engine's clocks and a real song (see HeadlessPlay::Options).
        const Audio::ITimeSource* LiveTime = nullptr;
        Audio::ISongPlayer* LiveSong = nullptr;
        // The player's play settings (see HeadlessPlay::Options::ReadSettings).
        std::function<Charts::PlaySettings()> ReadSettings;
    };

    // The live session (the latest made and not yet destroyed), or null.
    static PlaySession* Instance() { return instance_; }

    static constexpr float ResultMusicStart = 23.0f;
    // The song's fades: out over 1 s on a soft retry, out over 3 s after a failure, back to its
    // preset's volume over 1 s once a retry has rebuilt the field.
    static constexpr float SoftRetryFadeSeconds = 1.0f;
    static constexpr float FailFadeSeconds = 3.0f;
    static constexpr float RetryFadeInSeconds = 1.0f;
    static constexpr float FireworkSeconds = 3.0f;

    PlaySession(Corvik::Beatmaps::BeatmapModel& chart, Options options,
                std::unique_ptr<Judgements::IJudgeInputDevice> device = nullptr);
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // One frame with the scripted keys (each delivered at its song time; Escape releases pause).
    void Frame(std::span<const Judgements::ScriptedKey> keys = {});
    // One live frame of deltaTime seconds; escape: Escape was released this frame.
    void LiveFrame(float deltaTime, bool escape);
    // Frames until done() or the frame limit; returns whether done() became true.
    bool RunUntil(const std::function<bool()>& done, std::span<const Judgements::ScriptedKey> keys = {},
                  std::int32_t frameLimit = 60 * 600);

    // The play loop.
    void Pause();
    // From now on nothing pauses the play (an immersive anomaly): the pause button and losing the
    // window's focus are ignored.
    void ForbidPause() { options_.ForbiddenPause = true; }
    bool IsFailed() const;
    // The window lost focus / the application was paused (minimised) or resumed: once the music
    // has reached 0, while the play runs and pausing is allowed, a logged auto pause
    // ("Auto pause (<cause>) at <local date and time>"), then Pause().
    void OnFocusLost();
    void OnApplicationPause(bool paused);
    bool PauseShown() const { return pauseShown_; }
    bool Terminated() const { return terminated_; }
    std::string_view ComboTip() const { return comboTip_; }
    float Progress() const { return progress_; }
    float DeadAniPro() const { return deadAniPro_; }
    bool CanAutoPause() const { return canAutoPause_; }
    std::int32_t Summaries() const { return summaries_; }
    // The hit-point bar: shown while hit points drop, its filled part (0..1), its text (the hit
    // points rounded up), red at 30 or below.
    bool HPBarShown() const { return hpShown_; }
    float HPFill() const { return hpFill_; }
    std::string_view HPText() const { return {hpText_.data(), hpTextLength_}; }
    bool HPRed() const { return hpRed_; }

    // The session adapter.
    void ContinuePlay();
    bool CountdownActive() const { return countdown_ >= 0; }
    float RetryAnimationSeconds() const { return options_.RetryAnimationSeconds; }
    // Seconds left of the resume countdown (0 when none runs).
    float CountdownLeft() const { return CountdownActive() ? options_.CountdownSeconds - countdown_ : 0.0f; }
    // startAt: the normalised time of the retry animation to join it at (0: from its start; the
    // result screen's restart in place joins it partway, its own hide animation having run first).
    void NormalRetry(float startAt = 0.0f);
    void SoftRetry();
    // Where the running (or last) retry animation was joined, normalised.
    float RetryStartedAt() const { return retryStartedAt_; }
    // The rebuild the retry animations lead to.
    void Retry();
    bool Retrying() const { return retrying_; }
    std::int32_t Retries() const { return retries_; }
    bool ChartFinished() const { return chartFinished_; }
    bool CanCollectResultInfo() const { return canCollectResultInfo_; }
    bool ResultScreenShown() const { return resultScreenShown_; }
    bool FireworkShown() const { return fireworkLeft_ > 0; }
    bool PlayUIVisibility = true;
    // A chart anomaly's stand-ins on the HUD: the title line (empty: the chart's own), the combo
    // title (empty: the play status's) and the progress bar's value given the normal progress
    // (none: the normal progress).
    std::string TitleText;
    std::optional<Engine::Color> TitleColour;
    std::string ComboTipText;
    std::function<float(float)> ProgressValueHandler;
    // An anomaly's hiding or showing of the play interface: the flag and the HUD at once.
    void SetPlayUIShown(bool visible);
    // A chart anomaly that took over the play's end lets the summary go on with "SummaryStage2".
    void ShowSummaryUI() {
        PlayState(Animator::Summary, "SummaryStage2");
        ShowSummary(false);
    }
    SummaryStage Stage() const { return stage_; }

    // The HUD.
    AccuracyCounter& Accuracy() { return accuracy_; }
    ComboCounter& Combo() { return combo_; }
    ScoreCounter& Score() { return score_; }
    PauseButton& PauseBtn() { return pauseButton_; }
    // The pause button's tap (pauses on the second tap).
    void ClickPause();

    Judgements::HeadlessPlay& Core() { return *play_; }
    Judgements::JudgeResult& Result() { return Judgements::JudgeResult::Instance(); }

private:
    static inline PlaySession* instance_ = nullptr;
    // A fade of the song's volume, advanced by the adapter's frames.
    struct VolumeFade {
        float From = 0;
        float To = 0;
        float Seconds = 0;
        float Elapsed = 0;
        bool QuadIn = false;
        bool Active = false;
    };
    void AutoPause(std::string_view cause);
    void FadeSong(float to, float seconds, bool quadIn);
    void PlayState(Animator animator, std::string_view state);
    void StepFade(float deltaTime);

    void Update(float deltaTime);
    void AdapterUpdate(float deltaTime);
    void ShowSummary(bool failed);
    std::shared_ptr<const PlayRecords> TakeRecords();
    void EndWith(Judgements::ResultStatus status);
    void PlaySummarySnd();
    void StartResultUI();
    void TimeSavingStart();
    void StartHud();

    Corvik::Beatmaps::BeatmapModel& chart_;
    Options options_;
    std::unique_ptr<Judgements::HeadlessPlay> play_;
    AccuracyCounter accuracy_;
    ComboCounter combo_;
    ScoreCounter score_;
    PauseButton pauseButton_;
    std::string_view comboTip_;
    std::int32_t playStatusCache_ = -1;
    float progress_ = 0;
    float deadAniPro_ = 0;
    float deadClock_ = 0;
    bool terminated_ = false;
    bool canAutoPause_ = false;
    bool pauseShown_ = false;
    bool lstPlayUIVisibility_ = true;
    float countdown_ = -1;
    bool retrying_ = false;
    float retryLeft_ = -1;
    float retryStartedAt_ = 0;
    std::int32_t retries_ = 0;
    std::int32_t summaries_ = 0;
    SummaryStage stage_ = SummaryStage::None;
    float summaryElapsed_ = 0;
    bool waitForBGM_ = false;
    bool resultPending_ = false;
    bool resultScreenShown_ = false;
    bool chartFinished_ = false;
    float chartFinishedTime_ = 0;
    // Seconds of play since the chart finished (frame time: the song is paused for the result
    // screen, so its clock no longer moves).
    float chartFinishedElapsed_ = 0;
    bool canCollectResultInfo_ = false;
    float fireworkLeft_ = 0;
    bool liveEscape_ = false;
    VolumeFade fade_;
    bool hpShown_ = false;
    float lastHP_ = -1;
    float hpFill_ = 1;
    bool hpRed_ = false;
    std::array<char, 4> hpText_{};
    std::size_t hpTextLength_ = 0;
};

} // namespace Play
