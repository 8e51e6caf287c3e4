// Searching::ChartDocument and BpmInfo: the searchable record of one chart, from which the
// prebuilt chart index database is made, with its JSON form.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace Searching {

// One tempo segment of a chart.
struct BpmInfo {
    double Start = 0; // "start"
    double Bpm = 0;   // "bpm"

    bool operator==(const BpmInfo&) const = default;
};

// JSON keys in brackets. Id is the document id of every index.
struct ChartDocument {
    std::string Id;                            // "id"
    std::string Title;                         // "title"
    std::string TitleCulture;                  // "titleCulture"
    std::string LatinTitle;                    // "latinTitle"
    std::vector<Searching::BpmInfo> BpmInfo;   // "bpmInfo"
    std::string Artist;                        // "artist"
    std::vector<std::string> ArtistsList;      // "artistsList"
    std::vector<std::string> Illustrator;      // "illustrator"
    std::vector<std::string> Illustration;     // "illustration"
    std::vector<std::string> IllustratorsList; // "illustratorsList"
    std::string Difficulty;                    // "difficulty"
    double DifficultyValue = 0;                // "difficultyValue"
    std::string Charter;                       // "charter"
    std::vector<std::string> ChartersList;     // "chartersList"
    std::vector<std::string> Tags;             // "tags"
    std::string DifficultyDisplay;             // "difficultyDisplay"

    bool operator==(const ChartDocument&) const = default;
};

// Every key is written; on reading, a missing key keeps the member's default and a key of the
// wrong type throws nlohmann::json::exception.
void to_json(nlohmann::json& json, const BpmInfo& info);
void from_json(const nlohmann::json& json, BpmInfo& info);
void to_json(nlohmann::json& json, const ChartDocument& document);
void from_json(const nlohmann::json& json, ChartDocument& document);

} // namespace Searching
