// SongList::SongListSorting: which songs of a chapter the song list shows and in which order — the
// seven sort modes, the reverse flag and where rows without a usable chart of the current
// difficulty go — and the best records the record modes read (a seam the save file installs).
#pragma once

#include "src/Configurations/ConfigurationModel.h"
#include "src/Corvik/Unicode/TextServices.h"
#include "src/General/Catalogue/BeatmapObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace SongList {

// One row of the song list: the song and the charts shown for it.
struct SongListData {
    std::shared_ptr<const General::Catalogue::BeatmapObject> Info;
    std::vector<General::Catalogue::BeatmapObject::DifficultyObject> Levels;

    static SongListData
    FromBeatmapObjectAllLevels(std::shared_ptr<const General::Catalogue::BeatmapObject> song);
};

// A chart's merged best record as sorting reads it.
struct SongBestRecord {
    std::int64_t BestScore = 0;
    double BestAccuracy = 0;
    std::int32_t BestLevel = 7;               // R 0 … F 7
    std::vector<std::int32_t> AchievedStatus; // RhythmOfRain 2, FullCombo 4, AllPerfect 5, …
};

// Where best records come from; until installed there are none (a player without a save file).
struct SongRecords {
    std::function<std::optional<SongBestRecord>(std::string_view chartId)> GetRecord;
    static const SongRecords& Current();
    static void Install(SongRecords records); // empty members: no records
};

struct SongListSorting {
    enum class SortMode : std::int32_t {
        Default = 0,
        ByTitle = 1,
        ByComposer = 2,
        ByDifficulty = 3,
        ByScore = 4,
        ByAcc = 5,
        ByGrade = 6,
        Last = 7,
    };
    using Priority = Configurations::NonexistentDifficultyEntryPriorityEnum;

    // What one sort reads.
    struct Request {
        const std::vector<std::shared_ptr<General::Catalogue::BeatmapObject>>* Songs =
            nullptr; // chapter order
        std::string Difficulty;
        SortMode Mode = SortMode::Default;
        bool Reverse = false;
        Priority NonexistentPriority = Priority::GreaterThanAllValid;
        std::string SortingLocale; // blank: the current language's collation
    };

    // The rows of the chapter in the order of the mode (then reversed when asked). One collator
    // and one title cache serve the whole sort.
    static std::vector<SongListData> GetGeneralSortingResult(const Request& request);
    // The rows the song list shows: the sorted chapter, or with a non-blank query the search's
    // charts grouped by song in result order (general difficulties only); then without the songs
    // invisible before unlock and, while a query is in force, without locked songs whose
    // information is hidden. Throws for a chart id twice in the chapter.
    struct Search {
        std::string Query;
        std::vector<std::string> ChartList;
    };
    // Whether a query is blank (empty or only Unicode white space): the chart search's own rule,
    // so a query the search treats as none lists the chapter as no search does.
    static bool IsBlankQuery(std::string_view query);
    static std::vector<SongListData> ApplySongListRows(const Request& request, const Search& search);
    static std::vector<SongListData> GetSearchingResult(const Request& request, const Search& search);

    // The level in tenths grouped to x.0 and x.5: 12.3 → 120, 12.74 → 125.
    static std::int32_t GetApproximateDifficulty(double value);
    // The collator of locale, or the current language's when locale is blank.
    static std::unique_ptr<Corvik::Unicode::StringComparator>
    GetSongListStringComparator(std::string_view locale);
    // The next mode of the sort button: Default after ByGrade.
    static SortMode Next(SortMode mode);
};

} // namespace SongList
