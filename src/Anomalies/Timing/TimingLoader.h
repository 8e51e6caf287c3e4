// Anomalies::Timing::TimingLoader and FilterTimings: song filter timing files (JSON, see
// docs/formats/anomaly-timing.md) turned into screen filters and value controls, in beats of the
// chart's tempo list.
#pragma once

#include "src/Anomalies/Filters/FilterManager.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvik::Beatmaps {
class BeatmapModel;
}

namespace Anomalies::Timing {

// The file's model, member names as in the file.
struct FilterTimings {
    enum class ControlType : std::int32_t { Default = 0, Random = 1, Sound = 2, Sound2 = 3 };
    struct Timing {
        std::string FilterName; // carried, not used
        std::string Property;
        std::string StartValue;
        std::string EndValue;
        // [whole beat, numerator, denominator] and optionally a tempo-list index.
        std::vector<std::int32_t> StartBeat;
        std::vector<std::int32_t> EndBeat;
        // The tempo index of both beats; negative: each beat's fourth element.
        std::int32_t BPMIndex = 0;
        std::int32_t EaseType = 0;
        std::int32_t EaseFunction = 0;
        float AddValue = 0;
        float RandomRate = 0;
        // The file member "ControlType".
        ControlType Type = ControlType::Default;
    };
    struct TimingGroup {
        std::string FilterName;
        std::vector<Timing> Timings;
    };
    std::vector<TimingGroup> Groups;

    // Reads the file's text; false for the JSON literal null (nothing to load). Malformed text
    // throws TimingFileException.
    static bool Parse(std::string_view text, FilterTimings& out);
};

// A timing file that cannot be read, or names what does not exist.
class TimingFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TimingLoader {
    // (start, end) in chart seconds of one timing.
    using TimeConvert = std::function<std::pair<float, float>(const FilterTimings::Timing&)>;

    // The current chart's timing file (the catalogue song's AnomalyTimingUri of the launched pack):
    // nothing without one or for a file that reads as null; otherwise every group in order.
    static void LoadFromCurrentChart(const AnomalyResources& resources);
    // The same for a given file text and chart (the tempo list converts beats).
    static void LoadFromText(std::string_view text, const Corvik::Beatmaps::BeatmapModel& chart,
                             const AnomalyResources& resources);
    // One group: a filter named FilterName + "_" + a new GUID from its first timing's start to its
    // last timing's end, and one value control per timing.
    static Filters::BaseFilter* LoadTimingGroup(const FilterTimings::TimingGroup& group,
                                                const AnomalyResources& resources, const TimeConvert& timeConvert);
    // The seconds of a timing's beats on a chart.
    static std::pair<float, float> ConvertTimes(const FilterTimings::Timing& timing,
                                                const Corvik::Beatmaps::BeatmapModel& chart);
    // A value text read for the type of the value it sets (colour text, decimal, integer, or a JSON
    // object {"x", "y", "z", "w"} for vectors); TimingFileException when it does not parse.
    static Filters::FilterValue ParseValue(std::string_view text, Filters::FilterValueType type);
};

} // namespace Anomalies::Timing
