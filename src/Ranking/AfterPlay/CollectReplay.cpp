// Ranking::CollectReplay: packing the play's records into a replay.
#include "src/Ranking/AfterPlay/CollectReplay.h"

#include "src/GamePlay/HitObject.h"
#include "src/Ranking/Replay/ReplayRecords.h"
#include "src/Ranking/Replay/ReplayUtil.h"

#include "engine/core/Log.h"

namespace Ranking {

// Packs a finished play into a ReplayModel. The judge's traces are rewritten as replay entries,
// serialised with the trace clock's frequency and compressed; the hit-object bytes are compressed
// as they come, and the score goes in as the metadata. CollectReplayFromGamePlay feeds the same
// path from the live play.
Replay::ReplayModel CollectReplay(const std::vector<Judgements::InputTraceData>& traces,
                                  const std::vector<std::uint8_t>& hitObjectsRecord,
                                  const Corvik::Storage::Model::ScoreModel& score) {
    std::vector<Replay::TraceEntry> entries;
    entries.reserve(traces.size());
    // The braces fill TraceEntry by position, so this order has to follow that type's own.
    for (const auto& t : traces)
        entries.push_back({t.State, t.VexState, t.Watch, t.RawTime, t.Signature, t.PositionX, t.PositionY});
    std::vector<std::uint8_t> trace;
    try {
        trace = Replay::ReplayRecords::WriteInputTrace(entries, TraceClockFrequency);
    } catch (const std::exception& e) {
        // Exceptions outside std::exception leave without a log line. The bare throw passes on the
        // original object, its type intact.
        Engine::Log::Error("exporting the input trace failed: {}", e.what());
        throw;
    }
    Replay::ReplayModel model;
    model.InputTraceData = Replay::ReplayUtil::Compress(trace);
    model.HitObjectsRecords = Replay::ReplayUtil::Compress(hitObjectsRecord);
    model.SetMeta(score);
    return model;
}

Replay::ReplayModel CollectReplayFromGamePlay(const Judgements::JudgeInputManager& inputs,
                                              const Corvik::Storage::Model::ScoreModel& score) {
    return CollectReplay(inputs.Traces(), GamePlay::HitObject::ExportHitObjectsRecords(), score);
}

} // namespace Ranking
