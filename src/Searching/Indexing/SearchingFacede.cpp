// The chart search entry: text clauses searched, filters applied.
#include "src/Searching/Indexing/SearchingFacede.h"

#include "src/Charts/BeatmapModelExtension.h"
#include "src/Common/Util/InvariantNumber.h"
#include "src/Findrel/Tokenizer/Utf16.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/Searching/Query/QueryParser.h"
#include "src/Searching/Util/ChartUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <unordered_map>

namespace Searching {

// With entries (a, 2) and (b, 1), adding 3 to b makes it (b, 4) in its old place, while a new c
// goes to the end. Scores never move an entry.
void ChartScores::Add(const std::string& chartId, double score) {
    if (!indexed_) {
        index_.clear();
        index_.reserve(entries_.size());
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            index_.emplace(entries_[i].first, i);
        }
        indexed_ = true;
    }
    // The size before the append is the position the new entry will take, so index_ and entries_
    // agree once it is appended.
    const auto [it, added] = index_.try_emplace(chartId, entries_.size());
    if (added) {
        entries_.emplace_back(chartId, score);
    } else {
        entries_[it->second].second += score;
    }
}

// Skips the id check that Add makes, so a repeated id would stand twice. The index is dropped
// rather than extended, which keeps a result that is only listed free of hashing.
void ChartScores::AppendNew(std::vector<std::pair<std::string, double>> entries) {
    if (entries_.empty()) {
        entries_ = std::move(entries);
    } else {
        entries_.insert(entries_.end(), std::make_move_iterator(entries.begin()),
                        std::make_move_iterator(entries.end()));
    }
    index_.clear();
    indexed_ = false;
}

void ChartScores::RemoveUnless(const std::function<bool(const std::string&)>& keep) {
    std::erase_if(entries_, [&](const auto& entry) { return !keep(entry.first); });
    // Erasing shifts the later entries down, so the stored positions no longer hold. The next Add
    // numbers them again.
    index_.clear();
    indexed_ = false;
}

std::vector<std::string> ChartScores::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& entry : entries_) {
        keys.push_back(entry.first);
    }
    return keys;
}

// The pointer leads into entries_, so it holds only until the entries next change. This does not
// build the index: after AppendNew or RemoveUnless each call walks the entries until an Add has
// run.
const double* ChartScores::Find(const std::string& chartId) const {
    if (!indexed_) {
        const auto it = std::find_if(entries_.begin(), entries_.end(),
                                     [&](const auto& entry) { return entry.first == chartId; });
        return it == entries_.end() ? nullptr : &it->second;
    }
    const auto it = index_.find(chartId);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

namespace {

// The mutex guards both the service pointer and the factory, so a reset cannot fall between
// choosing the factory and storing what it made.
struct Holder {
    std::mutex mutex;
    std::unique_ptr<SongsSearchingService> service;
    std::function<std::unique_ptr<SongsSearchingService>()> factory;
};

// Never destroyed: the service holds native text services and a database whose libraries may
// already be shut down while static objects are destroyed at exit; the process end frees it.
Holder& TheHolder() {
    static Holder* holder = new Holder;
    return *holder;
}

ChartScores EveryChart() {
    ChartScores all;
    for (const auto& chart : General::Catalogue::BeatmapUtils::GetCharts()) {
        all.Add(chart.ChartInfo.BeatmapID, 1);
    }
    return all;
}

std::string LowerInvariant(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The chart constant of a difficulty value as the star filter reads it; the few distinct values
// of a catalogue are parsed once per thread (a value that is no number throws, every time).
double StarValue(const std::string& difficultyValue) {
    thread_local std::unordered_map<std::string, double> parsed;
    if (const auto it = parsed.find(difficultyValue); it != parsed.end()) {
        return it->second;
    }
    const double value = Charts::BeatmapMetaExtension::NormalizedDifficultyValue(difficultyValue);
    // Bounds the memory per thread: once 4096 values are held, a further one is parsed at each
    // call.
    if (parsed.size() < 4096) {
        parsed.emplace(difficultyValue, value);
    }
    return value;
}

// The star value of each chart the star filter has read, kept until the catalogue changes: one
// small lookup per result instead of a catalogue lookup and a parse. A chart the catalogue does
// not hold is kept as NaN (filtered out); a value that is no number is not kept (it throws, every
// time).
class StarValues {
public:
    // The generation is compared on each call, before the lookup, so a value from an earlier
    // catalogue is not returned. StarValue runs before the emplace, so when it throws nothing is
    // stored for the chart.
    double Of(std::string_view chartId) {
        const std::uint64_t generation = General::Catalogue::BeatmapUtils::Generation();
        if (generation != generation_) {
            values_.clear();
            generation_ = generation;
        }
        if (const auto it = values_.find(chartId); it != values_.end()) {
            return it->second;
        }
        const auto* info = ChartUtils::GetChartInfo(chartId);
        const double value = info == nullptr ? std::numeric_limits<double>::quiet_NaN()
                                             : StarValue(info->ChartInfo.DifficultyValue);
        values_.emplace(std::string(chartId), value);
        return value;
    }

private:
    // Together with equal_to<> this lets find take a string_view, so a string is built only when a
    // chart is stored.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept {
            return std::hash<std::string_view>{}(text);
        }
    };
    std::uint64_t generation_ = 0;
    std::unordered_map<std::string, double, TextHash, std::equal_to<>> values_;
};

// Narrows the result in place and leaves scores and order alone. Names match without regard to
// ASCII case. An unknown name, or a star filter whose right side is no number, leaves the result
// as it is.
void ApplyFilter(ChartScores& result, const QueryCluster& filter) {
    const std::string name = LowerInvariant(filter.LHS);
    if (name == "star" || name == "stars" || name == "difficulty") {
        const auto number = Common::Util::InvariantNumber::ParseDouble(filter.RHS);
        if (!number) {
            return;
        }
        // Outlives the search, so later star filters on this thread reuse the values; being per
        // thread, it needs no lock.
        thread_local StarValues stars;
        result.RemoveUnless([&](const std::string& chartId) {
            const double value = stars.Of(chartId);
            return !std::isnan(value) && SearchingFacede::Prediction(value, filter.OP, *number);
        });
    } else if (name == "songid" || name == "song_id" || name == "song-id") {
        result.RemoveUnless([&](const std::string& chartId) {
            const auto* info = ChartUtils::GetChartInfo(chartId);
            // A chart the catalogue does not hold is dropped under every operator, NotEqual
            // included.
            return info != nullptr &&
                   SearchingFacede::Prediction(info->SongInfo->SongID, filter.OP, filter.RHS);
        });
    } else if (name == "chartid" || name == "chart_id" || name == "chart-id") {
        result.RemoveUnless([&](const std::string& chartId) {
            // The id itself is compared, so no catalogue lookup is needed.
            return SearchingFacede::Prediction(chartId, filter.OP, filter.RHS);
        });
    }
}

bool Blank(std::string_view query) {
    return Findrel::Tokenizer::Utf16::IsWhiteSpace(Findrel::Tokenizer::Utf16::FromUtf8(query));
}

} // namespace

