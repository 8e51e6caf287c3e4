// Searching::QueryCluster and QueryClustersBuilder: the clauses of a search query — free text,
// exact (quoted) text and comparison filters — and the merging of neighbouring words.
#pragma once

#include "src/Searching/Query/QueryToken.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Searching {

enum class QueryPrimitive : std::int32_t { Text = 0, ExactText = 1, Filter = 2 };

enum class QueryFilterType : std::int32_t {
    LessThan = 0,
    LessThanOrEqual = 1,
    GreaterThan = 2,
    GreaterThanOrEqual = 3,
    Equal = 4,
    NotEqual = 5,
    In = 6,
    NotIn = 7,
};

// The member name of a filter type ("GreaterThanOrEqual").
const char* ToString(QueryFilterType type);

struct QueryCluster {
    QueryPrimitive Type = QueryPrimitive::Text;
    // Text and ExactText.
    std::string Text;
    // Filter.
    std::string LHS;
    QueryFilterType OP = QueryFilterType::Equal;
    std::string RHS;

    // A Normal token gives Text, a Quoted one ExactText; another type is std::out_of_range.
    static QueryCluster BuildText(const QueryToken& token);
    static QueryCluster BuildText(std::string text);
    static QueryCluster BuildExactText(std::string text);
    static QueryCluster BuildFilter(const QueryToken& lhs, const QueryToken& op, const QueryToken& rhs);
    static QueryCluster BuildFilter(std::string lhs, std::string_view op, std::string rhs);
    // ">=", "=", "==", "<", ">", "<>", "!=", "<="; any other text is std::out_of_range.
    static QueryFilterType ParseOp(std::string_view op);

    // "Text(…)", "ExactText(…)" or "Filter(lhs Op rhs)".
    std::string ToString() const;

    bool operator==(const QueryCluster&) const = default;
};

// Collects clauses: consecutive Text clauses become one, joined by single spaces; every ExactText
// and Filter clause stands alone.
class QueryClustersBuilder {
public:
    QueryClustersBuilder() { normalFraction_.reserve(32); }

    void Add(QueryCluster cluster);
    // The clauses so far, the pending text last; the pending text is cleared.
    std::vector<QueryCluster> GetList();

private:
    std::string normalFraction_;
    bool normalFractionEmpty_ = true;
    std::vector<QueryCluster> clusters_;
};

} // namespace Searching
