// Ranking::ResultScreenShow: the show timeline evaluated from its elapsed time each frame.
#include "src/Ranking/Screens/ResultScreenShow.h"

#include "src/Audio/SndPlayer.h"
#include "src/Format/I18nUtils.h"
#include "src/Corvik/Images/Veximg.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/Judgements/JudgeResult.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Ranking/Screens/ResultScreens.h"
#include "src/Ranking/Screens/ResultWidgets.h"
#include "src/Translation/LanguageManager.h"
#include "src/Tweska/Utils/Easing.h"
#include "src/UI/MessageBox.h"
#include "src/UI/Popup/BubbleUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Ranking {

namespace {

using Tweska::Utils::EaseFunction;
using Tweska::Utils::EaseType;
using Tweska::Utils::EaseUtility;

// Share of a step that has passed: 0 before start, 1 after its end. With start 2 and duration 0.5,
// t = 2.25 gives 0.5. The duration must not be zero.
float Progress(float t, float start, float duration) { return std::clamp((t - start) / duration, 0.0f, 1.0f); }
float Ease(float p, EaseType type, EaseFunction function) { return EaseUtility::GetEasedProgress(p, type, function); }
float QuadIn(float p) { return EaseUtility::QuadIn(p); }

// Fades in to alpha `to`, keeping the layout's colour.
void FadeWhite(Engine::Graphic* g, float amount, float to = 1.0f) {
    if (!g) return;
    Engine::Color c = g->Color();
    // The peak alpha scales the fade: to = 0.5 at amount 0.5 gives alpha 0.25.
    c.a = to * amount;
    g->SetColor(c);
}

void SetAlpha(Engine::CanvasGroup* group, float alpha) {
    if (group) group->SetAlpha(alpha);
}

void SetActive(Engine::CanvasGroup* group, bool active) {
    if (group) group->GetGameObject()->SetActive(active);
}

} // namespace

ResultScreenServices& ResultScreenServices::Current() {
    // Built on the first call and returned by reference, so other code can replace members. Those
    // not set here stay empty, which is why callers test them before use.
    static ResultScreenServices services = [] {
        ResultScreenServices s;
        s.ShowBubble = [](const std::string& text) { UI::BubbleUI::Open(text); };
        s.IsPlayCountNeedRedeem = [](const std::string& chartId) {
            // The existence test short-circuits, so GetChartInfo is not asked about a chart the
            // catalogue lacks.
            return General::Catalogue::BeatmapUtils::IsChartExist(chartId) &&
                   General::Catalogue::BeatmapUtils::GetChartInfo(chartId).ChartInfo.IsPlayCountNeedRedeem;
        };
        return s;
    }();
    return services;
}

void ResultScreenShow::Awake() {
    Instance = this;
    OnFirework = [] {
        if (auto* sounds = Audio::SndPlayer::Instance())
            sounds->Play("score", Sonvare::Model::VolumePreset::UIVolume, -1);
    };
    ShowNotice = [](const std::string& title, const std::string& content, std::function<void()> done) {
        UI::MessageBox::Show(title, content, std::move(done));
    };
}

void ResultScreenShow::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    Artwork.reset();
}

