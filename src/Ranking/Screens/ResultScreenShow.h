// Ranking::ResultScreenShow: the result screen's life — the timed show animation (fade from the
// cover, pages sliding in, the score counting up, grade and gains appearing), the wait for the
// after-play server work, the queue of special events shown one after another, and the ways out:
// back to the menu, restart (in place behind the hide animation, or a full reload), the avatar.
#pragma once

#include "src/Ranking/AfterPlay/ResultReport.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tasks/Task.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class Graphic;
class Label;
class RectTransform;
} // namespace Engine

namespace Corvik::Images {
class Veximg;
}

namespace Ranking {

class ResultScreenShow;

// What the result screen asks of the game when the player leaves or restarts, and the special
// events other parts of the game add after a result. An empty member is skipped.
struct ResultScreenServices {
    // Leaves the play scene the way back leads (the main menu; after the tutorial, its settings).
    std::function<void()> Leave;
    // Leaves to the story scene, opening the episode of the given key.
    std::function<void(const std::string& episodeKey)> LeaveToStory;
    // The unread story episode this play opens (a cleared play of a song that has one), or none.
    std::function<std::optional<std::string>()> StoryEpisode;
    // Launches the chart again from its catalogue record: the whole play scene reloads.
    std::function<void(const std::string& chartId)> FullRetry;
    // Restarts the play in place from its retry black screen, started at the normalised time given.
    std::function<void(float normalizedTime)> RetryInPlace;
    // Hands the play's timing bias to the offset tools and switches replay playback off.
    std::function<void()> OutputPlayBackBias;
    std::function<void()> StopPlayBack;
    // Shows a short toast of rendered text. Default: the shared bubble.
    std::function<void(const std::string& text)> ShowBubble;
    // Whether the chart must redeem a play for each play. Default: the catalogue's flag.
    std::function<bool(const std::string& chartId)> IsPlayCountNeedRedeem;
    // The special events of other parts of the game: each gives the action to run (which calls
    // the screen's DoSpecialEvent() when it is over) or none when it has nothing to show. They are
    // stacked in the order garden result, audio-device notice (the screen's own), riddle hint; the
    // top shows first, so the player sees the riddle hint, the notice, then the garden result.
    using SpecialEventSource = std::function<std::function<void()>(ResultScreenShow&)>;
    SpecialEventSource GardenResult;
    SpecialEventSource RiddleHint;

    static ResultScreenServices& Current();
};

class ResultScreenShow final : public Engine::Behaviour {
public:
    enum class SpecialEventState : std::int32_t { Ready = 0, WaitForServer = 1, Triggered = 2 };

    // Step ends of the show animation, seconds from its start.
    static constexpr float CountUpEnd = 1.5f;   // step 1 (the score count-up is its longest part)
    static constexpr float EntranceEnd = 2.5f;  // step 3 (the lists' and card's slide)
    static constexpr float GainsEnd = 3.0f;     // step 4, then the end step
    static constexpr float FadeSeconds = 0.5f;
    static constexpr float ScoreAreaShift = 146.73f;

    // The screen of the current play (the last one created).
    static inline ResultScreenShow* Instance = nullptr;

    // The parts animated; any may be null.
    Engine::Graphic* Cover = nullptr;
    Engine::Graphic* Darkness = nullptr;
    Engine::RectTransform* BasicPage = nullptr;
    Engine::RectTransform* PageList = nullptr;
    Engine::RectTransform* ModListView = nullptr;
    Engine::RectTransform* ScoreArea = nullptr;
    Engine::RectTransform* RealityView = nullptr;
    Engine::Label* Score = nullptr;
    Engine::Label* Acc = nullptr;
    Engine::Graphic* Grade = nullptr;
    Engine::Graphic* Word = nullptr; // the first status's word (not animated)
    Engine::Graphic* Background = nullptr;
    Engine::Graphic* RestartBtn = nullptr;
    Engine::Graphic* APScore = nullptr;
    Engine::Graphic* Title = nullptr;
    Engine::Graphic* Difficulty = nullptr;
    Engine::Graphic* NotRecordedPanel = nullptr;
    Engine::Graphic* NotRecordedIcon = nullptr;
    Engine::Label* DeltaScore = nullptr;
    Engine::Label* DeltaAcc = nullptr;
    Engine::Label* DeltaRlt = nullptr;
    Engine::GameObject* Firework = nullptr;
    Engine::CanvasGroup* ButtonGroup = nullptr;
    Engine::CanvasGroup* ServerWaitTip = nullptr;

