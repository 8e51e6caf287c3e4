// Play::ReplayPlayBackLoader: a stored replay (its input trace and hit-object record) turned into
// the presses and note judgements the replay device plays back.
#pragma once

#include "src/Corvik/Storage/Model/ScoreModel.h"
#include "src/Judgements/PlayBack.h"
#include "src/Ranking/Replay/ReplayFiles.h"
#include "src/Ranking/Replay/ReplayRecords.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Play {

// What the replay device is built from.
struct ConvertedReplay {
    std::vector<Judgements::InputReplayData> Inputs;
    std::vector<Judgements::NoteJudgeRecord> Notes;
    // The recorded play used the keyboard (key caps), else touch (dots).
    bool Keyboard = false;
};

struct ReplayPlayBackLoader {
    // The trace's entries in stored order, each with the id of its signature group, the state byte
    // split into the device's raw state (high nibble) and the input status (low nibble), and the
    // positions as stored (design coordinate × 4; the conversion divides).
    static std::vector<Judgements::InputTraceData>
    TraceEntries(const Ranking::Replay::TraceInputDocument& trace);
    // One record per recorded note; holds carry their end serial and leave time, other notes -1.
    static std::vector<Judgements::NoteJudgeRecord>
    NoteRecords(const Ranking::Replay::HitObjectDocument& hits);
    // The score's modifier text names KeyboardMode before any TouchMode (either case); neither: touch.
    static bool IsKeyboardRecord(std::string_view modifiers);
    // The shown name of a key signature; the decimal value for a code no key has.
    static std::string KeySignatureName(Ranking::Replay::InputTraceMainVersion version,
                                        std::int32_t signature);

    // Reads both records of the replay and converts them. A defective record throws
    // ReplayRecordException; a trace whose presses cannot be rebuilt is refused: false, with the
    // error code ("ERR_WRONG_INPUT_STATE(n)", "ERR_TIME_NOT_INCREMENTAL(t,last)") in error.
    static bool Convert(const Ranking::Replay::ReplayModel& replay,
                        const Corvik::Storage::Model::ScoreModel& score, ConvertedReplay& out,
                        Judgements::PlayBackError& error);
};

} // namespace Play
