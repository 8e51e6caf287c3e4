// The JSON form of chart documents.
#include "src/Searching/Model/ChartDocument.h"

#include <nlohmann/json.hpp>

namespace Searching {

namespace {

// Converts chart documents and their tempo segments to and from JSON. nlohmann::json finds the
// to_json and from_json overloads by argument type, so the segments inside a document pass through
// the BpmInfo pair. Reading goes key by key through Read, which leaves a member as it was when its
// key is absent or null, so the keys must be spelled the same in both directions.
template <typename T> void Read(const nlohmann::json& json, const char* key, T& member) {
    if (const auto it = json.find(key); it != json.end() && !it->is_null()) {
        it->get_to(member);
    }
}

} // namespace

void to_json(nlohmann::json& json, const BpmInfo& info) {
    json = nlohmann::json{{"start", info.Start}, {"bpm", info.Bpm}};
}

// Reading {"bpm": 180} into a fresh BpmInfo gives Bpm 180 and leaves Start at 0.
void from_json(const nlohmann::json& json, BpmInfo& info) {
    Read(json, "start", info.Start);
    Read(json, "bpm", info.Bpm);
}

void to_json(nlohmann::json& json, const ChartDocument& d) {
    json = nlohmann::json{
        {"id", d.Id},
        {"title", d.Title},
        {"titleCulture", d.TitleCulture},
        {"latinTitle", d.LatinTitle},
        {"bpmInfo", d.BpmInfo},
        {"artist", d.Artist},
        {"artistsList", d.ArtistsList},
        {"illustrator", d.Illustrator},
        {"illustration", d.Illustration},
        {"illustratorsList", d.IllustratorsList},
        {"difficulty", d.Difficulty},
        {"difficultyValue", d.DifficultyValue},
        {"charter", d.Charter},
        {"chartersList", d.ChartersList},
        {"tags", d.Tags},
        {"difficultyDisplay", d.DifficultyDisplay},
    };
}

// A value of the wrong type throws midway, with the members read before it already changed.
// Members whose keys are absent keep what d held before, so pass a fresh document unless that is
// wanted.
void from_json(const nlohmann::json& json, ChartDocument& d) {
    Read(json, "id", d.Id);
    Read(json, "title", d.Title);
    Read(json, "titleCulture", d.TitleCulture);
    Read(json, "latinTitle", d.LatinTitle);
    Read(json, "bpmInfo", d.BpmInfo);
    Read(json, "artist", d.Artist);
    Read(json, "artistsList", d.ArtistsList);
    Read(json, "illustrator", d.Illustrator);
    Read(json, "illustration", d.Illustration);
    Read(json, "illustratorsList", d.IllustratorsList);
    Read(json, "difficulty", d.Difficulty);
    Read(json, "difficultyValue", d.DifficultyValue);
    Read(json, "charter", d.Charter);
    Read(json, "chartersList", d.ChartersList);
    Read(json, "tags", d.Tags);
    Read(json, "difficultyDisplay", d.DifficultyDisplay);
}

} // namespace Searching