// The lock is held while the service is built, so other callers wait for it instead of building a
// second one. If building throws, the pointer stays empty and the next call tries again.
SongsSearchingService& SearchingFacede::SearchingService() {
    auto& holder = TheHolder();
    std::lock_guard lock(holder.mutex);
    if (!holder.service) {
        holder.service = holder.factory ? holder.factory() : std::make_unique<SongsSearchingService>();
    }
    return *holder.service;
}

void SearchingFacede::Init() {
    SearchingService();
}

void SearchingFacede::ResetService(std::function<std::unique_ptr<SongsSearchingService>()> factory) {
    auto& holder = TheHolder();
    std::lock_guard lock(holder.mutex);
    // The old service is destroyed here under the lock, which runs its Dispose. The factory is
    // kept for every later build until the next reset.
    holder.service.reset();
    holder.factory = std::move(factory);
}

// Text clauses widen the result and filters narrow it. If the first clause gives a 3 and b 2, and
// the second b 4 and c 1, the result is a 3, b 6, c 1: scores add up, but the order stays that of
// first appearance.
ChartScores SearchingFacede::SearchChart(std::string_view query) {
    if (Blank(query)) {
        return EveryChart();
    }
    const auto clusters = QueryParser::Parse(query);
    ChartScores result;
    bool searched = false;
    for (const auto& cluster : clusters) {
        if (cluster.Type != QueryPrimitive::Text && cluster.Type != QueryPrimitive::ExactText) {
            continue;
        }
        auto entries = SearchingService().SearchEntries(cluster.Text);
        if (!searched) {
            // The first clause's charts are distinct: no lookups.
            result.AppendNew(std::move(entries));
        } else {
            for (const auto& [chart, score] : entries) {
                result.Add(chart, score);
            }
        }
        // Set even when the clause found nothing, so a text without matches gives an empty result
        // and not every chart.
        searched = true;
    }
    if (!searched) {
        result = EveryChart();
    }
    // Filters wait until all text clauses are in, wherever they stand in the query; a chart has to
    // pass each one that applies.
    for (const auto& cluster : clusters) {
        if (cluster.Type == QueryPrimitive::Filter) {
            ApplyFilter(result, cluster);
        }
    }
    return result;
}

// The tolerance absorbs rounding: 0.1 + 0.2 equals 0.3 here, though the two doubles differ. The
// ordering operators use none, and In and NotIn are false for numbers.
bool SearchingFacede::Prediction(double lhs, QueryFilterType op, double rhs) {
    switch (op) {
    case QueryFilterType::LessThan:
        return lhs < rhs;
    case QueryFilterType::LessThanOrEqual:
        return lhs <= rhs;
    case QueryFilterType::GreaterThan:
        return lhs > rhs;
    case QueryFilterType::GreaterThanOrEqual:
        return lhs >= rhs;
    case QueryFilterType::Equal:
        return std::abs(lhs - rhs) < 1e-6;
    case QueryFilterType::NotEqual:
        return std::abs(lhs - rhs) > 1e-6;
    default:
        return false;
    }
}

// Whole numbers are compared exactly, without the tolerance of the doubles.
bool SearchingFacede::Prediction(std::int32_t lhs, QueryFilterType op, std::int32_t rhs) {
    switch (op) {
    case QueryFilterType::LessThan:
        return lhs < rhs;
    case QueryFilterType::LessThanOrEqual:
        return lhs <= rhs;
    case QueryFilterType::GreaterThan:
        return lhs > rhs;
    case QueryFilterType::GreaterThanOrEqual:
        return lhs >= rhs;
    case QueryFilterType::Equal:
        return lhs == rhs;
    case QueryFilterType::NotEqual:
        return lhs != rhs;
    default:
        return false;
    }
}

bool SearchingFacede::Prediction(std::string_view lhs, QueryFilterType op, std::string_view rhs) {
    switch (op) {
    case QueryFilterType::Equal:
        return lhs == rhs;
    case QueryFilterType::NotEqual:
        return lhs != rhs;
    case QueryFilterType::In:
        // A plain substring test, not a match of list items: both "ab" and "b" are in "ab,cd". An
        // empty lhs is in every rhs.
        return rhs.find(lhs) != std::string_view::npos;
    case QueryFilterType::NotIn:
        return rhs.find(lhs) == std::string_view::npos;
    default:
        return false;
    }
}

} // namespace Searching
