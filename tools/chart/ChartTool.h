// Tools::Chart: what the chart tool does with a chart file: load it as the game does, describe it, pack it.
#pragma once

#include "src/Corvik/Beatmaps/BeatmapContext.h"
#include "src/Corvik/Beatmaps/BeatmapModel.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tools::Chart {

// A failure of the tool itself (a file that cannot be read, a bad argument), as opposed to a
// chart that does not load.
class ChartToolException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes of a chart file and what they hold.
struct ChartFile {
    std::vector<std::uint8_t> bytes;
    // The bytes are a Zstandard frame of a chart.
    bool compressed = false;

    static ChartFile Read(const std::string& path);
    // The chart itself: the bytes, inflated when compressed.
    std::vector<std::uint8_t> Plain() const;
    // "JSON" or "text", from the first character of the plain chart.
    std::string Form() const;
};

// A chart loaded through libCorvik as the play loader loads it, or why it did not load.
struct LoadResult {
    std::optional<Corvik::Beatmaps::BeatmapModel> map;
    // "Failed to load beatmap: " and the cause, naming the line or field path of the fault.
    std::string error;
};
LoadResult Load(const ChartFile& file, const Corvik::Beatmaps::BeatmapContext::EnvironmentMap& env);

// Things a chart loads with that play would not show as the charter meant; one line each,
// naming the record ("AnimationList[12].FV: ...").
std::vector<std::string> Warnings(const Corvik::Beatmaps::BeatmapModel& map);

// What "chart info" prints: the metadata, the counts and the times of a loaded chart.
std::string Describe(const ChartFile& file, const Corvik::Beatmaps::BeatmapModel& map);
// One line: the note count, the combo and the duration.
std::string Summary(const Corvik::Beatmaps::BeatmapModel& map);

// The end of the last note or animation segment, in seconds (0 for an empty chart).
float Duration(const Corvik::Beatmaps::BeatmapModel& map);
// Seconds as "m:ss.ss".
std::string FormatTime(float seconds);

// A Zstandard frame of bytes at the given level, made by libCorvik.
std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& bytes, int level);
// The content of a Zstandard frame, read by libCorvik.
std::vector<std::uint8_t> Decompress(const std::vector<std::uint8_t>& frame);

// Writes bytes to path through a temporary file, so that a failed write leaves no half file.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace Tools::Chart
