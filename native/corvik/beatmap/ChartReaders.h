// The two chart forms the parser reads: the chart model's JSON form and the line-based chart text.
#pragma once

#include "native/corvik/beatmap/ChartEmitter.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace Corvik::Native::Beatmap {

// The bytes after a chart that its readers may read (and never use): the text reader reads the
// fields of common records a word at a time, simdjson reads its input in blocks. Every chart
// handed to a reader is followed by them.
inline constexpr size_t kChartPadding = 64;

// Reads a chart in the JSON form and hands its records to emitter in the callback order.
// Fails with CORVIK_E_INVALID_ARGUMENT and a message naming the field path of the fault.
void ReadChartJson(std::string_view text, ChartEmitter& emitter);

// Reads a chart in the JSON form with simdjson's on-demand parser, all of it before the first
// record reaches emitter. Answers false, having handed nothing on, for a chart that is anything
// but plain (a syntax or shape fault, a field given twice, a number out of range, a signed zero),
// so that the tree reader inside ReadChartJson reads it and names the fault as it always has.
// Faults the emitter finds are raised as ReadChartJson raises them.
bool ReadChartJsonQuick(std::string_view text, ChartEmitter& emitter);

// Reads a chart in the text form (records "ver", "prp", "tmg", "lns", "sbo", "not", "ani", one
// per line, in that order) and hands them to emitter as they come. Fails with
// CORVIK_E_INVALID_ARGUMENT and a message naming the line and field of the fault. The chart is
// the parse's own copy: texts are handed on where they lie, ended by a NUL written over their
// closing quotation mark.
void ReadChartText(std::span<char> chart, ChartEmitter& emitter);

// How many note and animation records a chart holds, as a hint for sizing lists; -1 where it is
// not known.
struct RecordCounts {
    int64_t notes = -1;
    int64_t animations = -1;
};

// The lines of a chart in the text form that start, after their spaces, as a note ("n") or an
// animation segment ("a") record does: exact for a chart that parses, and never read for
// anything but sizing. The NULs the text reader writes over closing quotation marks leave the
// counts as they were.
RecordCounts CountChartTextRecords(std::string_view chart);

} // namespace Corvik::Native::Beatmap
