// A note or animation time as the chart parser hands it to the callbacks: a beat time or seconds.
#pragma once

#include "native/corvik/core/Boundary.h"

#include <array>
#include <cstdint>

namespace Corvik::Native::Beatmap {

// The handle kinds of the chart parser, beside the library's own kinds.
inline constexpr Kind kParserKind = Kind::Beatmap;
inline constexpr Kind kTimestampKind = Kind::BeatmapTimestamp;

// A time of a chart record: either a beat time {whole beats, numerator, denominator[, tempo
// index]} or seconds.
struct ChartTime {
    static constexpr int kMaxCells = 4;

    bool isBeat = false;
    // Number of cells read; a reader stores at most kMaxCells and counts the rest.
    int count = 0;
    std::array<int32_t, kMaxCells> cells{};
    double seconds = 0;

    static ChartTime Seconds(double value) {
        ChartTime time;
        time.seconds = value;
        return time;
    }
};

// The wrapper a callback receives for one time; valid only during the call.
class TimestampWrapper : public Object {
public:
    static constexpr Kind kKind = kTimestampKind;
    TimestampWrapper() : Object(kKind) {}

    ChartTime time;
};

} // namespace Corvik::Native::Beatmap
