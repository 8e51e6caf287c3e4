// Song-list sorting.
#include "src/SongList/SongListSorting.h"

#include "src/Findrel/Tokenizer/Utf16.h"
#include "src/Format/FloatUtils.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/SongList/SongDifficultyUtil.h"
#include "src/SongList/SongTitleUtil.h"
#include "src/Translation/LanguageManager.h"

#include <stdexcept>
#include <algorithm>
#include <cctype>
#include <climits>
#include <unordered_map>

namespace SongList {

namespace {

using General::Catalogue::BeatmapMetaData;
using General::Catalogue::BeatmapObject;
using Mode = SongListSorting::SortMode;
using Priority = SongListSorting::Priority;

SongRecords& RecordsSlot() {
    // A function-local static is built on first use, so Install and Current work whatever the
    // order of static initialisation.
    static SongRecords records;
    return records;
}

std::optional<SongBestRecord> RecordOf(std::string_view chart) {
    const auto& records = SongRecords::Current();
    // GetRecord may be empty, and calling an empty std::function throws, so it is tested first and
    // "no source" reads the same as "no record".
    return records.GetRecord ? records.GetRecord(chart) : std::nullopt;
}

bool SongHiddenLocked(const BeatmapObject& song) {
    // A song without an UnlockConfig counts as unlocked here, whatever its hide flag says.
    return song.HideInfoBeforeUnlock && song.UnlockConfig && !song.UnlockConfig->IsMeetRequirement();
}

int IndexOf(const SongListData& row, const std::string& difficulty) {
    for (std::size_t i = 0; i < row.Levels.size(); ++i)
        if (row.Levels[i].Difficulty == difficulty)
            return static_cast<int>(i);
    // Callers depend on -1: Meta takes it as "use the song's shared metadata", and the Default
    // mode as "chart missing".
    return -1;
}

int FlipCmp(int c) {
    // Swaps just the two extreme values that IsSpecialCase uses for "x goes last" and "x goes
    // first"; 0, a tie between two special rows, passes through unchanged.
    return c == INT_MIN ? INT_MAX : c == INT_MAX ? INT_MIN : c;
}

// One sort's state: the request, the collator and the title cache.
class Sorter {
public:
    // r_ is a reference, so the request must outlive the sorter. The collator is made once here
    // rather than for each comparison.
    explicit Sorter(const SongListSorting::Request& r)
        : r_(r), collator_(SongListSorting::GetSongListStringComparator(r.SortingLocale)) {}

    // The special placement of rows lacking the difficulty (without fallback) or hidden-locked.
    bool IsSpecialCase(const SongListData& x, const SongListData& y, bool fallback, int& i, int& j,
                       int& compare) const {
        // Both indexes are set before any return because Compare reads them after a false result.
        // With fallback they may still be -1; without it, false means both are at least 0, so
        // Compare can cast them to size_t and index Levels.
        i = IndexOf(x, r_.Difficulty);
        j = IndexOf(y, r_.Difficulty);
        compare = 0;
        bool special = false;
        if (!fallback && (i == -1 || j == -1)) {
            // INT_MAX sends x behind y and INT_MIN puts it in front. A row lacking the chart is
            // tested before the locks, so the unflipped order is usable rows, hidden-locked rows,
            // then rows without the difficulty. That fixed ranking keeps the comparison
            // consistent, as std::sort requires.
            compare = i == -1 ? (j == -1 ? 0 : INT_MAX) : INT_MIN;
            special = true;
        } else {
            const bool xh = SongHiddenLocked(*x.Info), yh = SongHiddenLocked(*y.Info);
            if (xh || yh) {
                compare = xh && yh ? 0 : xh ? INT_MAX : INT_MIN;
                special = true;
            }
        }
        // The flip moves special rows to the front of the sorted list. Reverse matters because
        // GetGeneralSortingResult turns the whole list round afterwards: with AlwaysTop and
        // Reverse the rows are left last here, and the reversal then brings them to the top.
        if (special && ((r_.NonexistentPriority == Priority::AlwaysTop && !r_.Reverse) ||
                        r_.NonexistentPriority == Priority::LessThanAllValid ||
                        (r_.NonexistentPriority == Priority::AlwaysBottom && r_.Reverse)))
            compare = FlipCmp(compare);
        return special;
    }

