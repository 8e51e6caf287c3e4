// Play::PlayEnd and ResultHandOver: what a finished (or failed) play hands to the result summary and screen.
#pragma once

#include "src/GamePlay/HitObject.h"
#include "src/Judgements/JudgeInputManager.h"
#include "src/Judgements/JudgeResult.h"

#include <functional>
#include <memory>
#include <cstdint>
#include <span>
#include <vector>

namespace Corvik::Beatmaps {
class BeatmapModel;
}
namespace Charts {
class BeatmapResPack;
}

namespace Play {

// The replay's records of a finished play, owned copies taken when it ended (the after-play task
// packs them later on another thread, when a retry or the scene's end may have freed the field):
// the input trace and the notes' judgement record (GamePlay::HitObject::ExportHitObjectsRecords).
struct PlayRecords {
    std::vector<Judgements::InputTraceData> InputTrace;
    std::vector<std::uint8_t> HitObjects;
};

// The play as it ended: the running result (status Clear or Failed already set, SongUnfinished
// and DeadTime for a failure), the chart, the launched pack (null for a play without a launch),
// the notes with their final judgement states (index = note index), the recorded input trace,
// the device and whether a replay was played back. Valid during the call only, except Records:
// the replay's records to keep (null for a replay played back, or when the notes' record could
// not be exported).
struct PlayEnd {
    const Judgements::JudgeResult& Result;
    const Corvik::Beatmaps::BeatmapModel& Chart;
    std::shared_ptr<const Charts::BeatmapResPack> Pack;
    std::span<const std::unique_ptr<GamePlay::HitObject>> Notes;
    std::span<const Judgements::InputTraceData> InputTrace;
    GamePlay::JudgeInputDeviceType Device = GamePlay::JudgeInputDeviceType::Keyboard;
    bool Replay = false;
    std::shared_ptr<const PlayRecords> Records;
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
