// The pack's chapter data, written from the song and chart list.
#include "tools/content/ChapterData.h"

#include "tools/content/Pack.h"

#include <nlohmann/json.hpp>

namespace Tools::Content {

namespace {

using nlohmann::ordered_json;

std::string Uri(const std::string& path) { return "resources:///" + path; }

ordered_json Group(ordered_json configs = ordered_json::array(), bool inherit = false) {
    return {{"Configs", std::move(configs)}, {"InheritHarderChart", inherit}};
}

// One alternative holding one condition of type with (parameter type, text) pairs.
ordered_json Alternative(int type, std::vector<std::pair<int, std::string>> parameters) {
    ordered_json ps = ordered_json::array();
    for (auto& [t, d] : parameters)
        ps.push_back({{"Type", t}, {"Data", d}});
    return {{"Conditions", ordered_json::array({{{"ConditionType", type}, {"data", {{"Parameters", ps}}}}})}};
}

ordered_json MetaData(const SongEntry& song) {
    return {{"Title", song.plan.title},
            {"TitleCulture", ordered_json::array({0})},
            {"LatinTitle", song.plan.title},
            {"Composer", PackComposer},
            {"Illustrator", PackIllustrator},
            {"AudioUri", Uri(AudioPath(song))},
            {"IllustrationUri", Uri(IllustrationPath(song))},
            {"SquareArtworkUri", Uri(JacketPath(song))},
            {"ImmersivePlayBackground", false},
            {"BPMInfo", song.bpmInfo}};
}

constexpr int ConditionComplete = 3;
// Innocent White's Sprinkle chart is played by redeeming one play of the account's counter with
// the service's pack 7001.
constexpr const char* PlayOnceChart = "b7d2e9a4-1c6f-4a83-9e5b-3f8c0d2a7e61";
constexpr int PlayOncePack = 7001;
constexpr int ParameterChart = 0;

} // namespace

std::string WriteChapterData() {
    const auto& entries = PackEntries();
    ordered_json songs = ordered_json::array();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const SongEntry& song = entries[i];
        ordered_json levels = ordered_json::array();
        for (std::size_t c = 0; c < song.charts.size(); ++c) {
            const ChartEntry& chart = song.charts[c];
            // The first chart of a song is open; each harder one opens when the one before it is
            // completed, or when a harder chart of the song is open. A story chart does not inherit:
            // its name is outside the difficulty order, so every chart would count as harder.
            const bool story = chart.difficulty.ends_with("_Story");
            ordered_json unlock = c == 0 ? Group()
                                         : Group(ordered_json::array({Alternative(
                                                     ConditionComplete, {{ParameterChart, song.charts[c - 1].id}})}),
                                                 !story);
            levels.push_back({{"Difficulty", chart.difficulty},
                              {"DifficultyValue", chart.constant},
                              {"Beatmapper", PackBeatmapper},
                              {"BeatmapID", chart.id},
                              {"UITheme", chart.theme},
                              {"BeatmapUri", Uri(ChartPath(song, chart))},
                              {"UnlockConfig", std::move(unlock)},
                              {"MetaData", MetaData(song)},
                              {"HideBeforeUnlock", story},
                              {"ReleaseStage", 1},
                              {"IsPlayCountNeedRedeem", chart.id == PlayOnceChart},
                              {"PlayCountRedeemID", chart.id == PlayOnceChart ? PlayOncePack : 0},
                              {"IsMania", false}});
        }
        // Songs after the first two open when the tutorial is completed.
        ordered_json unlock = i < 2 ? Group()
                                    : Group(ordered_json::array({Alternative(
                                          ConditionComplete, {{ParameterChart, entries[0].charts[0].id}})}));
        songs.push_back({{"SongID", song.id},
                         {"SharingMetaData", MetaData(song)},
                         {"Levels", std::move(levels)},
                         {"UnlockConfig", std::move(unlock)},
                         {"HideInfoBeforeUnlock", false},
                         {"RevealType", i == 3 ? 1 : 0},
                         // Quicksilver Rain stays veiled until its first start plays its reveal.
                         {"HideBeforeReveal", i == 2},
                         {"InvisibleBeforeUnlock", false},
                         {"DecodeFullSongWhenever", false},
                         {"ImmerseTag", song.immerseTag},
                         {"OverrideSongOffset", false},
                         {"OverrideOffset", 0.0},
                         {"HideComposer", false},
                         {"SideNote", i == 0 ? "{songs.first_light.sidenote}" : ""},
                         {"Embedded", ordered_json::array()},
                         {"AnomalyTimingUri", song.anomalyTimingUri}});
    }

    const auto chapter = [&](const std::string& id, const std::string& title, const std::string& sub, int action = 0) {
        ordered_json ids = ordered_json::array();
        for (const auto& song : entries)
            if (id == "All" || std::find(song.chapters.begin(), song.chapters.end(), id) != song.chapters.end())
                ids.push_back(song.id);
        ordered_json c{{"ChapterID", id}, {"Title", title}, {"SubTitle", sub}, {"Songs", std::move(ids)}};
        if (action != 0)
            c["Action"] = action;
        return c;
    };
    ordered_json doc = {{"FormatVersion", 1},
                        {"Chapters", ordered_json::array({chapter("All", "chapter.all.title", "chapter.all.subtitle"),
                                                          chapter("Single", "chapter.single.title", "chapter.single.subtitle"),
                                                          chapter("Garden", "chapter.garden.title", "chapter.garden.subtitle"),
                                                          chapter("SideStory1", "chapter.sidestory1.title",
                                                                  "chapter.sidestory1.subtitle"),
                                                          // Its card starts Sundown directly until the song's first play.
                                                          chapter("RainWorld", "chapter.rainworld.title",
                                                                  "chapter.rainworld.subtitle", 1)})},
                        {"Songs", std::move(songs)}};
    return doc.dump(2) + "\n";
}

} // namespace Tools::Content
