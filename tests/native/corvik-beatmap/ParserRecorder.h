// Recording callbacks for the chart parser tests: every callback becomes one line of text.
#pragma once

#include "native/corvik/Corvik.h"
#include "native/corvik/api/CorvikBeatmap.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace CorvikBeatmapTest {

using Bytes = std::vector<uint8_t>;

// Collects the callbacks of the parses whose context it is, one line per call:
//   num KEY VALUE | str KEY VALUE | del KEY | bpm START BPM BEATS | line | sbo TYPE DATA LAYER
//   not LINE BPM FROM TO TYPE FAKE AP | ani BPM FROM TO KEY FV TV DATA I1 PRESS EASE EXPR CUSTOM | env KEY
// where a time is "[c0 c1 c2]" (beat time) or the seconds.
struct Recorder {
    std::vector<std::string> calls;
    std::map<std::string, std::string> environment;
    // The call (by position in calls) that answers failStatus instead of succeeding.
    std::optional<size_t> failAt;
    int64_t failStatus = -7;
    // Failures of timestamp entry points met inside the callbacks.
    std::vector<std::string> wrapperErrors;

    // Lines of calls with this prefix.
    std::vector<std::string> Only(const std::string& prefix) const;
};

// Registers the recording callbacks (process-wide) once.
void RegisterRecorder();
// Registers null for one option; RegisterRecorder() puts it back.
void Unregister(int32_t option);

// The text of the calling thread's last libCorvik failure.
std::string LastError();

// Result of one parse.
struct ParseResult {
    int64_t status = 0;
    std::string error;
};

// Parses bytes with a fresh parser whose context is recorder.
ParseResult Parse(Recorder& recorder, const std::string& bytes, bool compressed = false);

// A Zstandard frame of bytes, made by libCorvik.
std::string Compress(const std::string& bytes);

// Number of libCorvik objects alive now.
int64_t LiveObjects();

} // namespace CorvikBeatmapTest
