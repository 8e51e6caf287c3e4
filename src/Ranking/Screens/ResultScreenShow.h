// Ranking::ResultScreenShow: the result screen's entrance — the timed show animation (fade from
// the cover, pages sliding in, the score counting up, grade and gains appearing), the wait for the
// after-play server work, and the queue of special events shown one after another.
#pragma once

#include "src/Ranking/AfterPlay/ResultReport.h"

#include "engine/core/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class Graphic;
class Label;
class RectTransform;
} // namespace Engine

namespace Ranking {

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
    // Set by the audio-device handling when an unknown output device appeared during the play.
    bool AudioDeviceChangedDuringGamePlay = false;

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

    std::vector<Base> bases_;
    float showTime_ = -1;
    float waitTime_ = -1;
    bool fireworkDone_ = false;
    bool step3Done_ = false;
    bool locking_ = false;
    bool hasServerWaitTipShowing_ = false;
    SpecialEventState eventState_ = SpecialEventState::Ready;
    std::vector<std::function<void()>> specialEvents_;
};

} // namespace Ranking
