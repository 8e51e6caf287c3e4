// Ranking::CollectReplay: the replay of a finished play from its input trace and note outcomes.
#pragma once

#include "src/Corvik/Storage/Model/ScoreModel.h"
#include "src/Judgements/JudgeInputManager.h"
#include "src/Ranking/Replay/ReplayFiles.h"

#include <cstdint>
#include <vector>

namespace Ranking {

// The trace's stopwatch counts nanoseconds.
inline constexpr std::int64_t TraceClockFrequency = 1'000'000'000;

// The input trace (compressed), the hit-object record (compressed) and the score's JSON. Call
// after judging has stopped; the export errors propagate.
Replay::ReplayModel CollectReplay(const std::vector<Judgements::InputTraceData>& traces,
                                  const std::vector<std::uint8_t>& hitObjectsRecord,
                                  const Corvik::Storage::Model::ScoreModel& score);
// The same from the live play (the input manager's trace and the play's notes).
Replay::ReplayModel CollectReplayFromGamePlay(const Judgements::JudgeInputManager& inputs,
                                              const Corvik::Storage::Model::ScoreModel& score);

} // namespace Ranking
