// Anomalies::AnomaliesTimings: one timed step of an anomaly provider's script (an event or an eased
// animation block on the chart clock), and the callback it drives.
#pragma once

#include "src/Util/EaseUtils.h"

#include <functional>
#include <string>

namespace Anomalies {

// Called with the eased progress of an animation block (0..1, beyond for overshooting curves), or
// with 0 for an event.
using AnomaliesStateFunction = std::function<void(float p)>;

// One timed step. Times are chart seconds (the song clock minus the chart's start delay). The
// anomaly manager runs the steps of a provider in array order each frame (see AnomaliesManager).
class AnomaliesTimings {
public:
    float StartTime = 0;
    // 0 makes an event; a negative length (a block longer than what is left of the song) is run
    // once at its start with its final value.
    float Duration = 0;
    Util::EaseUtils::EaseType EaseType = Util::EaseUtils::EaseType::In;
    Util::EaseUtils::EasePress EasePress = Util::EaseUtils::EasePress::Linear;
    AnomaliesStateFunction StateFunction;
    // Keeps running after the play has been cleared or failed.
    bool PlayWhenever = false;
    // A detached timing runs only after ActivateAnimation(Name).
    std::string Name;
    bool DetachedTiming = false;
    bool Activated = false;
    // Done: not called again until the manager resets it.
    bool Finished = false;

    // Called once, with 0, in the first frame whose chart time reached time.
    static AnomaliesTimings Event(float time, AnomaliesStateFunction function, bool playWhenever = false);
    // From start for duration seconds: each frame the eased progress; finished after the call in
    // which the eased value reached 1.
    static AnomaliesTimings AnimationBlock(float start, float duration, Util::EaseUtils::EaseType easeType,
                                           Util::EaseUtils::EasePress easePress, AnomaliesStateFunction function,
                                           bool playWhenever = false);
    // The same with duration = end − start.
    static AnomaliesTimings AnimationBlock2(float start, float end, Util::EaseUtils::EaseType easeType,
                                            Util::EaseUtils::EasePress easePress, AnomaliesStateFunction function,
                                            bool playWhenever = false);
    // Every frame from the start of the play, never finished (start −20 s, length 1e11 s).
    static AnomaliesTimings UpdateEvent(AnomaliesStateFunction function, bool playWhenever = false);
    // Waits for ActivateAnimation(name), then runs for duration seconds from that moment.
    static AnomaliesTimings DetachedAnimationBlock(std::string name, float duration,
                                                   Util::EaseUtils::EaseType easeType,
                                                   Util::EaseUtils::EasePress easePress,
                                                   AnomaliesStateFunction function, bool playWhenever = false);
};

} // namespace Anomalies
