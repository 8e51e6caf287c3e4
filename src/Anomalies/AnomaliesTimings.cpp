// The factories of timed provider steps.
#include "src/Anomalies/AnomaliesTimings.h"

namespace Anomalies {

// Each factory fills in a timing record and returns it; nothing is scheduled or called until the
// manager runs the record. Duration decides how a step behaves, with 0 marking an event, and
// DetachedTiming adds the wait for activation.
AnomaliesTimings AnomaliesTimings::Event(float time, AnomaliesStateFunction function, bool playWhenever) {
    AnomaliesTimings t;
    t.StartTime = time;
    t.Duration = 0;
    t.StateFunction = std::move(function);
    t.PlayWhenever = playWhenever;
    return t;
}

AnomaliesTimings AnomaliesTimings::AnimationBlock(float start, float duration, Util::EaseUtils::EaseType easeType,
                                                  Util::EaseUtils::EasePress easePress,
                                                  AnomaliesStateFunction function, bool playWhenever) {
    AnomaliesTimings t;
    t.StartTime = start;
    t.Duration = duration;
    t.EaseType = easeType;
    t.EasePress = easePress;
    t.StateFunction = std::move(function);
    t.PlayWhenever = playWhenever;
    return t;
}

AnomaliesTimings AnomaliesTimings::AnimationBlock2(float start, float end, Util::EaseUtils::EaseType easeType,
                                                   Util::EaseUtils::EasePress easePress,
                                                   AnomaliesStateFunction function, bool playWhenever) {
    // From 8 s to 12 s the duration is 4. Equal ends give 0, which the manager runs as an event,
    // passing 0 and not the block's final value.
    return AnimationBlock(start, end - start, easeType, easePress, std::move(function), playWhenever);
}

AnomaliesTimings AnomaliesTimings::UpdateEvent(AnomaliesStateFunction function, bool playWhenever) {
    AnomaliesTimings t;
    // The early start lets the step run at negative chart times too. Against such a length the
    // progress stays next to 0, so the callback cannot use its argument as a clock.
    t.StartTime = -20;
    t.Duration = 1e11f;
    t.StateFunction = std::move(function);
    t.PlayWhenever = playWhenever;
    return t;
}

AnomaliesTimings AnomaliesTimings::DetachedAnimationBlock(std::string name, float duration,
                                                          Util::EaseUtils::EaseType easeType,
                                                          Util::EaseUtils::EasePress easePress,
                                                          AnomaliesStateFunction function, bool playWhenever) {
    // ActivateAnimation replaces the start of 0 with the chart time of its call.
    AnomaliesTimings t = AnimationBlock(0, duration, easeType, easePress, std::move(function), playWhenever);
    t.Name = std::move(name);
    t.DetachedTiming = true;
    return t;
}

} // namespace Anomalies
