// Searching::SearchingFacede: the one entry of the chart search — a query text in, the matching
// chart ids with their relevance out — and the comparisons of its filters.
#pragma once

#include "src/Searching/Indexing/SongsSearchingService.h"
#include "src/Searching/Query/QueryCluster.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Searching {

// Chart id → score, enumerating in the order the ids were first added.
class ChartScores {
public:
    // Adds score to the chart's entry, appending the entry when it is new.
    void Add(const std::string& chartId, double score);
    // Appends the entries in their order; their ids must be distinct and not yet present (the
    // charts of one search).
    void AppendNew(std::vector<std::pair<std::string, double>> entries);
    // Keeps the entries for which keep holds, in their order.
    void RemoveUnless(const std::function<bool(const std::string& chartId)>& keep);

    const std::vector<std::pair<std::string, double>>& Entries() const { return entries_; }
    std::vector<std::string> Keys() const;
    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    // The chart's score, or nullptr when it is not in the result.
    const double* Find(const std::string& chartId) const;

private:
    std::vector<std::pair<std::string, double>> entries_;
    // Entry by id, made by the first Add that needs it (a result read as a whole needs none);
    // until then Find looks through the entries.
    std::unordered_map<std::string, std::size_t> index_;
    bool indexed_ = true;
};

struct SearchingFacede {
    // The one search service, made on first use (by one thread even when several ask at once).
    static SongsSearchingService& SearchingService();
    // Forces the creation of the service.
    static void Init();
    // Drops the service so that the next search builds it again (tests, a changed catalogue);
    // a factory replaces how it is built (an empty one restores the default constructor).
    static void ResetService(std::function<std::unique_ptr<SongsSearchingService>()> factory = {});

    // The charts of the query in relevance order of the text clauses, then filtered (see the
    // filter names in the source). A blank query, or one without text clauses, starts from every
    // catalogue chart with score 1. Errors of the text services propagate.
    static ChartScores SearchChart(std::string_view query);

    // Filter comparisons. Doubles: Equal within 1e-6, NotEqual beyond it. Strings: Equal and
    // NotEqual ordinal, In when rhs contains lhs, NotIn when it does not; ordering operators false.
    static bool Prediction(double lhs, QueryFilterType op, double rhs);
    static bool Prediction(std::int32_t lhs, QueryFilterType op, std::int32_t rhs);
    static bool Prediction(std::string_view lhs, QueryFilterType op, std::string_view rhs);
};

} // namespace Searching