    // Keyed by the metadata's address: rows move during the sort, but their chart lists keep their
    // storage and the songs' shared metadata stays where it is.
    const std::string& Title(const BeatmapMetaData& meta) {
        auto it = titles_.find(&meta);
        if (it == titles_.end())
            it = titles_.emplace(&meta, SongTitleUtil::GetSongTitle(meta)).first;
        // References into an unordered_map survive a rehash, so Compare can hold the title of x
        // while the lookup for y inserts a new entry.
        return it->second;
    }

    const BeatmapMetaData& Meta(const SongListData& row, int index) const {
        return index >= 0 ? row.Levels[static_cast<std::size_t>(index)].MetaData : row.Info->SharingMetaData;
    }

    int Compare(const SongListData& x, const SongListData& y) {
        int i = 0, j = 0, c = 0;
        switch (r_.Mode) {
        case Mode::ByTitle:
            // Fallback is on: a row without the current difficulty is sorted by its shared
            // metadata instead of being set apart, and just hidden-locked songs get special
            // placement.
            if (IsSpecialCase(x, y, true, i, j, c))
                return c;
            return collator_->Compare(Title(Meta(x, i)), Title(Meta(y, j)));
        case Mode::ByComposer:
            if (IsSpecialCase(x, y, true, i, j, c))
                return c;
            return collator_->Compare(Meta(x, i).Composer, Meta(y, j).Composer);
        case Mode::ByDifficulty: {
            if (IsSpecialCase(x, y, false, i, j, c))
                return c;
            const auto& a = x.Levels[static_cast<std::size_t>(i)];
            const auto& b = y.Levels[static_cast<std::size_t>(j)];
            const auto level = [](const BeatmapObject::DifficultyObject& chart) {
                // A hidden-locked chart sorts as level 0, so its position does not give away its
                // real level.
                return SongDifficultyUtil::IsHiddenLocked(chart)
                           ? 0
                           : SongListSorting::GetApproximateDifficulty(
                                 General::Catalogue::BeatmapUtils::DifficultyValueF64(chart.DifficultyValue));
            };
            const int la = level(a), lb = level(b);
            if (la != lb)
                return la < lb ? -1 : 1;
            const int t = collator_->Compare(Title(a.MetaData), Title(b.MetaData));
            // The final reversal would also turn titles round within one level. Negating here
            // cancels that: for A and B at the same level with Reverse set, B is sorted before A
            // and the reversal restores A, B.
            return r_.Reverse ? -t : t;
        }
        case Mode::ByScore:
        case Mode::ByAcc:
        case Mode::ByGrade: {
            if (IsSpecialCase(x, y, false, i, j, c))
                return c;
            const auto ra = RecordOf(x.Levels[static_cast<std::size_t>(i)].BeatmapID);
            const auto rb = RecordOf(y.Levels[static_cast<std::size_t>(j)].BeatmapID);
            // A row without a record goes before those with one, and NonexistentPriority has no
            // say in it. Scores 900, none and 950 come out as none, 950, 900, or with Reverse as
            // 900, 950, none.
            if (!ra || !rb)
                return !ra && !rb ? 0 : !ra ? INT_MIN : INT_MAX;
            if (r_.Mode == Mode::ByScore)
                return ra->BestScore == rb->BestScore ? 0 : ra->BestScore > rb->BestScore ? -1 : 1;
            if (r_.Mode == Mode::ByAcc)
                return ra->BestAccuracy == rb->BestAccuracy  ? 0
                       : ra->BestAccuracy > rb->BestAccuracy ? -1
                                                             : 1;
            const auto key = [](const SongBestRecord& r) {
                const auto has = [&r](int s) {
                    return std::find(r.AchievedStatus.begin(), r.AchievedStatus.end(), s) !=
                           r.AchievedStatus.end();
                };
                // The status tested first wins when a record holds several. The rank stays within
                // 1 to 4 and a level step is worth 4, so status only orders records of equal
                // BestLevel: level 0 with status 5 gives 2 + 0 + 4 = 6, level 0 without a listed
                // status gives 8, and level 1 with status 2 gives 1 + 4 + 4 = 9. Lower keys come
                // first.
                const int rank = has(2) ? 1 : has(5) ? 2 : has(4) ? 3 : 4;
                return rank + 4 * r.BestLevel + 4;
            };
            const int ka = key(*ra), kb = key(*rb);
            return ka == kb ? 0 : ka < kb ? -1 : 1;
        }
        case Mode::Default:
        case Mode::Last:
            // Default does not get here, as GetGeneralSortingResult handles it without a Sorter.
            // Last makes all rows compare equal.
            break;
        }
        return 0;
    }

private:
    const SongListSorting::Request& r_;
    std::unique_ptr<Corvik::Unicode::StringComparator> collator_;
    std::unordered_map<const BeatmapMetaData*, std::string> titles_;
};

} // namespace

SongListData SongListData::FromBeatmapObjectAllLevels(std::shared_ptr<const BeatmapObject> song) {
    SongListData row;
    // The charts are copied before the pointer is moved from on the next line; the other way round
    // would read through a null song. The caller must pass a non-null song.
    row.Levels = song->Levels;
    row.Info = std::move(song);
    return row;
}

const SongRecords& SongRecords::Current() {
    return RecordsSlot();
}
void SongRecords::Install(SongRecords records) {
    // Replaces the whole source at once, so installing a default SongRecords returns to having no
    // records.
    RecordsSlot() = std::move(records);
}

std::int32_t SongListSorting::GetApproximateDifficulty(double value) {
    // Rounding to tenths comes before grouping, so a value just under a whole level moves up:
    // 12.96 becomes 129.6, then 130, and is grouped as 130 rather than 125.
    const auto b = static_cast<std::int32_t>(Format::FloatUtils::RoundHalfEven(value * 10));
    const std::int32_t rest = b % 10;
    return b - rest + (rest >= 5 ? 5 : 0);
}

std::unique_ptr<Corvik::Unicode::StringComparator>
SongListSorting::GetSongListStringComparator(std::string_view locale) {
    // all_of is true for an empty range, so an empty locale counts as blank too. Taking unsigned
    // char matters because isspace is undefined for negative values.
    const bool blank =
        std::all_of(locale.begin(), locale.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    if (blank)
        return Translation::LanguageManager::Instance().GetTextProvider().CreateStringComparator();
    return std::make_unique<Corvik::Unicode::StringComparator>(locale);
}

SongListSorting::SortMode SongListSorting::Next(SortMode mode) {
    // Wrapping at ByGrade keeps the button from ever stepping on to Last.
    return mode == SortMode::ByGrade ? SortMode::Default : static_cast<SortMode>(static_cast<int>(mode) + 1);
}

std::vector<SongListData> SongListSorting::GetGeneralSortingResult(const Request& request) {
    std::vector<SongListData> rows;
    if (request.Songs)
        for (const auto& song : *request.Songs)
            if (song)
                rows.push_back(SongListData::FromBeatmapObjectAllLevels(song));
    // Default splits the rows into two groups instead of comparing them, which keeps the chapter
    // order inside each group.
    if (request.Mode == SortMode::Default) {
        std::vector<SongListData> valid, missing;
        for (auto& row : rows) {
            const int i = IndexOf(row, request.Difficulty);
            const bool usable =
                i >= 0 && !SongDifficultyUtil::IsHiddenLocked(row.Levels[static_cast<std::size_t>(i)]);
            (usable ? valid : missing).push_back(std::move(row));
        }
        bool missingFirst = false;
        switch (request.NonexistentPriority) {
        case Priority::GreaterThanAllValid:
            missingFirst = true;
            break;
        case Priority::AlwaysBottom:
            // The choice is made for the list before the reversal below. For AlwaysBottom with
            // Reverse, the missing rows go first here and end up last; AlwaysTop mirrors this.
            missingFirst = request.Reverse;
            break;
        case Priority::AlwaysTop:
            missingFirst = !request.Reverse;
            break;
        default:
            break;
        }
        // The rows were moved into the two groups and are empty shells by now, so they are dropped
        // before the groups are moved back.
        rows.clear();
        auto& first = missingFirst ? missing : valid;
        auto& second = missingFirst ? valid : missing;
        rows.insert(rows.end(), std::make_move_iterator(first.begin()), std::make_move_iterator(first.end()));
        rows.insert(rows.end(), std::make_move_iterator(second.begin()),
                    std::make_move_iterator(second.end()));
    } else {
        Sorter sorter(request);
        std::sort(rows.begin(), rows.end(), [&sorter](const SongListData& a, const SongListData& b) {
            return sorter.Compare(a, b) < 0;
        });
    }
    // Reversal comes last and covers the whole list, including the specially placed rows; the
    // placement rules above already allow for it.
    if (request.Reverse)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

std::vector<SongListData> SongListSorting::GetSearchingResult(const Request& request, const Search& search) {
    // The string_view keys and chart pointers refer into the request's songs, which must stay
    // unchanged during the call.
    std::unordered_map<std::string_view, std::pair<std::shared_ptr<const BeatmapObject>, const BeatmapObject::DifficultyObject*>>
        charts;
    if (request.Songs)
        for (const auto& song : *request.Songs)
            for (const auto& chart : song->Levels)
                if (!charts.emplace(chart.BeatmapID, std::make_pair(song, &chart)).second)
                    throw std::invalid_argument("chart " + chart.BeatmapID + " occurs twice in the chapter");
    std::vector<SongListData> rows;
    std::unordered_map<std::string_view, std::size_t> rowOf;
    for (const std::string& id : search.ChartList) {
        const auto it = charts.find(id);
        // Search results may name charts outside this chapter; those are skipped.
        if (it == charts.end())
            continue;
        const auto& [song, chart] = it->second;
        // rows.size() is the index the new row is about to get. An index is stored because
        // push_back may reallocate and break pointers to rows. Results a1, b1, a2 for songs A and
        // B give row A with a1 and a2, then row B with b1.
        auto [at, added] = rowOf.emplace(song->SongID, rows.size());
        if (added)
            rows.push_back(SongListData{song, {}});
        rows[at->second].Levels.push_back(*chart);
    }
    // Charts arrive in result order, so they are ordered and filtered once each row is complete.
    // Rows themselves keep the order of their first hit; Mode and Reverse play no part. A row
    // stays even if the filter leaves it no charts, and RowChart then returns nullptr.
    for (auto& row : rows)
        row.Levels = General::Catalogue::BeatmapObjectExtension::OrderAndFilterByGeneralDifficultyName(&row.Levels);
    return rows;
}

bool SongListSorting::IsBlankQuery(std::string_view query) {
    using Findrel::Tokenizer::Utf16;
    return Utf16::IsWhiteSpace(Utf16::FromUtf8(query));
}

std::vector<SongListData> SongListSorting::ApplySongListRows(const Request& request, const Search& search) {
    const bool searching = !IsBlankQuery(search.Query);
    std::vector<SongListData> rows = searching ? GetSearchingResult(request, search) : GetGeneralSortingResult(request);
    // Filtering after the sort keeps the order of the remaining rows. A locked song with
    // HideBeforeReveal but not InvisibleBeforeUnlock stays in the plain chapter list yet drops out
    // of a search, so a query cannot reveal it.
    std::erase_if(rows, [searching](const SongListData& row) {
        const auto& song = *row.Info;
        const bool met = !song.UnlockConfig || song.UnlockConfig->IsMeetRequirement(false);
        if (song.InvisibleBeforeUnlock && !met)
            return true;
        return searching && !met && (song.HideInfoBeforeUnlock || song.HideBeforeReveal);
    });
    return rows;
}

} // namespace SongList
