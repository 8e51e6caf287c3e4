// Corvik::Beatmaps::BeatmapModelExtension: the time arithmetic of charts, in single precision.
#pragma once

#include "src/Corvik/Beatmaps/BeatmapModel.h"

#include <string_view>
#include <utility>

namespace Corvik::Beatmaps {

// Conversions between beat times and seconds and the note kinds, shared by every reader of a
// chart so that all of them agree to the last bit: the arithmetic is single precision with no
// fused operations, as the charts were timed with it.
struct BeatmapModelExtension {
    // The number culture of FV / TV texts ("en": decimal point, comma thousands separator).
    static constexpr std::string_view ParseCulture = "en";

    // Start + (cell0 + cell1 / cell2) * (60 / BPM) seconds. A zero denominator gives an
    // infinite or undefined result, not an error.
    static float BeatToAbsoluteTime(const BeatmapModel::BPMData& bpm, const BeatTime& beat);
    // The tempo segment of a beat time of a record: BPMList[bpm] when bpm is 0 or more, else the
    // segment named by cell 3. Throws IndexOutOfRangeException for an index outside the list or
    // a missing cell 3.
    static const BeatmapModel::BPMData& BpmEntry(const BeatmapModel& map, std::int32_t bpm,
                                                 const BeatTime& beat);

    // The tempo index in force at t: the last segment (scanning from the first) whose start lies
    // strictly before t, 0 when the first segment starts at or after t or the list holds at most
    // one segment. A time equal to a segment start belongs to the previous segment.
    static std::int32_t DetermineBPM(const BeatmapModel& map, float t);
    // The 3-cell beat time of t in segment bpm (-1: DetermineBPM(t)) with denominator beat; the
    // numerator is rounded half to even and not carried, so it may equal beat. Throws
    // BeatmapException for a beat that is not positive and IndexOutOfRangeException for a
    // segment outside the list or a t whose whole beats do not fit 32 bits.
    static BeatTime ConvertByBPM(const BeatmapModel& map, float t, std::int32_t beat, std::int32_t bpm = -1);

    // Start and end of a note in seconds.
    static float StartTime(const BeatmapModel::NoteData& note, const BeatmapModel& map);
    static float EndTime(const BeatmapModel::NoteData& note, const BeatmapModel& map);
    // (start, end) in seconds; the same pair in both argument orders.
    static std::pair<float, float> TimestampRange(const BeatmapModel::NoteData& note,
                                                  const BeatmapModel& map);
    static std::pair<float, float> ToRealTime(const BeatmapModel& map, const BeatmapModel::NoteData& note);

    // Shorter than 1 ms and not a fracture.
    static bool IsTapOrDrag(const BeatmapModel::NoteData& note, const BeatmapModel& map);
    static bool IsTap(const BeatmapModel::NoteData& note, const BeatmapModel& map);
    static bool IsHold(const BeatmapModel::NoteData& note, const BeatmapModel& map);
    // A drag of 1 ms or more is not a drag.
    static bool IsDrag(const BeatmapModel::NoteData& note, const BeatmapModel& map);
    static bool IsFracture(const BeatmapModel::NoteData& note, const BeatmapModel& map);

    // Seconds per beat of the note's tempo; 0.46875 (one beat at 128 BPM) for a note with a
    // negative BPM and no beat times.
    static float GetBeatDuration(const BeatmapModel::NoteData& note, const BeatmapModel& map);

    // Sets the start to the beat time when given, else to seconds; exactly one form is in use
    // afterwards.
    static void SetFromTime(BeatmapModel::NoteData& note, const std::optional<BeatTime>& cells,
                            float seconds);
    static void SetToTime(BeatmapModel::NoteData& note, const std::optional<BeatTime>& cells, float seconds);

    // A copy of a beat time of 3 or 4 cells, absent for absent; BeatmapException "?" for any
    // other length.
    static std::optional<BeatTime> CloneBeatBasedTime(const std::optional<BeatTime>& cells);
    // A copy of every field except the play scene's scratch (Cache 0, ExpressionCache absent).
    static BeatmapModel::AnimationData Clone(const BeatmapModel::AnimationData& animation);

    // Resolves From and To in seconds, and FromColor / ToColor from FV / TV for the key Color
    // (the colour text grammar) or FromValue / ToValue for every other key (numbers of any
    // style; a text that is not a number gives 0).
    static void SetRealTime(BeatmapModel::AnimationData& animation, const BeatmapModel& map);
};

} // namespace Corvik::Beatmaps
