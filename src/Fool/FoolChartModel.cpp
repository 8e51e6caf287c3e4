// The eat game's chart: reading the JSON text and grouping its notes into bites and levels.
#include "src/Fool/FoolChartModel.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Fool {

// Turns chart text into playable levels in two steps: Parse checks and copies the entries, and
// BuildLevels groups them by the times BeatTime gives. The checks in Parse are what later code
// leans on, since BeatTime reads three numbers without testing the size. Beat times serve only the
// grouping; from then on a note is placed by the ordinal of its bite, which TryUpdate turns into a
// position.
FoolChartModel FoolChartModel::Parse(std::string_view json) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        throw FoolChartException(fmt::format("The chart is not JSON: {}", e.what()));
    }
    if (!root.is_object() || !root.contains("note") || !root["note"].is_array())
        throw FoolChartException("The chart has no \"note\" array");
    FoolChartModel model;
    const auto& entries = root["note"];
    model.note.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        if (!entry.is_object())
            throw FoolChartException(fmt::format("Note entry {} is not an object", i));
        const auto beat = entry.find("beat");
        if (beat == entry.end() || !beat->is_array() || beat->size() < 3 ||
            !std::all_of(beat->begin(), beat->end(), [](const nlohmann::json& v) {
                // The range is tested on 64 bits because the values are narrowed to int below;
                // 3000000000 is refused here instead of changing its value there.
                return v.is_number_integer() &&
                       v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                       v.get<std::int64_t>() <= std::numeric_limits<int>::max();
            }))
            throw FoolChartException(
                fmt::format("Note entry {} has no \"beat\" array of at least three integers", i));
        const auto column = entry.find("column");
        if (column == entry.end() || !column->is_number_integer())
            throw FoolChartException(fmt::format("Note entry {} has no integer \"column\"", i));
        const auto c = column->get<std::int64_t>();
        if (c < 0 || c > SeparatorColumn)
            throw FoolChartException(fmt::format(
                "Note entry {} has column {}; tracks are 0 to 3 and 4 ends a level", i, c));
        Note note;
        note.column = static_cast<int>(c);
        for (const auto& v : *beat)
            note.beat.push_back(static_cast<int>(v.get<std::int64_t>()));
        model.note.push_back(std::move(note));
    }
    // A chart of separators alone would give no level at all, so it is refused here.
    if (std::none_of(model.note.begin(), model.note.end(),
                     [](const Note& n) { return n.column != SeparatorColumn; }))
        throw FoolChartException("The chart has no note");
    return model;
}

float FoolChartModel::BeatTime(const Note& note) {
    const float a = static_cast<float>(note.beat[0]);
    // Avoids dividing by zero: [3, 1, 4] is 3.25, while [3, 1, 0] is just 3.
    if (note.beat[2] <= 0)
        return a;
    return a + static_cast<float>(note.beat[1]) / static_cast<float>(note.beat[2]);
}

bool FoolNote::TryUpdate(float beat, float spacing, float baseY) {
    if (Finished)
        return false;
    // With a spacing of 2 and a baseY of -3, bite 5 seen from scroll position 3 lies at 1. There
    // is no lower limit, so an unfinished note already passed still counts as visible.
    y = (BeatIndex - beat) * spacing + baseY;
    return y <= MAXY;
}

bool SameBiteTime(float a, float b) {
    // The tiny floor matters when both times are 0: the relative part is then 0, and the strict
    // comparison below would call equal times different.
    const float bound = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                 std::numeric_limits<float>::denorm_min() * 8);
    return std::fabs(b - a) < bound;
}

std::vector<FoolLevel> BuildLevels(const FoolChartModel& chart) {
    std::vector<FoolLevel> levels;
    FoolLevel level;
    FoolBite bite;
    int index = 0;
    float last = 0;
    const auto closeBite = [&] {
        if (bite.empty())
            return;
        level.Beats.push_back(std::move(bite));
        // A moved-from vector has no specified content, so it is emptied before the next bite uses
        // it.
        bite.clear();
        // Not reset between levels: if the first level has bites 0 and 1, the second starts at 2.
        ++index;
    };
    const auto closeLevel = [&] {
        if (level.Beats.empty())
            return;
        levels.push_back(std::move(level));
        level = {};
    };
    for (const auto& entry : chart.note) {
        if (entry.column == FoolChartModel::SeparatorColumn) {
            // The bite written before the separator belongs to the level it ends.
            closeBite();
            closeLevel();
            continue;
        }
        const float t = FoolChartModel::BeatTime(entry);
        // Compares with the previous note, not with the first of the bite.
        if (!bite.empty() && !SameBiteTime(t, last))
            closeBite();
        FoolNote note;
        note.TrackIndex = entry.column;
        note.BeatIndex = static_cast<float>(index);
        bite.push_back(note);
        last = t;
    }
    closeBite();
    closeLevel();
    return levels;
}

} // namespace Fool