void ResultScreenShow::ShowResultScreen() {
    // The slides are offsets from where the layout put each part.
    if (bases_.empty()) {
        // The positions are taken once only; measuring again on a later show could take a shifted
        // part as its home. Evaluate addresses them by index: 0 page, 1 page list, 2 mod list, 3
        // score area, 4 reality card, 5 to 7 the score, accuracy and reality gains.
        for (Engine::RectTransform* rect : {BasicPage, PageList, ModListView, ScoreArea, RealityView,
                                            DeltaScore ? DeltaScore->GetRectTransform() : nullptr,
                                            DeltaAcc ? DeltaAcc->GetRectTransform() : nullptr,
                                            DeltaRlt ? DeltaRlt->GetRectTransform() : nullptr}) {
            Base base;
            base.Rect = rect;
            if (rect) {
                base.X = rect->AnchoredPosition().x;
                base.Y = rect->AnchoredPosition().y;
            }
            // A missing part still gets an entry with a null Rect, otherwise the indices after it
            // would shift.
            bases_.push_back(base);
        }
    }
    // The clocks showTime_, waitTime_ and hideTime_ run while they are 0 or more; -1 means
    // stopped.
    showTime_ = 0;
    waitTime_ = -1;
    fireworkDone_ = false;
    step3Done_ = false;
    hasServerWaitTipShowing_ = false;
    locking_ = true;
    if (Cover) {
        // The cover is active but almost invisible during the show; EndShow switches it off.
        Cover->SetColor({0, 0, 0, 1.0f / 255.0f});
        Cover->GetGameObject()->SetActive(true);
    }
    if (Firework) Firework->SetActive(false);
    SetAlpha(ButtonGroup, 0);
    SetActive(ServerWaitTip, false);
    // Puts the parts into their starting pose now, so they are not seen at their home positions
    // before the first Update.
    Evaluate(0);
}

void ResultScreenShow::Update() {
    const float dt = Engine::Time::DeltaTime();
    if (hideTime_ >= 0) {
        hideTime_ += dt;
        if (Cover) Cover->SetColor({0, 0, 0, QuadIn(Progress(hideTime_, 0, HideSeconds))});
        if (hideTime_ >= HideSeconds) {
            hideTime_ = -1;
            EndHide();
            // EndHide has just switched the canvases off and handed over to the retry, so nothing
            // else of this frame applies.
            return;
        }
    }
    // The buttons take presses only while the screen would act on them.
    if (ButtonGroup && ButtonGroup->Interactable() != CanLeave()) ButtonGroup->SetInteractable(CanLeave());
    if (showTime_ >= 0) {
        showTime_ += dt;
        // The time is capped so that a long last frame still lands on the final pose before
        // EndShow runs.
        Evaluate(std::min(showTime_, GainsEnd));
        if (showTime_ >= GainsEnd) {
            showTime_ = -1;
            EndShow();
        }
    }
    // The flag is raised only once the tip has fully faded in, so a server that answers early does
    // not cut that fade short. The acquire load makes what was written before the matching release
    // store visible here.
    if (hasServerWaitTipShowing_ && Flags->IsServerReady.load(std::memory_order_acquire)) {
        hasServerWaitTipShowing_ = false;
        waitTime_ = 0;
        EvaluateWait(0);
    } else if (waitTime_ >= 0) {
        waitTime_ += dt;
        // Runs after Evaluate in the same frame, so its alpha for the wait tip overrides the one
        // Evaluate has just set.
        EvaluateWait(std::min(waitTime_, 2 * FadeSeconds));
        if (waitTime_ >= 2 * FadeSeconds) {
            waitTime_ = -1;
            // In the waiting case the events start here, after the buttons have faded in; in the
            // Ready case EndShow starts them.
            if (eventState_ == SpecialEventState::WaitForServer) DoSpecialEvent(false);
        }
    }
}

