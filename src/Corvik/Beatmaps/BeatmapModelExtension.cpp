// Beat times and seconds, note kinds and animation values of the chart model.
#include "src/Corvik/Beatmaps/BeatmapModelExtension.h"

#include "src/Common/Colors/ColorUtils.h"
#include "src/Common/Util/InvariantNumber.h"
#include "src/Corvik/Beatmaps/BeatmapExceptions.h"

#include <fmt/format.h>

#include <cmath>

namespace Corvik::Beatmaps {

namespace {

using NoteData = BeatmapModel::NoteData;
using BPMData = BeatmapModel::BPMData;

// The index is compared as a signed 64-bit number, so -1 is refused here and does not wrap to a
// huge position. The reference returned points into map.BPMList and lasts as long as that list is
// not changed.
const BPMData& TempoAt(const BeatmapModel& map, std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(map.BPMList.size())) {
        throw IndexOutOfRangeException(
            fmt::format("tempo index {} outside the tempo list of {} segments", index, map.BPMList.size()));
    }
    return map.BPMList[static_cast<std::size_t>(index)];
}

// A beat time wins over the stored seconds. The tempo list is consulted just for a beat time, so a
// record timed in seconds resolves even when the list is empty.
float TimeOf(const std::optional<BeatTime>& beat, float seconds, std::int32_t bpm, const BeatmapModel& map) {
    if (!beat) {
        return seconds;
    }
    return BeatmapModelExtension::BeatToAbsoluteTime(BeatmapModelExtension::BpmEntry(map, bpm, *beat), *beat);
}

float ParseValue(const std::string& text) {
    return Common::Util::InvariantNumber::ParseFloat(text, Common::Util::NumberStyles::Any).value_or(0.0f);
}

} // namespace

float BeatmapModelExtension::BeatToAbsoluteTime(const BPMData& bpm, const BeatTime& beat) {
    // Each cell becomes a float before the division, so 1/4 counts as 0.25 and not as integer 0.
    // With Start 1, BPM 120 and cells 2, 1, 4 this is 2.25 beats of 0.5 s, giving 2.125 s.
    const float beats =
        static_cast<float>(beat.At(0)) + static_cast<float>(beat.At(1)) / static_cast<float>(beat.At(2));
    return bpm.Start + beats * (60.0f / bpm.BPM);
}

const BPMData& BeatmapModelExtension::BpmEntry(const BeatmapModel& map, std::int32_t bpm,
                                               const BeatTime& beat) {
    // Cell 3 is read only for a negative bpm, so a 3-cell beat time works when the record names
    // its own segment, and a fourth cell is ignored then.
    return TempoAt(map, bpm >= 0 ? bpm : beat.At(3));
}

std::int32_t BeatmapModelExtension::DetermineBPM(const BeatmapModel& map, float t) {
    // An empty list also gives 0; ConvertByBPM passes that on to TempoAt, which throws.
    if (map.BPMList.size() <= 1) {
        return 0;
    }
    std::int32_t index = 0;
    for (std::size_t i = 0; i < map.BPMList.size(); ++i) {
        // The scan ends at the first segment that does not start before t, so the list must be
        // sorted by Start. With starts 0, 10 and 20, t = 10 gives 0 and t = 10.5 gives 1. Written
        // as a negation, the test also stops at once for a NaN t, giving 0.
        if (!(map.BPMList[i].Start < t)) {
            break;
        }
        index = static_cast<std::int32_t>(i);
    }
    return index;
}

BeatTime BeatmapModelExtension::ConvertByBPM(const BeatmapModel& map, float t, std::int32_t beat,
                                             std::int32_t bpm) {
    // A subdivision of 0 or less would give a beat time with a denominator the time operations
    // cannot use.
    if (beat <= 0) {
        throw BeatmapException(
            fmt::format("a beat is divided into a positive number of parts, not {}", beat));
    }
    // -1 alone asks for the search; another negative index reaches TempoAt and throws.
    if (bpm == -1) {
        bpm = DetermineBPM(map, t);
    }
    const BPMData& segment = TempoAt(map, bpm);
    const float secondsPerBeat = 60.0f / segment.BPM;
    // floor and not truncation, so a time before the segment gets a negative whole part and a
    // remainder that still counts forward. With Start 1, BPM 120, t 0.75 and beat 4 the result is
    // -1, 2, 4.
    const float whole = std::floor((t - segment.Start) / secondsPerBeat);
    // INT32_MAX becomes 2147483648 as a float, hence the strict upper bound: that value would
    // overflow the cast below. NaN fails both comparisons and throws as well.
    if (!(whole >= static_cast<float>(INT32_MIN) && whole < static_cast<float>(INT32_MAX))) {
        throw IndexOutOfRangeException(
            fmt::format("{} s lies too far from its tempo segment for a beat time", t));
    }
    const auto wholeBeats = static_cast<std::int32_t>(whole);
    // What is left after the whole beats, in units of 1/beat. At Start 0, BPM 120 and beat 4, t =
    // 1.3 leaves 0.3 s, or 2.4 parts of 0.125 s, and the result is 2, 2, 4.
    const float rest = (t - segment.Start - secondsPerBeat * static_cast<float>(wholeBeats)) /
                       (secondsPerBeat / static_cast<float>(beat));
    // Half to even, in double precision.
    const double numerator = std::nearbyint(static_cast<double>(rest));
    // A double holds INT32_MAX exactly, so this upper bound may be inclusive, unlike the float
    // test above.
    if (!(numerator >= INT32_MIN && numerator <= INT32_MAX)) {
        throw IndexOutOfRangeException(fmt::format("{} s gives no beat time in its tempo segment", t));
    }
    // The segment is not stored in the result; to turn it back into seconds, BpmEntry must be
    // given a bpm of 0 or more.
    return BeatTime{wholeBeats, static_cast<std::int32_t>(numerator), beat};
}

