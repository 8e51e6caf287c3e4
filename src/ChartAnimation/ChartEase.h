// ChartAnimation::ChartEase: the easing curves a chart names by ease type and press (families 0 to 15).
#pragma once

#include "src/Corvik/Beatmaps/BeatmapModel.h"

namespace ChartAnimation {

struct ChartEase {
    // The eased progress of p for type (In 0, Out 1, IO 2) and press (AnimationEasePress):
    // families 0 to 11 are the animation library's curves, Custom (12) is linear here (its curve
    // is the event's expression), Smoothstep, Sqrt and QuartRoot are computed below. An index
    // type + 3 x press outside 0..47 throws std::out_of_range.
    static float GetEasedProgress(float p, Corvik::Beatmaps::AnimationEaseType type,
                                  Corvik::Beatmaps::AnimationEasePress press);
};

} // namespace ChartAnimation