// Poses the parts from t alone, as offsets from their stored homes, so skipped frames leave no
// drift. Only the firework and the server check are one-time steps, guarded by flags that
// ShowResultScreen resets.
void ResultScreenShow::Evaluate(float t) {
    const auto& base = [this](std::size_t i) -> const Base& { return bases_[i]; };
    const auto move = [](const Base& b, float dx, float dy) {
        if (b.Rect) b.Rect->SetAnchoredPosition({b.X + dx, b.Y + dy});
    };

    // Step 1: the backdrop, the page dropping in, the score counting up.
    FadeWhite(Darkness, QuadIn(Progress(t, 0, 1)));
    // The offset goes from -1000 to 0 in the first second: a page whose home is y = 40 starts at
    // -960.
    move(base(0), 0, -1000 + 1000 * Ease(Progress(t, 0, 1), EaseType::Out, EaseFunction::Bezier));
    const float count = Progress(t, 0, CountUpEnd);
    // Padded to seven digits: a score of 1000000 at half progress reads "0500000". At full
    // progress the factor is 1, so the report's own score remains.
    if (Score) Score->SetText(fmt::format("{:07d}", static_cast<std::int32_t>(std::lround(count * static_cast<float>(ReportScore)))));
    if (Acc) Acc->SetText(Format::I18nUtils::ToPercentString(static_cast<double>(count) * ReportAccuracy));

    // Step 2: the firework.
    if (t >= CountUpEnd && !fireworkDone_) {
        // Set before the callback, since t stays past CountUpEnd for the rest of the show and the
        // firework must start once.
        fireworkDone_ = true;
        if (Firework) Firework->SetActive(true);
        if (OnFirework) OnFirework();
    }

    // Step 3: buttons or the wait tip, grade and texts, the slides back home.
    if (t >= CountUpEnd && !step3Done_) {
        step3Done_ = true;
        // Checked once, at this moment. If the server gets ready just afterwards, the wait tip
        // still plays through its fade in and out before the buttons come.
        if (Flags->IsServerReady.load(std::memory_order_acquire)) {
            eventState_ = SpecialEventState::Ready;
        } else {
            eventState_ = SpecialEventState::WaitForServer;
            SetActive(ServerWaitTip, true);
            SetActive(ButtonGroup, false);
        }
    }
    const float fade3 = QuadIn(Progress(t, CountUpEnd, FadeSeconds));
    if (step3Done_) {
        if (eventState_ == SpecialEventState::WaitForServer) {
            SetAlpha(ServerWaitTip, fade3);
            // The test on waitTime_ keeps the flag from being raised again while the tip is
            // already fading out, which would restart that fade.
            if (t >= CountUpEnd + FadeSeconds && waitTime_ < 0) hasServerWaitTipShowing_ = true;
        } else {
            SetAlpha(ButtonGroup, fade3);
        }
    }
    for (Engine::Graphic* g : {Background, Grade, RestartBtn, APScore, Title}) FadeWhite(g, fade3);
    FadeWhite(Difficulty, fade3, 167.0f / 255.0f);
    // Starts when the previous fade ends, so the not-recorded mark appears only after the grade
    // and texts stand.
    const float fadeLate = QuadIn(Progress(t, CountUpEnd + FadeSeconds, FadeSeconds));
    FadeWhite(NotRecordedPanel, fadeLate);
    FadeWhite(NotRecordedIcon, fadeLate);
    // A Back ease overshoots 1 before it settles, so the score area passes its home briefly and
    // returns.
    const float back3 = Ease(Progress(t, CountUpEnd, FadeSeconds), EaseType::Out, EaseFunction::Back);
    move(base(3), -ScoreAreaShift + ScoreAreaShift * back3, 0);
    if (Grade) {
        // Shrinks from 0.6 to 0.3; the overshoot takes it slightly below 0.3 on the way.
        const float scale = 0.6f + (0.3f - 0.6f) * back3;
        Grade->GetGameObject()->GetTransform()->SetLocalScale({scale, scale, 1});
    }
    const float slide = Ease(Progress(t, CountUpEnd, 1), EaseType::Out, EaseFunction::Sine);
    move(base(1), 0, -500 + 500 * slide);
    move(base(2), 0, -500 + 500 * slide);
    move(base(4), 600 - 600 * slide, 0);

    // Step 4: the gains.
    const float p4 = Progress(t, EntranceEnd, FadeSeconds);
    const float back4 = Ease(p4, EaseType::Out, EaseFunction::Back);
    // The score and accuracy gains slide in along x from -200, the reality gain along y from -50,
    // all on the same eased progress.
    move(base(5), -200 + 200 * back4, 0);
    move(base(6), -200 + 200 * back4, 0);
    move(base(7), 0, -50 + 50 * back4);
    FadeWhite(DeltaScore, QuadIn(p4), 0.5f);
    FadeWhite(DeltaAcc, QuadIn(p4), 0.5f);
    FadeWhite(DeltaRlt, QuadIn(p4), 183.0f / 255.0f);
}