float BeatmapModelExtension::StartTime(const NoteData& note, const BeatmapModel& map) {
    return TimeOf(note.From, note.FromTime, note.BPM, map);
}

float BeatmapModelExtension::EndTime(const NoteData& note, const BeatmapModel& map) {
    return TimeOf(note.To, note.ToTime, note.BPM, map);
}

std::pair<float, float> BeatmapModelExtension::TimestampRange(const NoteData& note, const BeatmapModel& map) {
    return {StartTime(note, map), EndTime(note, map)};
}

std::pair<float, float> BeatmapModelExtension::ToRealTime(const BeatmapModel& map, const NoteData& note) {
    return TimestampRange(note, map);
}

bool BeatmapModelExtension::IsTapOrDrag(const NoteData& note, const BeatmapModel& map) {
    // The distance is absolute, so a note whose end lies before its start is measured the same
    // way.
    const float length = std::fabs(EndTime(note, map) - StartTime(note, map));
    return static_cast<double>(length) < 0.001 && note.Type != 2;
}

bool BeatmapModelExtension::IsTap(const NoteData& note, const BeatmapModel& map) {
    return note.Type == 0 && IsTapOrDrag(note, map);
}

// Type 0 is split by length alone: what is not a tap is a hold.
bool BeatmapModelExtension::IsHold(const NoteData& note, const BeatmapModel& map) {
    return note.Type == 0 && !IsTapOrDrag(note, map);
}

bool BeatmapModelExtension::IsDrag(const NoteData& note, const BeatmapModel& map) {
    return note.Type == 1 && IsTapOrDrag(note, map);
}

bool BeatmapModelExtension::IsFracture(const NoteData& note, const BeatmapModel&) {
    return note.Type == 2;
}

float BeatmapModelExtension::GetBeatDuration(const NoteData& note, const BeatmapModel& map) {
    if (note.BPM >= 0) {
        return 60.0f / TempoAt(map, note.BPM).BPM;
    }
    // The start's beat time decides the tempo when there is one, even if the end names another
    // segment.
    const std::optional<BeatTime>& beat = note.From ? note.From : note.To;
    if (!beat) {
        return 0.46875f;
    }
    return 60.0f / TempoAt(map, beat->At(3)).BPM;
}

void BeatmapModelExtension::SetFromTime(NoteData& note, const std::optional<BeatTime>& cells, float seconds) {
    // Both forms are cleared before cells is read, so cells must not refer to note.From itself. If
    // the copy throws, the start stays at 0 seconds.
    note.From.reset();
    note.FromTime = 0;
    if (cells) {
        note.From = CloneBeatBasedTime(cells);
    } else {
        note.FromTime = seconds;
    }
}

void BeatmapModelExtension::SetToTime(NoteData& note, const std::optional<BeatTime>& cells, float seconds) {
    note.To.reset();
    note.ToTime = 0;
    if (cells) {
        note.To = CloneBeatBasedTime(cells);
    } else {
        note.ToTime = seconds;
    }
}

std::optional<BeatTime> BeatmapModelExtension::CloneBeatBasedTime(const std::optional<BeatTime>& cells) {
    if (!cells) {
        return std::nullopt;
    }
    if (cells->Size() != 3 && cells->Size() != 4) {
        throw BeatmapException("?");
    }
    return *cells;
}

BeatmapModel::AnimationData BeatmapModelExtension::Clone(const BeatmapModel::AnimationData& animation) {
    // The whole record is copied first, so a field added to AnimationData later is carried over
    // without a change here.
    BeatmapModel::AnimationData copy = animation;
    copy.FromBeat = CloneBeatBasedTime(animation.FromBeat);
    copy.ToBeat = CloneBeatBasedTime(animation.ToBeat);
    copy.Cache = 0;
    copy.ExpressionCache = std::vector<float>();
    return copy;
}

// The source fields stay as they are, so this must run again after a change to the times, the
// tempo, Key, FV or TV. The value pair that does not belong to the key keeps its old content.
void BeatmapModelExtension::SetRealTime(BeatmapModel::AnimationData& animation, const BeatmapModel& map) {
    animation.From = TimeOf(animation.FromBeat, animation.FromTime, animation.BPM, map);
    animation.To = TimeOf(animation.ToBeat, animation.ToTime, animation.BPM, map);
    if (animation.Key == AnimationKey::Color) {
        animation.FromColor = Common::Colors::ColorUtils::ParseColor(animation.FV);
        animation.ToColor = Common::Colors::ColorUtils::ParseColor(animation.TV);
    } else {
        animation.FromValue = ParseValue(animation.FV);
        animation.ToValue = ParseValue(animation.TV);
    }
}

} // namespace Corvik::Beatmaps
