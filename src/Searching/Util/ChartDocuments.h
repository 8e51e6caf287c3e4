// Searching::ChartDocuments: the searchable record of every catalogue chart, as the index tool
// writes it into the prebuilt index database.
#pragma once

#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/Searching/Model/ChartDocument.h"

#include <vector>

namespace Searching {

struct ChartDocuments {
    // One chart of a song: its own metadata where given, the song's otherwise. The artist is the
    // composer the game shows (the confidential text for confidential charts), lists are the
    // names split at "&", ",", "、", "/", " feat. " and " ft. "; tags are the song's immersion tag
    // and the ids of the chapters other than "All" that hold it.
    static ChartDocument FromChart(const General::Catalogue::BeatmapObject& song,
                                   const General::Catalogue::BeatmapObject::DifficultyObject& chart);
    // Every chart of the catalogue, in catalogue order.
    static std::vector<ChartDocument> FromCatalogue();
    // The names of a credit text ("A & B feat. C" → A, B, C), trimmed, blanks dropped.
    static std::vector<std::string> SplitNames(const std::string& credit);
};

} // namespace Searching