// Two fades in a row: the tip goes out during the first FadeSeconds, the buttons come in during
// the second. The button group was deactivated when waiting began, so it has to be activated
// before its alpha matters.
void ResultScreenShow::EvaluateWait(float t) {
    SetAlpha(ServerWaitTip, 1 - QuadIn(Progress(t, 0, FadeSeconds)));
    if (t >= FadeSeconds) {
        SetActive(ButtonGroup, true);
        SetActive(ServerWaitTip, false);
        SetAlpha(ButtonGroup, QuadIn(Progress(t, FadeSeconds, FadeSeconds)));
    }
}

void ResultScreenShow::EndShow() {
    if (Cover) Cover->GetGameObject()->SetActive(false);
    // The events are collected before the ready flag is raised and before locking_ drops, so
    // CanLeave already sees them and the buttons stay off while they are pending.
    specialEvents_ = GetSpecialEvents();
    Flags->IsResultUIReady.store(true, std::memory_order_release);
    if (eventState_ == SpecialEventState::Ready) DoSpecialEvent(false);
    locking_ = false;
}

// The list is worked off from its back, so the push order is the reverse of the running order: the
// riddle hint comes first, then the audio notice, then the garden result.
std::vector<std::function<void()>> ResultScreenShow::GetSpecialEvents() {
    auto& services = ResultScreenServices::Current();
    // A play that opens a story episode marks it (the way back then leads into it).
    if (services.StoryEpisode) {
        // A failure to mark the episode is only logged, so the events below are still collected.
        try {
            if (const auto episode = services.StoryEpisode())
                PlayerFile::PlayerFile::SetMark("song_trigger_" + *episode, true);
        } catch (const std::exception& e) {
            Engine::Log::Error("The story episode of the play was not marked: {}", e.what());
        }
    }
    std::vector<std::function<void()>> events;
    const auto push = [this, &events](const ResultScreenServices::SpecialEventSource& source) {
        if (!source) return;
        // A source may return an empty action to say it has nothing to show for this play.
        if (auto action = source(*this)) events.push_back(std::move(action));
    };
    push(services.GardenResult);
    if (AudioDeviceChangedDuringGamePlay) {
        // Cleared when the notice is queued, so one device change is announced once and not again
        // after a retry.
        AudioDeviceChangedDuringGamePlay = false;
        events.push_back([this] {
            // DoSpecialEvent is handed over as the done callback, so the list moves on from the
            // notice itself and not from a timer.
            ShowNotice(Translation::Lang::Get("audio.device.changed.title"),
                       Translation::Lang::Get("audio.device.changed.content"), [this] { DoSpecialEvent(); });
        });
    }
    push(services.RiddleHint);
    return events;
}

// With consume false the last event starts and stays in the list while it runs, which keeps
// CanLeave false. With consume true the finished one is removed and the next starts: from garden,
// audio, riddle, the riddle is dropped and the audio notice runs.
void ResultScreenShow::DoSpecialEvent(bool consume) {
    eventState_ = SpecialEventState::Triggered;
    if (consume && !specialEvents_.empty()) specialEvents_.pop_back();
    if (!specialEvents_.empty()) {
        // The event may finish at once and pop itself: run a copy.
        const auto top = specialEvents_.back();
        top();
    }
}

// A result status of None has nothing to wait for, so it does not block the screen even when the
// server flag is down.
bool ResultScreenShow::ServerWorkPending() const {
    return Judgements::JudgeResult::Instance().Status != Judgements::ResultStatus::None &&
           !Flags->IsServerReady.load(std::memory_order_acquire);
}

// Update copies this to the button group, while Back and Restart test the conditions again
// themselves because they can be called without a button press.
bool ResultScreenShow::CanLeave() const {
    return !ServerWorkPending() && specialEvents_.empty() && !locking_ && !retrying_ && !leaving_;
}

