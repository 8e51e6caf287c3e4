// Play::PlayEnd and ResultHandOver: what a finished (or failed) play hands to the result summary and screen.
#pragma once

#include "src/GamePlay/HitObject.h"
#include "src/Judgements/JudgeInputManager.h"
#include "src/Judgements/JudgeResult.h"

#include <functional>
#include <memory>
#include <span>

namespace Corvik::Beatmaps {
class BeatmapModel;
}
namespace Charts {
class BeatmapResPack;
}

namespace Play {

// The play as it ended: the running result (status Clear or Failed already set, SongUnfinished
// and DeadTime for a failure), the chart, the launched pack (null for a play without a launch),
// the notes with their final judgement states (index = note index), the recorded input trace,
// the device and whether a replay was played back. Valid during the call only.
struct PlayEnd {
    const Judgements::JudgeResult& Result;
    const Corvik::Beatmaps::BeatmapModel& Chart;
    std::shared_ptr<const Charts::BeatmapResPack> Pack;
    std::span<const std::unique_ptr<GamePlay::HitObject>> Notes;
    std::span<const Judgements::InputTraceData> InputTrace;
    GamePlay::JudgeInputDeviceType Device = GamePlay::JudgeInputDeviceType::Keyboard;
    bool Replay = false;
};

// The results side of the play scene; the result screen's owner sets it once.
struct ResultHandOver {
    // Builds the result report of the play (records, save and upload are the result side's
    // affair); returns whether the result screen shows it (false: a special mode took the flow).
    std::function<bool(const PlayEnd&)> Summary;
    // The summary has run: show the result screen (the frame after the chart finished).
    std::function<void()> ShowResultScreen;
    // Leave the play without a result (pause in the lead-in).
    std::function<void()> Back;

    static ResultHandOver& Current();
};

} // namespace Play
