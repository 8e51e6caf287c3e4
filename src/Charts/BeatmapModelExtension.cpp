// Lead-in, lead-out and difficulty numbers of a chart.
#include "src/Charts/BeatmapModelExtension.h"

#include "src/Charts/BeatmapLoader.h"
#include "src/Common/Util/FormatException.h"
#include "src/Common/Util/InvariantNumber.h"
#include "src/Corvik/Beatmaps/BeatmapModelExtension.h"

#include <cmath>
#include <limits>
#include <string>

namespace Charts {

namespace {
using Corvik::Beatmaps::BeatmapModel;
using Ext = Corvik::Beatmaps::BeatmapModelExtension;
} // namespace

float BeatmapModelExtension::PrepareDuration(const BeatmapModel& map) {
    // The first non-fake note in list order decides, so the result relies on the list running by
    // start time.
    for (const auto& note : map.NoteList) {
        if (note.Fake) {
            continue;
        }
        const float x = Ext::StartTime(note, map) - 3.0f + BeatmapLoader::Delay;
        // x is the note's song-clock start less 3. A start of 2 gives x = -1 and the minimum of 3;
        // a start of -1 gives x = -4 and a lead-in of 4.
        return x > -3.0f ? 3.0f : -x;
    }
    return 3.0f;
}

float BeatmapModelExtension::EndPrepareDuration(const BeatmapModel& map, float songLength) {
    for (auto it = map.NoteList.rbegin(); it != map.NoteList.rend(); ++it) {
        if (it->Fake) {
            continue;
        }
        const float y = songLength - Ext::EndTime(*it, map) - 3.0f + BeatmapLoader::Delay;
        // With Delay 0, a 120 s song whose last real note ends at 121 gives y = -4, so 4 s; an end
        // at 110 gives y = 7 and the minimum of 1.
        return y > -1.0f ? 1.0f : -y;
    }
    return 0.0f;
}

double BeatmapMetaExtension::DifficultyValueF64(std::string_view difficultyValue) {
    const auto value = Common::Util::InvariantNumber::ParseDouble(difficultyValue);
    if (!value) {
        throw Common::Util::FormatException("The input string '" + std::string(difficultyValue) +
                                            "' was not in a correct format.");
    }
    return *value;
}

double BeatmapMetaExtension::NormalizedDifficultyValue(std::string_view difficultyValue) {
    const double value = DifficultyValueF64(difficultyValue);
    if (value < 0.001) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // Doubling before the floor gives the half steps: 12.7 becomes 25.4, then 25, then 12.5.
    // Values from 0.001 to just under 0.5 give 0, not NaN.
    return std::floor(2.0 * value) / 2.0;
}

} // namespace Charts
