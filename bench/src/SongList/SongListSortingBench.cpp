// The rows of a generated chapter of 10,000 songs (Latin, Cyrillic, Japanese and Chinese titles, a
// third of them played) as the song list rebuilds them: sorted in each sort mode and filtered, and
// grouped from a search result of every chart.
#include "engine/content/Resources.h"
#include "src/SongList/SongListSorting.h"
#include "src/SongList/SongTitleUtil.h"
#include "src/Translation/LanguageManager.h"

#include <benchmark/benchmark.h>

#include <map>
#include <random>

namespace {

using General::Catalogue::BeatmapObject;
using SongList::SongListSorting;

// Times SongListSorting::ApplySongListRows over one chapter that Generated() builds and both
// benchmarks share read-only. ApplySongList installs a lookup into the chapter's records before
// its timed loop and replaces it with an empty one afterwards. ApplySongListSearch installs no
// records itself and instead passes a ready-made search result next to the request. Building the
// data, the request and the result stays outside the timed loops.
struct Chapter {
    std::vector<std::shared_ptr<BeatmapObject>> songs;
    // Keyed by BeatmapID; a chart with no entry counts as unplayed. The transparent std::less<>
    // lets find() take a string_view without building a std::string for each lookup.
    std::map<std::string, SongList::SongBestRecord, std::less<>> records;
};

const Chapter& Generated() {
    // Built on the first call and kept until the process ends, so pointers and references into it
    // stay valid across benchmarks.
    static const Chapter chapter = [] {
        auto& manager = Translation::LanguageManager::Instance();
        // A manager that another benchmark in the process has already initialised keeps its
        // language and resource root.
        if (!manager.Initialized()) {
            Engine::Resources::SetRoot(ORVANE_CONTENT_SOURCE_DIR);
            manager.Initialize(Translation::LanguageType::English);
        }
        SongList::SongTitleUtil::SetPolicy(SongList::SongTitleUtil::TitlePolicy::CultureFriendly);
        const char* const words[] = {"Rain", "Дождь", "雨の街", "雨夜", "Cloud", "Гроза", "夕立", "晴天"};
        const char* const difficulties[] = {"Drizzle", "Sprinkle", "Cloudburst", "Clear", "Special"};
        // The fixed seed makes runs of one build comparable. Adding, removing or moving a random()
        // call changes the data drawn after it.
        std::mt19937 random(42);
        Chapter c;
        for (int i = 0; i < 10000; ++i) {
            auto song = std::make_shared<BeatmapObject>();
            song->SongID = "song-" + std::to_string(i);
            song->SharingMetaData.Title = std::string(words[random() % 8]) + " " + words[random() % 8] + " " +
                                          std::to_string(random() % 1000);
            song->SharingMetaData.LatinTitle = i % 2 ? "Latin " + std::to_string(i) : "";
            song->SharingMetaData.TitleCulture = {static_cast<std::int32_t>(random() % 3)};
            song->SharingMetaData.Composer =
                std::string(words[random() % 8]) + std::to_string(random() % 100);
            for (const char* d : difficulties) {
                // Drops about one difficulty in five, so a song averages four charts, may lack
                // "Clear", and can rarely have none.
                if (random() % 5 == 0)
                    continue;
                BeatmapObject::DifficultyObject chart;
                chart.BeatmapID = song->SongID + "-" + d;
                chart.Difficulty = d;
                // The remainder is divided by 10.0 before 1 is added, giving 1.0 to 15.9: a
                // remainder of 37 becomes 4.7, stored as "4.700000".
                chart.DifficultyValue = std::to_string(1 + random() % 150 / 10.0);
                // Takes the song's metadata as it stands here, so the title and composer must be
                // set before this loop.
                chart.MetaData = song->SharingMetaData;
                chart.UnlockConfig = std::make_shared<GameLock::GameLockConfigGroup>();
                if (random() % 3 == 0)
                    c.records[chart.BeatmapID] = {static_cast<std::int64_t>(random() % 1000001),
                                                  (random() % 1000) / 1000.0,
                                                  static_cast<std::int32_t>(random() % 8),
                                                  {static_cast<int>(random() % 6)}};
                song->Levels.push_back(chart);
            }
            c.songs.push_back(song);
        }
        return c;
    }();
    return chapter;
}

void ApplySongList(benchmark::State& state) {
    const auto& chapter = Generated();
    // The lookup keeps a reference to the chapter, which is sound because the chapter is static.
    SongList::SongRecords::Install(
        {[&chapter](std::string_view id) -> std::optional<SongList::SongBestRecord> {
            const auto it = chapter.records.find(id);
            return it == chapter.records.end() ? std::nullopt : std::optional(it->second);
        }});
    const SongListSorting::Request request{&chapter.songs,
                                           "Clear",
                                           static_cast<SongListSorting::SortMode>(state.range(0)),
                                           false,
                                           SongListSorting::Priority::GreaterThanAllValid,
                                           ""};
    for (auto _ : state)
        benchmark::DoNotOptimize(SongListSorting::ApplySongListRows(request, {}));
    SongList::SongRecords::Install({});
}
// DenseRange includes both ends, so this registers seven runs, with 0 to 6 each cast to a
// SortMode.
BENCHMARK(ApplySongList)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// A query in force whose result holds every chart of the chapter, last song first.
void ApplySongListSearch(benchmark::State& state) {
    const auto& chapter = Generated();
    // The result list is filled by hand, so the timing covers building rows and not running a
    // query.
    SongListSorting::Search search{"rain", {}};
    // Songs go in reverse, starting with song-9999, while each song's charts keep their order; the
    // result order thus opposes the chapter's.
    for (auto it = chapter.songs.rbegin(); it != chapter.songs.rend(); ++it)
        for (const auto& chart : (*it)->Levels)
            search.ChartList.push_back(chart.BeatmapID);
    const SongListSorting::Request request{&chapter.songs, "Clear", SongListSorting::SortMode::Default, false,
                                           SongListSorting::Priority::GreaterThanAllValid, ""};
    for (auto _ : state)
        benchmark::DoNotOptimize(SongListSorting::ApplySongListRows(request, search));
}
BENCHMARK(ApplySongListSearch)->Unit(benchmark::kMillisecond);

} // namespace
