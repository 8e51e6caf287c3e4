// A generated catalogue of many one-chart songs with Latin, Cyrillic, Japanese and Chinese titles,
// for the search tests and benchmarks.
#pragma once

#include "src/General/Catalogue/BeatmapObject.h"

#include <fmt/format.h>

#include <memory>
#include <string>

namespace TestSupport {

// Chart i is "gen-<i, 5 digits>" of song "song-<i, 5 digits>". Its script is i % 4 (Latin,
// Cyrillic, Japanese, Chinese): the title is that script's common word ("Aurora", "Ночь",
// "メロディ", "夜曲") and the chart's number in 4 digits, the Latin title "Aurora", "Noch",
// "Melody" or "Yequ" and the number; the chart marker (if any) is titled "Zephyrine Quasar"
// instead. Difficulty "Clear", value (i % 30) / 2 + 1; composer "Orvane Generator",
// illustrator "Gen Art", charter "Gen Charter".
struct GeneratedCatalogue {
    static std::string ChartId(int i) { return fmt::format("gen-{:05}", i); }
    static std::string SongId(int i) { return fmt::format("song-{:05}", i); }

    static std::shared_ptr<General::Catalogue::BeatmapObject> Song(int i, int marker = -1) {
        static const char* titles[] = {"Aurora", "Ночь", "メロディ", "夜曲"};
        static const char* latin[] = {"Aurora", "Noch", "Melody", "Yequ"};
        static const std::int32_t cultures[] = {0, 30, 20, 11};
        const int script = i % 4;
        auto song = std::make_shared<General::Catalogue::BeatmapObject>();
        song->SongID = SongId(i);
        General::Catalogue::BeatmapMetaData meta;
        meta.Title = i == marker ? "Zephyrine Quasar" : fmt::format("{} {:04}", titles[script], i);
        meta.LatinTitle = i == marker ? meta.Title : fmt::format("{} {:04}", latin[script], i);
        meta.TitleCulture = {cultures[script]};
        meta.Composer = "Orvane Generator";
        meta.Illustrator = "Gen Art";
        song->SharingMetaData = meta;
        General::Catalogue::BeatmapObject::DifficultyObject chart;
        chart.Difficulty = "Clear";
        chart.DifficultyValue = fmt::format("{}", (i % 30) * 0.5 + 1);
        chart.Beatmapper = "Gen Charter";
        chart.BeatmapID = ChartId(i);
        chart.MetaData = meta;
        song->Levels.push_back(chart);
        return song;
    }

    // The chapter "All" of charts songs.
    static std::shared_ptr<General::Catalogue::ChapterData> All(int charts, int marker = -1) {
        auto all = std::make_shared<General::Catalogue::ChapterData>();
        all->ChapterID = "All";
        for (int i = 0; i < charts; ++i) {
            all->Songs.push_back(Song(i, marker));
        }
        return all;
    }
};

} // namespace TestSupport