void ResultScreenShow::Back() {
    if (ServerWorkPending()) return;
    auto& last = LastBiasStatistic::Instance();
    // Collected at most once per play, so repeated presses do not process the same biases again.
    // This happens before the check for pending events, so a press that is refused there has still
    // stored the statistics.
    if (!BiasCollected) {
        float average = 0;
        last.Bias = BiasStatistics::Collect(ResultScreenView::CountedBiases(), average);
        last.AverageBias = average;
        BiasCollected = true;
    }
    last.ChartID = ChartID;
    if (!specialEvents_.empty() || locking_ || retrying_) return;

    auto& services = ResultScreenServices::Current();
    if (services.OutputPlayBackBias) services.OutputPlayBackBias();
    if (services.StopPlayBack) services.StopPlayBack();
    auto& pending = Modifiers::ModifierManager::PendingResetMods();
    if (!pending.empty()) {
        // Modifiers set for this play only are switched off here. The cache is written after the
        // whole loop, and the list is emptied last so that a later call finds nothing to undo.
        for (const auto modifier : pending) Modifiers::ModifierManager::Set(modifier, false);
        Modifiers::ModifierManager::SetCache();
        pending.clear();
    }
    // Once: a second press while the scene switch runs changes nothing.
    if (leaving_) return;
    leaving_ = true;
    // The story way is taken only when there is both an episode and a handler for it; otherwise
    // the ordinary Leave is used.
    const auto episode = services.StoryEpisode ? services.StoryEpisode() : std::nullopt;
    if (episode && services.LeaveToStory)
        services.LeaveToStory(*episode);
    else if (services.Leave)
        services.Leave();
}

void ResultScreenShow::Restart() {
    if (ServerWorkPending() || !specialEvents_.empty() || locking_ || retrying_) return;
    auto& services = ResultScreenServices::Current();
    // Asked before any state changes, so a refused retry leaves the result screen as it was, with
    // its buttons still working.
    if (services.IsPlayCountNeedRedeem && services.IsPlayCountNeedRedeem(ChartID)) {
        if (services.ShowBubble) services.ShowBubble(Translation::Lang::Get("redeem.play_once.retry"));
        return;
    }
    if (Cover) Cover->GetGameObject()->SetActive(true);
    BiasCollected = false;
    // The ready state of the finished play must be withdrawn before the next one starts, or its
    // result screen would skip the wait for the server.
    Flags->IsServerReady.store(false, std::memory_order_release);
    retrying_ = true;
    // A full retry hands the chart to the service and skips the fade; retrying_ stays set, so
    // further presses are ignored.
    if (NeedFullRetry) {
        if (services.FullRetry) services.FullRetry(ChartID);
        return;
    }
    if (Cover) Cover->SetColor({0, 0, 0, 0});
    // Starts the fade to black in Update, which calls EndHide after HideSeconds.
    hideTime_ = 0;
}

void ResultScreenShow::EndHide() {
    // The play takes over again behind its own black screen.
    retrying_ = false;
    auto& services = ResultScreenServices::Current();
    const auto retry = services.RetryInPlace;
    std::vector<Engine::GameObject*> canvases = Canvases;
    // Works on a local copy, so the fallback to this object does not become part of Canvases.
    if (canvases.empty()) canvases.push_back(GetGameObject());
    for (Engine::GameObject* canvas : canvases)
        if (canvas) canvas->SetActive(false);
    // Called last, when the canvases are already off, so the play does not resume underneath a
    // visible result screen.
    if (retry) retry(RetryJoinTime);
}

void ResultScreenShow::OpenAvatarPanel() {
    // Unlike Restart, this does not test retrying_.
    if (ServerWorkPending() || !specialEvents_.empty() || locking_) return;
    OnAvatarClicked.Invoke();
}

Engine::Task<bool> ResultScreenShow::WaitForUIReady(std::chrono::milliseconds bound) {
    // Flags is the same shared state in which EndShow raises IsResultUIReady at the end of the
    // show.
    return AfterPlayRecords::WaitForUIReady(Flags, bound);
}

} // namespace Ranking