    // The report's score and accuracy, counted up in step 1.
    std::int32_t ReportScore = 0;
    double ReportAccuracy = 0;

    // The flags shared with the after-play work: IsServerReady is read each frame (acquire),
    // IsResultUIReady set at the end of the show animation. Never null.
    std::shared_ptr<ResultScreenFlags> Flags = std::make_shared<ResultScreenFlags>();
    // Set by the audio-device handling when an unknown output device appeared during the play
    // (the screen is built after the play, so the flag waits here for it).
    static inline bool AudioDeviceChangedDuringGamePlay = false;
    // The chart played, and whether a restart reloads the whole play scene (no play of the chart
    // had been recorded before this one).
    std::string ChartID;
    bool NeedFullRetry = false;
    // The play's bias histogram is in LastBiasStatistic.
    bool BiasCollected = false;
    // The play's canvases, hidden by a restart in place (default: the screen's own canvas).
    std::vector<Engine::GameObject*> Canvases;
    // The picture behind Background's sprite, released with the screen.
    std::shared_ptr<Corvik::Images::Veximg> Artwork;
    // Raised by OpenAvatarPanel.
    Engine::Event<> OnAvatarClicked;

    // Runs with the firework at the end of step 1. Default: the "score" sound at the UI volume.
    std::function<void()> OnFirework;
    // Shows a one-button notice of rendered texts; done runs when it closes. Default: the
    // shared message box.
    std::function<void(const std::string& title, const std::string& content, std::function<void()> done)> ShowNotice;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Plays the show animation from its start.
    void ShowResultScreen();
    // Shows the next special event: pops the one shown when consume is set, then runs the top.
    void DoSpecialEvent(bool consume = true);
    // Leaves to the menu (or the story episode the play opened). Does nothing while the play's
    // server work runs, special events remain or the show animation plays.
    void Back();
    // Plays the chart again; refused as Back is, and while a restart is under way.
    void Restart();
    // Raises OnAvatarClicked when the screen is free (as for Back).
    void OpenAvatarPanel();
    // Back, the restart and the avatar would act now (the buttons are usable).
    bool CanLeave() const;
    bool Retrying() const { return retrying_; }
    // Completes once the show animation has finished (at once when it has), checked once per
    // frame on the main thread; false when the bound passed first.
    Engine::Task<bool> WaitForUIReady(std::chrono::milliseconds bound = std::chrono::milliseconds(30000));

    // The hide animation's length and the point of the play's retry animation a restart in place
    // joins it at.
    static constexpr float HideSeconds = 0.5f;
    static constexpr float RetryJoinTime = 0.32222223f;

    bool Locking() const { return locking_; }
    SpecialEventState EventState() const { return eventState_; }
    std::size_t SpecialEventsLeft() const { return specialEvents_.size(); }
    // Seconds into the show animation (negative when it is not playing).
    float ShowTime() const { return showTime_; }

private:
    struct Base {
        Engine::RectTransform* Rect = nullptr;
        float X = 0, Y = 0;
    };
    void Evaluate(float t);
    void EvaluateWait(float t);
    void EndShow();
    std::vector<std::function<void()>> GetSpecialEvents();
    bool ServerWorkPending() const;
    void EndHide();

    std::vector<Base> bases_;
    float showTime_ = -1;
    float waitTime_ = -1;
    bool fireworkDone_ = false;
    bool step3Done_ = false;
    bool locking_ = false;
    bool hasServerWaitTipShowing_ = false;
    bool retrying_ = false;
    bool leaving_ = false;
    float hideTime_ = -1;
    SpecialEventState eventState_ = SpecialEventState::Ready;
    std::vector<std::function<void()>> specialEvents_;
};

} // namespace Ranking
